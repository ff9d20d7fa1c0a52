/*
 * Checks the in-memory settings store: values are kept as text under a section and an entry, and
 * conversion to int happens on reading. The raw accessors bypass the typed ones, and a log can
 * record the order of accesses.
 */
#include <gtest/gtest.h>

#include <limits>

#include "profile/MemoryProfile.h"

namespace {

TEST(MemoryProfile, AbsentEntriesReadAsDefaults) {
    CMemoryProfile profile;
    EXPECT_EQ(profile.GetProfileInt("Config", "Display Type", 3), 3);
    EXPECT_EQ(profile.GetProfileString("MemoryVar", "Var0", "0"), "0");
    EXPECT_FALSE(profile.Has("Config", "Display Type"));
}

TEST(MemoryProfile, WritesAreReadBack) {
    CMemoryProfile profile;
    profile.WriteProfileInt("Config", "Mode", -100);
    profile.WriteProfileString("Grapher", "X Min", "-10.5");
    EXPECT_EQ(profile.GetProfileInt("Config", "Mode", 1), -100);
    EXPECT_EQ(profile.GetProfileString("Grapher", "X Min", ""), "-10.5");
    EXPECT_EQ(profile.Raw("Config", "Mode"), "-100");
    // An int entry read as text and a text entry read as int, as the registry would allow.
    EXPECT_EQ(profile.GetProfileString("Config", "Mode", ""), "-100");
    // "-10.5" is not a whole integer, so the default comes back instead of a truncated -10.
    EXPECT_EQ(profile.GetProfileInt("Grapher", "X Min", 9), 9);
}

// The whole text must be one integer in range, with an optional single sign. 2147483648 is one
// above the largest int and gives the default, while -2147483648 is still accepted. The default of
// -1 is no expected value of a valid row, so a rejection cannot be mistaken for a result.
TEST(MemoryProfile, IntEntryMustBeAWhole32BitInteger) {
    struct Case {
        const char* name;
        const char* text;
        int expected;
    } cases[] = {
        {"plain", "25", 25},
        {"lowest", "-2147483648", std::numeric_limits<int>::min()},
        {"plus sign", "+7", 7},
        {"empty", "", -1},
        {"trailing letters", "12abc", -1},
        {"blank", " 5", -1},
        {"fraction", "3.5", -1},
        {"too large", "2147483648", -1},
        {"two signs", "+-5", -1},
        {"sign only", "-", -1},
    };
    for (const Case& c : cases) {
        CMemoryProfile profile;
        profile.SetRaw("History", "CalHistoryCount", c.text);
        EXPECT_EQ(profile.GetProfileInt("History", "CalHistoryCount", -1), c.expected) << c.name;
    }
}

TEST(MemoryProfile, LogRecordsReadsAndWritesInOrder) {
    CMemoryProfile profile;
    // Logging is switched on by hand; reads are logged without a value, even for an absent entry.
    profile.m_logging = true;
    profile.GetProfileInt("Config", "Mode", -100);
    profile.WriteProfileInt("Config", "Mode", 5);
    profile.WriteProfileString("MemoryVar", "Var3", "2.5");
    profile.GetProfileString("MemoryVar", "Var3", "0");
    const std::vector<std::string> expected = {"R Config/Mode", "W Config/Mode=5",
                                               "W MemoryVar/Var3=2.5", "R MemoryVar/Var3"};
    EXPECT_EQ(profile.m_log, expected);
}

TEST(MemoryProfile, NumberedEntryJoinsStemAndIndex) {
    EXPECT_EQ(NumberedEntry("CalHistory", 20), "CalHistory20");
    EXPECT_EQ(NumberedEntry("UserDefine_Convert_", 0), "UserDefine_Convert_0");
}

}  // namespace
