// Signed arithmetic of inference::Num on the edge cases the language names,
// each checked against literal expected text and against the digit-list model.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <limits>
#include <string>

#include "base/error.hpp"
#include "digit_list_reference.hpp"
#include "inference/number.hpp"
#include "inference/term.hpp"

namespace {

using inference::Num;
using frontend::Sign;

// Splits the sign off the text and hands it over on its own, so "-0" arrives as a minus zero,
// which a conversion through a machine integer would lose. The digits may be of any length and may
// start with zeros.
Num num(std::string_view text) {
    // The emptiness test has to come first, since indexing an empty string_view is undefined.
    // Empty text does occur: the neg rows of the table have "" as their second operand, and it is
    // read as plus zero.
    if (!text.empty() && text[0] == '-')
        return Num::from_decimal(Sign::minus, text.substr(1));
    return Num::from_decimal(Sign::plus, text);
}

// The position of an enumerator shows up in failure messages, which print the operation as a
// number: add is 0 and neg is 5. Reordering them changes how those messages read.
enum class Op { add, sub, mul, div, lt, neg };

// Operands and result are text, so that the sign of a zero and values beyond 64 bits can be
// written down. The expected text is compared character by character and so must be in the printed
// form: no leading zeros, and "-0" distinct from "0".
struct Case {
    Op op;
    const char* x;
    // It must still point to a string, if only an empty one: both evaluators convert it before
    // they look at the operation, and the failure trace appends it.
    const char* y;  // unused for neg
    const char* expected;  // div: "quotient remainder"; lt: "true" / "false"
};

// The rows fix the sign rules for zero. A sum is plus zero only for 0 + 0; 5 + -5 gives -0. A
// difference behaves as x + (-y), so 0 - 0 is -0 and 0 - -0 is 0. Products and quotients combine
// the two signs even when the result is zero. Division truncates toward zero and the remainder
// takes the sign of the dividend: -7 by 2 is -3 rest -1, and -6 by 3 is -2 rest -0. Divisors must
// not be zero, as neither evaluator checks for it.
const Case cases[] = {
    {Op::add, "999", "1", "1000"},
    {Op::add, "5", "-5", "-0"},
    {Op::add, "-5", "5", "-0"},
    {Op::add, "0", "0", "0"},
    {Op::add, "0", "-0", "-0"},
    {Op::add, "-0", "0", "-0"},
    {Op::add, "-0", "-0", "-0"},
    {Op::add, "-3", "5", "2"},
    {Op::add, "3", "-5", "-2"},
    {Op::add, "-3", "-5", "-8"},
    {Op::add, "999999999999999999", "1", "1000000000000000000"},
    {Op::add, "-999999999999999999", "-1", "-1000000000000000000"},
    {Op::add, "1000000000000000000", "-1", "999999999999999999"},
    {Op::add, "1000000000000000000", "-1000000000000000000", "-0"},
    // Carries and borrows across whole limbs, results that drop back below
    // 10^18, and zero results of long operands.
    {Op::add, "999999999999999999999999999999999999", "1", "1000000000000000000000000000000000000"},
    {Op::add, "-1000000000000000000000000000000000000", "999999999999999999999999999999999999", "-1"},
    {Op::add, "1000000000000000000000000000000000005", "-1000000000000000000000000000000000005", "-0"},
    {Op::sub, "1000000000000000000000000000000000000", "1", "999999999999999999999999999999999999"},
    {Op::sub, "1000000000000000000000000000000000000", "999999999999999999999999999999999999", "1"},
    {Op::sub, "1000000000000000000", "1000000000000000001", "-1"},
    {Op::mul, "999999999999999999999999999999999999", "999999999999999999",
     "999999999999999998999999999999999999000000000000000001"},
    {Op::mul, "999999999999999999", "999999999999999999", "999999999999999998000000000000000001"},
    {Op::mul, "-10000000000000000000000000000000000000000", "0", "-0"},
    {Op::mul, "10000000000000000000000000000000000000000", "-0", "-0"},
    {Op::mul, "123456789012345678901234567890", "-999999999999999999",
     "-123456789012345678777777778877654321098765432110"},
    {Op::div, "1000000000000000000000000000000000000", "7", "142857142857142857142857142857142857 1"},
    {Op::div, "1000000000000000000000000000000000003", "4294967296", "232830643653869628906250000 3"},
    {Op::div, "1000000000000000000000000000000000003", "4294967295", "232830643708079737543146996 802504183"},
    {Op::div, "-10000000000000000000000000000000000000123", "999999999999999999", "-10000000000000000010000 -10123"},
    {Op::div, "3000000000000000000000000000000000005", "1000000000000000001", "2999999999999999997 8"},
    // Quotient limbs whose estimate is one too large even after the two-limb
    // test: the divisor is added back.
    {Op::div, "500000000000000000499999999999999999000000001000000000500000000000000001",
     "500000000000000001000000000000000000499999999999999999",
     "999999999999999998 500000000000000000500000001000000002499999999999999999"},
    {Op::div, "-999999999999999998000000000000000001000000001000000000000000000000000000",
     "999999999999999999000000000000000000500000000000000000",
     "-999999999999999998 -999999999999999998500000001000000001000000000000000000"},
    {Op::sub, "5", "5", "-0"},
    {Op::sub, "1", "10", "-9"},
    {Op::sub, "10", "1", "9"},
    {Op::sub, "0", "0", "-0"},
    {Op::sub, "0", "-0", "0"},
    {Op::sub, "-0", "0", "-0"},
    {Op::sub, "-0", "-0", "-0"},
    {Op::sub, "-5", "-5", "-0"},
    {Op::sub, "-5", "-7", "2"},
    {Op::sub, "-7", "-5", "-2"},
    {Op::sub, "-5", "7", "-12"},
    {Op::sub, "5", "-7", "12"},
    {Op::sub, "1000000000000000000", "1", "999999999999999999"},
    {Op::sub, "123456789012345678901234567890", "123456789012345678901234567890", "-0"},
    {Op::mul, "0", "10", "0"},
    {Op::mul, "10", "0", "0"},
    {Op::mul, "0", "0", "0"},
    {Op::mul, "0", "-5", "-0"},
    {Op::mul, "-5", "0", "-0"},
    {Op::mul, "-0", "-0", "0"},
    {Op::mul, "-3", "4", "-12"},
    {Op::mul, "-3", "-4", "12"},
    {Op::mul, "999999999", "999999999", "999999998000000001"},
    {Op::mul, "1000000000", "1000000000", "1000000000000000000"},
    {Op::mul, "4294967296", "4294967296", "18446744073709551616"},
    {Op::mul, "-99999999999999999999", "0", "-0"},
    {Op::div, "100", "10", "10 0"},
    {Op::div, "7", "2", "3 1"},
    {Op::div, "-7", "2", "-3 -1"},
    {Op::div, "7", "-2", "-3 1"},
    {Op::div, "-7", "-2", "3 -1"},
    {Op::div, "0", "-5", "-0 0"},
    {Op::div, "-0", "5", "-0 -0"},
    {Op::div, "-0", "-5", "0 -0"},
    {Op::div, "6", "-3", "-2 0"},
    {Op::div, "-6", "3", "-2 -0"},
    {Op::div, "3", "7", "0 3"},
    {Op::div, "-3", "7", "-0 -3"},
    {Op::div, "1000000000000000000", "1000000000", "1000000000 0"},
    {Op::div, "-1000000000000000000000000000", "999999999999999999", "-1000000000 -1000000000"},
    {Op::lt, "0", "-0", "false"},
    {Op::lt, "-0", "0", "false"},
    {Op::lt, "0", "0", "false"},
    {Op::lt, "-1", "0", "true"},
    {Op::lt, "-1", "-0", "true"},
    {Op::lt, "-0", "1", "true"},
    {Op::lt, "0", "-1", "false"},
    {Op::lt, "-5", "-3", "true"},
    {Op::lt, "-3", "-5", "false"},
    {Op::lt, "3", "5", "true"},
    {Op::lt, "5", "5", "false"},
    {Op::lt, "-1000000000000000000", "-999999999999999999", "true"},
    {Op::lt, "999999999999999999", "1000000000000000000", "true"},
    {Op::neg, "0", "", "-0"},
    {Op::neg, "-0", "", "0"},
    {Op::neg, "7", "", "-7"},
    {Op::neg, "-1000000000000000000", "", "1000000000000000000"},
};

// Evaluates a row with Num and prints the result in the format of the expected column, so that the
// caller needs a single string comparison for all six operations.
std::string fast_result(const Case& c) {
    Num x = num(c.x), y = num(c.y);
    switch (c.op) {
    case Op::add: return inference::add(x, y).to_text();
    case Op::sub: return inference::subtract(x, y).to_text();
    case Op::mul: return inference::multiply(x, y).to_text();
    // Both parts go into one string with a single space between them, as in the table: 7 by -2
    // becomes "-3 1".
    case Op::div: {
        inference::Division d = inference::divide(x, y);
        return d.quotient.to_text() + " " + d.remainder.to_text();
    }
    case Op::lt: return inference::less(x, y) ? "true" : "false";
    case Op::neg: return inference::negate(x).to_text();
    }
    // No row expects an empty string, so an operation without a case above fails its comparison
    // instead of passing unnoticed.
    return "";
}

// The same evaluation through the digit-list model. It has to mirror fast_result in formatting,
// including the space between quotient and remainder, because both are held against the same
// literal. The second operand is parsed here too before the operation is known, so number_of is
// also given the empty text of the neg rows.
std::string reference_result(const Case& c) {
    reference::Number x = reference::number_of(c.x), y = reference::number_of(c.y);
    switch (c.op) {
    case Op::add: return reference::text_of(reference::add(x, y));
    case Op::sub: return reference::text_of(reference::sub(x, y));
    case Op::mul: return reference::text_of(reference::mul(x, y));
    case Op::div: {
        auto [q, r] = reference::div(x, y);
        return reference::text_of(q) + " " + reference::text_of(r);
    }
    case Op::lt: return reference::lt(x, y) ? "true" : "false";
    case Op::neg: return reference::text_of(reference::neg(x));
    }
    return "";
}

// Each side is compared with the literal and not with the other side. A mistake common to both
// would otherwise go unseen, and a failure shows directly whether Num or the model is off.
TEST(NumberEdgeCases, FastFormAndDigitListsGiveTheListedResults) {
    for (const Case& c : cases) {
        // The trace for dividing -7 by 2 reads "-7 op3 2".
        SCOPED_TRACE(std::string(c.x) + " op" + std::to_string(int(c.op)) + " " + c.y);
        EXPECT_EQ(fast_result(c), c.expected);
        EXPECT_EQ(reference_result(c), c.expected);
    }
}

// Checks the unsigned building blocks of the model directly, since the differential tests take the
// model's answers as the measure for Num.
TEST(NumberEdgeCases, UnsignedDigitListOperations) {
    using reference::digits_of;
    EXPECT_EQ(reference::decimal_of(reference::add_digits(digits_of("999"), digits_of("1"))), "1000");
    // Equal magnitudes subtract to minus zero, the same result the table lists for 5 - 5. The
    // function takes unsigned digits but returns a signed number, because the second operand may
    // be the larger one, as in 1 - 10 below.
    reference::Number five = reference::subtract_digits(digits_of("5"), digits_of("5"));
    EXPECT_EQ(reference::text_of(five), "-0");
    EXPECT_EQ(reference::text_of(reference::subtract_digits(digits_of("10"), digits_of("1"))), "9");
    EXPECT_EQ(reference::text_of(reference::subtract_digits(digits_of("1"), digits_of("10"))), "-9");
    // Magnitudes are ordered by value, not as text: "99" sorts after "100" as a string, yet 99 is
    // the smaller number.
    EXPECT_TRUE(reference::less_digits(digits_of("99"), digits_of("100")));
    EXPECT_FALSE(reference::less_digits(digits_of("100"), digits_of("100")));
    auto [q, r] = reference::divide_digits(digits_of("100"), digits_of("10"));
    EXPECT_EQ(reference::decimal_of(q) + " " + reference::decimal_of(r), "10 0");
}

// The two comparisons differ only in how they treat the sign of a zero: equal ignores it,
// identical does not. For the nonzero rows they agree, on either side of 10^18.
TEST(NumberEquality, ZerosAreEqualButNotIdentical) {
    struct Row {
        const char* x;
        const char* y;
        bool equal;
        bool identical;
    };
    const Row rows[] = {
        {"0", "-0", true, false},
        {"-0", "-0", true, true},
        {"5", "5", true, true},
        {"5", "-5", false, false},
        {"1000000000000000000", "1000000000000000000", true, true},
        {"1000000000000000000", "-1000000000000000000", false, false},
        {"1000000000000000000", "1000000000000000001", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.x) + " vs " + row.y);
        Num x = num(row.x), y = num(row.y);
        EXPECT_EQ(inference::equal(x, y), row.equal);
        EXPECT_EQ(inference::identical(x, y), row.identical);
        // Hashes have to follow equal, not identical, so 0 and -0 must hash alike; a hash that
        // mixed in the sign of zero would break lookups keyed by equal. Nothing is asked of
        // unequal values, which may collide.
        if (row.equal) {
            EXPECT_EQ(x.hash(), y.hash());
        }
    }
}

