/*
 * Checks that ParseCellNumber reads the longest number at the start of a text and ignores the
 * rest, while IsNumberText accepts a text only as a whole.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "format/CellNumber.h"

namespace {

TEST(CellNumber, ReadsTheLeadingNumberAsAtofDoes) {
    // An exponent without digits is dropped, so "1e" reads as 1. Underflow gives 0 and overflow a
    // signed HUGE_VAL.
    const struct {
        std::string text;
        double value;
    } cases[] = {
        {"2.5", 2.5},  {"  -3e2x", -300},
        {"abc", 0},    {"1e", 1},
        {"+.5", 0.5},  {"-", 0},
        {"7.", 7},     {"1.5E+3", 1500},
        {"1e-999", 0}, {"-1e999", -HUGE_VAL},
        {"", 0},       {std::string(47, '1') + "9", 1.111111111111111e46},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseCellNumber(c.text), c.value) << c.text;
    }
}

TEST(CellNumber, NumberTextIsOneFiniteNumber) {
    for (const char* yes : {"1", "-2.5", "+5", "5.", ".5", "1.5E+3", "1e-300", "0"}) {
        EXPECT_TRUE(IsNumberText(yes)) << yes;
    }
    // "1e999" is well formed but refused, because its value is not finite.
    for (const char* no : {"", "e", "-", ".", "1-2", "1e", "1e+", "1e999", " 1", "1..2", "--1"}) {
        EXPECT_FALSE(IsNumberText(no)) << no;
    }
}

}  // namespace
