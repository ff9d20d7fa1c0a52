#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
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
        char slave[256] = {};
        m_pid = forkpty(&m_master, slave, nullptr, nullptr);
        m_slave = slave;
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
    // Keys typed while the line editor is still switching the terminal into its own mode can
    // be lost (a Ctrl+D then never arrives), so a key is typed only once canonical input is
    // off, as it is for a person who reads the prompt first.
    void WaitForEditing() {
        for (int rounds = 0; rounds < 100; ++rounds) {
            const int fd = open(m_slave.c_str(), O_RDWR | O_NOCTTY);
            termios t{};
            const bool editing = fd >= 0 && tcgetattr(fd, &t) == 0 && (t.c_lflag & ICANON) == 0;
            if (fd >= 0) {
                close(fd);
            }
            if (editing) {
                return;
            }
            usleep(20000);
        }
    }
    void Type(const std::string& keys) {
        WaitForEditing();
        ASSERT_EQ(write(m_master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }
    // Waits for the end of the session, reading what it shows meanwhile. A Ctrl+D that a busy
    // machine let the terminal swallow is typed again; a session that never ends fails the test
    // instead of hanging the suite.
    int Wait() {
        int status = 0;
        for (int rounds = 0; rounds < 300; ++rounds) {
            const pid_t done = waitpid(m_pid, &status, WNOHANG);
            if (done == m_pid) {
                m_pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            pollfd p{m_master, POLLIN, 0};
            char buffer[512];
            ssize_t n = 0;
            if (poll(&p, 1, 100) > 0 && (n = read(m_master, buffer, sizeof buffer)) > 0) {
                m_screen.append(buffer, static_cast<size_t>(n));
            } else if (n < 0) {
                usleep(100000);  // the terminal is closed; the process is on its way out
            }
            if (rounds % 20 == 19) {
                [[maybe_unused]] const ssize_t typed = write(m_master, "\x04", 1);
            }
        }
        ADD_FAILURE() << "the session did not end: " << m_screen;
        return -1;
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
    std::string m_slave;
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
