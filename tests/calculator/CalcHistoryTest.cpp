#include <gtest/gtest.h>

#include "calculator/CalcHistory.h"

namespace {

TEST(CalcHistory, ResultEntryValues) {
    struct Case {
        const char* entry;
        double value;
    } cases[] = {
        {"=[D]1,234,567.5", 1234567.5},
        {"=[H]FF", 255},
        {"=[B]1111", 15},
        {"=[O]17", 15},
        {"=[H]", 0},
        {"=[D]Out of range", 0},
        {"=[B]1021", 9},  // digits outside the base add nothing but keep their weight
        // The integer modes' 32-bit two's complement reads back signed.
        {"=[H]FFFFFFFF", -1},
        {"=[B]11111111111111111111111111111110", -2},
        {"=[O]37777777771", -7},
        {"=[H]80000000", -2147483648.0},
        {"=[H]7FFFFFFF", 2147483647},
        {"=[H]ffffff9c", -100},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(ResultEntryValue(c.entry), c.value) << c.entry;
    }
}

}  // namespace
