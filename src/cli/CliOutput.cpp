/*
 * Sends results and messages to the terminal after passing the text through the Append functions.
 * Single texts go through stdio, where CliCheckOutput finds a failed write; CliLineWriter gathers
 * many lines and calls write directly, keeping its own error. Both ways turn a failed write into a
 * message and kExitFailed.
 */
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/CliCommand.h"
#include "engine/NarrowText.h"

namespace {

std::string Shown(const std::string& utf8, bool keepLayout = false) {
    std::string out;
    out.reserve(utf8.size());
    AppendShownUtf8(out, utf8, keepLayout);
    return out;
}

void WriteError(int error) {
    std::fprintf(stderr, "tavcalc: cannot write the output: %s\n", std::strerror(error));
}

}  // namespace

int CliUsageError(const std::string& message) {
    std::fprintf(stderr, "tavcalc: %s\nTry 'tavcalc --help' for more information.\n",
                 Shown(message).c_str());
    return kExitUsage;
}

void CliWarn(const std::string& text) {
    std::fprintf(stderr, "tavcalc: %s\n", Shown(text).c_str());
}

void CliPrintLine(const std::string& text) {
    std::string out = Shown(text);
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
}

// Usage errors go to standard error, other failures to standard output with their status. No line
// break is added to out, and it may stay in the stdio buffer until CliCheckOutput flushes it.
int CliFinish(int status, const std::string& out, const std::string& err) {
    if (status == kExitUsage) {
        return CliUsageError(err);
    }
    if (status != kExitOk) {
        CliPrintLine(err);
        return status;
    }
    const std::string text = Shown(out, true);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return kExitOk;
}

int CliCheckOutput(int status) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        // The stream's error flag can stem from an earlier write while errno is 0 by now; EIO then
        // stands in.
        WriteError(errno != 0 ? errno : EIO);
        return kExitFailed;
    }
    return status;
}

void CliLineWriter::Line(const std::string& engineText) {
    AppendShownLatin1(m_buffer, engineText);
    m_buffer += '\n';
    if (m_buffer.size() >= (1u << 16)) {
        Flush();
    }
}

// Loops because write may take only part of the buffer. An interrupted call is retried; another
// error ends the loop, and the buffer is emptied even then, so it cannot grow after a failure.
void CliLineWriter::Flush() {
    size_t done = 0;
    while (m_error == 0 && done < m_buffer.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, m_buffer.data() + done, m_buffer.size() - done);
        if (n < 0) {
            if (errno != EINTR) {
                m_error = errno;
            }
            continue;
        }
        done += static_cast<size_t>(n);
    }
    m_buffer.clear();
}

int CliLineWriter::Finish(int status) {
    Flush();
    if (m_error != 0) {
        WriteError(m_error);
        return kExitFailed;
    }
    return status;
}
