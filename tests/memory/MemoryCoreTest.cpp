/*
 * Tests the memory variables and the constants table below the level of any dialog. CMemoryVars is
 * driven over an in-memory profile, whose raw entries show what was stored. ParseConstants gets
 * byte strings directly, while LoadConstants and ReadConstantsFile work on real files in a
 * temporary directory that the fixture makes and removes. The last test reads the table in the
 * source tree and runs its values through the calculator engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

#include "engine/CalcEngine.h"
#include "memory/ConstantsFile.h"
#include "memory/MemoryVars.h"
#include "profile/MemoryProfile.h"

namespace {

namespace fs = std::filesystem;

TEST(MemoryVars, ListTextsAndStore) {
    CMemoryProfile profile;
    CMemoryVars vars(profile);
    std::vector<std::string> lines = vars.ListLines();
    // This has to be fatal, because front() and back() on an empty vector are undefined.
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines.front(), "Mem01 = 0");
    EXPECT_EQ(lines.back(), "Mem20 = 0");

    // Indexes and entry names count from 0 but the listed labels count from 1: index 2 is stored
    // as Var2 and shown as Mem03.
    vars.Write(2, "3.14");
    EXPECT_EQ(profile.Raw("MemoryVar", "Var2"), "3.14");
    EXPECT_EQ(vars.ListLines()[2], "Mem03 = 3.14");
    vars.Clear(2);
    EXPECT_EQ(profile.Raw("MemoryVar", "Var2"), "0");

    // The first and last slots are filled so that a ClearAll that misses either end of the range
    // is caught.
    vars.Write(0, "1");
    vars.Write(19, "2");
    vars.ClearAll();
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(profile.Raw("MemoryVar", "Var" + std::to_string(i)), "0") << i;
    }
}

TEST(ConstantsFile, Records) {
    using Entries = std::vector<std::pair<std::string, std::string>>;
    // A record runs up to its semicolon, and what follows the last semicolon is dropped. Text up
    // to the first ] is discarded, which also removes comments and line breaks before the tag, and
    // the first = splits name from value. So "[1]E=a=b;" gives the name E and the value a=b. A
    // record with an empty name, an empty value or no = gives no entry. The case with zero bytes
    // passes its length of 8, since a plain literal would stop at the first zero.
    struct Case {
        const char* name;
        std::string bytes;
        Entries expected;
    } cases[] = {
        {"one record", "[2]Half=0.5;", {{"Half", "0.5"}}},
        {"last record without ;", "[1]A=1;\r\n[2]B=2", {{"A", "1"}}},
        {"= inside the value", "[1]E=a=b;", {{"E", "a=b"}}},
        {"no tag", "Plain=3;", {{"Plain", "3"}}},
        {"only the first ] ends the tag", "[a]b]N=1;", {{"b]N", "1"}}},
        {"comments and line breaks before tags",
         "Header line\r\n\r\n[1]A=1;\r\nGroup comment = x\r\n[2]B=2;\r\ntrailing text",
         {{"A", "1"}, {"B", "2"}}},
        {"nothing trimmed", "[1] N = 1 ;", {{" N ", " 1 "}}},
        {"line break inside a record", "[1]Two\nLines=1\n;", {{"Two\nLines", "1\n"}}},
        {"empty name skipped", "[1]=3;[2]N=;[3]N;;", {}},
        {"empty file", "", {}},
        {"any bytes", std::string("[\0]\xb5\x00=\xff;", 8), {{std::string("\xb5\0", 2), "\xff"}}},
    };
    for (const Case& c : cases) {
        Entries got;
        for (const ConstantEntry& e : ParseConstants(c.bytes)) {
            got.emplace_back(e.name, e.value);
        }
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

class ConstantsFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test processes that run side by side out of one
        // another's files.
        m_dir = fs::temp_directory_path() /
                ("tav-constants-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a directory left by an aborted run could still be here.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "first");
        fs::create_directories(m_dir / "second");
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string Dir(const char* name) const { return (m_dir / name).string(); }
    void Write(const char* dir, const std::string& bytes) const {
        // The temporary stream is closed at the end of this statement, so the bytes are in the
        // file before a test loads it. Binary mode keeps line breaks as given.
        std::ofstream(m_dir / dir / kConstantsFileName, std::ios::binary) << bytes;
    }

    fs::path m_dir;
};

TEST_F(ConstantsFiles, MissingFileNamesThePathTried) {
    const ConstantsLoad load = LoadConstants({Dir("first"), Dir("second")});
    // Neither directory has the file, and the message names the path in the first one, not the
    // last one tried.
    EXPECT_EQ(load.errorText, Dir("first") + "/constable.dat file was not found.");
    EXPECT_TRUE(load.constants.empty());
}

TEST_F(ConstantsFiles, ExecutableDirectoryComesFirst) {
    Write("second", "[1]Second=2;");
    // With the first directory still empty, the search goes on to the second. Once both have a
    // file, the first wins and the two tables are not merged.
    EXPECT_EQ(LoadConstants({Dir("first"), Dir("second")}).constants.at(0).name, "Second");
    Write("first", "[1]First=1;");
    const ConstantsLoad load = LoadConstants({Dir("first"), Dir("second")});
    EXPECT_EQ(load.errorText, "");
    EXPECT_EQ(load.path, Dir("first") + "/constable.dat");
    EXPECT_EQ(load.constants.at(0).name, "First");
}

TEST_F(ConstantsFiles, EmptyFileGivesAnEmptyList) {
    Write("first", "");
    const ConstantsLoad load = LoadConstants({Dir("first")});
    // An empty file is not an error: the list is empty just as for a missing file, so only
    // errorText tells the two apart.
    EXPECT_EQ(load.errorText, "");
    EXPECT_TRUE(load.constants.empty());
}

TEST_F(ConstantsFiles, DirectoryOrOversizedFileIsRefused) {
    // A directory that bears the file's name must be reported as not found.
    fs::create_directories(m_dir / "first" / kConstantsFileName);
    const std::string asDirectory = Dir("first") + "/constable.dat";
    EXPECT_EQ(ReadConstantsFile(asDirectory).errorText, asDirectory + " file was not found.");

    // One byte over the limit is the smallest size that must be refused. The semicolons alone
    // would parse to no entries, so the error text is what proves the refusal.
    Write("second", std::string(kMaxConstantsFileSize + 1, ';'));
    const std::string big = Dir("second") + "/constable.dat";
    const ConstantsLoad load = ReadConstantsFile(big);
    EXPECT_EQ(load.errorText, big + " is too large for a constants table (more than 256 KB).");
    EXPECT_TRUE(load.constants.empty());
}

// Our own table: every value is a number the calculator reads back, names are distinct.
TEST(ShippedConstants, EveryValueIsANumber) {
    const ConstantsLoad load = ReadConstantsFile(TAV_SOURCE_DIR "/data/constable.dat");
    ASSERT_EQ(load.errorText, "");
    EXPECT_GE(load.constants.size(), 40u);
    std::set<std::string> names;
    for (const ConstantEntry& c : load.constants) {
        // insert() returns false in second when the name is already in the set, which reports a
        // duplicate by name.
        EXPECT_TRUE(names.insert(c.name).second) << c.name;
        EXPECT_LE(c.name.size(), 45u) << c.name;
        EXPECT_LE(c.value.size(), 30u) << c.name;
        EXPECT_EQ(c.name.find('\n'), std::string::npos) << c.name;
        // A new engine for each constant keeps the result of one value from affecting the next.
        CCalcEngine engine;
        engine.Evaluate(c.value);
        EXPECT_EQ(engine.ResultText(), "") << c.name << " = " << c.value;
        EXPECT_GT(engine.Result(), 0) << c.name;
    }
    auto value = [&](const std::string& name) {
        for (const ConstantEntry& c : load.constants) {
            if (c.name == name) {
                return std::stod(c.value);
            }
        }
        // A fatal assertion cannot be used in a lambda that returns a double, so a missing name is
        // recorded as a failure and 0 is returned.
        ADD_FAILURE() << "no " << name;
        return 0.0;
    };
    // Spot checks of related values.
    const double h = value("Planck constant h (J s)");
    const double e = value("Elementary charge e (C)");
    // The ratio is compared with 1 because the values themselves are tiny. Planck's constant is
    // about 6.6e-34, so an absolute tolerance of 1e-9 on the difference would accept nearly any
    // wrong value.
    EXPECT_NEAR(value("Reduced Planck constant hbar (J s)") / (h / (2 * M_PI)), 1, 1e-9);
    EXPECT_NEAR(value("Magnetic flux quantum (Wb)") / (h / (2 * e)), 1, 1e-9);
    EXPECT_NEAR(value("Faraday constant F (C/mol)") / (value("Avogadro constant NA (1/mol)") * e),
                1, 1e-9);
    EXPECT_DOUBLE_EQ(value("Pi"), M_PI);
    EXPECT_DOUBLE_EQ(value("Euler's number e"), M_E);
    EXPECT_DOUBLE_EQ(value("Square root of 2"), M_SQRT2);
}

}  // namespace
