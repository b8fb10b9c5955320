/*
 * Works out signed decimal arithmetic on digit vectors, reducing both subtraction and comparison
 * to adding a nines' complement and reading the final carry. add, sub and lt choose an unsigned
 * routine and its operand order from the two signs, while mul and div only work out the signs
 * around theirs. Operands are expected as digits 0 to 9 without high zeros, zero being a single 0,
 * and results keep that form. Zero keeps its sign, and equal magnitudes subtract to minus zero.
 */
#include "digit_list_reference.hpp"

#include <algorithm>

namespace reference {

namespace {

bool is_zero(const Digits& d) { return d.size() == 1 && d[0] == 0; }

// Gives only as many digits as d has; add_with_complement supplies the 9s that stand for the zeros
// above them.
Digits complement(const Digits& d) {
    Digits k;
    for (int digit : d)
        k.push_back(9 - digit);
    return k;
}

void remove_high_zeros(Digits& d) {
    while (!d.empty() && d.back() == 0)
        d.pop_back();
}

Digits normal(Digits d) {
    remove_high_zeros(d);
    if (d.empty())
        d.push_back(0);
    return d;
}

// Adds a and the complement k digit by digit; a missing digit of a counts 0,
// a missing digit of k counts 9. Returns the n digits and the final carry.
std::pair<Digits, int> add_with_complement(const Digits& a, const Digits& k) {
    std::size_t n = std::max(a.size(), k.size());
    Digits sum;
    int carry = 0;
    for (std::size_t i = 0; i < n; ++i) {
        int s = (i < a.size() ? a[i] : 0) + (i < k.size() ? k[i] : 9) + carry;
        sum.push_back(s % 10);
        carry = s / 10;
    }
    return {sum, carry};
}

Sign other(Sign s) { return s == Sign::plus ? Sign::minus : Sign::plus; }

}  // namespace

Digits digits_of(std::string_view decimal) {
    Digits d;
    for (auto it = decimal.rbegin(); it != decimal.rend(); ++it)
        d.push_back(*it - '0');
    return normal(d);
}

std::string decimal_of(const Digits& digits) {
    std::string text;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it)
        text.push_back(char('0' + *it));
    return text;
}

Number number_of(std::string_view text) {
    Number n;
    if (!text.empty() && text[0] == '-') {
        n.sign = Sign::minus;
        text.remove_prefix(1);
    }
    n.digits = digits_of(text);
    return n;
}

std::string text_of(const Number& number) {
    return joined({number.sign == Sign::minus ? "-" : "", decimal_of(number.digits)});
}

std::string joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view part : parts)
        text += part;
    return text;
}

Digits add_digits(const Digits& a, const Digits& b) {
    Digits sum;
    int carry = 0;
    for (std::size_t i = 0; i < a.size() || i < b.size(); ++i) {
        int s = (i < a.size() ? a[i] : 0) + (i < b.size() ? b[i] : 0) + carry;
        sum.push_back(s % 10);
        carry = s / 10;
    }
    // A column is at most 9 + 9 + 1 = 19, so the carry is 0 or 1 and one extra digit is enough.
    if (carry == 1)
        sum.push_back(1);
    return sum;
}

// A carry means a > b, with the sum one short: 12 - 5 adds 12 and 94, keeps 06 of 106 and gives 6
// + 1 = 7. Without a carry the sum is complemented back: 5 - 12 adds 05 and 87 to 92, whose
// complement 07 gives -7. Equal operands give all 9s and no carry, hence minus zero.
Number subtract_digits(const Digits& a, const Digits& b) {
    auto [sum, carry] = add_with_complement(a, complement(b));
    if (carry == 1) {
        // For 6 - 5 this leaves no digits at all; add_digits counts the missing digit as 0 and
        // gives 1.
        remove_high_zeros(sum);
        return Number{Sign::plus, add_digits(sum, Digits{1})};
    }
    return Number{Sign::minus, normal(complement(sum))};
}

