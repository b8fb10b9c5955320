/*
 * Checks the two strengths of comparison on model trees. Equality treats an index as a set and
 * ignores the sign of zero, while identity also takes order, repetition and that sign into
 * account. The tests feed the same pairs to both, so a change that blurs the two shows up as a
 * failure.
 */
#include <gtest/gtest.h>

#include "frontend/model.hpp"

using namespace frontend;

TEST(Model, NumbersEqualIgnoresTheSignOfZero) {
    // Only zero loses its sign: +0 equals -0, but +5 and -5 differ.
    EXPECT_TRUE(numbers_equal({Sign::plus, "0"}, {Sign::minus, "0"}));
    EXPECT_FALSE(numbers_equal({Sign::plus, "5"}, {Sign::minus, "5"}));
    EXPECT_TRUE(numbers_equal({Sign::minus, "12"}, {Sign::minus, "12"}));
}

TEST(Model, IndexesCompareAsSets) {
    Spec number{SpecKind::number};
    Spec name{SpecKind::name};
    Spec a[] = {number, name};
    // The repeated name adds nothing to the set, so this equals {number, name}. The array c below
    // lacks number and does not.
    Spec b[] = {name, number, name};
    Spec c[] = {name};
    EXPECT_TRUE(indexes_equal(a, b));
    EXPECT_FALSE(indexes_equal(a, c));
    Logo la{LogoKind::index, {}, a};
    Logo lb{LogoKind::index, {}, b};
    EXPECT_TRUE(logos_equal(la, lb));
    EXPECT_FALSE(logos_identical(la, lb));
}

TEST(Model, IdenticalSpecsKeepTheSignOfZero) {
    Spec plus0{SpecKind::numberspec, 0, {}, {Sign::plus, "0"}};
    Spec minus0{SpecKind::numberspec, 0, {}, {Sign::minus, "0"}};
    // The specs count as equal, yet the logos built from them below are not identical, since
    // identity sees the minus.
    EXPECT_TRUE(specs_equal(plus0, minus0));
    Spec a[] = {plus0};
    Spec b[] = {minus0};
    Logo la{LogoKind::index, {}, a};
    Logo lb{LogoKind::index, {}, b};
    EXPECT_TRUE(logos_equal(la, lb));
    EXPECT_FALSE(logos_identical(la, lb));
}

// A name spec's logos are compared with the same strength as the outer logo,
// through stars as well.
TEST(Model, NestedLogosCompareWithTheOuterStrength) {
    Spec number{SpecKind::number};
    Spec name{SpecKind::name};
    Spec ab[] = {number, name};
    Spec ba[] = {name, number};
    Logo inner_ab{LogoKind::index, {}, ab};
    Logo inner_ba{LogoKind::index, {}, ba};
    Logo star_ab{LogoKind::star, {}, {}, &inner_ab};
    Logo star_ba{LogoKind::star, {}, {}, &inner_ba};
    // The order difference sits three levels down: inside an index, under a star, as an argument
    // of f. Both comparisons must carry their own strength all the way there.
    const Logo* args_ab[] = {&star_ab};
    const Logo* args_ba[] = {&star_ba};
    Spec f_ab[] = {Spec{SpecKind::namespec, 0, "f", {}, args_ab}};
    Spec f_ba[] = {Spec{SpecKind::namespec, 0, "f", {}, args_ba}};
    Logo outer_ab{LogoKind::index, {}, f_ab};
    Logo outer_ba{LogoKind::index, {}, f_ba};
    EXPECT_TRUE(logos_equal(outer_ab, outer_ba));
    EXPECT_FALSE(logos_identical(outer_ab, outer_ba));
    EXPECT_TRUE(logos_identical(outer_ab, outer_ab));

    // Same arguments under another name, so even the weaker comparison fails.
    Spec g_ab[] = {Spec{SpecKind::namespec, 0, "g", {}, args_ab}};
    Logo other_name{LogoKind::index, {}, g_ab};
    EXPECT_FALSE(logos_equal(outer_ab, other_name));
}
