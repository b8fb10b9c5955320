#include "inference/number.hpp"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <new>
#include <stdexcept>
#include <utility>

#include "base/error.hpp"

namespace inference {

namespace {

using Limb = std::uint32_t;
using Limbs = std::vector<Limb>;
constexpr std::uint64_t base = 1000000000;  // 10^9 per limb
constexpr int limb_digits = 9;
// About 2.4 billion digits (1 GiB of limbs): beyond this a result counts as
// exhausted memory before anything is allocated.
constexpr std::size_t max_limbs = std::size_t(1) << 28;

void reserve_limbs(std::size_t count) {
    if (count > max_limbs)
        base::raise(base::error_out_of_memory);
}

// A read-only view of a magnitude as limbs; size 0 is zero. Small values are
// spread into a two-limb buffer owned by the caller.
struct Mag {
    const Limb* data = nullptr;
    std::size_t size = 0;
};

Sign flip(Sign s) { return s == Sign::plus ? Sign::minus : Sign::plus; }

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

// ---- magnitude arithmetic on limbs ------------------------------------------

int compare_mag(Mag a, Mag b) {
    if (a.size != b.size)
        return a.size < b.size ? -1 : 1;
    for (std::size_t i = a.size; i-- > 0;)
        if (a.data[i] != b.data[i])
            return a.data[i] < b.data[i] ? -1 : 1;
    return 0;
}

Limbs add_mag(Mag a, Mag b) {
    if (a.size < b.size)
        std::swap(a, b);
    reserve_limbs(a.size + 1);
    Limbs r(a.size + 1);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < a.size; ++i) {
        std::uint64_t s = std::uint64_t(a.data[i]) + (i < b.size ? b.data[i] : 0) + carry;
        carry = s >= base;
        r[i] = Limb(carry ? s - base : s);
    }
    r[a.size] = Limb(carry);
    return r;
}

// a - b for a >= b.
Limbs sub_mag(Mag a, Mag b) {
    Limbs r(a.size);
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < a.size; ++i) {
        std::int64_t d = std::int64_t(a.data[i]) - (i < b.size ? b.data[i] : 0) - borrow;
        borrow = d < 0;
        r[i] = Limb(borrow ? d + std::int64_t(base) : d);
    }
    return r;
}

void poll(const std::atomic<bool>* user_break) {
    if (user_break && user_break->load(std::memory_order_relaxed))
        base::raise(base::error_user_break);
}

// Brings 64-bit column sums back to limbs from index `from` on, carrying
// upward. Column sums stay below 1.7 * 10^19 (see mul_mag), so the carry
// added to one never overflows.
void carry_columns(std::vector<std::uint64_t>& columns, std::size_t from) {
    std::uint64_t carry = 0;
    for (std::size_t k = from; k < columns.size(); ++k) {
        std::uint64_t t = columns[k] + carry;
        columns[k] = t % base;
        carry = t / base;
    }
}

// Schoolbook product on 64-bit columns. A row adds one limb product (below
// 10^18) to each column without carrying, so the inner loop is a plain
// multiply-add; the carries are settled after every rows_per_carry rows,
// while a column holds at most 10^9 + 16 * 10^18.
Limbs mul_mag(Mag a, Mag b, const std::atomic<bool>* user_break) {
    if (a.size == 0 || b.size == 0)
        return {};
    if (a.size < b.size)
        std::swap(a, b);
    reserve_limbs(a.size + b.size);
    constexpr std::size_t rows_per_carry = 16;
    std::vector<std::uint64_t> columns(a.size + b.size, 0);
    for (std::size_t i = 0; i < b.size; ++i) {
        const std::uint64_t bi = b.data[i];
        std::uint64_t* row = columns.data() + i;
        const Limb* ad = a.data;
        for (std::size_t j = 0; j < a.size; ++j)
            row[j] += bi * ad[j];
        if ((i + 1) % rows_per_carry == 0) {
            carry_columns(columns, i + 1 - rows_per_carry);
            poll(user_break);
        }
    }
    if (std::size_t pending = b.size % rows_per_carry; pending != 0)
        carry_columns(columns, b.size - pending);
    return Limbs(columns.begin(), columns.end());
}

