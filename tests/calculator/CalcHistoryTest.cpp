#include <gtest/gtest.h>

#include "calculator/CalcHistory.h"
#include "profile/MemoryProfile.h"

namespace {

TEST(CalcHistory, KeepsTwentyAndSkipsRepeats) {
    CCalcHistory h;
    h.AddHistory("=[D]3");
    h.AddHistory("1+2");
    h.AddHistory("1+2");
    EXPECT_EQ(h.Entries(), (std::vector<std::string>{"=[D]3", "1+2"}));
    for (int i = 0; i < 10; ++i) {
        h.AddHistory("=[D]" + std::to_string(i));
        h.AddHistory("e" + std::to_string(i));
    }
    ASSERT_EQ(h.Count(), 20);
    EXPECT_EQ(h.Entries().front(), "=[D]0");
    EXPECT_EQ(h.Entries().back(), "e9");
}

TEST(CalcHistory, LoadClampsAndSaveWritesCount) {
    CMemoryProfile store;
    store.WriteProfileInt("History", "CalHistoryCount", 25);
    for (int i = 1; i <= 25; ++i) {
        store.WriteProfileString("History", "CalHistory" + std::to_string(i), std::to_string(i));
    }
    CCalcHistory h;
    h.Load(store);
    ASSERT_EQ(h.Count(), 20);
    EXPECT_EQ(h.Entries().back(), "20");

    CMemoryProfile out;
    h.Save(out);
    EXPECT_EQ(out.GetProfileInt("History", "CalHistoryCount", 0), 20);
    EXPECT_EQ(out.GetProfileString("History", "CalHistory20", ""), "20");
    EXPECT_FALSE(out.Has("History", "CalHistory21"));
}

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
        EXPECT_DOUBLE_EQ(CCalcHistory::ResultEntryValue(c.entry), c.value) << c.entry;
    }
}

}  // namespace