TEST(NumberConversions, TextAndMachineIntegers) {
    // Leading zeros are dropped down to a single digit, and the sign survives even when no other
    // digit is left.
    EXPECT_EQ(num("000").to_text(), "0");
    EXPECT_EQ(num("-000").to_text(), "-0");
    EXPECT_EQ(num("00012").to_text(), "12");
    EXPECT_EQ(Num::from_decimal(Sign::plus, "").to_text(), "0");
    EXPECT_EQ(Num::from_int(0).sign(), Sign::plus);
    EXPECT_EQ(Num::from_int(-42).to_text(), "-42");
    // The magnitude of the smallest value, 2^63, does not fit a signed 64-bit integer, so a
    // conversion that simply negated its argument would overflow here.
    EXPECT_EQ(Num::from_int(std::numeric_limits<std::int64_t>::min()).to_text(), "-9223372036854775808");
    EXPECT_EQ(Num::from_int(std::numeric_limits<std::int64_t>::max()).to_text(), "9223372036854775807");
    EXPECT_EQ(num("-999999999999999999").to_int64(), std::int64_t(-999999999999999999));
    // The sign of a zero is lost on the way to a machine integer.
    EXPECT_EQ(num("-0").to_int64(), std::int64_t(0));
    // The limit is 10^18 and not the range of int64_t: this value would fit the machine type, but
    // the conversion still yields nothing. It is the same bound that fits_small draws below.
    EXPECT_FALSE(num("1000000000000000000").to_int64().has_value());
    EXPECT_TRUE(num("999999999999999999").fits_small());
    EXPECT_FALSE(num("1000000000000000000").fits_small());
    EXPECT_EQ(num("-1000000000000000000").magnitude_decimal(), "1000000000000000000");
    // Zero counts as one digit, and a minus sign is not counted.
    EXPECT_EQ(num("0").digit_count(), 1u);
    EXPECT_EQ(num("1000000000").digit_count(), 10u);
    EXPECT_EQ(num("-12345678901234567890123").digit_count(), 23u);
    EXPECT_EQ(Num::from_number(frontend::Number{Sign::minus, "120"}).to_text(), "-120");
}

