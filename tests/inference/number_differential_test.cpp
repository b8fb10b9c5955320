// inference::Num against the digit-list model on many generated operand pairs:
// zeros of both signs, small values, values next to 10^9 and to powers of the 10^18 limb and
// machine-integer boundaries, limb patterns that stress carries and the
// quotient estimate, and long random values. Every result is compared as text,
// so the sign of every zero is compared too.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "digit_list_reference.hpp"
#include "inference/number.hpp"

namespace {

using frontend::Sign;
using inference::Num;

class OperandSource {
public:
    explicit OperandSource(std::uint64_t seed) : m_random(seed) {}

    // A signed decimal text such as "-0" or "1000000000000000001".
    std::string next() {
        std::string magnitude = next_magnitude();
        return reference::joined({pick(2) == 1 ? "-" : "", magnitude});
    }

    // A signed value of 17 to 50 limbs: long enough that a product settles
    // its column carries more than once. Some are runs of nines, which carry
    // all the way.
    std::string next_long() {
        std::size_t length = 150 + pick(300);
        std::string magnitude = pick(4) == 0 ? std::string(length, '9') : random_digits(length);
        return reference::joined({pick(2) == 1 ? "-" : "", magnitude});
    }

private:
    std::uint64_t pick(std::uint64_t n) { return std::uniform_int_distribution<std::uint64_t>(0, n - 1)(m_random); }

    std::string random_digits(std::size_t length) {
        std::string text(1, char('1' + pick(9)));
        while (text.size() < length)
            text.push_back(char('0' + pick(10)));
        return text;
    }

    // 10^k + delta for small delta, as decimal text.
    std::string near_power(int k) {
        reference::Digits power = reference::digits_of(reference::joined({"1", std::string(std::size_t(k), '0')}));
        int delta = int(pick(7)) - 3;
        reference::Digits d = reference::digits_of(std::to_string(delta < 0 ? -delta : delta));
        reference::Number r = delta < 0 ? reference::subtract_digits(power, d)
                                        : reference::Number{Sign::plus, reference::add_digits(power, d)};
        return reference::decimal_of(r.digits);
    }

    // Groups of nine or eighteen digits (half limbs and limbs) drawn from
    // values that make carries and borrows run.
    std::string limb_pattern() {
        static const char* const halves[] = {"000000000", "000000001", "999999999", "500000000", "999999998"};
        static const char* const limbs[] = {"000000000000000000", "000000000000000001", "999999999999999999",
                                            "500000000000000000", "999999999999999998", "000000000999999999"};
        const bool whole = pick(2) == 0;
        const std::size_t width = whole ? 18 : 9;
        std::string text = std::to_string(1 + pick(999999999));
        std::size_t count = 1 + pick(6);
        for (std::size_t i = 0; i < count; ++i) {
            if (pick(4) == 0) {
                text += random_digits(width);
            } else {
                text += whole ? limbs[pick(6)] : halves[pick(5)];
            }
        }
        return text;
    }

    std::string next_magnitude() {
        static const char* const boundaries[] = {
            "4294967295", "4294967296", "9223372036854775807", "9223372036854775808",
            "18446744073709551615", "18446744073709551616", "999999999999999999999999999",
        };
        switch (pick(9)) {
        case 0: return "0";
        case 1: return std::to_string(pick(1000));
        case 2: return near_power(9);
        case 3: return near_power(18);
        case 4: return near_power(int(9 * (2 + pick(7))));
        case 5: return boundaries[pick(7)];
        case 6: return limb_pattern();
        case 7: return random_digits(1 + pick(40));
        default: return random_digits(1 + pick(pick(8) == 0 ? 120 : 25));
        }
    }