// Divides in place by one limb; returns the remainder.
std::uint64_t short_divide(Limbs& u, std::uint64_t divisor) {
    std::uint64_t rem = 0;
    for (std::size_t i = u.size(); i-- > 0;) {
        std::uint64_t cur = rem * base + u[i];
        u[i] = Limb(cur / divisor);
        rem = cur % divisor;
    }
    return rem;
}

Limbs scale(Mag a, std::uint64_t factor, std::size_t extra) {
    Limbs r(a.size + extra, 0);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < a.size; ++i) {
        std::uint64_t t = std::uint64_t(a.data[i]) * factor + carry;
        r[i] = Limb(t % base);
        carry = t / base;
    }
    if (extra)
        r[a.size] = Limb(carry);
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
        r.assign(1, Limb(short_divide(q, b.data[0])));
        return;
    }
    const std::size_t n = b.size;
    const std::size_t m = a.size - n;
    const std::uint64_t d = base / (std::uint64_t(b.data[n - 1]) + 1);
    Limbs u = scale(a, d, 1);
    Limbs v = scale(b, d, 0);
    const std::uint64_t vtop = v[n - 1];
    const std::uint64_t vnext = v[n - 2];
    q.assign(m + 1, 0);
    for (std::size_t j = m + 1; j-- > 0;) {
        if (j % 64 == 0)
            poll(user_break);
        std::uint64_t num = std::uint64_t(u[j + n]) * base + u[j + n - 1];
        std::uint64_t qhat = num / vtop;
        std::uint64_t rhat = num % vtop;
        while (qhat >= base || qhat * vnext > rhat * base + u[j + n - 2]) {
            --qhat;
            rhat += vtop;
            if (rhat >= base)
                break;
        }
        std::int64_t borrow = 0;
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < n; ++i) {
            std::uint64_t p = qhat * v[i] + carry;
            carry = p / base;
            std::int64_t t = std::int64_t(u[i + j]) - std::int64_t(p % base) - borrow;
            borrow = t < 0;
            u[i + j] = Limb(borrow ? t + std::int64_t(base) : t);
        }
        std::int64_t top = std::int64_t(u[j + n]) - std::int64_t(carry) - borrow;
        if (top < 0) {
            // qhat was one too large: add the divisor back once.
            std::uint64_t c = 0;
            for (std::size_t i = 0; i < n; ++i) {
                std::uint64_t s = std::uint64_t(u[i + j]) + v[i] + c;
                c = s >= base;
                u[i + j] = Limb(c ? s - base : s);
            }
            top += std::int64_t(c);
            --qhat;
        }
        vorkel_assert(top >= 0 && top < std::int64_t(base));
        u[j + n] = Limb(top);
        q[j] = Limb(qhat);
    }
    u.resize(n);
    std::uint64_t rest = short_divide(u, d);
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
        if (limbs.size() <= 2) {
            std::uint64_t value = 0;
            if (limbs.size() == 2)
                value = std::uint64_t(limbs[1]) * base;
            if (!limbs.empty())
                value += limbs[0];
            return small(sign, value);
        }
        Num n;
        n.m_sign = sign;
        n.m_big = new NumLimbs{1, std::move(limbs)};
        return n;
    }

    // Any 64-bit magnitude, such as the sum of two small ones.
    static Num from_sum(Sign sign, std::uint64_t value) {
        if (value < Num::small_limit)
            return small(sign, value);
        Limbs limbs{Limb(value % base), Limb(value / base % base), Limb(value / base / base)};
        return from_limbs(sign, std::move(limbs));
    }

    static Mag view(const Num& n, Limb (&buffer)[2]) {
        if (n.m_big)
            return Mag{n.m_big->limbs.data(), n.m_big->limbs.size()};
        buffer[0] = Limb(n.m_small % base);
        buffer[1] = Limb(n.m_small / base);
        return Mag{buffer, n.m_small == 0 ? 0u : buffer[1] == 0 ? 1u : 2u};
    }

    static const NumLimbs* big(const Num& n) { return n.m_big; }
    static std::uint64_t small_of(const Num& n) { return n.m_small; }

    static int compare_magnitudes(const Num& x, const Num& y) {
        if (!x.m_big && !y.m_big)
            return x.m_small < y.m_small ? -1 : x.m_small > y.m_small ? 1 : 0;
        Limb bx[2], by[2];
        return compare_mag(view(x, bx), view(y, by));
    }

    // The sign-table core of addition: x with its own sign plus y taken with
    // the sign sy. Like signs add magnitudes; unlike signs subtract the minus
    // operand from the plus one, which gives minus whenever the plus operand is
    // not the larger (so equal magnitudes give minus zero).
    static Num combine(const Num& x, Sign sy, const Num& y) {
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
            Limb bx[2], by[2];
            Mag a = view(x, bx), b = view(y, by);
            if (sx == sy)
                return from_limbs(sx, add_mag(a, b));
            Mag p = sx == Sign::plus ? a : b;
            Mag m = sx == Sign::plus ? b : a;
            if (compare_mag(p, m) > 0)
                return from_limbs(Sign::plus, sub_mag(p, m));
            return from_limbs(Sign::minus, sub_mag(m, p));
        });
    }

    static Num product(const Num& x, const Num& y, const std::atomic<bool>* user_break) {
        const Sign sign = x.m_sign == y.m_sign ? Sign::plus : Sign::minus;
        std::uint64_t p = 0;
        if (!x.m_big && !y.m_big && !__builtin_mul_overflow(x.m_small, y.m_small, &p) && p < Num::small_limit)
            return small(sign, p);
        return guard_memory([&] {
            Limb bx[2], by[2];
            return from_limbs(sign, mul_mag(view(x, bx), view(y, by), user_break));
        });
    }

    static Division quotient(const Num& x, const Num& y, const std::atomic<bool>* user_break) {
        const Sign qsign = x.m_sign == y.m_sign ? Sign::plus : Sign::minus;
        const Sign rsign = x.m_sign;
        if (!x.m_big && !y.m_big)
            return Division{small(qsign, x.m_small / y.m_small), small(rsign, x.m_small % y.m_small)};
        return guard_memory([&] {
            Limb bx[2], by[2];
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
    if (digits.size() <= 18)
        return NumOps::small(sign, value_of(digits));
    reserve_limbs(digits.size() / limb_digits);
    return guard_memory([&] {
        Limbs limbs((digits.size() + limb_digits - 1) / limb_digits);
        std::size_t end = digits.size();
        for (Limb& limb : limbs) {
            std::size_t begin = end >= limb_digits ? end - limb_digits : 0;
            limb = Limb(value_of(digits.substr(begin, end - begin)));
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
        std::string text = std::to_string(limbs.back());
        text.reserve(digit_count());
        for (std::size_t i = limbs.size() - 1; i-- > 0;) {
            Limb limb = limbs[i];
            char group[limb_digits];
            for (int k = limb_digits; k-- > 0;) {
                group[k] = char('0' + limb % 10);
                limb /= 10;
            }
            text.append(group, limb_digits);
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

// ---- the signed operations ----------------------------------------------------

Num add(const Num& x, const Num& y) { return NumOps::combine(x, y.sign(), y); }

Num subtract(const Num& x, const Num& y) { return NumOps::combine(x, flip(y.sign()), y); }

Num multiply(const Num& x, const Num& y, const std::atomic<bool>* user_break) {
    return NumOps::product(x, y, user_break);
}

Division divide(const Num& x, const Num& y, const std::atomic<bool>* user_break) {
    vorkel_assert(!y.is_zero());
    return NumOps::quotient(x, y, user_break);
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
