/*
 * Tests the settings store that lives in a file: how entries look on disk, how damaged, oversized,
 * linked or non-regular files are handled, and how several objects or processes share one file.
 * Opening and reading leave the disk alone; the first write is what saves a backup or moves a
 * damaged file aside. Most tests prepare raw bytes, open a store on them, write through it and
 * then compare the directory's files byte for byte. Where a result must come from disk, a copy is
 * read instead of the original.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <limits>
#include <memory>
#include <string>

#include "SettingsTexts.h"
#include "profile/SettingsProfile.h"

namespace {

// A file that cannot be opened gives an empty array, so comparisons with expected content fail
// instead of crashing.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file is closed and flushed when the helper returns, so a store opened next sees all the
// bytes. A failed ASSERT leaves just this helper.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Hidden and system entries are included so that leftover temporary files and FIFOs are listed
// too; sorting by name makes the result comparable with a fixed list.
QStringList FilesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                               QDir::Name);
}

// QSettings caches a file per process; a copy under a new name is parsed afresh from disk.
std::unique_ptr<CSettingsProfile> Reread(const QString& path) {
    // Numbers the copies across all tests, so a copy's name does not repeat within the process.
    // The copies lie beside the original and would appear in a later directory listing.
    static int counter = 0;
    const QString copy = path + ".copy" + QString::number(++counter);
    EXPECT_TRUE(QFile::copy(path, copy));
    return std::make_unique<CSettingsProfile>(copy);
}

// The path lies in a directory of the test's own and names no existing file until something writes
// it.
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
    // Reading defaults must not create the file.
    EXPECT_FALSE(QFile::exists(Path()));
}

TEST_F(SettingsProfileTest, EntriesLandInTheirSectionOnDiskAtOnce) {
    CSettingsProfile profile(Path());
    profile.WriteProfileInt("Config", "Display Type", 2);
    profile.WriteProfileString("Grapher", "X Min", "-10");
    // Read while the store is still alive, so the entries cannot have come from a flush in its
    // destructor. A space in a name is stored as %20.
    const QByteArray text = ReadBytes(Path());
    EXPECT_TRUE(text.contains("[Config]\nDisplay%20Type=2\n")) << text.constData();
    EXPECT_TRUE(text.contains("[Grapher]\nX%20Min=-10\n")) << text.constData();
}

TEST_F(SettingsProfileTest, NamesAndTextsRoundTripThroughTheFile) {
    {
        // The scope ends the writing store before the file is copied and parsed again.
        CSettingsProfile profile(Path());
        for (const Text& c : kTexts) {
            profile.WriteProfileString(c.section, c.entry, c.text);
        }
    }
    auto reread = Reread(Path());
    EXPECT_FALSE(reread->RecoveredFromCorruption());
    for (const Text& c : kTexts) {
        EXPECT_EQ(reread->GetProfileString(c.section, c.entry, "absent"), c.text) << c.name;
    }
    // An entry name may itself hold slashes and backslashes; a mixture that was not written must
    // not match another name.
    EXPECT_EQ(reread->GetProfileString("A", "B\\C/x/y\\z", "absent"), "absent");
}

TEST_F(SettingsProfileTest, FilesOfEarlierVersionsReadTheSame) {
    // Earlier versions wrote the file through QSettings.
    const std::pair<std::string, std::string> cases[] = {
        {"Config/Display Type", "3"},
        {"History/CalHistory1", "  a, b; c = \"d\" \\e"},
        {"Macro0/Formula",
         "x\n+1\r\t\x1b"
         "1f"},
        {"Macro0/Name", "@Invalid()"},
        {"Macro0/Type", ""},
        {"Macro1/Name", "\xCF\x80\xC3\xA4#;x"},
        {"General/x", "y"},
        {"\xC3\xA4/\xCF\x80", "1"},
    };
    {
        // Its destructor writes the file, so it has to go out of scope before the store below
        // opens it.
        QSettings old(Path(), QSettings::IniFormat);
        for (const auto& [key, text] : cases) {
            old.setValue(QString::fromStdString(key), QString::fromStdString(text));
        }
        old.setValue("Config/Mode", 5);
    }
    CSettingsProfile profile(Path());
    EXPECT_FALSE(profile.RecoveredFromCorruption());
    for (const auto& [key, text] : cases) {
        // The first slash separates section from entry, as in "Config/Display Type".
        const size_t slash = key.find('/');
        EXPECT_EQ(profile.GetProfileString(key.substr(0, slash), key.substr(slash + 1), "absent"),
                  text)
            << key;
    }
    EXPECT_EQ(profile.GetProfileInt("Config", "Mode", -100), 5);
    // Written back in the same form, so it counts as this program's file.
    profile.WriteProfileInt("Config", "Mode", 6);
    // A ".bak-" copy is made of a file that was edited by hand; one here would mean that the older
    // form was not recognised.
    EXPECT_EQ(FilesIn(m_dir.path()).filter(".bak-"), QStringList());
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
    // A value with a comma is still readable as text, although it is no integer.
    EXPECT_EQ(profile.GetProfileString("Config", "G", ""), "1, 2");
}

// Builds a regular expression, because the time stamp in the copy's name (eight digits, a dash,
// six digits) is not known in advance. The path is escaped so that its dots match literally, and
// arg() fills in both places where it occurs.
QString DamagedMessage(const QString& path) {
    return QStringLiteral(
               "The settings file %1 could not be read completely. Settings that could not be "
               "read are back at their defaults; the file will be kept as %1.corrupt-"
               "[0-9]{8}-[0-9]{6} when settings are next saved.")
        .arg(QRegularExpression::escape(QDir::toNativeSeparators(path)));
}

TEST_F(SettingsProfileTest, DamagedFileIsKeptAtTheFirstWriteWithOnlyKnownEntries) {
    struct Case {
        const char* name;
        // Pieces with NUL bytes are given a length, because a plain literal would end at the first
        // NUL: "[Grapher]" and its newline are 10 bytes, "Fun0=1" 6, two NULs and a newline 3,
        // together 19.
        QByteArray garbage;
    } cases[] = {
        {"binary", QByteArray("[Config\n\x01\xff=", 12)},
        {"section without bracket", "[Grapher\nX Min=1\n"},
        {"line without equals", "[Grapher]\nthis is not an entry\n"},
        {"invalid UTF-8", "[Grapher]\nFun0=\xff\xfe\n"},
        {"NUL bytes", QByteArray("[Grapher]\nFun0=1\0\0\n", 19)},
        {"unclosed quote", "[History]\nCalHistory1=\"1+2\nCalHistoryCount=1\n"},
        {"continuation", "[History]\nCalHistory1=1+\\\nCalHistoryCount=1\n"},
    };
    for (const Case& c : cases) {
        // A directory for each case, so the listings below see just that case's files.
        QTemporaryDir dir;
        const QString path = dir.filePath("Tav Calculator.conf");
        // The damage sits in the middle: the sections after it must still be read, which shows
        // that parsing picks up again at a later section.
        const QByteArray bytes = "[Junk]\nx=1\n" + c.garbage +
                                 "\n[MemoryVar]\nVar0=2.5\n[Macro0]\nName=sq\nFormula=x*x\n";
        WriteBytes(path, bytes);

        CSettingsProfile profile(path);
        EXPECT_TRUE(profile.RecoveredFromCorruption()) << c.name;
        EXPECT_TRUE(QRegularExpression("^" + DamagedMessage(path) + "$")
                        .match(profile.RecoveryMessage())
                        .hasMatch())
            << c.name << ": " << profile.RecoveryMessage().toStdString();
        // Reading changes nothing on disk.
        EXPECT_EQ(FilesIn(dir.path()), QStringList{"Tav Calculator.conf"}) << c.name;
        EXPECT_EQ(profile.GetProfileString("MemoryVar", "Var0", "0"), "2.5") << c.name;
        EXPECT_EQ(profile.GetProfileString("Macro0", "Formula", ""), "x*x") << c.name;
        // Once a file counts as damaged, just entries the program knows are taken from it, so a
        // made-up section is not carried over.
        EXPECT_EQ(profile.GetProfileString("Junk", "x", "absent"), "absent") << c.name;

        // The first write is what renames the damaged file and puts a new one in its place.
        profile.WriteProfileInt("Config", "Mode", 2);
        const QStringList files = FilesIn(dir.path()).filter(".corrupt-");
        ASSERT_EQ(files.size(), 1) << c.name;
        // The copy holds the original bytes unchanged, including what the store could not read.
        EXPECT_EQ(ReadBytes(dir.filePath(files[0])), bytes) << c.name;
        auto again = Reread(path);
        EXPECT_FALSE(again->RecoveredFromCorruption()) << c.name;
        // The new file combines the value just written with those rescued from the damaged one.
        EXPECT_EQ(again->GetProfileInt("Config", "Mode", -100), 2) << c.name;
        EXPECT_EQ(again->GetProfileString("MemoryVar", "Var0", "0"), "2.5") << c.name;
        EXPECT_EQ(again->GetProfileString("Macro0", "Name", ""), "sq") << c.name;
        // The unknown section survives in the kept copy alone.
        EXPECT_FALSE(ReadBytes(path).contains("Junk")) << c.name;
    }
}

// Both recoveries can fall within the same second and so ask for the same time stamp; the second
// must find another name instead of overwriting the first copy.
TEST_F(SettingsProfileTest, ALaterRecoveryKeepsTheEarlierCopy) {
    const QString path = Path("Tav Calculator.conf");
    for (const QByteArray& damage : {QByteArray("[Config]\nMode=\"1\n"), QByteArray("\xff\n")}) {
        WriteBytes(path, damage);
        CSettingsProfile profile(path);
        profile.WriteProfileInt("Config", "Mode", 3);
    }
    const QStringList copies = FilesIn(m_dir.path()).filter(".corrupt-");
    ASSERT_EQ(copies.size(), 2);
    // Joined in name order, the copies must give the first damage and then the second, so the
    // later name also sorts later.
    EXPECT_EQ(ReadBytes(m_dir.filePath(copies[0])) + ReadBytes(m_dir.filePath(copies[1])),
              QByteArray("[Config]\nMode=\"1\n\xff\n"));
}

// A read-only store still accepts writes, but keeps them in memory: Var2 reads back as 9 while the
// file keeps its bytes and no copy appears beside it. Its message has a different wording, as
// nothing will be moved aside.
TEST_F(SettingsProfileTest, ReadOnlyStoreWarnsAndWritesNothing) {
    const QString path = Path("Tav Calculator.conf");
    const QByteArray bytes("[MemoryVar]\nVar0=2.5\nVar1=\"7\n\x01\xff");
    WriteBytes(path, bytes);
    CSettingsProfile profile(path, ProfileAccess::ReadOnly);
    EXPECT_TRUE(profile.RecoveredFromCorruption());
    EXPECT_EQ(profile.RecoveryMessage(),
              QStringLiteral("the settings file %1 could not be read completely; settings that "
                             "could not be read are at their defaults")
                  .arg(QDir::toNativeSeparators(path)));
    // Var0 stands before the unclosed quote and is still read.
    EXPECT_EQ(profile.GetProfileString("MemoryVar", "Var0", "0"), "2.5");
    profile.WriteProfileString("MemoryVar", "Var2", "9");
    EXPECT_EQ(profile.GetProfileString("MemoryVar", "Var2", "0"), "9");
    EXPECT_EQ(FilesIn(m_dir.path()), QStringList{"Tav Calculator.conf"});
    EXPECT_EQ(ReadBytes(path), bytes);
}

// A file of 9 MiB is over the size the store will parse, so it is treated like a damaged one from
// which nothing could be rescued.
TEST_F(SettingsProfileTest, OversizedFileIsMovedAsideUnreadAtTheFirstWrite) {
    WriteBytes(Path(), QByteArray(9 * 1024 * 1024, 'x'));
    CSettingsProfile profile(Path());
    EXPECT_TRUE(profile.RecoveredFromCorruption());
    EXPECT_EQ(profile.GetProfileInt("Config", "Precision", 7), 7);
    // Opening and reading left the file where it was, at its full size of 9437184 bytes.
    EXPECT_EQ(QFile(Path()).size(), 9 * 1024 * 1024);
    profile.WriteProfileInt("Config", "Precision", 4);
    const QStringList copies = FilesIn(m_dir.path()).filter(".corrupt-");
    ASSERT_EQ(copies.size(), 1);
    // The whole file was kept, not just a part up to some limit.
    EXPECT_EQ(QFile(m_dir.filePath(copies[0])).size(), 9 * 1024 * 1024);
    EXPECT_EQ(Reread(Path())->GetProfileInt("Config", "Precision", 7), 4);
}

// Opening a FIFO for reading waits for a writer, so the store must look at the file type first.
// Through a link it is the target's type that counts.
TEST_F(SettingsProfileTest, FileThatIsNotARegularFileIsNeverOpened) {
    const QString fifo = Path("Tav Calculator.conf");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = Path("link.conf");
    ASSERT_TRUE(QFile::link(fifo, link));
    for (const QString& path : {fifo, link}) {
        // Both kinds of access are tried, since neither may open the file.
        for (ProfileAccess access : {ProfileAccess::ReadWrite, ProfileAccess::ReadOnly}) {
            CSettingsProfile profile(path, access);  // would block on a FIFO
            EXPECT_TRUE(profile.RecoveredFromCorruption());
            EXPECT_TRUE(profile.RecoveryMessage().contains("is not a regular file"));
            EXPECT_EQ(profile.GetProfileInt("Config", "Mode", -100), -100);
            profile.WriteProfileInt("Config", "Mode", 2);
            // The write is kept in memory for the life of the object; nothing can be saved to such
            // a path.
            EXPECT_EQ(profile.GetProfileInt("Config", "Mode", -100), 2);
        }
    }
    EXPECT_EQ(CSettingsProfile(fifo).RecoveryMessage(),
              QStringLiteral("The settings file %1 is not a regular file. Settings are at their "
                             "defaults and will not be saved.")
                  .arg(QDir::toNativeSeparators(fifo)));
    // Neither a copy nor a temporary or lock file was left behind by the writes.
    EXPECT_EQ(FilesIn(m_dir.path()), (QStringList{"Tav Calculator.conf", "link.conf"}));
    // The FIFO is still a FIFO: a write that replaced it would have left a regular file under its
    // name.
    EXPECT_TRUE(QFileInfo(fifo).isFile() == false && QFileInfo(fifo).exists());
}

// Replacing a file by renaming a new one over it would turn the link into a plain file and leave
// the real one out of date, so the store has to work on the link's target.
TEST_F(SettingsProfileTest, SymbolicLinkIsFollowedNotReplaced) {
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("real.conf");
    WriteBytes(target, "[Config]\nMode=1\n");
    ASSERT_TRUE(QFile::link(target, Path()));
    {
        CSettingsProfile profile(Path());
        EXPECT_EQ(profile.GetProfileInt("Config", "Mode", -100), 1);
        profile.WriteProfileInt("Config", "Mode", 4);
    }
    EXPECT_TRUE(QFileInfo(Path()).isSymLink());
    EXPECT_EQ(ReadBytes(target), "[Config]\nMode=4\n");
    // The backup lies beside the target, not beside the link.
    EXPECT_EQ(ReadBytes(target + ".bak"), "[Config]\nMode=1\n");
}

TEST_F(SettingsProfileTest, TheFileBeforeTheRunsFirstWriteIsKept) {
    const QString path = Path("Tav Calculator.conf");
    WriteBytes(path, "[Config]\nMode=1\n");  // as this program writes it
    {
        CSettingsProfile profile(path);
        // Just the first write of a run makes the backup: after 2 and 3 are written it still holds
        // 1, the state before the run. A backup at each write would hold 2.
        profile.WriteProfileInt("Config", "Mode", 2);
        profile.WriteProfileInt("Config", "Mode", 3);
    }
    EXPECT_EQ(ReadBytes(path + ".bak"), "[Config]\nMode=1\n");

    // A hand edit never replaces the program's copy; it is kept under its own name.
    WriteBytes(path, "; edited\n[Config]\nMode = 5\n");
    {
        // The comment line and the blanks around the equals sign are not how the store writes,
        // which is how it can tell a hand edit; the file still reads without being damaged.
        CSettingsProfile profile(path);
        EXPECT_FALSE(profile.RecoveredFromCorruption());
        EXPECT_EQ(profile.GetProfileInt("Config", "Mode", -100), 5);
        profile.WriteProfileInt("Config", "Mode", 6);
    }
    // The earlier backup is still the one made before the first run.
    EXPECT_EQ(ReadBytes(path + ".bak"), "[Config]\nMode=1\n");
    const QStringList copies = FilesIn(m_dir.path()).filter(".bak-");
    ASSERT_EQ(copies.size(), 1);
    // The edited text, comment included, is found again under the time-stamped name.
    EXPECT_EQ(ReadBytes(m_dir.filePath(copies[0])), "; edited\n[Config]\nMode = 5\n");
    // The comment is gone, as the store writes back entries in its own form.
    EXPECT_EQ(ReadBytes(path), "[Config]\nMode=6\n");
}

TEST_F(SettingsProfileTest, HandWrittenValuesReadAsWritten) {
    // Begins with a UTF-8 byte order mark, which must not become part of the first section's name.
    WriteBytes(Path(),
               "\xEF\xBB\xBF[Macro0]\nType=TYPE2 : F(X,Y)\n[MemoryVar]\nVar0=3,14\n"
               "Var1=\"a, b\" ; note\n");
    CSettingsProfile profile(Path());
    EXPECT_FALSE(profile.RecoveredFromCorruption());
    EXPECT_EQ(profile.GetProfileString("Macro0", "Type", ""), "TYPE2 : F(X,Y)");
    // A comma does not make a list here: the text comes back whole, while for the quoted value
    // below the quotes and the note after it are dropped.
    EXPECT_EQ(profile.GetProfileString("MemoryVar", "Var0", ""), "3,14");
    EXPECT_EQ(profile.GetProfileString("MemoryVar", "Var1", ""), "a, b");
}

// Both objects are created before anything is written, so a value seen by the second one must come
// from checking the file again.
TEST_F(SettingsProfileTest, ReadsSeeWhatAnotherObjectWroteSince) {
    CSettingsProfile first(Path());
    CSettingsProfile second(Path());
    first.WriteProfileString("MemoryVar", "Var0", "1");
    EXPECT_EQ(second.GetProfileString("MemoryVar", "Var0", "0"), "1");
    // With the size unchanged, comparing file sizes would not reveal this write.
    first.WriteProfileString("MemoryVar", "Var0", "2");  // same size as before
    EXPECT_EQ(second.GetProfileString("MemoryVar", "Var0", "0"), "2");
    second.WriteProfileString("MemoryVar", "Var1", "3");
    EXPECT_EQ(first.GetProfileString("MemoryVar", "Var1", "0"), "3");
    // The second object's write merged its entry into the file and did not put back an older Var0.
    EXPECT_EQ(first.GetProfileString("MemoryVar", "Var0", "0"), "2");
}

// Groups nest: the inner EndWrites closes its own level, and the disk is written when the
// outermost group ends. A BeginWrites without its EndWrites would therefore hold back everything
// after it.
TEST_F(SettingsProfileTest, GroupedWritesReachTheDiskTogether) {
    CSettingsProfile profile(Path());
    profile.WriteProfileInt("Config", "Mode", 1);
    profile.BeginWrites();
    profile.WriteProfileInt("Config", "Angle Type", 2);
    profile.BeginWrites();
    profile.WriteProfileInt("Config", "Base Type", 3);
    profile.EndWrites();
    // One group is still open here, so the file holds just what was written before it.
    EXPECT_EQ(ReadBytes(Path()), "[Config]\nMode=1\n");
    // Reads through the same object see entries that are not on disk yet.
    EXPECT_EQ(profile.GetProfileInt("Config", "Base Type", 1), 3);
    profile.EndWrites();
    // New entries are appended to their section in the order of writing.
    EXPECT_EQ(ReadBytes(Path()), "[Config]\nMode=1\nAngle%20Type=2\nBase%20Type=3\n");
}

// Alternating writes would lose entries if each object saved just its own picture of the file;
// each write has to take in what the other has stored since.
TEST_F(SettingsProfileTest, TwoObjectsOnOneFileKeepBothWrites) {
    CSettingsProfile first(Path());
    CSettingsProfile second(Path());
    for (int i = 0; i < 5; ++i) {
        first.WriteProfileInt("First", NumberedEntry("Var", i), i);
        second.WriteProfileInt("Second", NumberedEntry("Var", i), 10 + i);
    }
    // The first object has not written since the last entry of the second, and still sees it.
    EXPECT_EQ(first.GetProfileInt("Second", "Var4", -1), 14);
    auto reread = Reread(Path());
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(reread->GetProfileInt("First", NumberedEntry("Var", i), -1), i);
        EXPECT_EQ(reread->GetProfileInt("Second", NumberedEntry("Var", i), -1), 10 + i);
    }
}

// Parent and child each write 40 entries, one file update per entry, with nothing to order them.
// An update that read the file before the other's write and saved after it would lose an entry, so
// reading, merging and saving must be one step between processes.
TEST_F(SettingsProfileTest, TwoProcessesWritingAtOnceKeepAllEntries) {
    constexpr int kCount = 40;
    auto writeAll = [this](const char* section) {
        // Created after the fork, so each process has a store of its own instead of sharing an
        // inherited one.
        CSettingsProfile profile(Path());
        for (int i = 0; i < kCount; ++i) {
            profile.WriteProfileString(section, NumberedEntry("Entry", i), std::to_string(i));
        }
    };
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        writeAll("Child");
        // Skips destructors and exit handlers: a normal return in the child would remove the
        // temporary directory the parent is still using and run the remaining tests a second time.
        _exit(0);
    }
    writeAll("Parent");
    int status = 0;
    // The child must have finished before the file is examined, or its last entries could be
    // missing.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Tells an exit with status 0 apart from a crash, which would otherwise look like lost
    // entries.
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
    // Serves just to ask Qt for the path; the store must choose the same file without being given
    // one.
    const QSettings native(QSettings::NativeFormat, QSettings::UserScope, "Tav Calculator",
                           "Tav Calculator");
    EXPECT_EQ(profile.FileName(), native.fileName());
    EXPECT_TRUE(profile.FileName().endsWith("/Tav Calculator/Tav Calculator.conf"));
    profile.WriteProfileInt("Config", "Mode", 3);
    // The directory did not exist before, so the write had to create it along with the file.
    EXPECT_TRUE(QFile::exists(profile.FileName()));
    EXPECT_EQ(profile.GetProfileInt("Config", "Mode", -100), 3);
}

}  // namespace

int main(int argc, char** argv) {
    // Declared first, so it outlives the application object and is removed after the tests have
    // run.
    QTemporaryDir config;
    // Set before any store or Qt object works out a settings path; otherwise the tests would write
    // to the settings of the user who runs them.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // The result becomes the exit status, which is how a test runner learns of failures.
    return RUN_ALL_TESTS();
}
