#include "inference/number.hpp"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

#include "base/error.hpp"

namespace inference {

namespace {

using Limb = std::uint64_t;
using Limbs = LimbVector;
__extension__ typedef unsigned __int128 Wide;
constexpr Limb base = 1000000000000000000ULL;  // 10^18 per limb
constexpr int limb_digits = 18;
static_assert(base == Num::small_limit, "a small value is exactly one limb");
// About 2.4 billion digits (1 GiB of limbs): beyond this a result counts as
// exhausted memory before anything is allocated.
constexpr std::size_t max_limbs = std::size_t(1) << 27;

void reserve_limbs(std::size_t count) {
    if (count > max_limbs)
        base::raise(base::error_out_of_memory);
}

// A read-only view of a magnitude as limbs; size 0 is zero. A small value is
// one limb, held in a buffer owned by the caller.
struct Mag {
    const Limb* data = nullptr;
    std::size_t size = 0;
};

Sign flip(Sign s) { return s == Sign::plus ? Sign::minus : Sign::plus; }

// "00" to "99", the pairs of decimal digits.
constexpr char digit_pairs[] =
    "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546474849"
    "5051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";

int decimal_width(std::uint64_t value) {
    int width = 1;
    while (value >= 10) {
        value /= 10;
        ++width;
    }
    return width;
}

// Runs an operation that may need a lot of memory; exhaustion becomes the
// program's own error so that the trap can report it.
template <typename F>
auto guard_memory(F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const std::bad_alloc&) {
        base::raise(base::error_out_of_memory);
    } catch (const std::length_error&) {
        base::raise(base::error_out_of_memory);
    }
}

// ---- splitting products into limbs ------------------------------------------

// m * a = q * base + r for a fixed limb m and any limb a, without dividing:
// q is estimated from the 64-bit reciprocal f = floor(m * 2^64 / base), which
// falls short by at most one, so r comes out below 2 * base (exact in 64
// bits). The caller folds the missing one into its carry.
class LimbScale {
public:
    explicit LimbScale(Limb m) : m_m(m), m_f(Limb((Wide(m) << 64) / base)) {}
    // The estimate of q (below m) and r = m * a - q * base, below 2 * base.
    Limb estimate(Limb a, Limb& r) const {
        Limb q = Limb((Wide(a) * m_f) >> 64);
        r = m_m * a - q * base;
        return q;
    }

private:
    Limb m_m;
    Limb m_f;
};

// Division of two-limb values (hi * 2^64 + lo, hi below the divisor) by a
// fixed divisor, with a reciprocal computed once: the divisor is shifted to
// have its top bit set, and each quotient comes from one high multiply and at
// most two corrections (the two-by-one division with a precomputed inverse).
class LimbDivisor {
public:
    constexpr explicit LimbDivisor(Limb d)
        : m_shift(__builtin_clzll(d)), m_d(d << m_shift), m_inverse(Limb(~Wide(0) / m_d)) {}
    Limb divide(Limb hi, Limb lo, Limb& r) const {
        // m_shift may be 0: the low word's part is shifted in two steps.
        const Limb n1 = (hi << m_shift) | ((lo >> 1) >> (63 - m_shift));
        const Limb n0 = lo << m_shift;
        Wide q = Wide(m_inverse) * n1 + ((Wide(n1 + 1) << 64) | n0);
        Limb q1 = Limb(q >> 64);
        const Limb q0 = Limb(q);
        Limb rest = n0 - q1 * m_d;
        if (rest > q0) {
            --q1;
            rest += m_d;
        }
        if (rest >= m_d) {
            ++q1;
            rest -= m_d;
        }
        r = rest >> m_shift;
        return q1;
    }

private:
    int m_shift;
    Limb m_d;        // the divisor shifted
    Limb m_inverse;  // floor((2^128 - 1) / m_d) - 2^64
};

constexpr LimbDivisor base_divisor(base);

// A sum of limb products into its low limb and what it carries upward.
Wide carry_out(Wide t, Limb& low) {
    const Limb hi = Limb(t >> 64);
    const Limb top = hi / base;
    const Limb q = base_divisor.divide(hi - top * base, Limb(t), low);
    return (Wide(top) << 64) | q;
}

// ---- magnitude arithmetic on limbs ------------------------------------------

int compare_mag(Mag a, Mag b) {
    if (a.size != b.size)
        return a.size < b.size ? -1 : 1;
    for (std::size_t i = a.size; i-- > 0;)
        if (a.data[i] != b.data[i])
            return a.data[i] < b.data[i] ? -1 : 1;
    return 0;
}

// out = a + b for a.size >= b.size, a.size + 1 limbs (the top may be 0).
void add_limbs(Mag a, Mag b, Limb* out) {
    Limb carry = 0;
    const Limb* x = a.data;
    const Limb* y = b.data;
    auto step = [&](std::size_t i) {
        Limb s = x[i] + y[i] + carry;  // below 2 * 10^18 + 1
        carry = s >= base;
        out[i] = carry ? s - base : s;
    };
    std::size_t i = 0;
    for (; i + 4 <= b.size; i += 4) {
        step(i);
        step(i + 1);
        step(i + 2);
        step(i + 3);
    }
    for (; i < b.size; ++i)
        step(i);
    for (; carry && i < a.size; ++i) {
        Limb s = a.data[i] + 1;
        carry = s == base;
        out[i] = carry ? 0 : s;
    }
    std::copy(a.data + i, a.data + a.size, out + i);
    out[a.size] = carry;
}

// out = a - b for a >= b, a.size limbs (high ones may be 0).
void sub_limbs(Mag a, Mag b, Limb* out) {
    Limb borrow = 0;
    for (std::size_t i = 0; i < b.size; ++i) {
        Limb d = a.data[i] - b.data[i] - borrow;  // wraps when a borrow is due
        borrow = d >= base;
        out[i] = d + borrow * base;
    }
    std::size_t i = b.size;
    for (; borrow && i < a.size; ++i) {
        borrow = a.data[i] == 0;
        out[i] = borrow ? base - 1 : a.data[i] - 1;
    }
    std::copy(a.data + i, a.data + a.size, out + i);
}

// Below this a factor takes the loop of mul_small: a carry or a short
// estimate there is rare enough to branch on.
constexpr Limb small_factor = Limb(1) << 40;
constexpr int small_shift = 19;  // m * 2^(64 + shift) / base < 2^64 for m < 2^40
static_assert(small_factor == Limb(1) << (59 - small_shift));

// Out of line: inlined, GCC keeps the quotient's high word (zero) and
// multiplies by it in the loop.
[[gnu::noinline]] Limb small_reciprocal(Limb m) { return Limb((Wide(m) << (64 + small_shift)) / base); }

// out = a * m for m < small_factor, as mul_limb. q comes from a reciprocal
// with small_shift more bits than LimbScale's, so it falls short (by one) for
// fewer than one limb in 2^23, and r + carry reaches base about once in
// base / m limbs: the branch is nearly never taken, and the next limb's
// carry does not wait for this one's comparison.
Limb mul_small(Mag a, Limb m, Limb* out) {
    const Limb f = small_reciprocal(m);
    Limb carry = 0;
    auto step = [&](std::size_t j) {
        const Limb x = a.data[j];
        Limb q = Limb((Wide(x) * f) >> 64) >> small_shift;  // floor(x * m / base) or one less
        Limb s = x * m - q * base + carry;                    // below 2 * base: carry < m
        if (__builtin_expect(s >= base, 0)) {
            s -= base;
            ++q;
        }
        out[j] = s;
        carry = q;
    };
    std::size_t j = 0;
    for (; j + 2 <= a.size; j += 2) {
        step(j);
        step(j + 1);
    }
    if (j < a.size)
        step(j);
    return carry;
}

// out = a * m for one limb m, a.size limbs; returns the top limb (below m).
// The products are split independently of each other, so only the small
// carry of the final sums runs from limb to limb. out may be a.data.
Limb mul_limb(Mag a, Limb m, Limb* out) {
    if (m < small_factor)
        return mul_small(a, m, out);
    const LimbScale scale(m);
    Limb high = 0;  // the upper part of the previous product
    Limb carry = 0;
    for (std::size_t j = 0; j < a.size; ++j) {
        Limb low;
        Limb q = scale.estimate(a.data[j], low);
        Limb s = low + high + carry;  // below 3 * 10^18 + 1: carries 0 to 2
        carry = Limb(s >= base) + Limb(s >= 2 * base);
        out[j] = s - carry * base;
        high = q;
    }
    return high + carry;
}

void poll(const std::atomic<bool>* user_break) {
    if (user_break && user_break->load(std::memory_order_relaxed))
        base::raise(base::error_user_break);
}

// Brings 128-bit column sums back to limbs from index `from` on, carrying
// upward. Column sums stay below 2.6 * 10^38 (see mul_limbs), so the carry
// added to one never overflows.
void carry_columns(std::vector<Wide>& columns, std::size_t from) {
    Wide carry = 0;
    for (std::size_t k = from; k < columns.size(); ++k) {
        Limb low;
        carry = carry_out(columns[k] + carry, low);
        columns[k] = low;
    }
}

// out = a * b, a.size + b.size limbs (the top may be 0), both not zero.
// Schoolbook product on 128-bit columns. A row adds one limb product (below
// 10^36) to each column without carrying, so the inner loop is a plain
// multiply-add; the carries are settled after every rows_per_carry rows,
// while a column holds at most 10^18 + 256 * 10^36 (below 2^128). A
// one-limb operand needs no columns: one pass straight into out.
void mul_limbs(Mag a, Mag b, Limb* out, const std::atomic<bool>* user_break) {
    if (a.size < b.size)
        std::swap(a, b);
    if (b.size == 1) {
        out[a.size] = mul_limb(a, b.data[0], out);
        return;
    }
    constexpr std::size_t rows_per_carry = 256;
    std::vector<Wide> columns(a.size + b.size, 0);
    for (std::size_t i = 0; i < b.size; ++i) {
        const Limb bi = b.data[i];
        Wide* row = columns.data() + i;
        const Limb* ad = a.data;
        for (std::size_t j = 0; j < a.size; ++j)
            row[j] += Wide(bi) * ad[j];
        if ((i + 1) % rows_per_carry == 0) {
            carry_columns(columns, i + 1 - rows_per_carry);
            poll(user_break);
        } else if ((i + 1) % 16 == 0) {
            poll(user_break);
        }
    }
    if (std::size_t pending = b.size % rows_per_carry; pending != 0)
        carry_columns(columns, b.size - pending);
    std::copy(columns.begin(), columns.end(), out);
}

// Below this a divisor takes the loop of divide_small.
constexpr Limb small_divisor = Limb(1) << 21;

// Divides in place by 0 < d < small_divisor; returns the remainder. With
// base = bq * d + br, a step's rem * base + x is rem * bq * d + t, where
// t = rem * br + x is below 2^60 (rem and br are below d): the quotient limb
// is rem * bq + t / d, and t / d comes from a 64-bit reciprocal that falls
// short by at most one.
Limb divide_small(Limbs& u, Limb d) {
    const Limb bq = base / d;
    const Limb br = base % d;
    const Limb inverse = ~Limb(0) / d;
    Limb rem = 0;
    for (std::size_t i = u.size(); i-- > 0;) {
        const Limb t = rem * br + u[i];
        Limb q = Limb((Wide(t) * inverse) >> 64);
        Limb r = t - q * d;
        if (r >= d) {
            r -= d;
            ++q;
        }
        u[i] = rem * bq + q;
        rem = r;
    }
    return rem;
}

// Divides in place by one limb; returns the remainder.
Limb short_divide(Limbs& u, Limb divisor) {
    if (divisor < small_divisor)
        return divide_small(u, divisor);
    const LimbDivisor by(divisor);
    Limb rem = 0;
    for (std::size_t i = u.size(); i-- > 0;) {
        Wide cur = Wide(rem) * base + u[i];  // below divisor * 10^18
        u[i] = by.divide(Limb(cur >> 64), Limb(cur), rem);
    }
    return rem;
}

// a * factor with `extra` limbs more for the top (0: it must be zero).
Limbs scale(Mag a, Limb factor, std::size_t extra) {
    Limbs r(a.size + extra);
    Limb top = mul_limb(a, factor, r.data());
    if (extra)
        r[a.size] = top;
    else
        vorkel_assert(top == 0);
    return r;
}

// Long division of magnitudes (b not zero), the classic algorithm with a
// normalised divisor: each quotient limb is estimated from the top two limbs of
// the running remainder and corrected at most twice, plus one rare add-back.
void divmod_mag(Mag a, Mag b, Limbs& q, Limbs& r, const std::atomic<bool>* user_break) {
    if (compare_mag(a, b) < 0) {
        q.clear();
        r.assign(a.data, a.data + a.size);
        return;
    }
    if (b.size == 1) {
        q.assign(a.data, a.data + a.size);
        r.assign(1, short_divide(q, b.data[0]));
        return;
    }
    const std::size_t n = b.size;
    const std::size_t m = a.size - n;
    const Limb d = base / (b.data[n - 1] + 1);
    Limbs u = scale(a, d, 1);
    Limbs v = scale(b, d, 0);
    const Limb vtop = v[n - 1];
    const Limb vnext = v[n - 2];
    const LimbDivisor top_divisor(vtop);
    Limbs row(n + 1);  // qhat * v
    q.resize(m + 1);
    for (std::size_t j = m + 1; j-- > 0;) {
        if (j % 64 == 0)
            poll(user_break);
        Wide num = Wide(u[j + n]) * base + u[j + n - 1];  // below vtop * 2^64
        Limb rhat;
        Limb qhat = top_divisor.divide(Limb(num >> 64), Limb(num), rhat);
        while (qhat >= base || Wide(qhat) * vnext > Wide(rhat) * base + u[j + n - 2]) {
            --qhat;
            rhat += vtop;
            if (rhat >= base)
                break;
        }
        row[n] = mul_limb(Mag{v.data(), n}, qhat, row.data());
        Limb borrow = 0;
        for (std::size_t i = 0; i <= n; ++i) {
            Limb t = u[i + j] - row[i] - borrow;  // wraps when a borrow is due
            borrow = t >= base;
            u[i + j] = t + borrow * base;
        }
        if (borrow) {
            // qhat was one too large: add the divisor back once (the carry
            // out of the top cancels the borrow).
            Limb c = 0;
            for (std::size_t i = 0; i < n; ++i) {
                Limb s = u[i + j] + v[i] + c;
                c = s >= base;
                u[i + j] = s - c * base;
            }
            u[j + n] = u[j + n] + c - base;
            --qhat;
        }
        vorkel_assert(u[j + n] < base);
        q[j] = qhat;
    }
    u.resize(n);
    Limb rest = short_divide(u, d);
    vorkel_assert(rest == 0);
    r = std::move(u);
}

}  // namespace

