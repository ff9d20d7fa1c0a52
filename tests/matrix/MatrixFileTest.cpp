/*
 * Checks the path of a matrix between memory and text: reading a number from a cell text,
 * formatting a number as a cell text, and reading, writing, saving and deleting matrix files. The
 * reader is tested on byte strings under two sets of rules, a lenient default and the strict
 * MatrixReadOptions::UserFile. Tests that need real files share the TempDir fixture and also cover
 * links, pipes, directories and permissions.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

#include "MatrixTestUtil.h"
#include "matrix/MatrixFile.h"

namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the
// file, so the next line of a test already sees the bytes. An existing file is truncated.
void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// Gives each test a directory of its own, so a test may count the entries in it. mkdtemp replaces
// the X characters in place and therefore needs a writable array.
class TempDir : public testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/matrix-file-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

TEST(CellNumbers, ParseCellNumber) {
    // The longest number at the start counts and the rest is ignored: 3abc is 3, 1-2 is 1, and
    // 1,234.5 is 1 because the comma ends it. Leading blanks and one sign are accepted. Without a
    // number the value is 0, so -+3 gives 0.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},     {"-2.5", -2.5}, {"3abc", 3},    {"abc", 0},    {"1-2", 1},
        {"  7", 7},  {"+3", 3},      {"-+3", 0},     {"1e3", 1000}, {"1.5e+003", 1500},
        {".5", 0.5}, {"-", 0},       {"1,234.5", 1}, {"2E2", 200},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseCellNumber(c.text), c.value) << c.text;
    }
    EXPECT_TRUE(std::isinf(ParseCellNumber("1e400")));
}

// The extended reading is the correctly rounded long double of the text, as the C library
// reads it, and keeps the double reading's range.
TEST(CellNumbers, ParseCellNumberExtended) {
    // The fixed seed makes each run test the same texts. With at most 22 digits and exponents from
    // -40 to 40, the values stay far inside the range of a double, so only the rounding is
    // compared.
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> length(1, 22);
    std::uniform_int_distribution<int> exponent(-40, 40);
    for (int n = 0; n < 20000; ++n) {
        std::string text = n % 2 == 0 ? "-" : "";
        const int digits = length(rng);
        const int point = length(rng);
        for (int k = 0; k < digits; ++k) {
            text += static_cast<char>('0' + digit(rng));
            // With digits 5 and point 3 the text has the form ddd.dd. If point equals digits the
            // point comes last, and if it is larger there is none.
            if (k + 1 == point) {
                text += '.';
            }
        }
        if (n % 3 == 0) {
            text += "e" + std::to_string(exponent(rng));
        }
        long double want = 0;
        // The minus sign is skipped here and applied to the result in the comparison below.
        std::from_chars(text.data() + (n % 2 == 0 ? 1 : 0), text.data() + text.size(), want);
        EXPECT_EQ(ParseCellNumberExtended(text), n % 2 == 0 ? -want : want) << text;
    }
    // 1e-400 must give 0 even where a long double could hold it, because the range is that of a
    // double.
    const struct {
        const char* text;
        long double value;
    } cases[] = {{"", 0}, {"abc", 0}, {"3abc", 3}, {"  .5", 0.5L}, {"1e-400", 0}, {"-0", -0.0L}};
    for (const auto& c : cases) {
        EXPECT_EQ(ParseCellNumberExtended(c.text), c.value) << c.text;
    }
    EXPECT_TRUE(std::isinf(ParseCellNumberExtended("-1e400")));
    // Differs from the double 0.1 widened to long double, so a reading that went through double
    // would fail here.
    EXPECT_EQ(ParseCellNumberExtended("0.1"), 0.1L);
}

TEST(CellNumbers, FormatCellNumber) {
    // Plain notation has at most twelve decimals, without trailing zeros, so 0.1 + 0.2 prints as
    // 0.3. 1e12 is still plain, while 1e13 and 1e-13 switch to twelve decimals and a three-digit
    // exponent. Negative zero loses its sign, and infinity and NaN become the range message.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {1e13, "1.000000000000e+013"},
        {1e-13, "1.000000000000e-013"},
        {-1e13, "-1.000000000000e+013"},
        {2, "2"},
        {1.0 / 3, "0.333333333333"},
        {2.0 / 3, "0.666666666667"},
        {-2.5, "-2.5"},
        {1e12, "1000000000000"},
        {0.1 + 0.2, "0.3"},
        {std::numeric_limits<double>::infinity(), "Out of range(overflow or underflow)"},
        {std::nan(""), "Out of range(overflow or underflow)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatCellNumber(c.value), c.text) << c.value;
    }
}

// A 0 ends a run of nines: 1/11 keeps its digits instead of rounding to 0.1.
TEST(CellNumbers, ZeroEndsARunOfNines) {
    EXPECT_EQ(FormatCellNumber(1.0 / 11), "0.090909090909");
}

TEST_F(TempDir, WritesTheFileFormatByteForByte) {
    const struct {
        const char* name;
        MatrixValue matrix;
        std::string bytes;
    } cases[] = {
        {"1 x 1", Mat("7"), "[1*1]\r\n7\r\n"},
        {"2 x 2", Mat("1 -2.5; 0 0.125"), "[2*2]\r\n1\t-2.5\r\n0\t0.125\r\n"},
        {"2 x 3", Mat("1 2 3; 4 5 6"), "[2*3]\r\n1\t2\t3\r\n4\t5\t6\r\n"},
    };
    for (const auto& c : cases) {
        // The same file is used for each row, so each write after the first also replaces older
        // content.
        const fs::path p = m_dir / "m.txt";
        ASSERT_TRUE(WriteMatrixFile(p, c.matrix)) << c.name;
        EXPECT_EQ(ReadBytes(p), c.bytes) << c.name;
        MatrixValue back;
        ASSERT_TRUE(ReadMatrixFile(p, back)) << c.name;
        EXPECT_EQ(Show(back), Show(c.matrix)) << c.name;
    }
    // Writing again truncates.
    ASSERT_TRUE(WriteMatrixFile(m_dir / "m.txt", Mat("7")));
    // Five bytes of header, one digit and two line ends of two bytes make 10; a rest of the longer
    // 2 x 3 file would show here.
    EXPECT_EQ(ReadBytes(m_dir / "m.txt").size(), 10u);
}

TEST(MatrixReader, Bytes) {
    // The default rules fill the cells in row order, whatever the line breaks, and drop values
    // beyond the last cell. A value counts only once a separator follows it, so the 4 at the very
    // end is lost. An upper-case E is a separator, which splits 1.5E+3 into 1.5 and +3. Sizes are
    // cut to whole numbers, so 2.9*1.5 is 2 x 1, and 0.5 becomes a refused 0.
    const struct {
        const char* name;
        std::string bytes;
        bool ok;
        std::string shown;  // the matrix after the read; "_" an empty cell
    } cases[] = {
        {"2 x 2", "[2*2]\r\n1\t2\r\n3\t4\r\n", true, "1 2; 3 4"},
        {"last value without separator dropped", "[2*2]\r\n1 2 3 4", true, "1 2; 3 _"},
        {"five values, four kept", "[2*2]\r\n1 2 3 4 5\r\n", true, "1 2; 3 4"},
        {"text before the header ignored", "12 x\r\n[1*2]\r\n5\t6\r\n", true, "5 6"},
        {"malformed value is one text", "[1*1]\r\n1-2\r\n", true, "1-2"},
        {"upper-case E separates", "[1*2]\r\n1.5E+3\r\n", true, "1.5 +3"},
        {"comma separates", "[1*2]\r\n1,5\r\n", true, "1 5"},
        {"sizes truncated", "[2.9*1.5]\r\n1\r\n2\r\n", true, "1; 2"},
        {"blanks before a size", "[ 1* 1]\r\n8\r\n", true, "8"},
        {"11 rows", "[11*2]\r\n", false, ""},
        {"no star", "[2 2]\r\n1 2 3 4\r\n", false, ""},
        {"no closing bracket", "[2*2\r\n1 2 3 4\r\n", false, ""},
        {"zero rows", "[0*2]\r\n", false, ""},
        {"negative cols", "[1*-1]\r\n", false, ""},
        {"fraction below one", "[0.5*1]\r\n1\r\n", false, ""},
        {"huge", "[99999999999999999999*1]\r\n", false, ""},
        {"infinite", "[1e999*1]\r\n", false, ""},
        {"not a number", "[nan*1]\r\n", false, ""},
        {"empty size", "[*1]\r\n", false, ""},
        {"no header", "1\t2\r\n", false, ""},
        {"empty file", "", false, ""},
        {"second header refused", "[1*1]\r\n1\r\n[0*1]\r\n", false, ""},
    };
    for (const auto& c : cases) {
        MatrixValue m;
        m.rows = 1;
        m.cols = 1;
        m.At(0, 0) = "old";
        const bool ok = ReadMatrixBytes(c.bytes, m);
        EXPECT_EQ(ok, c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(Show(m), c.shown) << c.name;
        } else {
            EXPECT_EQ(Show(m), "old") << c.name << ": a failed read changes nothing";
        }
    }
}

TEST(MatrixReader, CellsTheFileDoesNotFillKeepTheirTexts) {
    // Storage reaches beyond the size in use, so At(0, 2) is valid on a 2 x 2 matrix. The header
    // widens it to 2 x 3 and four values arrive: 3 replaces the text outside, 4 goes to the second
    // row, d stays, and the last cell was empty before.
    MatrixValue m = Mat("a b; c d");
    m.At(0, 2) = "outside";
    ASSERT_TRUE(ReadMatrixBytes("[2*3]\r\n1 2 3 4 ", m));
    EXPECT_EQ(Show(m), "1 2 3; 4 d _");
}

TEST(MatrixReader, UserFileRules) {
    const MatrixReadOptions user = MatrixReadOptions::UserFile();
    // Here commas are removed before the length is checked, so 31 digits and a comma still fit,
    // and an upper-case E belongs to the number. Each cell must be a complete number, and rows and
    // columns must match the header exactly. Blank lines are skipped, and the last line needs no
    // line end.
    const struct {
        const char* name;
        std::string bytes;
        bool ok;
        std::string shown;
    } cases[] = {
        {"comma inside a value, removed", "[1*2]\r\n1,234.5\t-2,000\r\n", true, "1234.5 -2000"},
        {"upper-case E kept", "[1*1]\r\n12.3450E+003\r\n", true, "12.3450E+003"},
        {"31 characters", "[1*1]\r\n" + std::string(31, '1') + "\r\n", true, std::string(31, '1')},
        {"32 characters refused", "[1*1]\r\n" + std::string(32, '1') + "\r\n", false, ""},
        {"a long value beyond the cells", "[1*1]\r\n1 " + std::string(40, '2') + "\r\n", false, ""},
        {"commas do not count", "[1*1]\r\n" + std::string(31, '1') + ",\r\n", true,
         std::string(31, '1')},
        // A file that does not fit its header is refused, not read into shifted cells.
        {"a cell that is not a number", "[2*2]\r\n1\tabc\r\n3\t4\r\n", false, ""},
        {"a number with text behind it", "[1*2]\r\n1\t2x\r\n", false, ""},
        {"a sign inside a number", "[1*1]\r\n1-2\r\n", false, ""},
        {"a row with too few cells", "[2*2]\r\n1\t2\r\n3\r\n", false, ""},
        {"a row with too many cells", "[2*2]\r\n1\t2\t5\r\n3\t4\r\n", false, ""},
        {"too few rows", "[2*2]\r\n1\t2\r\n", false, ""},
        {"too many rows", "[1*2]\r\n1\t2\r\n3\t4\r\n", false, ""},
        {"commas alone are an empty cell", "[1*2]\r\n,\t5\r\n", true, "_ 5"},
        {"blank lines and blanks between cells", "[2*2]\r\n\r\n1  2\r\n\r\n3\t 4\r\n\r\n", true,
         "1 2; 3 4"},
        {"LF line ends, last line unended", "[2*2]\n-1.5E+3\t2e-2\n.5\t+4", true,
         "-1.5E+3 2e-2; .5 +4"},
    };
    for (const auto& c : cases) {
        MatrixValue m;
        const bool ok = ReadMatrixBytes(c.bytes, m, user);
        EXPECT_EQ(ok, c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(Show(m), c.shown) << c.name;
        }
    }
}

TEST_F(TempDir, FilesThatCannotBeRead) {
    MatrixValue m = Mat("7");
    EXPECT_FALSE(ReadMatrixFile(m_dir / "missing.txt", m));
    EXPECT_FALSE(ReadMatrixFile(m_dir, m));  // a directory
    // A plain blocking open of a pipe for reading waits until someone opens it for writing, which
    // would hang the test instead of failing it.
    const fs::path fifo = m_dir / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(ReadMatrixFile(fifo, m));  // never waits for a writer
    EXPECT_EQ(Show(m), "7");
}

TEST_F(TempDir, WriteNeverFollowsALink) {
    const fs::path target = m_dir / "target";
    WriteBytes(target, "keep");
    fs::create_symlink(target, m_dir / "link");
    // WriteMatrixFile refuses the link itself, although its target could be written.
    // SaveMatrixFile differs: it writes through a link, as a later test checks.
    EXPECT_FALSE(WriteMatrixFile(m_dir / "link", Mat("1")));
    EXPECT_EQ(ReadBytes(target), "keep");
    EXPECT_FALSE(WriteMatrixFile(m_dir / "no-such-dir" / "m.txt", Mat("1")));
}

TEST_F(TempDir, SaveReplacesTheFileOnlyWhenComplete) {
    const fs::path p = m_dir / "m.txt";
    WriteBytes(p, "old");
    ASSERT_TRUE(SaveMatrixFile(p, Mat("1 2; 3 4")));
    EXPECT_EQ(ReadBytes(p), "[2*2]\r\n1\t2\r\n3\t4\r\n");
    EXPECT_FALSE(SaveMatrixFile(m_dir / "no-such-dir" / "m.txt", Mat("1")));
    // Nothing but the target is left beside it.
    int entries = 0;
    for (const auto& e : fs::directory_iterator(m_dir)) {
        (void)e;
        ++entries;
    }
    // One entry means that no helper file stayed behind and that the failed save did not create
    // the absent directory.
    EXPECT_EQ(entries, 1);
}

TEST_F(TempDir, SaveKeepsPermissionsAndWritesThroughALink) {
    const fs::path file = m_dir / "m.txt";
    WriteBytes(file, "old");
    // Under the common umask 022 a new file gets wider permissions, so a replacement that lost the
    // old ones would be noticed below.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    // The link text is relative and resolves against the directory of the link, not the working
    // directory.
    fs::create_symlink("m.txt", m_dir / "link.txt");
    ASSERT_TRUE(SaveMatrixFile(m_dir / "link.txt", Mat("5")));
    EXPECT_TRUE(fs::is_symlink(m_dir / "link.txt"));
    EXPECT_EQ(ReadBytes(file), "[1*1]\r\n5\r\n");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(TempDir, Delete) {
    const fs::path p = m_dir / "m.txt";
    WriteBytes(p, "x");
    DeleteMatrixFile(p);
    EXPECT_FALSE(fs::exists(p));
    DeleteMatrixFile(p);  // no error
}

}  // namespace
