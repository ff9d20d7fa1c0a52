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

int CliUsageError(const QString& message) {
    std::fprintf(stderr, "tavcalc: %s\nTry 'tavcalc --help' for more information.\n",
                 Shown(message.toStdString()).c_str());
    return 2;
}

void CliWarn(const QString& text) {
    std::fprintf(stderr, "tavcalc: %s\n", Shown(text.toStdString()).c_str());
}

void CliPrintLine(const std::string& text) {
    std::string out = Shown(text);
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
}

int CliFinish(int status, const std::string& out, const std::string& err) {
    if (status == 2) {
        return CliUsageError(QString::fromStdString(err));
    }
    if (status != 0) {
        CliPrintLine(err);
        return status;
    }
    const std::string text = Shown(out, true);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

int CliCheckOutput(int status) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        WriteError(errno != 0 ? errno : EIO);
        return 1;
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
        return 1;
    }
    return status;
}