// ---- construction and views --------------------------------------------------

struct NumOps {
    static Num small(Sign sign, std::uint64_t magnitude) {
        Num n;
        n.m_sign = sign;
        n.m_small = magnitude;
        return n;
    }

    // Takes limbs with possible high zeros and brings them to the stored form.
    static Num from_limbs(Sign sign, Limbs&& limbs) {
        while (!limbs.empty() && limbs.back() == 0)
            limbs.pop_back();
        if (limbs.size() <= 1)
            return small(sign, limbs.empty() ? 0 : limbs[0]);
        Num n;
        n.m_sign = sign;
        n.m_big = new NumLimbs{1, std::move(limbs)};
        return n;
    }

    // Any 64-bit magnitude, such as the sum of two small ones.
    static Num from_sum(Sign sign, std::uint64_t value) {
        if (value < Num::small_limit)
            return small(sign, value);
        return from_limbs(sign, Limbs{value % base, value / base});
    }

    // The block a long result of `limbs` limbs is written into: a spare one
    // when there is one, else a new one. Sums and products grow from one
    // result to the next, so when spares are kept their new blocks get a
    // little room to fit a later, slightly longer result too.
    static std::unique_ptr<NumLimbs> result_block(std::size_t limbs, NumSpares* spares, bool growing = true) {
        reserve_limbs(limbs);
        std::unique_ptr<NumLimbs> block(spares ? spares->take(limbs) : nullptr);
        if (!block)
            block = std::make_unique<NumLimbs>();
        block->refs = 1;
        Limbs& r = block->limbs;
        r.clear();
        if (r.capacity() < limbs)
            r.reserve(spares && growing ? limbs + limbs / 32 + 4 : limbs);
        r.resize(limbs);
        return block;
    }

