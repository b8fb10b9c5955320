#pragma once
// A deliberately plain model of the language's arithmetic: decimal digit lists,
// least significant digit first, worked digit by digit exactly as the language
// defines them, with the signed results taken from the sign table. The tests use
// it as the oracle for inference::Num, which computes the same on limbs.

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frontend/model.hpp"

namespace reference {

using frontend::Sign;
using Digits = std::vector<int>;  // least significant first

struct Number {
    Sign sign = Sign::plus;
    Digits digits{0};
};

Digits digits_of(std::string_view decimal);  // most significant first in
std::string decimal_of(const Digits& digits);
Number number_of(std::string_view text);     // "-12", "0", "-0"
std::string text_of(const Number& number);   // "-0" for minus zero
// Concatenates texts (the tests build long operands from pieces).
std::string joined(std::initializer_list<std::string_view> parts);

// The unsigned operations.
Digits add_digits(const Digits& a, const Digits& b);
Number subtract_digits(const Digits& a, const Digits& b);
bool less_digits(const Digits& a, const Digits& b);
Digits multiply_digits(const Digits& a, const Digits& b);
std::pair<Digits, Digits> divide_digits(const Digits& a, const Digits& b);

// The signed operations of the numeric goals.
Number add(const Number& x, const Number& y);
Number sub(const Number& x, const Number& y);
Number mul(const Number& x, const Number& y);
std::pair<Number, Number> div(const Number& x, const Number& y);
bool lt(const Number& x, const Number& y);
Number neg(const Number& x);

}  // namespace reference
