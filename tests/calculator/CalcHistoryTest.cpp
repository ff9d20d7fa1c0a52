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
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(ResultEntryValue(c.entry), c.value) << c.entry;
    }
}

}  // namespace