    // A result block with possible high zeros in the stored form; a block
    // that a small value does not need goes back to the spares.
    static Num from_block(Sign sign, std::unique_ptr<NumLimbs> block, NumSpares* spares) {
        Limbs& limbs = block->limbs;
        while (!limbs.empty() && limbs.back() == 0)
            limbs.pop_back();
        if (limbs.size() <= 1) {
            Num n = small(sign, limbs.empty() ? 0 : limbs[0]);
            if (spares)
                spares->keep_block(block.release());
            return n;
        }
        Num n;
        n.m_sign = sign;
        n.m_big = block.release();
        return n;
    }

    static Mag view(const Num& n, Limb& buffer) {
        if (n.m_big)
            return Mag{n.m_big->limbs.data(), n.m_big->limbs.size()};
        buffer = n.m_small;
        return Mag{&buffer, n.m_small == 0 ? 0u : 1u};
    }

    static int compare_magnitudes(const Num& x, const Num& y) {
        if (!x.m_big && !y.m_big)
            return x.m_small < y.m_small ? -1 : x.m_small > y.m_small ? 1 : 0;
        Limb bx, by;
        return compare_mag(view(x, bx), view(y, by));
    }

    // The sign-table core of addition: x with its own sign plus y taken with
    // the sign sy. Like signs add magnitudes; unlike signs subtract the minus
    // operand from the plus one, which gives minus whenever the plus operand is
    // not the larger (so equal magnitudes give minus zero).
    static Num combine(const Num& x, Sign sy, const Num& y, NumSpares* spares) {
        const Sign sx = x.m_sign;
        if (!x.m_big && !y.m_big) {
            std::uint64_t a = x.m_small, b = y.m_small;
            if (sx == sy)
                return from_sum(sx, a + b);
            std::uint64_t p = sx == Sign::plus ? a : b;
            std::uint64_t m = sx == Sign::plus ? b : a;
            return p > m ? small(Sign::plus, p - m) : small(Sign::minus, m - p);
        }
        return guard_memory([&] {
            Limb bx, by;
            Mag a = view(x, bx), b = view(y, by);
            if (sx == sy) {
                if (a.size < b.size)
                    std::swap(a, b);
                auto r = result_block(a.size + 1, spares);
                add_limbs(a, b, r->limbs.data());
                return from_block(sx, std::move(r), spares);
            }
            Mag p = sx == Sign::plus ? a : b;
            Mag m = sx == Sign::plus ? b : a;
            Sign sign = Sign::plus;
            if (compare_mag(p, m) <= 0) {
                std::swap(p, m);
                sign = Sign::minus;
            }
            auto r = result_block(p.size, spares);
            sub_limbs(p, m, r->limbs.data());
            return from_block(sign, std::move(r), spares);
        });
    }

