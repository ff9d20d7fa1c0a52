#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// tavcalc on a pseudo-terminal, as a user at the shell runs it.
class TavcalcTerminal : public testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/tavcalc-tty-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
    }
    void TearDown() override {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_master >= 0) {
            close(m_master);
        }
        fs::remove_all(m_dir);
    }

    void Start() {
        m_pid = forkpty(&m_master, nullptr, nullptr, nullptr);
        ASSERT_GE(m_pid, 0);
        if (m_pid == 0) {
            setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
            setenv("XDG_STATE_HOME", (m_dir / "state").c_str(), 1);
            setenv("HOME", m_dir.c_str(), 1);
            setenv("TERM", "dumb", 1);
            execl(TAVCALC_PATH, TAVCALC_PATH, static_cast<char*>(nullptr));
            _exit(127);
        }
    }

    // Everything the terminal shows until text appears; fails after a generous wait so a
    // broken build cannot hang the suite.
    bool WaitFor(const std::string& text) {
        for (int rounds = 0; rounds < 100; ++rounds) {
            if (m_screen.find(text, m_seen) != std::string::npos) {
                m_seen = m_screen.find(text, m_seen) + text.size();
                return true;
            }
            pollfd p{m_master, POLLIN, 0};
            if (poll(&p, 1, 100) > 0) {
                char buffer[512];
                const ssize_t n = read(m_master, buffer, sizeof buffer);
                if (n <= 0) {
                    return m_screen.find(text, m_seen) != std::string::npos;
                }
                m_screen.append(buffer, static_cast<size_t>(n));
            }
        }
        return false;
    }
    void Type(const std::string& keys) {
        ASSERT_EQ(write(m_master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }
    int Wait() {
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string HistoryFile() const {
        std::ifstream in(m_dir / "state" / "tav-calculator" / "history");
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path m_dir;
    pid_t m_pid = -1;
    int m_master = -1;
    std::string m_screen;
    size_t m_seen = 0;
};

TEST_F(TavcalcTerminal, PromptsAnswersAndKeepsTheHistory) {
    Start();
    ASSERT_TRUE(WaitFor("tavcalc> ")) << m_screen;
    Type("1234*5678\r");
    EXPECT_TRUE(WaitFor("7,006,652\r\n")) << m_screen;
    ASSERT_TRUE(WaitFor("tavcalc> ")) << m_screen;
    Type("1/0\r");
    EXPECT_TRUE(WaitFor("Division exceeded calculation limit.\r\n")) << m_screen;
    ASSERT_TRUE(WaitFor("tavcalc> ")) << m_screen;
    Type("\x04");  // Ctrl+D ends the session
    EXPECT_EQ(Wait(), 0);
    const std::string history = HistoryFile();
    EXPECT_NE(history.find("1234*5678"), std::string::npos) << history;
    EXPECT_NE(history.find("1/0"), std::string::npos) << history;
    EXPECT_EQ(
        fs::status(m_dir / "state" / "tav-calculator" / "history").permissions() & fs::perms::all,
        fs::perms::owner_read | fs::perms::owner_write);

    // The next session recalls the last line with Up.
    m_screen.clear();
    m_seen = 0;
    Start();
    ASSERT_TRUE(WaitFor("tavcalc> ")) << m_screen;
    Type("\x1b[A\x1b[A\r");
    EXPECT_TRUE(WaitFor("7,006,652\r\n")) << m_screen;
    ASSERT_TRUE(WaitFor("tavcalc> ")) << m_screen;
    Type("\x04");
    EXPECT_EQ(Wait(), 0);
}

}  // namespace
