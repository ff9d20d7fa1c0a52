/*
 * Checks how user-defined conversions are kept in a profile and which inputs a save accepts. An
 * in-memory profile takes the place of real storage, so a test can compare the raw text of a key
 * with the record list that save, load and delete keep in step with it. Each record has its own
 * numbered section, and a separate total decides how many sections are read back. The final test
 * is a table of field checks whose rows also fix which complaint wins when two apply.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "converter/NumberText.h"
#include "converter/UserConversions.h"
#include "profile/MemoryProfile.h"

namespace {

// Writes the two raw keys but not the total, so a caller must also set UserDefine_TotalNumber
// before a load sees the record.
void Store(CMemoryProfile& profile, int index, const std::string& name, const std::string& rate) {
    profile.SetRaw("UserDefine_Convert_" + std::to_string(index), "ConvType", name);
    profile.SetRaw("UserDefine_Convert_" + std::to_string(index), "Rate", rate);
}

TEST(UserConversions, SaveWritesTheLayout) {
    CMemoryProfile profile;
    UnitTable records;
    // Index -1 appends, while 0, as in the edit below, overwrites that record. The number goes
    // into the list and the text into the profile.
    EXPECT_EQ(SaveUserConversion(profile, records, -1, "inch -> cm", 2.54, "2.54"), 0);
    EXPECT_EQ(profile.Raw("UserDefine_Convert_0", "ConvType"), "inch -> cm");
    EXPECT_EQ(profile.Raw("UserDefine_Convert_0", "Rate"), "2.54");
    EXPECT_EQ(profile.Raw("Converter", "UserDefine_TotalNumber"), "1");

    // An edit replaces the record in place and keeps the rate text as typed.
    EXPECT_EQ(SaveUserConversion(profile, records, 0, "inch -> mm", 25.4, "25.40"), 0);
    EXPECT_EQ(profile.Raw("UserDefine_Convert_0", "ConvType"), "inch -> mm");
    EXPECT_EQ(profile.Raw("UserDefine_Convert_0", "Rate"), "25.40");
    EXPECT_EQ(profile.Raw("Converter", "UserDefine_TotalNumber"), "1");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].size, 25.4);
}

TEST(UserConversions, LoadReadsRatesWithAtofAndClampsTheCount) {
    CMemoryProfile profile;
    Store(profile, 0, "inch -> cm", "2.54");
    // The leading number is taken and the rest dropped, so this loads as 3.
    Store(profile, 1, "x -> y", "3 apples");
    // Lies past the total of 2, so the load must skip it.
    Store(profile, 2, "ignored -> z", "9");
    profile.WriteProfileInt("Converter", "UserDefine_TotalNumber", 2);
    UnitTable records = LoadUserConversions(profile);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].name, "inch -> cm");
    EXPECT_EQ(records[0].size, 2.54);
    EXPECT_EQ(records[1].size, 3);

    profile.WriteProfileInt("Converter", "UserDefine_TotalNumber", 75);
    EXPECT_EQ(ReadUserConversionCount(profile), 60);
    // Sections 3 to 59 were never written, yet the size is 60: the clamped total alone sets it.
    EXPECT_EQ(LoadUserConversions(profile).size(), 60u);
    profile.WriteProfileInt("Converter", "UserDefine_TotalNumber", -3);
    EXPECT_TRUE(LoadUserConversions(profile).empty());
}

TEST(UserConversions, DeleteRewritesTheRestAndLeavesTheOldSection) {
    CMemoryProfile profile;
    Store(profile, 0, "a -> b", "0.0000001");
    Store(profile, 1, "c -> d", "2");
    Store(profile, 2, "e -> f", "1.10");
    profile.WriteProfileInt("Converter", "UserDefine_TotalNumber", 3);
    UnitTable records = LoadUserConversions(profile);

    DeleteUserConversion(profile, records, 1);
    EXPECT_EQ(profile.Raw("Converter", "UserDefine_TotalNumber"), "2");
    EXPECT_EQ(profile.Raw("UserDefine_Convert_0", "ConvType"), "a -> b");
    // The remaining rates are written back from their numbers, so the typed text is lost:
    // 0.0000001 becomes 1e-07 and 1.10 becomes 1.1.
    EXPECT_EQ(profile.Raw("UserDefine_Convert_0", "Rate"), "1e-07");
    EXPECT_EQ(profile.Raw("UserDefine_Convert_1", "ConvType"), "e -> f");
    EXPECT_EQ(profile.Raw("UserDefine_Convert_1", "Rate"), "1.1");
    EXPECT_EQ(profile.Raw("UserDefine_Convert_2", "ConvType"), "e -> f");  // ignored, not deleted

    UnitTable reloaded = LoadUserConversions(profile);
    ASSERT_EQ(reloaded.size(), 2u);
    EXPECT_EQ(reloaded[0].size, 0.0000001);
    EXPECT_EQ(reloaded[1].size, 1.1);

    // An index past the end leaves the list at two records.
    DeleteUserConversion(profile, records, 5);
    EXPECT_EQ(records.size(), 2u);
}

TEST(UserConversions, SaveLimitComesFirst) {
    // The argument is the count before the save: 59 leaves room for one more, 60 is full.
    EXPECT_TRUE(CheckSaveLimit(59).Passed());
    SaveCheck full = CheckSaveLimit(60);
    EXPECT_EQ(full.message, "Maximum of user-define unit convert is 60");
}

// An empty message with UserField::None marks a row that must pass; editIndex is -1 for a new
// record.
struct CheckCase {
    const char* name;
    const char* from;
    const char* to;
    double rate;
    int editIndex;
    const char* message;
    UserField focus;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CheckCase.
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveFieldChecks : public testing::TestWithParam<CheckCase> {};

TEST_P(SaveFieldChecks, RefuseInTheirOrder) {
    const CheckCase& c = GetParam();
    // The rows refer to these by position: editIndex 0 is inch -> cm and 1 is ft -> m.
    const UnitTable records = {{"inch -> cm", 2.54}, {"ft -> m", 0.3048}};
    SaveCheck check =
        CheckSaveFields(TrimBlanks(c.from), TrimBlanks(c.to), c.rate, records, c.editIndex);
    EXPECT_EQ(check.message, c.message);
    EXPECT_EQ(check.focus, c.focus);
}

// The rows pin the order: empty names, then arrows, then duplicates, then the rate. With a->b and
// an empty second name the empty one is reported, and a duplicate with rate 0 is reported as a
// duplicate. A rate of -1 passes; 0 does not.
const CheckCase kChecks[] = {
    {"NewPair", "yard", "m", 0.9144, -1, "", UserField::None},
    {"NegativeRate", "a", "b", -1, -1, "", UserField::None},
    {"FromOnlyBlanks", "   ", "cm", 2, -1, "Please, Input a unit name", UserField::FromName},
    {"ToEmpty", "inch", "", 2, -1, "Please, Input a unit name", UserField::ToName},
    {"EmptyBeforeArrow", "a->b", "", 2, -1, "Please, Input a unit name", UserField::ToName},
    {"ArrowInFrom", "a->b", "c", 2, -1, "Invalid unit name.", UserField::FromName},
    {"ArrowInTo", "a", "->", 2, -1, "Invalid unit name.", UserField::ToName},
    {"SamePairTwice", " inch ", "cm", 3, -1, "inch -> cm exists already.", UserField::FromName},
    {"SamePairOfAnotherRecord", "inch", "cm", 3, 1, "inch -> cm exists already.",
     UserField::FromName},
    {"EditedUnchanged", "inch", "cm", 2.54, 0, "", UserField::None},
    {"DuplicateBeforeRate", "inch", "cm", 0, -1, "inch -> cm exists already.", UserField::FromName},
    {"ZeroRate", "mile", "km", 0, -1, "Invalid convert rate", UserField::Rate},
};
INSTANTIATE_TEST_SUITE_P(UserConversions, SaveFieldChecks, testing::ValuesIn(kChecks),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