// Goes through copy, move, reuse of a moved-from object, self-assignment and replacement by a
// small value. After each of these the other holders must still read their own value.
TEST(NumberConversions, CopiesOfLargeValuesStayIndependent) {
    Num a = num("123456789012345678901234567890");
    Num b = a;
    Num c = std::move(b);
    // The target was moved from just before, so it must accept a new value, and building that
    // value must not write into limbs that a still shares with c.
    b = inference::add(c, Num::from_int(1));
    const Num& same = a;
    a = same;  // assignment to itself keeps the shared limbs alive
    EXPECT_EQ(a.to_text(), "123456789012345678901234567890");
    EXPECT_EQ(b.to_text(), "123456789012345678901234567891");
    EXPECT_EQ(c.to_text(), "123456789012345678901234567890");
    // Lets go of this holder's limbs; a must not be affected.
    c = Num::from_int(3);
    EXPECT_EQ(a.to_text(), "123456789012345678901234567890");
    EXPECT_EQ(c.to_text(), "3");
}

// ---- spare limb blocks -------------------------------------------------------

TEST(NumberSpares, TakeOnlyUnsharedBlocksAndResultsStayExact) {
    inference::NumSpares spares(std::size_t(1) << 20);
    const std::string long_text = "123456789012345678901234567890123456789012345678901234567890";
    Num shared = num(long_text);
    // The copy shares the block of the original, so that handing the copy to the spares must not
    // give that block away while the original still reads it.
    Num copy = shared;
    spares.keep(std::move(copy));  // another holder: not taken
    EXPECT_EQ(spares.count(), 0u);
    // keep empties its argument even when it does not take the block.
    EXPECT_TRUE(copy.is_zero());
    spares.keep(Num::from_int(5));  // no block at all
    EXPECT_EQ(spares.count(), 0u);

    // The product is a temporary, so nobody else holds its block. At 119 digits it is also longer
    // than the 60-digit sum that follows, which leaves the sum enough room in it.
    spares.keep(inference::multiply(num(long_text), num(long_text)));  // the only holder
    ASSERT_EQ(spares.count(), 1u);
    EXPECT_GT(spares.bytes(), 0u);
    // A long result is written over the spare; the operand it shares nothing with stays.
    Num sum = inference::add(shared, shared, &spares);
    // The spare has left the pool and now belongs to the sum.
    EXPECT_EQ(spares.count(), 0u);
    EXPECT_EQ(sum.to_text(), "246913578024691357802469135780246913578024691357802469135780");
    EXPECT_EQ(shared.to_text(), long_text);

    // A result that drops below 10^18 gives its block back.
    spares.keep(std::move(sum));
    ASSERT_EQ(spares.count(), 1u);
    Num one = inference::subtract(num("1000000000000000000000000000000000001"),
                                  num("1000000000000000000000000000000000000"), &spares);
    EXPECT_EQ(one.to_text(), "1");
    // The count is what it was before the subtraction: a difference that ends up needing no limbs
    // must not cost the pool a block.
    EXPECT_EQ(spares.count(), 1u);
    // Zero results too, with the sign of the digit-list rules.
    EXPECT_EQ(inference::subtract(shared, shared, &spares).to_text(), "-0");
    // The fourth argument passes the spares; the third is the place of the user break flag, not
    // given here. The minus comes from combining the signs of the negated operand and the plus
    // zero.
    EXPECT_EQ(inference::multiply(inference::negate(shared), Num::from_int(0), nullptr, &spares).to_text(), "-0");
    EXPECT_EQ(spares.count(), 1u);
    // Every case of the table gives the same over spare blocks, whatever
    // stale limbs they hold.
    for (const Case& c : cases) {
        // The expected text of a div row holds two numbers and would not match a single result; lt
        // and neg are called without spares.
        if (c.op != Op::add && c.op != Op::sub && c.op != Op::mul)
            continue;
        Num x = num(c.x), y = num(c.y);
        Num r = c.op == Op::add   ? inference::add(x, y, &spares)
                : c.op == Op::sub ? inference::subtract(x, y, &spares)
                                  : inference::multiply(x, y, nullptr, &spares);
        EXPECT_EQ(r.to_text(), c.expected) << c.x << " op" << int(c.op) << " " << c.y;
        // Returning each result feeds the next rows with blocks that still hold old limbs. Small
        // results have no block and add nothing.
        spares.keep(std::move(r));
    }
    spares.clear();
    EXPECT_EQ(spares.count(), 0u);
    EXPECT_EQ(spares.bytes(), 0u);
}

