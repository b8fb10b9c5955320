#pragma once
// Unbounded signed decimal numbers of the language. The sign is kept apart from
// the magnitude, so minus zero exists (it equals zero and prints as "-0").
// Results and signs follow the digit-list algorithms of the language exactly;
// the magnitude is stored as a machine integer while it fits and as base 10^9
// limbs beyond.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/model.hpp"

namespace inference {

using frontend::Sign;

class Num {
public:
    Num() = default;
    static Num from_int(std::int64_t value);  // plus for 0
    // digits: decimal magnitude, most significant first, no leading zeros.
    static Num from_decimal(Sign sign, std::string_view digits);

    Sign sign() const { return m_sign; }
    bool is_zero() const;
    bool fits_small() const { return m_limbs.empty(); }
    std::uint64_t small_magnitude() const { return m_small; }  // when fits_small()
    std::string magnitude_decimal() const;                      // most significant first
    std::string to_text() const;                                // "-" when minus, then digits

private:
    friend struct NumOps;
    Sign m_sign = Sign::plus;
    std::uint64_t m_small = 0;            // magnitude while m_limbs is empty (< 10^18)
    std::vector<std::uint32_t> m_limbs;   // else base 10^9, least significant first, normalised
};

// Signed results exactly as the digit-list rules give them, signs of zeros included.
Num add(const Num& x, const Num& y);
Num subtract(const Num& x, const Num& y);
Num multiply(const Num& x, const Num& y);
struct Division {
    Num quotient;
    Num remainder;
};
Division divide(const Num& x, const Num& y);  // y not zero; truncates toward zero
bool less(const Num& x, const Num& y);        // zeros compare equal whatever their signs
bool equal(const Num& x, const Num& y);       // both zero, or same sign and magnitude
Num negate(const Num& x);
bool identical(const Num& x, const Num& y);   // equal and same sign (0 differs from -0)

}  // namespace inference
