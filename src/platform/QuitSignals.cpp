/*
 * Turns termination signals into one callback from the Qt event loop. The handler writes a byte
 * into one end of a socket pair, and a notifier on the other end runs OnSignal, which calls the
 * function given to the constructor. The handlers and the pair belong to the whole process, so one
 * object at a time can hold them. On Windows nothing is installed.
 */
#include "platform/QuitSignals.h"

#include <QSocketNotifier>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#endif

namespace {

#ifndef Q_OS_WIN
// A signal handler can reach nothing but a static; it only writes a byte for the loop to read.
int g_pipe[2] = {-1, -1};

void OnQuitSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[0], &byte, 1);
}

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
#endif

}  // namespace

CQuitSignals::CQuitSignals(std::function<void()> onQuit) : m_onQuit(std::move(onQuit)) {
#ifndef Q_OS_WIN
    // A second object made while the first holds the pair installs nothing; its null m_notifier
    // then keeps its destructor from closing that pair or resetting the handlers.
    if (g_pipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0) {
        return;
    }
    ::fcntl(g_pipe[0], F_SETFL, O_NONBLOCK);
    ::fcntl(g_pipe[1], F_SETFL, O_NONBLOCK);
    m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { OnSignal(); });
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : kSignals) {
        ::sigaction(sig, &action, nullptr);
    }
#endif
}

CQuitSignals::~CQuitSignals() {
#ifndef Q_OS_WIN
    if (m_notifier == nullptr) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int sig : kSignals) {
        ::sigaction(sig, &action, nullptr);
    }
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
#endif
}

void CQuitSignals::OnSignal() {
#ifndef Q_OS_WIN
    char buf[64];
    // Several signals may have left several bytes; reading until the non-blocking socket is empty
    // keeps the notifier from firing again for the rest.
    while (::read(g_pipe[1], buf, sizeof buf) > 0) {
    }
#endif
    if (m_told) {
        return;
    }
    m_told = true;
#ifndef Q_OS_WIN
    // Asked again while ending, the program ends at once.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int sig : kSignals) {
        ::sigaction(sig, &action, nullptr);
    }
#endif
    if (m_onQuit) {
        m_onQuit();
    }
}
