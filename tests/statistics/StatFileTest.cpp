/*
 * Checks the text format of statistics data in both directions: rows to tab-separated CR LF lines,
 * and loosely separated numbers back to rows. The cases work on strings first, then on real files
 * in a scratch directory, then on a stream with a size limit and on a reader fed in pieces. Tables
 * of cases drive the accepted and the refused inputs, and the Rows helper turns a list into one
 * string to compare. Throughout, a refused read must leave the caller's list as it was and give a
 * reason.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "StatTestData.h"
#include "statistics/StatFile.h"

namespace {

// Each row becomes "x,count;" or, with two variables, "x,y,count;". The rows 7 once and 2.5 three
// times read "7,1;2.5,3;", so one comparison covers values, counts and order.
std::string Rows(const CStatList& list) {
    std::string out;
    for (const StatRowView r : list.Rows()) {
        out += std::string(r.x) + (list.Variables() == 2 ? "," + std::string(r.y) : "") + "," +
               CStatList::CountText(r.count) + ";";
    }
    return out;
}

// Values go out as the text they are stored as: the three-digit exponent of -2e-020 is not
// reformatted. An empty list gives an empty string, without even a line end.
TEST(StatFile, WritesTabsAndCrLfInListOrder) {
    EXPECT_EQ(WriteStatData(List1({{"7", 1}, {"2.5", 3}})), "7\t1\r\n2.5\t3\r\n");
    EXPECT_EQ(WriteStatData(List2({{"1", "-2e-020", 3}})), "1\t-2e-020\t3\r\n");
    EXPECT_EQ(WriteStatData(CStatList(1)), "");
}

struct ReadCase {
    const char* name;
    int variables;
    std::string data;
    const char* rows;
    // Sum of the counts, not the number of rows.
    long long total;
};

// GoogleTest finds this by argument lookup and prints the name in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class Read : public testing::TestWithParam<ReadCase> {};

TEST_P(Read, GivesTheRows) {
    const ReadCase& c = GetParam();
    CStatList list(c.variables);
    std::string reason;
    ASSERT_TRUE(ReadStatData(c.data, c.variables, list, reason)) << reason;
    EXPECT_EQ(Rows(list), c.rows);
    EXPECT_EQ(list.TotalCount(), c.total);
}

// Numbers are taken in groups of variables + 1, wherever the lines end. "1 2 3 4 5" with one
// variable gives 1 twice and 3 four times, a total of 6, and the lone 5 is dropped without an
// error. A run of separators counts as one, and a count of 2.9 becomes 2.
INSTANTIATE_TEST_SUITE_P(
    StatFile, Read,
    testing::Values(
        ReadCase{"SavedFile", 1, "7\t1\r\n2.5\t3\r\n", "7,1;2.5,3;", 4},
        ReadCase{"BlanksAndNoLineEndKeepTheLastCompleteRow", 1, "1 2 3 4 5", "1,2;3,4;", 6},
        ReadCase{"LastTokenEndsWithTheFile", 1, "1 2 3 4", "1,2;3,4;", 6},
        ReadCase{"IncompleteRowIsDropped", 1, "1\r\n", "", 0},
        ReadCase{"CommasSeparate", 2, "1,2,3\r\n", "1,2,3;", 3},
        ReadCase{"UpperCaseExponentIsPartOfTheNumber", 1, "1.5E+3\t2\r\n", "1.5E+3,2;", 2},
        ReadCase{"CountIsTruncated", 1, "4 2.9\n", "4,2;", 2},
        ReadCase{"CountInExponentForm", 1, "4 1e4\n", "4,10000;", 10000},
        ReadCase{"LeadingSeparatorsAndRuns", 2, "\r\n\t 1;;2 ;3\r\n\r\n", "1,2,3;", 3},
        ReadCase{"EmptyFile", 2, "", "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The longest value stands verbatim in its row.
TEST(StatFile, LongestValueIsKeptVerbatim) {
    // 47 characters is the longest value accepted; the ValueTooLong case below has 48 and is
    // refused.
    CStatList list(1);
    std::string reason;
    ASSERT_TRUE(ReadStatData(std::string(47, '1') + " 1", 1, list, reason));
    EXPECT_EQ(list.Row(0).x, std::string(47, '1'));
}

struct RefuseCase {
    const char* name;
    int variables;
    std::string data;
    // The whole message is compared, including the line number, which starts at 1.
    const char* reason;
};

void PrintTo(const RefuseCase& c, std::ostream* os) {
    *os << c.name;
}

class Refuse : public testing::TestWithParam<RefuseCase> {};

// The list starts with one row of count 2, so both a cleared list and a partly filled one would
// show. TwoNumbersRunTogether has a good first line before the bad one, and even that row must not
// reach the list.
TEST_P(Refuse, LeavesTheListAsItWas) {
    const RefuseCase& c = GetParam();
    CStatList list = c.variables == 1 ? List1({{"9", 2}}) : List2({{"9", "8", 2}});
    std::string reason;
    EXPECT_FALSE(ReadStatData(c.data, c.variables, list, reason));
    EXPECT_EQ(reason, c.reason);
    EXPECT_EQ(list.Size(), 1u);
    EXPECT_EQ(list.TotalCount(), 2);
}

// The message quotes the offending token, not the line: of "Temperature" just the "e" is quoted,
// as a letter that can occur in a number. A token that is too long is quoted by its beginning.
// Length is checked before range, so a count of forty digits is reported as longer than 30
// characters and not as above 10000.
INSTANTIATE_TEST_SUITE_P(
    StatFile, Refuse,
    testing::Values(RefuseCase{"HeaderWord", 1, "Temperature\r\n20\t1\r\n",
                               "line 1: \"e\" is not a number"},
                    RefuseCase{"Infinite", 1, "1e999\t1\r\n", "line 1: \"1e999\" is not a number"},
                    RefuseCase{"TwoNumbersRunTogether", 2, "1\t2\t3\r\n1-2\t4\t1\r\n",
                               "line 2: \"1-2\" is not a number"},
                    RefuseCase{"LoneSign", 1, "- 1\r\n", "line 1: \"-\" is not a number"},
                    RefuseCase{"CountZero", 1, "1\t0\r\n",
                               "line 1: the count \"0\" is not between 1 and 10000"},
                    RefuseCase{"CountNegative", 1, "1\t-2\r\n",
                               "line 1: the count \"-2\" is not between 1 and 10000"},
                    RefuseCase{"CountTooLarge", 2, "1 2 1e10\r\n",
                               "line 1: the count \"1e10\" is not between 1 and 10000"},
                    RefuseCase{"CountBelowOne", 1, "1 0.5\r\n",
                               "line 1: the count \"0.5\" is not between 1 and 10000"},
                    RefuseCase{"CountOfFortyDigits", 1, "1 " + std::string(40, '9') + "\r\n",
                               "line 1: \"99999999999999999999...\" is longer than 30 characters"},
                    RefuseCase{"ValueTooLong", 1, std::string(48, '1') + " 1\r\n",
                               "line 1: \"11111111111111111111...\" is longer than 47 characters"}),
    [](const auto& info) { return std::string(info.param.name); });

// Gives each test an empty directory of its own, so a test can also count what a save leaves
// behind.
class StatFileOnDisk : public testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("tav-statfile-" + std::to_string(::getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override {
        // FailedSaveLeavesTheOldFile takes away write permission on the directory; without giving
        // it back, remove_all could not delete the entries inside.
        std::filesystem::permissions(m_dir, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(m_dir);
    }
    static std::string Contents(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path m_dir;
};

TEST_F(StatFileOnDisk, SaveThenLoadKeepsEveryRowInOrder) {
    // The rows are in no sorted order, so a save or load that sorted them would fail. Their counts
    // add up to 3 + 1 + 10000 = 10004.
    const CStatList saved =
        List2({{"7", "1.5", 3}, {"-2.5", "1.000000000000e+020", 1}, {"0", "0", 10000}});
    const std::string path = (m_dir / "data.txt").string();
    std::string reason;
    ASSERT_TRUE(SaveStatFile(path, saved, reason)) << reason;
    EXPECT_EQ(Contents(path), "7\t1.5\t3\r\n-2.5\t1.000000000000e+020\t1\r\n0\t0\t10000\r\n");
    CStatList loaded(2);
    ASSERT_TRUE(LoadStatFile(path, 2, loaded, reason)) << reason;
    EXPECT_EQ(Rows(loaded), Rows(saved));
    EXPECT_EQ(loaded.TotalCount(), 10004);
    // Nothing but the file itself is left in the directory.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(StatFileOnDisk, SavesUnderANameNearTheLengthLimit) {
    // 251 letters and ".txt" make 255 bytes, the usual limit for one file name on Linux. A helper
    // file named by adding to this name would be too long to create.
    const std::string path = (m_dir / (std::string(251, 'd') + ".txt")).string();
    std::string reason;
    ASSERT_TRUE(SaveStatFile(path, List1({{"1", 2}}), reason)) << reason;
    EXPECT_EQ(Contents(path), "1\t2\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(StatFileOnDisk, FailedSaveLeavesTheOldFile) {
    const std::string path = (m_dir / "data.txt").string();
    std::string reason;
    ASSERT_TRUE(SaveStatFile(path, List1({{"1", 1}}), reason));
    // Permission bits do not stop root, so the failure has to be provoked in another way there.
    if (::geteuid() == 0) {
        // root writes into a read-only directory; save into a path that is a directory instead.
        const std::string dirPath = (m_dir / "sub").string();
        std::filesystem::create_directories(dirPath);
        EXPECT_FALSE(SaveStatFile(dirPath, List1({{"2", 1}}), reason));
        EXPECT_TRUE(std::filesystem::is_directory(dirPath));
    } else {
        // Without write permission on the directory no entry can be created or renamed in it,
        // although data.txt itself stays writable. The save must fail here rather than fall back
        // to overwriting the file in place.
        std::filesystem::permissions(
            m_dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        EXPECT_FALSE(SaveStatFile(path, List1({{"2", 1}}), reason));
        EXPECT_EQ(reason, "Permission denied");
    }
    EXPECT_EQ(Contents(path), "1\t1\r\n");
}

TEST_F(StatFileOnDisk, SaveKeepsPermissionsAndWritesThroughALink) {
    const std::filesystem::path file = m_dir / "data.txt";
    std::string reason;
    ASSERT_TRUE(SaveStatFile(file.string(), List1({{"1", 1}}), reason));
    // Owner-only access differs from what a new file gets under a common umask, so a save that
    // replaced the file without copying its mode would show.
    std::filesystem::permissions(
        file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The target is relative to the directory of the link, not to the working directory of the
    // test.
    std::filesystem::create_symlink("data.txt", m_dir / "link.txt");
    ASSERT_TRUE(SaveStatFile((m_dir / "link.txt").string(), List1({{"2", 3}}), reason)) << reason;
    // Renaming a new file onto the link's path would replace the link and leave data.txt with its
    // old content.
    EXPECT_TRUE(std::filesystem::is_symlink(m_dir / "link.txt"));
    EXPECT_EQ(Contents(file), "2\t3\r\n");
    EXPECT_EQ(std::filesystem::status(file).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_FALSE(SaveStatFile(m_dir.string(), List1({{"2", 3}}), reason));
    EXPECT_EQ(reason, "not a regular file");
}

// The row already in the list must survive a failed open, as it does a failed parse.
TEST_F(StatFileOnDisk, MissingFileIsRefused) {
    CStatList list = List1({{"3", 1}});
    std::string reason;
    EXPECT_FALSE(LoadStatFile((m_dir / "none.txt").string(), 1, list, reason));
    EXPECT_EQ(reason, "No such file or directory");
    EXPECT_EQ(list.Size(), 1u);
}

TEST(StatFile, StreamLongerThanTheLimitIsRefused) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::string data;
    // Each row is 5 bytes, so 20 rows make exactly 100: a limit of 99 refuses the stream and a
    // limit of 100 accepts it.
    for (int i = 0; i < 20; ++i) {
        data += "1\t1\r\n";
    }
    ASSERT_EQ(std::fwrite(data.data(), 1, data.size(), file), data.size());
    CStatList list = List1({{"3", 1}});
    std::string reason;
    // Writing left the position at the end, and C requires a reposition or flush between writing
    // and reading the same stream.
    std::rewind(file);
    EXPECT_FALSE(ReadStatStream(file, 1, list, reason, 99));
    EXPECT_EQ(reason, "larger than 99 bytes");
    EXPECT_EQ(list.Size(), 1u);
    std::rewind(file);
    EXPECT_TRUE(ReadStatStream(file, 1, list, reason, 100));
    // 20 and not 21: a successful read replaces the earlier row instead of adding to it.
    EXPECT_EQ(list.Size(), 20u);
    std::fclose(file);
}

}  // namespace

namespace {

// Data read in two pieces, cut at every byte, gives the rows it gives whole.
TEST(StatFile, RowsDoNotDependOnWhereTheDataIsCut) {
    const struct {
        int variables;
        std::string data;
        const char* rows;
    } cases[] = {
        {1, "12.5\t3\r\n-1e-3\t20\r\n7 1", "12.5,3;-1e-3,20;7,1;"},
        {2, "1.25,2.5e+1,3\r\n-4\t5\t6", "1.25,2.5e+1,3;-4,5,6;"},
    };
    for (const auto& c : cases) {
        // The bound is inclusive, so the first or the second piece can also be empty. A cut at 2
        // splits 12.5 into "12" and ".5", which must still come out as one value.
        for (size_t cut = 0; cut <= c.data.size(); ++cut) {
            std::string rows;
            CStatReader reader(c.variables, [&](std::string_view x, std::string_view y, int n) {
                rows += std::string(x) + (c.variables == 2 ? "," + std::string(y) : "") + "," +
                        std::to_string(n) + ";";
            });
            std::string reason;
            std::string first = c.data.substr(0, cut);  // the chunk goes before the next comes
            ASSERT_TRUE(reader.Feed(first, reason)) << reason;
            // Overwrites the first piece while the reader is still in use. A reader that kept a
            // view into it, rather than a copy of the unfinished token, would give x's in the
            // rows.
            first.assign(first.size(), 'x');
            ASSERT_TRUE(reader.Feed(std::string_view(c.data).substr(cut), reason)) << reason;
            // The data ends without a separator, so the last number is known to be complete only
            // here.
            ASSERT_TRUE(reader.Finish(reason)) << reason;
            EXPECT_EQ(rows, c.rows) << "cut at " << cut;
        }
    }
}

}  // namespace
