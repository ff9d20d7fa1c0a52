/*
 * Checks that matrix text from the clipboard or a file turns into cells and back. The read test
 * runs a table of inputs through MatrixFromText and compares the result as nested vectors built by
 * Cells, while Repeat makes the long inputs. The write test fixes the exact output of MatrixToText
 * and then feeds that output back into MatrixFromText.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "matrix/MatrixText.h"

namespace {

// The cells of a matrix as rows of texts.
std::vector<std::vector<std::string>> Cells(const MatrixValue& m) {
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < m.rows; ++r) {
        rows.emplace_back();
        for (int c = 0; c < m.cols; ++c) {
            rows.back().push_back(m.At(r, c));
        }
    }
    return rows;
}

std::string Repeat(const std::string& line, int times) {
    std::string text;
    for (int k = 0; k < times; ++k) {
        text += line;
    }
    return text;
}

const std::vector<std::string> kOneToTen = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};

struct ReadCase {
    const char* name;
    std::string text;
    std::vector<std::vector<std::string>> cells;  // empty: refused
};

TEST(MatrixText, ReadsRowsByLineBreaksAndCellsByTabsCommasOrBlanks) {
    // The size limit is tested on both sides: ten rows by ten columns pass, eleven of either are
    // refused. An empty cell is accepted between tabs but refused between commas.
    const ReadCase kCases[] = {
        {"tabs and LF", "1\t2\n3\t4\n", {{"1", "2"}, {"3", "4"}}},
        {"spreadsheet CR LF", "1.5\t-2e3\r\n0\t7\r\n", {{"1.5", "-2e3"}, {"0", "7"}}},
        {"an empty cell between tabs", "1\t\t3\n", {{"1", "", "3"}}},
        {"commas with blanks", "1, 2, 3\n4,5,6", {{"1", "2", "3"}, {"4", "5", "6"}}},
        {"runs of blanks (loadtxt)", "  1   2\n3 4  \n", {{"1", "2"}, {"3", "4"}}},
        {"blank lines around", "\n\n5\n\n", {{"5"}}},
        {"old Mac CR", "1 2\r3 4", {{"1", "2"}, {"3", "4"}}},
        {"ten by ten", Repeat("1\t2\t3\t4\t5\t6\t7\t8\t9\t10\n", 10), std::vector(10, kOneToTen)},
        {"ragged rows", "1\t2\n3\n", {}},
        {"a word", "1\tpi\n", {}},
        {"hexadecimal", "0x10\n", {}},
        {"infinity", "inf\n", {}},
        {"a number and more", "12abc\n", {}},
        {"eleven rows", Repeat("1\n", 11), {}},
        {"eleven columns", "1 2 3 4 5 6 7 8 9 10 11\n", {}},
        {"nothing", "   \n\n", {}},
        {"an empty cell between commas", "1,,3\n", {}},
        {"overflow", "1e999\n", {}},
    };
    for (const ReadCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // The target starts as a 2 x 3 matrix with a 9 in it, so a refused text that cleared or
        // resized it would show up in the comparison with the copy.
        MatrixValue m;
        m.rows = 2;
        m.cols = 3;
        m.At(0, 0) = "9";
        const MatrixValue before = m;
        const bool read = MatrixFromText(c.text, m);
        // An empty cells list doubles as the expected refusal, so a case cannot expect a
        // successful read of zero rows.
        EXPECT_EQ(read, !c.cells.empty());
        if (read) {
            EXPECT_EQ(Cells(m), c.cells);
        } else {
            EXPECT_EQ(Cells(m), Cells(before)) << "a refused text changes nothing";
        }
    }
}

TEST(MatrixText, WritesTabSeparatedRowsThatReadBack) {
    MatrixValue m;
    m.rows = 2;
    m.cols = 3;
    // The empty cell starts the second row, so its line must begin with a bare tab for the columns
    // to stay in place.
    const char* texts[2][3] = {{"1", "-2.5", "1.2345e+004"}, {"", "0", "7"}};
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            m.At(r, c) = texts[r][c];
        }
    }
    EXPECT_EQ(MatrixToText(m), "1\t-2.5\t1.2345e+004\n\t0\t7\n");
    MatrixValue back;
    ASSERT_TRUE(MatrixFromText(MatrixToText(m), back));
    EXPECT_EQ(Cells(back), Cells(m));
}

}  // namespace
