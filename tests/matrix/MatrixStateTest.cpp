/*
 * Checks how four matrices are kept as one text and as one file: the exact bytes, the way back,
 * and what happens to damaged content. The reader accepts only what the writer produces, and a
 * refused text leaves the store as it was. The file tests go through SaveMatrixState and
 * LoadMatrixState, which create the folders, remove the file when no cell has text, and move a
 * damaged file aside instead of losing it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "MatrixTestUtil.h"
#include "matrix/MatrixState.h"

namespace {

MatrixStore Store(const char* m1, const char* m2, const char* m3, const char* answer) {
    MatrixStore s;
    const char* texts[] = {m1, m2, m3, answer};
    for (size_t k = 0; k < 4; ++k) {
        s[k] = Mat(texts[k]);
    }
    return s;
}

std::string Shown(const MatrixStore& s) {
    return Show(s[0]) + " | " + Show(s[1]) + " | " + Show(s[2]) + " | " + Show(s[3]);
}

// A lone comma marks an empty cell, so that each row keeps its full number of cells. The third
// matrix is entirely empty and still records its size.
const char kFour[] =
    "[2*2]\r\n1\t,\r\n3\t4\r\n"
    "[1*1]\r\n0.333333333333\r\n"
    "[3*3]\r\n,\t,\t,\r\n,\t,\t,\r\n,\t,\t,\r\n"
    "[1*2]\r\n12.3450E+003\t-1.000000000000e-013\r\n";

TEST(MatrixState, FourSectionsInTheMatrixTextFormat) {
    const MatrixStore s = Store("1 _; 3 4", "0.333333333333", "_ _ _; _ _ _; _ _ _",
                                "12.3450E+003 -1.000000000000e-013");
    EXPECT_EQ(MatrixStateText(s), kFour);
    MatrixStore read;
    ASSERT_TRUE(ReadMatrixState(kFour, read));
    EXPECT_EQ(Shown(read), Shown(s));
    // A text no file could give back is kept as the number it stands for.
    MatrixStore odd = Store("1", "1", "1", "1");
    // The message is no number and reads as 0, so 0 is written; the ten bytes compared are the
    // whole first section.
    odd[0].At(0, 0) = "Out of range(overflow or underflow)";
    EXPECT_EQ(MatrixStateText(odd).substr(0, 10), "[1*1]\r\n0\r\n");
}

TEST(MatrixState, AnythingButWhatTheWriterMakesIsDamage) {
    const std::string whole = kFour;
    // Stricter than the rules for user files, which accept LF line ends. Cutting five bytes
    // removes 013 and the line end, so the text stops inside the last exponent. Exactly four
    // sections must be present, with nothing before or after them.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"cut in a row", whole.substr(0, whole.size() - 5)},
        {"three sections", whole.substr(0, whole.find("[1*2]"))},
        {"five sections", whole + "[1*1]\r\n1\r\n"},
        {"text before", "x" + whole},
        {"LF line ends", "[1*1]\n1\n[1*1]\n1\n[1*1]\n1\n[1*1]\n1\n"},
        {"a size beyond 10", "[11*1]\r\n1\r\n[1*1]\r\n1\r\n[1*1]\r\n1\r\n[1*1]\r\n1\r\n"},
        {"a value missing", "[1*2]\r\n1\r\n[1*1]\r\n1\r\n[1*1]\r\n1\r\n[1*1]\r\n1\r\n"},
        {"a text of 32 characters",
         "[1*1]\r\n" + std::string(32, '1') + "\r\n[1*1]\r\n1\r\n[1*1]\r\n1\r\n[1*1]\r\n1\r\n"},
    };
    for (const auto& c : cases) {
        MatrixStore s = Store("5", "5", "5", "5");
        EXPECT_FALSE(ReadMatrixState(c.bytes, s)) << c.what;
        EXPECT_EQ(Shown(s), "5 | 5 | 5 | 5") << c.what;
    }
}

class MatrixStateFile : public testing::Test {
protected:
    // The process id keeps parallel runs apart, and leftovers of an earlier run with the same id
    // are removed. The directory itself is not created, so saving has to make the whole path.
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("tav-matrix-state-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_dir);
        m_path = (m_dir / "tav-calculator" / "matrices").string();
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::string Bytes(const std::filesystem::path& p) const {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path m_dir;
    std::string m_path;
};

TEST_F(MatrixStateFile, SavedWhereItIsReadAndRemovedWhenNothingIsLeft) {
    const MatrixStore s = Store("1 _; 3 4", "0.333333333333", "_ _ _; _ _ _; _ _ _",
                                "12.3450E+003 -1.000000000000e-013");
    ASSERT_TRUE(SaveMatrixState(m_path, s));  // the folders are made
    EXPECT_EQ(Bytes(m_path), kFour);
    // The mask drops special mode bits, and what remains must be access for the owner alone.
    EXPECT_EQ(std::filesystem::status(m_dir / "tav-calculator").permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    MatrixStore read;
    EXPECT_EQ(LoadMatrixState(m_path, read), MatrixStateLoad::kLoaded);
    EXPECT_EQ(Shown(read), Shown(s));
    // Sizes alone are not worth a file: with each cell empty, saving succeeds by removing the old
    // one.
    ASSERT_TRUE(SaveMatrixState(m_path, Store("_", "_ _", "_", "_")));
    EXPECT_FALSE(std::filesystem::exists(m_path));
    EXPECT_EQ(LoadMatrixState(m_path, read), MatrixStateLoad::kNone);
}

TEST_F(MatrixStateFile, ADamagedFileIsSetAside) {
    std::filesystem::create_directories(m_dir / "tav-calculator");
    // One section instead of four, which makes the file damaged although the section itself is
    // well formed.
    std::ofstream(m_path, std::ios::binary) << "[2*2]\r\n1\t2\r\n";
    MatrixStore s = Store("5", "5", "5", "5");
    EXPECT_EQ(LoadMatrixState(m_path, s), MatrixStateLoad::kSetAside);
    EXPECT_EQ(Shown(s), "5 | 5 | 5 | 5");
    EXPECT_FALSE(std::filesystem::exists(m_path));
    std::vector<std::string> aside;
    for (const auto& e : std::filesystem::directory_iterator(m_dir / "tav-calculator")) {
        aside.push_back(e.path().filename().string());
        EXPECT_EQ(Bytes(e.path()), "[2*2]\r\n1\t2\r\n");
    }
    ASSERT_EQ(aside.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(aside[0].rfind("matrices.corrupt-", 0), 0u) << aside[0];
    // A second damaged file keeps the first copy.
    std::ofstream(m_path, std::ios::binary) << "junk";
    // The second copy needs a name of its own even when both are made in quick succession, or the
    // count below would stay at one.
    EXPECT_EQ(LoadMatrixState(m_path, s), MatrixStateLoad::kSetAside);
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(m_dir / "tav-calculator")) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 2u);
}

}  // namespace