    static Num product(const Num& x, const Num& y, const std::atomic<bool>* user_break, NumSpares* spares) {
        const Sign sign = x.m_sign == y.m_sign ? Sign::plus : Sign::minus;
        std::uint64_t p = 0;
        if (!x.m_big && !y.m_big && !__builtin_mul_overflow(x.m_small, y.m_small, &p) && p < Num::small_limit)
            return small(sign, p);
        if (x.is_zero() || y.is_zero())
            return small(sign, 0);
        return guard_memory([&] {
            Limb bx, by;
            Mag a = view(x, bx), b = view(y, by);
            auto r = result_block(a.size + b.size, spares);
            mul_limbs(a, b, r->limbs.data(), user_break);
            return from_block(sign, std::move(r), spares);
        });
    }

    static Division quotient(const Num& x, const Num& y, const std::atomic<bool>* user_break, NumSpares* spares) {
        const Sign qsign = x.m_sign == y.m_sign ? Sign::plus : Sign::minus;
        const Sign rsign = x.m_sign;
        if (!x.m_big && !y.m_big)
            return Division{small(qsign, x.m_small / y.m_small), small(rsign, x.m_small % y.m_small)};
        if (x.m_big && !y.m_big) {
            // By one limb: the quotient is divided in place in its own block.
            return guard_memory([&] {
                const Limbs& a = x.m_big->limbs;
                auto q = result_block(a.size(), spares, false);
                std::copy(a.begin(), a.end(), q->limbs.begin());
                Limb r = short_divide(q->limbs, y.m_small);
                return Division{from_block(qsign, std::move(q), spares), small(rsign, r)};
            });
        }
        return guard_memory([&] {
            Limb bx, by;
            Limbs q, r;
            divmod_mag(view(x, bx), view(y, by), q, r, user_break);
            return Division{from_limbs(qsign, std::move(q)), from_limbs(rsign, std::move(r))};
        });
    }

