/*
 * Runs SafeSave on real files in a throwaway folder and checks the result it returns, the contents
 * then read through the path, the mode, and that no temporary stays behind. The parameterised
 * tests run twice, with unnamed temporaries and with named ones, and expect the same outcome from
 * both. SetUp makes a new folder for each test and TearDown deletes it. Ordinary situations are
 * rows of one table walked by a single loop, while those that need a second process have tests of
 * their own.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "storage/SafeSave.h"

namespace fs = std::filesystem;

namespace {

// The texts differ from the first byte and in length, so a partial overwrite shows: three bytes of
// the new text over the old give "new contents\n", which equals neither.
constexpr const char* kOld = "old contents\n";
constexpr const char* kNew = "new contents, longer than the old\n";

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const fs::path& path, const std::string& text, mode_t mode = 0644) {
    // The unnamed stream is closed at the end of this statement, so the text is on file before the
    // mode changes. The chmod makes the mode exact, whatever the umask.
    std::ofstream(path, std::ios::binary) << text;
    ::chmod(path.c_str(), mode);
}

mode_t ModeOf(const fs::path& path) {
    struct stat st {};
    // stat follows links, so this is the mode of the file a link leads to. A failed stat gives 0,
    // which no checked row expects.
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Fills the disk after three bytes.
ssize_t FullDiskWrite(int fd, const void* data, size_t size) {
    // The count outlives a save: even calls write, odd ones fail. A save that stops at the first
    // error uses two calls, so the next one starts on a writing call again.
    static thread_local int calls = 0;
    if (calls++ % 2 == 0) {
        return ::write(fd, data, size < 3 ? size : 3);
    }
    errno = ENOSPC;
    return -1;
}

// What a save should leave: the result, the file read through the path, its mode.
struct Case {
    const char* name;
    std::function<fs::path(const fs::path& dir)> setUp;  // returns the path to save to
    SaveFailure failure;
    // An errno value when the failure is kSystem, otherwise 0.
    int error;
    const char* contentsAfter;  // through the path; nullptr: not a file to read
    mode_t modeAfter;           // 0: not checked
    SaveMode mode = SaveMode::kReplace;
    SaveSeams seams = {};
};

class SafeSaveTest : public testing::TestWithParam<bool> {
protected:
    // The fixed umask makes the modes of new files predictable: 0666 without 022 is 0644.
    void SetUp() override {
        ::umask(022);
        char pattern[] = "/tmp/tav-safe-save-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_root = pattern;
        // Readable by the unprivileged user the read-only case runs as under root.
        ::chmod(m_root.c_str(), 0755);
    }
    // The read-only test leaves a folder at 0555, and an unprivileged user cannot delete entries
    // from it until write permission is back.
    void TearDown() override {
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(m_root, ignored)) {
            ::chmod(entry.path().c_str(), 0755);
        }
        fs::remove_all(m_root, ignored);
    }
    std::vector<std::string> Temporaries() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(m_root)) {
            if (IsSaveTemporaryName(entry.path().filename().string())) {
                found.push_back(entry.path().string());
            }
        }
        return found;
    }
    fs::path m_root;
};

// Append new rows at the end: a row's position names its folder, and the checks after the loop use
// positions 7, 10 and 11.
const Case kCases[] = {
    {"new file gets 0666 less the umask", [](const fs::path& d) { return d / "new.txt"; },
     SaveFailure::kNone, 0, kNew, 0644},
    {"0600 kept",
     [](const fs::path& d) {
         WriteText(d / "private.txt", kOld, 0600);
         return d / "private.txt";
     },
     SaveFailure::kNone, 0, kNew, 0600},
    {"full disk keeps the old file",
     [](const fs::path& d) {
         // 0640 is not what a new file would get under the umask, so a file wrongly made afresh
         // would show by its mode too.
         WriteText(d / "full.txt", kOld, 0640);
         return d / "full.txt";
     },
     SaveFailure::kSystem,
     ENOSPC,
     kOld,
     0640,
     SaveMode::kReplace,
     {&FullDiskWrite, true}},
    {"name of 255 bytes", [](const fs::path& d) { return d / std::string(255, 'n'); },
     SaveFailure::kNone, 0, kNew, 0644},
    {"name of 256 bytes", [](const fs::path& d) { return d / std::string(256, 'n'); },
     SaveFailure::kSystem, ENAMETOOLONG, nullptr, 0},
    {"empty name", [](const fs::path&) { return fs::path(); }, SaveFailure::kSystem, ENOENT,
     nullptr, 0},
    {"folder that does not exist", [](const fs::path& d) { return d / "missing" / "a.txt"; },
     SaveFailure::kSystem, ENOENT, nullptr, 0},
    {"target is a directory",
     [](const fs::path& d) {
         fs::create_directory(d / "folder");
         return d / "folder";
     },
     SaveFailure::kNotRegularFile, 0, nullptr, 0},
    {"target is a FIFO",
     [](const fs::path& d) {
         ::mkfifo((d / "pipe").c_str(), 0644);
         // Opening a FIFO for writing normally blocks until a reader comes, so a save that opened
         // it without looking at its type would hang here.
         return d / "pipe";
     },
     SaveFailure::kNotRegularFile, 0, nullptr, 0},
    {"link to a device",
     [](const fs::path& d) {
         fs::create_symlink("/dev/null", d / "null");
         return d / "null";
     },
     SaveFailure::kNotRegularFile, 0, nullptr, 0},
    {"link written through, the file's mode kept",
     [](const fs::path& d) {
         fs::create_directory(d / "real");
         WriteText(d / "real" / "data.txt", kOld, 0600);
         // A relative target counts from the link's own folder, not from the working directory of
         // the test.
         fs::create_symlink("real/data.txt", d / "link.txt");
         return d / "link.txt";
     },
     SaveFailure::kNone, 0, kNew, 0600},
    {"dangling link creates its file",
     [](const fs::path& d) {
         fs::create_symlink("made.txt", d / "dangling.txt");
         return d / "dangling.txt";
     },
     SaveFailure::kNone, 0, kNew, 0644},
    {"link loop",
     [](const fs::path& d) {
         fs::create_symlink("b", d / "a");
         fs::create_symlink("a", d / "b");
         return d / "a";
     },
     SaveFailure::kSystem, ELOOP, nullptr, 0},
    {"create-new leaves an existing file alone",
     [](const fs::path& d) {
         WriteText(d / "kept.txt", kOld, 0644);
         return d / "kept.txt";
     },
     SaveFailure::kSystem, EEXIST, kOld, 0644, SaveMode::kCreateNew},
    {"create-new makes a missing file", [](const fs::path& d) { return d / "fresh.txt"; },
     SaveFailure::kNone, 0, kNew, 0644, SaveMode::kCreateNew},
};

TEST_P(SafeSaveTest, Cases) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = m_root / std::to_string(&c - kCases);
        fs::create_directory(dir);
        const fs::path path = c.setUp(dir);
        SaveSeams seams = c.seams;
        // Replaces whatever the row says, so the true in the full-disk row has no effect in the
        // named run.
        seams.unnamedTemporaries = GetParam();
        const SaveResult result = SafeSave(path.string(), kNew, c.mode, seams);
        EXPECT_EQ(result.failure, c.failure) << result.Reason();
        EXPECT_EQ(result.error, c.error) << result.Reason();
        if (c.contentsAfter != nullptr) {
            EXPECT_EQ(ReadText(path), c.contentsAfter);
        }
        if (c.modeAfter != 0) {
            EXPECT_EQ(ModeOf(path), c.modeAfter);
        }
    }
    // Reading through the path cannot tell a link from a plain file put in its place, so the links
    // themselves are checked here.
    EXPECT_TRUE(fs::is_symlink(m_root / "10" / "link.txt"));
    EXPECT_TRUE(fs::is_symlink(m_root / "11" / "dangling.txt"));
    EXPECT_TRUE(fs::is_directory(m_root / "7" / "folder"));
    EXPECT_EQ(Temporaries(), std::vector<std::string>());
}

TEST_P(SafeSaveTest, ReadOnlyFolderLeavesTheFileAsItWas) {
    const fs::path dir = m_root / "read-only";
    fs::create_directory(dir);
    // The file stays writable by its owner. Without root, it is the folder alone that refuses, and
    // a save that fell back to writing in place would be caught by the contents.
    WriteText(dir / "a.txt", kOld);
    ::chmod(dir.c_str(), 0555);
    // Root writes anywhere: the save runs as an unprivileged user then.
    const pid_t child = ::fork();
    if (child == 0) {
        // The group goes first, because after setuid the process no longer has the right to change
        // it. Dropping root cannot be undone, hence the child process.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(100);
        }
        SaveSeams seams;
        seams.unnamedTemporaries = GetParam();
        const SaveResult result =
            SafeSave((dir / "a.txt").string(), kNew, SaveMode::kReplace, seams);
        ::_exit(result.failure == SaveFailure::kSystem ? result.error : 101);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit status carries the child's finding: the errno of the save, 100 if root could not be
    // dropped, 101 if the failure was not kSystem.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), EACCES);
    EXPECT_EQ(ReadText(dir / "a.txt"), kOld);
    EXPECT_EQ(Temporaries(), std::vector<std::string>());
}

TEST_P(SafeSaveTest, ASaveClearsTemporariesOfSavesThatNeverFinished) {
    // A child that has exited and been waited for yields a process id that no longer runs. Without
    // the wait it would remain as a zombie, and its id would still count as in use.
    const pid_t gone = ::fork();
    if (gone == 0) {
        ::_exit(0);
    }
    ::waitpid(gone, nullptr, 0);
    const std::string dead = ".tavsave-" + std::to_string(gone) + "-0.tmp";
    // The parent of the test program stands for another running program.
    const std::string alive = ".tavsave-" + std::to_string(::getppid()) + "-3.tmp";
    const std::string notOurs = ".tavsave-notes.tmp";
    for (const std::string& name : {dead, alive, notOurs}) {
        WriteText(m_root / name, "half a file");
    }
    SaveSeams seams;
    seams.unnamedTemporaries = GetParam();
    // The target lies in the same folder as the three planted files, so this one save meets them
    // all.
    ASSERT_TRUE(SafeSave((m_root / "a.txt").string(), kNew, SaveMode::kReplace, seams));
    EXPECT_FALSE(fs::exists(m_root / dead));
    EXPECT_TRUE(fs::exists(m_root / alive));  // a save of a running program, maybe in progress
    EXPECT_TRUE(fs::exists(m_root / notOurs));
    EXPECT_EQ(ReadText(m_root / "a.txt"), kNew);
}

INSTANTIATE_TEST_SUITE_P(Temporaries, SafeSaveTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Unnamed" : "Named";
                         });

TEST(SafeSaveReason, NamesTheCause) {
    EXPECT_EQ(SaveResult{}.Reason(), "");
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ((SaveResult{SaveFailure::kNotRegularFile, 0}.Reason()), "not a regular file");
    EXPECT_EQ((SaveResult{SaveFailure::kSystem, ENOSPC}.Reason()), "No space left on device");
}

}  // namespace