// Tests b - a, which carries just when b is greater, so equal operands give false.
bool less_digits(const Digits& a, const Digits& b) {
    return add_with_complement(b, complement(a)).second == 1;
}

Digits multiply_digits(const Digits& a, const Digits& b) {
    Digits sum;
    Digits shifted = b;
    for (int digit : a) {
        Digits partial;
        int carry = 0;
        for (int d : shifted) {
            int p = digit * d + carry;
            partial.push_back(p % 10);
            carry = p / 10;
        }
        if (carry != 0)
            partial.push_back(carry);
        sum = add_digits(sum, partial);
        // A new lowest 0 multiplies b by ten for the next digit of a.
        shifted.insert(shifted.begin(), 0);
    }
    return normal(sum);
}

// Long division by repeated subtraction. It needs a non-empty a and a non-zero b, since taking
// away zero would not end the inner loop. For 47 / 5, 4 allows no subtraction, then 47 allows nine
// and leaves 2; the digits 0, 9 normalise to 9.
std::pair<Digits, Digits> divide_digits(const Digits& a, const Digits& b) {
    Digits current{a.back()};
    Digits quotient_msf;  // most significant first
    for (std::size_t next = a.size() - 1;; --next) {
        int count = 0;
        for (;;) {
            Number diff = subtract_digits(current, b);
            // An exact subtraction comes back as minus zero and still counts.
            if (diff.sign != Sign::plus && !is_zero(diff.digits))
                break;
            current = diff.digits;
            ++count;
        }
        quotient_msf.push_back(count);
        if (next == 0)
            break;
        current.insert(current.begin(), a[next - 1]);
    }
    std::reverse(quotient_msf.begin(), quotient_msf.end());
    return {normal(quotient_msf), normal(current)};
}

Number add(const Number& x, const Number& y) {
    const Digits &a = x.digits, &b = y.digits;
    if (x.sign == Sign::plus && y.sign == Sign::plus)
        return Number{Sign::plus, add_digits(a, b)};
    if (x.sign == Sign::plus && y.sign == Sign::minus)
        return subtract_digits(a, b);
    if (x.sign == Sign::minus && y.sign == Sign::plus)
        return subtract_digits(b, a);
    return Number{Sign::minus, add_digits(a, b)};
}

Number sub(const Number& x, const Number& y) {
    const Digits &a = x.digits, &b = y.digits;
    if (x.sign == Sign::plus && y.sign == Sign::plus)
        return subtract_digits(a, b);
    if (x.sign == Sign::plus && y.sign == Sign::minus)
        return Number{Sign::plus, add_digits(a, b)};
    if (x.sign == Sign::minus && y.sign == Sign::plus)
        return Number{Sign::minus, add_digits(a, b)};
    return subtract_digits(b, a);
}

Number mul(const Number& x, const Number& y) {
    Sign sign = x.sign == y.sign ? Sign::plus : Sign::minus;
    return Number{sign, multiply_digits(x.digits, y.digits)};
}

std::pair<Number, Number> div(const Number& x, const Number& y) {
    auto [q, r] = divide_digits(x.digits, y.digits);
    Sign qsign = x.sign == y.sign ? Sign::plus : Sign::minus;
    Sign rsign = x.sign;  // plus, plus, minus, minus across the four sign pairs
    return {Number{qsign, q}, Number{rsign, r}};
}

bool lt(const Number& x, const Number& y) {
    // Settles -0 against 0 before the signs are compared, which would make -0 the lesser.
    if (is_zero(x.digits) && is_zero(y.digits))
        return false;
    if (x.sign == Sign::plus && y.sign == Sign::plus)
        return less_digits(x.digits, y.digits);
    if (x.sign == Sign::plus && y.sign == Sign::minus)
        return false;
    if (x.sign == Sign::minus && y.sign == Sign::plus)
        return true;
    return less_digits(y.digits, x.digits);
}

Number neg(const Number& x) { return Number{other(x.sign), x.digits}; }

}  // namespace reference