    static Num with_sign(const Num& x, Sign sign) {
        Num n = x;
        n.m_sign = sign;
        return n;
    }
};

Num Num::from_small(Sign sign, std::uint64_t magnitude) {
    vorkel_assert(magnitude < small_limit);
    return NumOps::small(sign, magnitude);
}

Num Num::from_int(std::int64_t value) {
    if (value >= 0)
        return NumOps::from_sum(Sign::plus, std::uint64_t(value));
    return NumOps::from_sum(Sign::minus, 0 - std::uint64_t(value));
}

Num Num::from_decimal(Sign sign, std::string_view digits) {
    std::size_t start = digits.find_first_not_of('0');
    digits = start == std::string_view::npos ? std::string_view{} : digits.substr(start);
    auto value_of = [](std::string_view text) {
        std::uint64_t v = 0;
        for (char c : text) {
            vorkel_assert(c >= '0' && c <= '9');
            v = v * 10 + std::uint64_t(c - '0');
        }
        return v;
    };
    if (digits.size() <= std::size_t(limb_digits))
        return NumOps::small(sign, value_of(digits));
    reserve_limbs(digits.size() / limb_digits);
    return guard_memory([&] {
        Limbs limbs((digits.size() + limb_digits - 1) / limb_digits);
        std::size_t end = digits.size();
        for (Limb& limb : limbs) {
            std::size_t begin = end >= std::size_t(limb_digits) ? end - limb_digits : 0;
            limb = value_of(digits.substr(begin, end - begin));
            end = begin;
        }
        return NumOps::from_limbs(sign, std::move(limbs));
    });
}

