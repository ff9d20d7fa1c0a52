/*
 * Checks how StateDirectory picks a path from XDG_STATE_HOME and HOME, and how MakeStateDirectory
 * creates one on disk. The first test changes the environment of the whole process row by row,
 * then sets HOME back; the second works in a temporary folder that it removes at the end.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "storage/StateDirectory.h"

namespace {

// Null removes the variable, while "" sets it to an empty value; the table needs both.
void SetOrUnset(const char* name, const char* value) {
    if (value != nullptr) {
        ::setenv(name, value, 1);
    } else {
        ::unsetenv(name);
    }
}

TEST(StateDirectory, FollowsTheBaseDirectoryRules) {
    struct Case {
        const char* stateHome;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/x/state", "/home/u", "/x/state/tav-calculator"},
        {nullptr, "/home/u", "/home/u/.local/state/tav-calculator"},
        {"", "/home/u", "/home/u/.local/state/tav-calculator"},
        {"relative/state", "/home/u", "/home/u/.local/state/tav-calculator"},
        {nullptr, nullptr, ""},
        {nullptr, "relative", ""},
    };
    // Copied into a string because later setenv calls may invalidate the pointer that getenv
    // returned.
    const std::string savedHome = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stateHome ? c.stateHome : "(unset)") + " " +
                     (c.home ? c.home : "(unset)"));
        SetOrUnset("XDG_STATE_HOME", c.stateHome);
        SetOrUnset("HOME", c.home);
        EXPECT_EQ(StateDirectory(), c.expected);
    }
    ::unsetenv("XDG_STATE_HOME");
    ::setenv("HOME", savedHome.c_str(), 1);
}

TEST(StateDirectory, IsMadeWithItsParents) {
    char pattern[] = "/tmp/tav-state-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::filesystem::path root = pattern;
    const std::string made = (root / "a" / "b").string();
    EXPECT_TRUE(MakeStateDirectory(made));
    // The second call finds the directory already there, which must count as success.
    EXPECT_TRUE(MakeStateDirectory(made));
    struct stat st {};
    ASSERT_EQ(::stat(made.c_str(), &st), 0);
    // A plain 0777 under a umask of 022 would give 0755, so 0700 has to be asked for.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    const std::string file = (root / "file").string();
    ::close(::creat(file.c_str(), 0644));
    EXPECT_FALSE(MakeStateDirectory(file));
    EXPECT_FALSE(MakeStateDirectory(""));
    std::filesystem::remove_all(root);
}

}  // namespace
