// tavcalc's Qt-free reader of the settings file against what the desktop program's store and
// QSettings write and read.
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>

#include "SettingsTexts.h"
#include "profile/SettingsFile.h"
#include "profile/SettingsProfile.h"

namespace {

// Each test gets its own temporary directory, removed with the fixture, so no settings file
// carries over from one test to the next.
class SettingsFileReaderTest : public ::testing::Test {
protected:
    std::string Path() const { return m_dir.filePath("Tav Calculator.conf").toStdString(); }
    QTemporaryDir m_dir;
};

TEST_F(SettingsFileReaderTest, ReadsWhatTheDesktopStoreWrote) {
    {
        // Lives in its own scope, so the store is gone before the reader opens the file.
        CSettingsProfile desktop(QString::fromStdString(Path()));
        for (const Text& t : kTexts) {
            desktop.WriteProfileString(t.section, t.entry, t.text);
        }
        desktop.WriteProfileInt("Config", "Display Type", -3);
    }
    CSettingsFileReader reader(Path());
    EXPECT_EQ(reader.Problem(), "");
    for (const Text& t : kTexts) {
        EXPECT_EQ(reader.GetProfileString(t.section, t.entry, "absent"), t.text) << t.name;
    }
    EXPECT_EQ(reader.GetProfileInt("Config", "Display Type", 0), -3);
    // Slashes and backslashes are part of an entry's name, so a name that mixes them must not be
    // taken for another entry.
    EXPECT_EQ(reader.GetProfileString("A", "B\\C/x/y\\z", "absent"), "absent");
}

// QSettings shares no code with either store: what it wrote, both read alike.
TEST_F(SettingsFileReaderTest, ReadsWhatQSettingsWroteAsTheDesktopStoreDoes) {
    {
        // The scope matters: QSettings may hold values back, and its destructor writes them to the
        // file.
        QSettings old(QString::fromStdString(Path()), QSettings::IniFormat);
        for (const Text& t : kTexts) {
            // QSettings strips slashes at the ends of a key, so an empty section or entry could
            // not be told apart in it. The loop below still asks both stores for those names and
            // expects the same answer.
            if (!t.section.empty() && !t.entry.empty()) {
                old.setValue(QString::fromStdString(t.section + "/" + t.entry),
                             QString::fromStdString(t.text));
            }
        }
        old.setValue("Config/Mode", 5);
    }
    CSettingsFileReader reader(Path());
    CSettingsProfile desktop(QString::fromStdString(Path()), ProfileAccess::ReadOnly);
    EXPECT_EQ(reader.Problem(), "");
    for (const Text& t : kTexts) {
        // The two stores are compared with each other, not with the text put in, so they must also
        // agree on names that were skipped.
        EXPECT_EQ(reader.GetProfileString(t.section, t.entry, "absent"),
                  desktop.GetProfileString(t.section, t.entry, "absent"))
            << t.name;
    }
    EXPECT_EQ(reader.GetProfileInt("Config", "Mode", -100), 5);
}

TEST_F(SettingsFileReaderTest, IntEntriesReadAsTheDesktopStoreReadsThem) {
    QFile file(QString::fromStdString(Path()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Covers trailing letters, blanks, 2^32, a fraction, signs, a list, hexadecimal and QSettings'
    // own byte array form. The literal is split before the 8 because a hex escape takes in every
    // hex digit after it and would swallow the 8.
    file.write(
        "[Config]\nA=12abc\nB=\nC= 5 \nD=4294967296\nE=3.5\nF=+7\nG=1, 2\nH=-2147483648\n"
        "I=@ByteArray(42)\nJ=\"\xC2\xA0"
        "8\xE3\x80\x80\"\nK=+-1\nL=0x10\nM=\" \"\n");
    // Flushes the buffered bytes; the stores open the file by path right after this.
    file.close();
    CSettingsFileReader reader(Path());
    CSettingsProfile desktop(QString::fromStdString(Path()), ProfileAccess::ReadOnly);
    for (const char* entry : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M"}) {
        EXPECT_EQ(reader.GetProfileInt("Config", entry, -1),
                  desktop.GetProfileInt("Config", entry, -1))
            << entry;
    }
    // Agreement alone would also hold if both fell back to -1, so this one is pinned to its value.
    EXPECT_EQ(reader.GetProfileInt("Config", "J", -1), 8);
}

// Lines QSettings' format reads in its own way; a character cut short by the end of the file is
// left out, as the desktop program always read it.
TEST_F(SettingsFileReaderTest, OddLinesReadAsTheDesktopStoreReadsThem) {
    // Problem() gives this full sentence when something was lost and an empty string otherwise.
    const std::string damaged = "the settings file " + Path() +
                                " could not be read completely; settings that could not be read "
                                "are at their defaults";
    // The same cut character is treated differently by position: at the end of the file it is
    // dropped and "ab" remains without a problem, but before a line end the file counts as damaged
    // and the x on the following line is lost as well.
    const struct {
        const char* name;
        std::string bytes, section, entry, text, problem;
    } cases[] = {
        {"empty brackets are the section without a name", "[]\nx=1\n", "", "x", "1", ""},
        {"an unclosed bracket", "[S\nx=1\n", "S", "x", "absent", damaged},
        {"a character cut by the end of the file", "[S]\nName=ab\xC3", "S", "Name", "ab", ""},
        {"a character cut before the line's end", "[S]\nName=ab\xC3\nx=1\n", "S", "x", "absent",
         damaged},
        {"an encoded surrogate", "[S]\nName=a\xED\xA0\x80\n", "S", "Name", "absent", damaged},
    };
    for (const auto& c : cases) {
        QFile file(QString::fromStdString(Path()));
        // Every case reuses the same path, so the previous, perhaps longer, content has to be cut
        // off.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes.data(), static_cast<qint64>(c.bytes.size()));
        file.close();
        CSettingsFileReader reader(Path());
        EXPECT_EQ(reader.GetProfileString(c.section, c.entry, "absent"), c.text) << c.name;
        EXPECT_EQ(reader.Problem(), c.problem) << c.name;
    }
}

// The path of the file, the same for the desktop program, for each state of the variable.
TEST(SettingsFileReaderPath, FollowsTheBaseDirectoryRules) {
    // Copied into strings because the pointers from getenv may become invalid once the environment
    // is changed below.
    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    // Requires the variable to be set before the test starts, since a std::string cannot be built
    // from null.
    const std::string config = std::getenv("XDG_CONFIG_HOME");
    const struct {
        const char* value;  // of XDG_CONFIG_HOME; null: unset
        std::string expected;
    } cases[] = {
        {config.c_str(), config + "/Tav Calculator/Tav Calculator.conf"},
        {"relative/dir", home + "/.config/Tav Calculator/Tav Calculator.conf"},
        {"", home + "/.config/Tav Calculator/Tav Calculator.conf"},
        {nullptr, home + "/.config/Tav Calculator/Tav Calculator.conf"},
    };
    // An absolute directory is used as it is; a relative, empty or unset one falls back to
    // ".config" in the home folder.
    for (const auto& c : cases) {
        if (c.value != nullptr) {
            setenv("XDG_CONFIG_HOME", c.value, 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        EXPECT_EQ(CSettingsFileReader::DefaultPath(), c.expected) << (c.value ? c.value : "unset");
        // The desktop store is built afresh in each round so that it works out its path from the
        // current value.
        EXPECT_EQ(CSettingsFileReader::DefaultPath(), CSettingsProfile().FileName().toStdString())
            << (c.value ? c.value : "unset");
    }
    // Later tests in this process depend on the original directory.
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
}

}  // namespace
