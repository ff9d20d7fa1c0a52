/*
 * Checks the row list that holds the statistics data: its running total of counts, its sorting,
 * the text form of its values and its storage under many edits. Values are kept as text, yet they
 * sort by their numeric value. The Column helper reads one column into a string, which shows row
 * order and whole-row moves in a single comparison.
 */
#include <gtest/gtest.h>

#include <string>

#include "StatTestData.h"
#include "statistics/StatList.h"

namespace {

// Column 0 is X and the last column is the count. Column 1 is therefore Y with two variables but
// the count with one.
std::string Column(const CStatList& list, int column) {
    std::string out;
    for (const StatRowView r : list.Rows()) {
        out += column == 0                            ? std::string(r.x)
               : column == 1 && list.Variables() == 2 ? std::string(r.y)
                                                      : CStatList::CountText(r.count);
        out += ' ';
    }
    return out;
}

// Inserting at 0 puts 7 above 5, so index 1 is the row with count 3. The total goes 3 + 1 = 4,
// then 4 - 3 + 10000 = 10001, then 10000 once the 7 is removed.
TEST(StatList, TotalCountFollowsEveryChange) {
    CStatList list(1);
    list.Insert(0, StatRow{"5", "", 3});
    list.Insert(0, StatRow{"7", "", 1});
    EXPECT_EQ(Column(list, 0), "7 5 ");
    EXPECT_EQ(list.TotalCount(), 4);
    list.Replace(1, StatRow{"6", "", 10000});
    EXPECT_EQ(list.TotalCount(), 10001);
    list.Remove(0);
    EXPECT_EQ(list.TotalCount(), 10000);
    list.Clear();
    EXPECT_EQ(list.TotalCount(), 0);
    EXPECT_TRUE(list.Empty());
}

// 300000 rows of 10000 make 3000000000, above the signed 32-bit maximum of 2147483647.
TEST(StatList, TotalCountIsNotLimitedTo32Bits) {
    CStatList list(1);
    for (int i = 0; i < 300000; ++i) {
        list.Append(StatRow{"1", "", 10000});
    }
    EXPECT_EQ(list.TotalCount(), 3000000000LL);
}

TEST(StatList, SortAscendingThenDescending) {
    // Sorted as text, 10 would come before 2.5; the expected order is numeric.
    CStatList list = List2({{"3", "a1"}, {"-1", "b"}, {"10", "c"}, {"2.5", "d"}, {"0", "e"}});
    list.Sort(0, true);
    EXPECT_EQ(Column(list, 0), "-1 0 2.5 3 10 ");
    EXPECT_EQ(Column(list, 1), "b e d a1 c ");  // whole rows move
    list.Sort(0, false);
    EXPECT_EQ(Column(list, 0), "10 3 2.5 0 -1 ");
}

TEST(StatList, SortByCountAndByY) {
    CStatList list = List2({{"1", "9", 3}, {"2", "7", 1}, {"3", "8", 2}});
    list.Sort(2, true);
    EXPECT_EQ(Column(list, 0), "2 3 1 ");
    list.Sort(1, false);
    EXPECT_EQ(Column(list, 1), "9 8 7 ");
    CStatList one = List1({{"1", 3}, {"2", 1}});
    one.Sort(1, true);
    EXPECT_EQ(Column(one, 0), "2 1 ");
}

TEST(StatList, EqualValuesAreNeverExchanged) {
    // Rows with equal X keep their relative order where the sort leaves them together.
    CStatList list = List2({{"1", "first"}, {"1", "second"}, {"1", "third"}});
    list.Sort(0, true);
    EXPECT_EQ(Column(list, 1), "first second third ");
    // Turning the ascending result upside down would give third, second, first, so descending
    // needs its own comparison.
    list.Sort(0, false);
    EXPECT_EQ(Column(list, 1), "first second third ");
}

TEST(StatList, SortOfManyEqualAndSortedRowsFinishes) {
    CStatList list(1);
    // Every seventh row is 0, which gives 14286 equal values among otherwise ascending ones. Such
    // input can drive a simple quicksort into quadratic time or very deep recursion.
    for (int i = 0; i < 100000; ++i) {
        list.Append(StatRow{std::to_string(i % 7 == 0 ? 0 : i), "", 1});
    }
    list.Sort(0, false);
    EXPECT_EQ(list.Row(0).x, "99999");
    EXPECT_EQ(list.Row(list.Size() - 1).x, "0");
}

// Stored text has no digit grouping, at most 12 decimals here, and an exponent of at least three
// digits.
TEST(StatList, StoredTextsKeepTheirDigitsWhateverTheDisplay) {
    const struct {
        double v;
        const char* text;
    } cases[] = {
        {5, "5"},
        {2.5, "2.5"},
        {1.0 / 3, "0.333333333333"},
        {1.5e13, "1.500000000000e+013"},
        {-2.75e-15, "-2.750000000000e-015"},
        {1234567.125, "1234567.125"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CStatList::ValueText(c.v), c.text);
    }
}

}  // namespace

namespace {

// Edited and removed rows leave their old texts behind until they are as many as the live
// ones; the rows read the same before and after the storage is tidied.
TEST(StatList, RowsSurviveManyEdits) {
    CStatList list(2);
    for (int i = 0; i < 3; ++i) {
        list.Append(std::to_string(i), "y" + std::to_string(i), i + 1);
    }
    // Each pass strands the previous text of row 1, and every thousandth also inserts and removes
    // a row in front of it. The exponents soon exceed the range of a double, which does not matter
    // because just the texts are compared.
    for (int k = 0; k < 100000; ++k) {
        list.Replace(1, StatRow{"1.234567890123e+" + std::to_string(k), "-2", 7});
        if (k % 1000 == 0) {
            list.Insert(0, "9", "9", 9);
            list.Remove(0);
        }
    }
    EXPECT_EQ(Column(list, 0), "0 1.234567890123e+99999 2 ");
    EXPECT_EQ(Column(list, 1), "y0 -2 y2 ");
    EXPECT_EQ(Column(list, 2), "1 7 3 ");
    // 1 + 7 + 3: the replaced row counts with its new 7 instead of its old 2.
    EXPECT_EQ(list.TotalCount(), 11);
}

}  // namespace
