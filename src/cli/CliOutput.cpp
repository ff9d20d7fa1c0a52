#include <cstdio>

#include "cli/CliCommand.h"

int CliUsageError(const QString& message) {
    std::fprintf(stderr, "tavcalc: %s\nTry 'tavcalc --help' for more information.\n",
                 message.toLocal8Bit().constData());
    return 2;
}

void CliPrintLine(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 1);
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7f) ? '?' : c;
    }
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
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
