#pragma once
// Unbounded signed decimal numbers of the language. The sign is kept apart from
// the magnitude, so minus zero exists (it equals zero and prints as "-0").
// Results and signs follow the digit-list algorithms of the language exactly;
// the magnitude is stored as a machine integer while it fits and as base 10^18
// limbs of 64 bits beyond (one limb holds exactly what a small value holds).
//
// A Num is a small value type: copying one below 10^18 copies three words and
// never allocates. Larger magnitudes live in an immutable, reference-counted
// limb block shared by all copies (the count is not atomic: a Num belongs to
// one thread).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "frontend/model.hpp"

namespace inference {

using frontend::Sign;

// Limbs made by resizing are left as they are, not zeroed: every operation
// writes each limb of its result before it reads it.
template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <typename U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
    template <typename U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
using LimbVector = std::vector<std::uint64_t, UninitialisedAllocator<std::uint64_t>>;

// The magnitude of a large Num: base 10^18, least significant limb first, the
// top limb non-zero, at least two limbs (the value at least 10^18). Never
// changed once shared.
struct NumLimbs {
    std::size_t refs = 1;
    LimbVector limbs;
};

class NumSpares;

class Num {
public:
    static constexpr std::uint64_t small_limit = 1000000000000000000ULL;  // 10^18

    Num() = default;
    Num(const Num& other) noexcept : m_sign(other.m_sign), m_small(other.m_small), m_big(other.m_big) {
        if (m_big)
            ++m_big->refs;
    }
    Num(Num&& other) noexcept : m_sign(other.m_sign), m_small(other.m_small), m_big(other.m_big) {
        other.m_big = nullptr;
        other.m_small = 0;
    }
    Num& operator=(const Num& other) noexcept {
        NumLimbs* big = other.m_big;  // taken first: other may be *this
        if (big)
            ++big->refs;
        release();
        m_sign = other.m_sign;
        m_small = other.m_small;
        m_big = big;
        return *this;
    }
    Num& operator=(Num&& other) noexcept {
        if (this != &other) {
            release();
            m_sign = other.m_sign;
            m_small = other.m_small;
            m_big = other.m_big;
            other.m_big = nullptr;
            other.m_small = 0;
        }
        return *this;
    }
    ~Num() { release(); }

    static Num from_int(std::int64_t value);  // plus for 0
    // digits: decimal magnitude, most significant first, no leading zeros
    // (leading zeros are tolerated and dropped; "" counts as 0).
    static Num from_decimal(Sign sign, std::string_view digits);
    static Num from_number(const frontend::Number& number) { return from_decimal(number.sign, number.digits); }
    // A magnitude below 10^18 with the given sign; no allocation.
    static Num from_small(Sign sign, std::uint64_t magnitude);

    Sign sign() const { return m_sign; }
    bool is_zero() const { return m_big == nullptr && m_small == 0; }
    bool fits_small() const { return m_big == nullptr; }
    std::uint64_t small_magnitude() const { return m_small; }  // when fits_small()
    // The signed value when it fits an int64 (minus zero gives 0).
    std::optional<std::int64_t> to_int64() const;
    // Equal numbers (equal(), so both zeros too) hash alike.
    std::size_t hash() const;
    std::size_t digit_count() const;             // decimal digits of the magnitude, 1 for zero
    std::string magnitude_decimal() const;       // most significant first
    std::string to_text() const;                 // "-" when minus, then digits
    // The bytes of memory the magnitude holds beyond the Num itself.
    std::size_t limb_bytes() const {
        return m_big ? sizeof(NumLimbs) + m_big->limbs.capacity() * sizeof(std::uint64_t) : 0;
    }

private:
    friend struct NumOps;
    friend class NumSpares;
    void release() noexcept {
        if (m_big && --m_big->refs == 0)
            delete m_big;
        m_big = nullptr;
    }
    Sign m_sign = Sign::plus;
    std::uint64_t m_small = 0;   // magnitude while m_big is null (< 10^18)
    NumLimbs* m_big = nullptr;   // else the limbs (value >= 10^18)
};

// Limb blocks of numbers that nothing holds any more, kept to be written over
// by long results (of add, subtract, multiply, a quotient by one limb) instead
// of allocating fresh ones. A block is taken in only when its Num was the last holder, so every
// block here is unshared. Results made from spares get some room to grow, so
// that the blocks of a sequence of growing numbers fit the next ones.
class NumSpares {
public:
    explicit NumSpares(std::size_t limit_bytes) : m_limit(limit_bytes) {}
    ~NumSpares() { clear(); }
    NumSpares(const NumSpares&) = delete;
    NumSpares& operator=(const NumSpares&) = delete;

    // Takes the limbs of `n` when n is their only holder and there is room;
    // n is zero afterwards either way.
    void keep(Num&& n) noexcept;
    void clear() noexcept;
    std::size_t bytes() const { return m_bytes; }
    std::size_t count() const { return m_blocks.size(); }

private:
    friend struct NumOps;
    void keep_block(NumLimbs* block) noexcept;
    // A block for a result of `limbs` limbs, its contents undefined; null
    // when there is none to take.
    NumLimbs* take(std::size_t limbs) noexcept;
    std::vector<NumLimbs*> m_blocks;
    std::size_t m_bytes = 0;
    std::size_t m_limit;
};

// Signed results exactly as the digit-list rules give them, signs of zeros included.
// Operations on large magnitudes raise base::Error{error_out_of_memory} when
// memory runs out. Products and quotients of long numbers take time quadratic
// in their length; they poll `user_break` as they go and raise
// base::Error{error_user_break} when it is set.
// With `spares`, add, subtract, multiply and the quotient of a division by a
// number below 10^18 write a long result over a spare block when one is there.
Num add(const Num& x, const Num& y, NumSpares* spares = nullptr);
Num subtract(const Num& x, const Num& y, NumSpares* spares = nullptr);
Num multiply(const Num& x, const Num& y, const std::atomic<bool>* user_break = nullptr, NumSpares* spares = nullptr);
struct Division {
    Num quotient;
    Num remainder;
};
// y not zero; truncates toward zero
Division divide(const Num& x, const Num& y, const std::atomic<bool>* user_break = nullptr,
                NumSpares* spares = nullptr);
bool less(const Num& x, const Num& y);        // zeros compare equal whatever their signs
bool equal(const Num& x, const Num& y);       // both zero, or same sign and magnitude
Num negate(const Num& x);
bool identical(const Num& x, const Num& y);   // equal and same sign (0 differs from -0)

}  // namespace inference