std::optional<std::int64_t> Num::to_int64() const {
    if (m_big)
        return std::nullopt;
    auto value = std::int64_t(m_small);  // below 10^18, so it fits
    return m_sign == Sign::minus ? -value : value;
}

std::size_t Num::hash() const {
    std::uint64_t h = m_small * 0x9e3779b97f4a7c15ULL;
    if (m_big) {
        h = 0xcbf29ce484222325ULL;
        for (Limb limb : m_big->limbs)
            h = (h ^ limb) * 0x100000001b3ULL;
    }
    if (m_sign == Sign::minus && !is_zero())
        h ^= 0x5bd1e9955bd1e995ULL;
    return std::size_t(h ^ (h >> 29));
}

std::size_t Num::digit_count() const {
    if (!m_big)
        return std::size_t(decimal_width(m_small));
    const Limbs& limbs = m_big->limbs;
    return (limbs.size() - 1) * limb_digits + std::size_t(decimal_width(limbs.back()));
}

std::string Num::magnitude_decimal() const {
    char buffer[24];
    if (!m_big) {
        auto end = std::to_chars(buffer, buffer + sizeof buffer, m_small).ptr;
        return std::string(buffer, end);
    }
    return guard_memory([&] {
        const Limbs& limbs = m_big->limbs;
        const int top = decimal_width(limbs.back());
        std::string text(digit_count(), '0');
        std::to_chars(text.data(), text.data() + top, limbs.back());
        // The lower limbs, eighteen digits each, two at a time from the right.
        char* end = text.data() + text.size();
        for (std::size_t i = 0; i + 1 < limbs.size(); ++i, end -= limb_digits) {
            Limb limb = limbs[i];
            for (int k = 0; k < limb_digits; k += 2) {
                const char* pair = digit_pairs + 2 * (limb % 100);
                limb /= 100;
                end[-k - 1] = pair[1];
                end[-k - 2] = pair[0];
            }
        }
        return text;
    });
}

