#include <gtest/gtest.h>

#include "frontend/model.hpp"

using namespace frontend;

TEST(Model, NumbersEqualIgnoresTheSignOfZero) {
    EXPECT_TRUE(numbers_equal({Sign::plus, "0"}, {Sign::minus, "0"}));
    EXPECT_FALSE(numbers_equal({Sign::plus, "5"}, {Sign::minus, "5"}));
    EXPECT_TRUE(numbers_equal({Sign::minus, "12"}, {Sign::minus, "12"}));
}

TEST(Model, IndexesCompareAsSets) {
    Spec number{SpecKind::number};
    Spec name{SpecKind::name};
    Spec a[] = {number, name};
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
    EXPECT_TRUE(specs_equal(plus0, minus0));
    Spec a[] = {plus0};
    Spec b[] = {minus0};
    Logo la{LogoKind::index, {}, a};
    Logo lb{LogoKind::index, {}, b};
    EXPECT_TRUE(logos_equal(la, lb));
    EXPECT_FALSE(logos_identical(la, lb));
}