// The limit is a size in bytes, not a number of blocks: the block of this 60-digit value is turned
// away although the pool is empty.
TEST(NumberSpares, KeepNoMoreThanTheLimit) {
    inference::NumSpares spares(32);
    spares.keep(num("123456789012345678901234567890123456789012345678901234567890"));
    EXPECT_EQ(spares.count(), 0u);
    EXPECT_EQ(spares.bytes(), 0u);
}

// The store gives the blocks of the numbers it drops, by a sweep or by a
// reset, to its spares; the numbers still marked, or held elsewhere too, stay.
TEST(NumberSpares, StoreGivesDroppedBlocksToItsSpares) {
    inference::BigStore store;
    const std::string text = "98765432109876543210987654321098765432109876543210";
    Num held_elsewhere = num(text);
    const Num* live = store.add(num(text));
    store.add(num(text));
    // The store gets a second holder of the same limbs, so dropping this entry must not release
    // them to the spares.
    store.add(held_elsewhere);
    // Three numbers lie below this mark and one is added above it. The mark is used only after the
    // sweep has dropped entries below it, and it must still be good then.
    const std::size_t mark = store.mark();
    const Num* above = store.add(num(text));
    inference::BigStore::mark_live(live, 1);
    inference::BigStore::mark_live(above, 1);
    // The value passed must be the one used for marking, or the two marked numbers would count as
    // dead. The two unmarked ones go.
    store.sweep(1);
    EXPECT_EQ(store.spares()->count(), 1u);  // the unmarked one held by the store alone
    EXPECT_EQ(live->to_text(), text);
    EXPECT_EQ(held_elsewhere.to_text(), text);
    // The number above the mark goes although it was marked live, since a reset cuts by position.
    // Its pointer must not be used from here on, while the one below the mark stays valid.
    store.reset(mark);
    EXPECT_EQ(store.spares()->count(), 2u);
    // Both operands are the same stored number and the result is written over a spare, so the last
    // check proves that the spare was not the operand's own block.
    Num made = inference::add(*live, *live, store.spares());
    EXPECT_EQ(made.to_text(), "197530864219753086421975308642197530864219753086420");
    EXPECT_EQ(store.spares()->count(), 1u);
    EXPECT_EQ(live->to_text(), text);
}