    std::mt19937_64 m_random;
};

Num num(const std::string& text) {
    if (text[0] == '-')
        return Num::from_decimal(Sign::minus, std::string_view(text).substr(1));
    return Num::from_decimal(Sign::plus, text);
}

bool reference_equal(const reference::Number& x, const reference::Number& y) {
    bool both_zero = x.digits == reference::Digits{0} && y.digits == reference::Digits{0};
    return both_zero || (x.sign == y.sign && x.digits == y.digits);
}

// Compares one pair in every operation; returns false after the first mismatch
// so that a broken build reports a handful of cases, not thousands.
bool same_results(const std::string& xs, const std::string& ys) {
    SCOPED_TRACE("x = " + xs + ", y = " + ys);
    Num x = num(xs), y = num(ys);
    reference::Number rx = reference::number_of(xs), ry = reference::number_of(ys);
    bool ok = true;
    auto check = [&](const std::string& fast, const std::string& model, const char* what) {
        EXPECT_EQ(fast, model) << what;
        ok = ok && fast == model;
    };
    check(x.to_text(), reference::text_of(rx), "text");
    check(inference::add(x, y).to_text(), reference::text_of(reference::add(rx, ry)), "add");
    check(inference::subtract(x, y).to_text(), reference::text_of(reference::sub(rx, ry)), "sub");
    check(inference::multiply(x, y).to_text(), reference::text_of(reference::mul(rx, ry)), "mul");
    check(inference::negate(x).to_text(), reference::text_of(reference::neg(rx)), "neg");
    if (!y.is_zero()) {
        inference::Division d = inference::divide(x, y);
        auto [q, r] = reference::div(rx, ry);
        check(d.quotient.to_text(), reference::text_of(q), "div quotient");
        check(d.remainder.to_text(), reference::text_of(r), "div remainder");
    }
    check(inference::less(x, y) ? "lt" : "not lt", reference::lt(rx, ry) ? "lt" : "not lt", "lt x y");
    check(inference::less(y, x) ? "lt" : "not lt", reference::lt(ry, rx) ? "lt" : "not lt", "lt y x");
    check(inference::equal(x, y) ? "eq" : "not eq", reference_equal(rx, ry) ? "eq" : "not eq", "equal");
    if (inference::equal(x, y)) {
        EXPECT_EQ(x.hash(), y.hash());
    }
    return ok;
}

TEST(NumberDifferential, RandomPairsMatchTheDigitLists) {
    OperandSource source(20261222);
    for (int i = 0; i < 6000; ++i) {
        std::string x = source.next(), y = source.next();
        ASSERT_TRUE(same_results(x, y));
    }
}

// Dividends built as y * q + r with r below y, so that long quotients meet the
// rare corrections of the quotient-digit estimate.
TEST(NumberDifferential, ConstructedQuotientsMatchTheDigitLists) {
    OperandSource source(7);
    for (int i = 0; i < 2000; ++i) {
        std::string ys = source.next(), qs = source.next(), rs = source.next();
        reference::Number y = reference::number_of(ys), q = reference::number_of(qs);
        reference::Number r = reference::number_of(rs);
        if (y.digits == reference::Digits{0})
            continue;
        r.digits = reference::divide_digits(r.digits, y.digits).second;
        reference::Number x = reference::add(reference::mul(y, q), r);
        ASSERT_TRUE(same_results(reference::text_of(x), ys));
    }
}

TEST(NumberDifferential, LongOperandsMatchTheDigitLists) {
    OperandSource source(4242);
    for (int i = 0; i < 40; ++i) {
        std::string x = source.next_long(), y = i % 4 == 0 ? source.next() : source.next_long();
        ASSERT_TRUE(same_results(x, y));
        ASSERT_TRUE(same_results(y, x));
    }
}

// Long values times one limb, the factors on both sides of the bound where
// the product takes its quick loop. The limbs alternate 10^18 - 1 (whose
// product carries m - 1) with floor(k * 10^18 / m) (whose product is a
// multiple of 10^18 or falls just short of one), so that the rare limbs whose
// first estimate is short or whose sum with the carry reaches 10^18 come up.
TEST(NumberDifferential, ProductsByOneLimbMatchTheDigitLists) {
    __extension__ typedef unsigned __int128 Wide;
    const std::uint64_t limb = 1000000000000000000ULL;
    const std::uint64_t factors[] = {1,       2,       3,       7,          999999999,    (1ULL << 40) - 3,
                                     (1ULL << 40) - 1, 1ULL << 40, (1ULL << 40) + 1, limb / 3, limb - 1};
    for (std::uint64_t m : factors) {
        std::string x = "1";
        for (std::uint64_t k = 1; k <= 24; ++k) {
            std::uint64_t share = std::uint64_t(Wide(k % m) * limb / m);
            std::string group = std::to_string(k % 2 == 0 ? limb - 1 : share);
            x += std::string(18 - group.size(), '0') + group;
        }
        for (const std::string& y : {std::to_string(m), "-" + std::to_string(m)}) {
            SCOPED_TRACE("x = " + x + ", y = " + y);
            reference::Number model = reference::mul(reference::number_of(x), reference::number_of(y));
            EXPECT_EQ(inference::multiply(num(x), num(y)).to_text(), reference::text_of(model));
            EXPECT_EQ(inference::multiply(num(y), num(x)).to_text(), reference::text_of(model));
        }
    }
}

// Long values divided by one limb, the divisors on both sides of the bound
// where the quotient takes its quick loop; the dividends are nines, limb
// patterns, and multiples of the divisor with the largest remainder.
TEST(NumberDifferential, QuotientsByOneLimbMatchTheDigitLists) {
    const std::uint64_t divisors[] = {1,        2,        3,        7,           10,        999,
                                      (1 << 21) - 1, 1 << 21, (1 << 21) + 1, 999999999, 1000000000000000000ULL - 1};
    OperandSource source(2121);
    for (std::uint64_t d : divisors) {
        const std::string y = std::to_string(d);
        reference::Number ry = reference::number_of(y);
        std::vector<std::string> dividends = {std::string(200, '9'), source.next_long(), source.next_long()};
        reference::Number multiple = reference::mul(reference::number_of(source.next_long()), ry);
        dividends.push_back(reference::text_of(reference::add(multiple, reference::number_of(std::to_string(d - 1)))));
        for (const std::string& x : dividends) {
            SCOPED_TRACE("x = " + x + ", y = " + y);
            inference::Division q = inference::divide(num(x), num(y));
            auto [mq, mr] = reference::div(reference::number_of(x), ry);
            EXPECT_EQ(q.quotient.to_text(), reference::text_of(mq));
            EXPECT_EQ(q.remainder.to_text(), reference::text_of(mr));
        }
    }
}

// Results feed the next operation, so stored forms coming out of every path
// (small, just promoted to limbs, just demoted back) are operands again. With
// spares, each replaced value gives its block to be written over by a later
// result, stale limbs and all.
void check_chained_results(inference::NumSpares* spares) {
    OperandSource source(99);
    Num acc = Num::from_int(1);
    reference::Number model = reference::number_of("1");
    auto replace = [&](Num next) {
        if (spares)
            spares->keep(std::move(acc));
        acc = std::move(next);
    };
    for (int i = 0; i < 3000; ++i) {
        std::string ys = source.next();
        Num y = num(ys);
        reference::Number ry = reference::number_of(ys);
        switch (i % 4) {
        case 0: replace(inference::add(acc, y, spares)); model = reference::add(model, ry); break;
        case 1: replace(inference::multiply(acc, y, nullptr, spares)); model = reference::mul(model, ry); break;
        case 2: replace(inference::subtract(acc, y, spares)); model = reference::sub(model, ry); break;
        default:
            if (!y.is_zero()) {
                replace(inference::divide(acc, y, nullptr, spares).quotient);
                model = reference::div(model, ry).first;
            }
        }
        if (model.digits.size() > 150) {
            const std::string modulus = reference::joined({"1", std::string(100, '0')});
            replace(inference::divide(acc, num(modulus)).remainder);
            model = reference::div(model, reference::number_of(modulus)).second;
        }
        ASSERT_EQ(acc.to_text(), reference::text_of(model)) << "step " << i << " y = " << ys;
    }
}

TEST(NumberDifferential, ChainedResultsMatchTheDigitLists) { check_chained_results(nullptr); }

TEST(NumberDifferential, ChainedResultsOverSpareBlocksMatchTheDigitLists) {
    inference::NumSpares spares(std::size_t(1) << 20);
    check_chained_results(&spares);
    EXPECT_GT(spares.count(), 0u);
}

}  // namespace