std::string Num::to_text() const {
    if (m_sign == Sign::plus)
        return magnitude_decimal();
    return guard_memory([&] {
        std::string text(1, '-');
        text += magnitude_decimal();
        return text;
    });
}

// ---- spare limb blocks ---------------------------------------------------------

namespace {

std::size_t block_bytes(const NumLimbs* block) { return sizeof(NumLimbs) + block->limbs.capacity() * sizeof(Limb); }

// How many of the newest spares take() looks at for one large enough.
constexpr std::size_t spare_search = 8;

}  // namespace

void NumSpares::keep(Num&& n) noexcept {
    NumLimbs* block = n.m_big;
    if (block && block->refs == 1) {
        n.m_big = nullptr;
        n.m_small = 0;
        keep_block(block);
        return;
    }
    n.release();
    n.m_small = 0;
}

void NumSpares::keep_block(NumLimbs* block) noexcept {
    const std::size_t bytes = block_bytes(block);
    if (m_bytes + bytes > m_limit) {
        delete block;
        return;
    }
    try {
        m_blocks.push_back(block);
    } catch (const std::bad_alloc&) {
        delete block;
        return;
    }
    m_bytes += bytes;
}

NumLimbs* NumSpares::take(std::size_t limbs) noexcept {
    if (m_blocks.empty())
        return nullptr;
    // The newest block that is large enough, else the newest one (to be grown).
    std::size_t pick = m_blocks.size() - 1;
    for (std::size_t k = 0; k < spare_search && k < m_blocks.size(); ++k) {
        std::size_t i = m_blocks.size() - 1 - k;
        if (m_blocks[i]->limbs.capacity() >= limbs) {
            pick = i;
            break;
        }
    }
    NumLimbs* block = m_blocks[pick];
    m_blocks[pick] = m_blocks.back();
    m_blocks.pop_back();
    m_bytes -= block_bytes(block);
    return block;
}

void NumSpares::clear() noexcept {
    for (NumLimbs* block : m_blocks)
        delete block;
    m_blocks.clear();
    m_bytes = 0;
}

// ---- the signed operations ----------------------------------------------------

Num add(const Num& x, const Num& y, NumSpares* spares) { return NumOps::combine(x, y.sign(), y, spares); }

Num subtract(const Num& x, const Num& y, NumSpares* spares) {
    return NumOps::combine(x, flip(y.sign()), y, spares);
}

Num multiply(const Num& x, const Num& y, const std::atomic<bool>* user_break, NumSpares* spares) {
    return NumOps::product(x, y, user_break, spares);
}

Division divide(const Num& x, const Num& y, const std::atomic<bool>* user_break, NumSpares* spares) {
    vorkel_assert(!y.is_zero());
    return NumOps::quotient(x, y, user_break, spares);
}

bool less(const Num& x, const Num& y) {
    if (x.is_zero() && y.is_zero())
        return false;
    if (x.sign() != y.sign())
        return x.sign() == Sign::minus;
    int c = NumOps::compare_magnitudes(x, y);
    return x.sign() == Sign::plus ? c < 0 : c > 0;
}

bool equal(const Num& x, const Num& y) {
    if (x.is_zero() && y.is_zero())
        return true;
    return identical(x, y);
}

Num negate(const Num& x) { return NumOps::with_sign(x, flip(x.sign())); }

bool identical(const Num& x, const Num& y) {
    return x.sign() == y.sign() && NumOps::compare_magnitudes(x, y) == 0;
}

}  // namespace inference