// ---- huge values ---------------------------------------------------------------

std::string repeat(char c, std::size_t n) { return std::string(n, c); }

TEST(NumberHuge, MillionDigitsRoundTripAndAdd) {
    // One 7, 999998 threes and a final 1 make exactly a million digits. The distinct ends show up
    // a lost or misplaced first or last digit.
    std::string digits = reference::joined({"7", repeat('3', 999998), "1"});
    Num x = num(digits);
    EXPECT_EQ(x.digit_count(), 1000000u);
    EXPECT_EQ(x.magnitude_decimal(), digits);
    EXPECT_EQ(inference::add(x, inference::negate(x)).to_text(), "-0");
    Num ten_power = num(reference::joined({"1", repeat('0', 999999)}));
    // Subtracting 1 from 10^999999 borrows through the whole number and leaves it one digit
    // shorter.
    EXPECT_EQ(inference::subtract(ten_power, Num::from_int(1)).to_text(), repeat('9', 999999));
    // The two values differ only in the last digit, 1 against 2, so the comparison has to go all
    // the way down to the lowest limb.
    EXPECT_TRUE(inference::less(x, inference::add(x, Num::from_int(1))));
}

TEST(NumberHuge, HundredThousandDigitProductAndQuotient) {
    // (10^n - 1)^2 = 10^2n - 2 * 10^n + 1: n-1 nines, an 8, n-1 zeros, a 1.
    const std::size_t n = 100000;
    Num nines = num(repeat('9', n));
    // With n = 2 the pattern is 99 * 99 = 9801: one nine, the 8, one zero, the 1. Negating one
    // factor brings the sign along.
    Num square = inference::multiply(nines, inference::negate(nines));
    EXPECT_EQ(square.to_text(), reference::joined({"-", repeat('9', n - 1), "8", repeat('0', n - 1), "1"}));
    // Taking 5 more off the negative square leaves the quotient exact and puts the 5 into the
    // remainder, which follows the sign of the dividend. With n = 2, -9806 by 99 is -99 rest -5.
    inference::Division d = inference::divide(inference::add(square, Num::from_int(-5)), nines);
    EXPECT_EQ(d.quotient.to_text(), reference::joined({"-", repeat('9', n)}));
    EXPECT_EQ(d.remainder.to_text(), "-5");
}

