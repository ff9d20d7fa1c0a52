#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <limits>
#include <memory>
#include <string>

#include "profile/SettingsProfile.h"

namespace {

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// QSettings caches a file per process; a copy under a new name is parsed afresh from disk.
std::unique_ptr<CSettingsProfile> Reread(const QString& path) {
    static int counter = 0;
    const QString copy = path + ".copy" + QString::number(++counter);
    EXPECT_TRUE(QFile::copy(path, copy));
    return std::make_unique<CSettingsProfile>(copy);
}

class SettingsProfileTest : public ::testing::Test {
protected:
    QString Path(const char* name = "store.conf") const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

TEST_F(SettingsProfileTest, EmptyStoreReadsDefaultsAndWritesNothing) {
    CSettingsProfile profile(Path());
    EXPECT_EQ(profile.GetProfileInt("Config", "Display Type", 3), 3);
    EXPECT_EQ(profile.GetProfileInt("Config", "Mode", -100), -100);
    EXPECT_EQ(profile.GetProfileString("MemoryVar", "Var19", "0"), "0");
    EXPECT_FALSE(profile.RecoveredFromCorruption());
    EXPECT_FALSE(QFile::exists(Path()));
}

TEST_F(SettingsProfileTest, EntriesLandInTheirSectionOnDiskAtOnce) {
    CSettingsProfile profile(Path());
    profile.WriteProfileInt("Config", "Display Type", 2);
    profile.WriteProfileString("Grapher", "X Min", "-10");
    const QByteArray text = ReadBytes(Path());
    EXPECT_TRUE(text.contains("[Config]\nDisplay%20Type=2\n")) << text.constData();
    EXPECT_TRUE(text.contains("[Grapher]\nX%20Min=-10\n")) << text.constData();
}

TEST_F(SettingsProfileTest, NamesAndTextsRoundTripThroughTheFile) {
    struct Case {
        const char* name;
        std::string section, entry, text;
    } cases[] = {
        {"spaces", "Config", "Matrix Colum Width", "60"},
        {"numbered section", "UserDefine_Convert_0", "ConvType", "inch -> cm"},
        {"slash and backslash", "A/B\\C", "x/y\\z", "1/2\\3"},
        {"percent", "50%", "%20", "%41"},
        {"ini punctuation", "[S]", "k=v;#", "a, b; c = \"d\" \\e"},
        {"general group", "General", "x", "y"},
        {"empty texts", "", "", ""},
        {"blanks kept", "History", "CalHistory1", "  1+2  "},
        {"line breaks", "Macro0", "Formula", "x\n+1\r\t"},
        {"special prefix", "Macro1", "Name", "@Invalid()"},
        {"non-ASCII", "Macro2", "Name", "\xCF\x80 \xE2\x89\x88 3.14"},
    };
    {
        CSettingsProfile profile(Path());
        for (const Case& c : cases) {
            profile.WriteProfileString(c.section, c.entry, c.text);
        }
    }
    auto reread = Reread(Path());
    EXPECT_FALSE(reread->RecoveredFromCorruption());
    for (const Case& c : cases) {
        EXPECT_EQ(reread->GetProfileString(c.section, c.entry, "absent"), c.text) << c.name;
    }
    EXPECT_EQ(reread->GetProfileString("A", "B\\C/x/y\\z", "absent"), "absent");
}

TEST_F(SettingsProfileTest, IntEntriesThatAreNotIntegersReadAsDefault) {
    WriteBytes(Path(),
               "[Config]\nA=12abc\nB=\nC= 5 \nD=4294967296\nE=3.5\nF=+7\nG=1, 2\nH=-2147483648\n"
               "I=@ByteArray(42)\n");
    CSettingsProfile profile(Path());
    struct Case {
        const char* entry;
        int expected;
    } cases[] = {{"A", -1}, {"B", -1}, {"C", 5},  {"D", -1},
                 {"E", -1}, {"F", 7},  {"G", -1}, {"H", std::numeric_limits<int>::min()},
                 {"I", 42}};
    for (const Case& c : cases) {
        EXPECT_EQ(profile.GetProfileInt("Config", c.entry, -1), c.expected) << c.entry;
    }
    EXPECT_EQ(profile.GetProfileString("Config", "G", ""), "1, 2");
}

TEST_F(SettingsProfileTest, DamagedFileIsCopiedAsideAndWhatCouldBeReadIsKept) {
    struct Case {
        const char* name;
        QByteArray garbage;
    } cases[] = {
        {"binary", QByteArray("[Config\n\x01\xff=", 12)},
        {"section without bracket", "[Grapher\nX Min=1\n"},
        {"line without equals", "[Grapher]\nthis is not an entry\n"},
        {"invalid UTF-8", "[Grapher]\nFun0=\xff\xfe\n"},
        {"NUL bytes", QByteArray("[Grapher]\nFun0=1\0\0\n", 19)},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("Tav Calculator.conf");
        const QByteArray bytes = "[MemoryVar]\nVar0=2.5\n" + c.garbage;
        WriteBytes(path, bytes);

        CSettingsProfile profile(path);
        EXPECT_TRUE(profile.RecoveredFromCorruption()) << c.name;
        EXPECT_EQ(profile.RecoveryMessage(),
                  QStringLiteral("The settings file could not be read completely and was copied "
                                 "to %1. Settings that could not be read are back at their "
                                 "defaults.")
                      .arg(QDir::toNativeSeparators(path + ".corrupt")))
            << c.name;
        EXPECT_EQ(ReadBytes(path + ".corrupt"), bytes) << c.name;
        EXPECT_EQ(profile.GetProfileString("MemoryVar", "Var0", "0"), "2.5") << c.name;

        profile.WriteProfileInt("Config", "Mode", 2);
        auto again = Reread(path);
        EXPECT_FALSE(again->RecoveredFromCorruption()) << c.name;
        EXPECT_EQ(again->GetProfileInt("Config", "Mode", -100), 2) << c.name;
        EXPECT_EQ(again->GetProfileString("MemoryVar", "Var0", "0"), "2.5") << c.name;
        EXPECT_EQ(ReadBytes(path + ".corrupt"), bytes) << c.name;
    }
}

TEST_F(SettingsProfileTest, OversizedFileIsMovedAsideUnread) {
    WriteBytes(Path(), QByteArray(9 * 1024 * 1024, 'x'));
    CSettingsProfile profile(Path());
    EXPECT_TRUE(profile.RecoveredFromCorruption());
    EXPECT_FALSE(QFile::exists(Path()));
    EXPECT_EQ(QFile(Path() + ".corrupt").size(), 9 * 1024 * 1024);
    EXPECT_EQ(profile.GetProfileInt("Config", "Precision", 7), 7);
    profile.WriteProfileInt("Config", "Precision", 4);
    EXPECT_EQ(Reread(Path())->GetProfileInt("Config", "Precision", 7), 4);
}

TEST_F(SettingsProfileTest, TwoObjectsOnOneFileKeepBothWrites) {
    CSettingsProfile first(Path());
    CSettingsProfile second(Path());
    for (int i = 0; i < 5; ++i) {
        first.WriteProfileInt("First", NumberedEntry("Var", i), i);
        second.WriteProfileInt("Second", NumberedEntry("Var", i), 10 + i);
    }
    EXPECT_EQ(first.GetProfileInt("Second", "Var4", -1), 14);
    auto reread = Reread(Path());
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(reread->GetProfileInt("First", NumberedEntry("Var", i), -1), i);
        EXPECT_EQ(reread->GetProfileInt("Second", NumberedEntry("Var", i), -1), 10 + i);
    }
}

TEST_F(SettingsProfileTest, TwoProcessesWritingAtOnceKeepAllEntries) {
    constexpr int kCount = 40;
    auto writeAll = [this](const char* section) {
        CSettingsProfile profile(Path());
        for (int i = 0; i < kCount; ++i) {
            profile.WriteProfileString(section, NumberedEntry("Entry", i), std::to_string(i));
        }
    };
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        writeAll("Child");
        _exit(0);
    }
    writeAll("Parent");
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    auto reread = Reread(Path());
    EXPECT_FALSE(reread->RecoveredFromCorruption());
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(reread->GetProfileString("Child", NumberedEntry("Entry", i), ""),
                  std::to_string(i));
        EXPECT_EQ(reread->GetProfileString("Parent", NumberedEntry("Entry", i), ""),
                  std::to_string(i));
    }
}

TEST(SettingsProfileNative, UsesTheNativeUserPath) {
    // main() points XDG_CONFIG_HOME at a temporary directory.
    CSettingsProfile profile;
    const QSettings native(QSettings::NativeFormat, QSettings::UserScope, "Tav Calculator",
                           "Tav Calculator");
    EXPECT_EQ(profile.FileName(), native.fileName());
    EXPECT_TRUE(profile.FileName().endsWith("/Tav Calculator/Tav Calculator.conf"));
    profile.WriteProfileInt("Config", "Mode", 3);
    EXPECT_TRUE(QFile::exists(profile.FileName()));
    EXPECT_EQ(profile.GetProfileInt("Config", "Mode", -100), 3);
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