// Long products and quotients take a while; a pending user break ends them.
TEST(NumberHuge, UserBreakEndsLongProductsAndQuotients) {
    Num x = num(repeat('7', 20000));
    Num y = num(repeat('3', 10000));
    // The flag is up before the operations start, so the outcome does not depend on timing; it is
    // enough that they look at it once while they run.
    std::atomic<bool> user_break{true};
    // Turns the outcome into a number: that of the error thrown, or -1 when the operation ran to
    // its end. Exceptions of other types are not caught here.
    auto raised = [](auto&& operation) {
        try {
            operation();
        } catch (const base::Error& e) {
            return e.number;
        }
        return -1;
    };
    EXPECT_EQ(raised([&] { inference::multiply(x, y, &user_break); }), int(base::error_user_break));
    EXPECT_EQ(raised([&] { inference::divide(x, y, &user_break); }), int(base::error_user_break));
    // With the flag down, the same operands must give exact results, so the calls that were broken
    // off may not have changed them. Dividing the product by y has to return x with nothing left
    // over.
    user_break = false;
    inference::Division d = inference::divide(inference::multiply(x, y, &user_break), y, &user_break);
    EXPECT_TRUE(inference::identical(d.quotient, x));
    EXPECT_TRUE(d.remainder.is_zero());
}

}  // namespace
