// tavcalc [options] [EXPRESSION ...]: the calculator's "=" for each expression, or for each
// line of standard input.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cli/CliCommand.h"
#include "cli/CliOptions.h"
#include "cli/Interactive.h"
#include "cli/LineCalculator.h"
#include "engine/NarrowText.h"

namespace {

const QCommandLineOption kBase("base", "Number base: dec, hex, bin or oct.", "base");
const QCommandLineOption kAngle("angle", "Angle unit: deg or rad.", "angle");
const QCommandLineOption kDisplay("display", "Display type: float, fixed, sci, currency or eng.",
                                  "type");
const QCommandLineOption kPrecision("precision", "Precision, 0 to 12 decimals.", "digits");

// One expression per line of standard input, each answered in turn; false when one failed or
// the input could not be read.
bool ReadStandardInput(CLineCalculator& calc, CliLineWriter& out) {
    bool allOk = true;
    bool ok = false;
    // Lines are read in blocks as they come; the answers go out when the input has nothing
    // more at hand, so a pipe full of lines costs one write per block, while a user typing (or a
    // program waiting for each answer) gets every answer at once. The buffer grows with
    // realloc, which moves the pages of a long line instead of copying them: a line takes
    // little more memory than its own length.
#ifdef M_MMAP_THRESHOLD
    // A fixed threshold keeps a growing line in pages of its own, which realloc moves.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    size_t capacity = 1 << 16;
    char* buffer = static_cast<char*>(std::malloc(capacity));
    size_t start = 0;    // first byte not yet answered
    size_t scanned = 0;  // no line break before this
    size_t end = 0;
    bool atEnd = false;
    while (buffer != nullptr && !out.Failed()) {
        char* brk = static_cast<char*>(std::memchr(buffer + scanned, '\n', end - scanned));
        if (brk == nullptr && atEnd && start < end) {
            brk = buffer + end;  // the last line without a line break
        }
        if (brk != nullptr) {
            size_t length = static_cast<size_t>(brk - (buffer + start));
            if (length > 0 && buffer[start + length - 1] == '\r') {
                --length;
            }
            char* line = buffer + start;
            out.Line(calc.CalculateText(line, NarrowTextInPlace(line, length), ok));
            allOk = allOk && ok;
            start = scanned = std::min(static_cast<size_t>(brk - buffer) + 1, end);
            continue;
        }
        if (atEnd) {
            break;
        }
        scanned = end;
        if (start > 0) {
            std::memmove(buffer, buffer + start, end - start);
            end -= start;
            scanned -= start;
            start = 0;
        }
        if (end == capacity) {
            char* grown = static_cast<char*>(std::realloc(buffer, capacity * 2));
            if (grown == nullptr) {
                std::fprintf(stderr, "tavcalc: a line is too long for the memory\n");
                std::free(buffer);
                return false;
            }
            buffer = grown;
            capacity *= 2;
        }
        out.Flush();
        // In pieces, so the buffer holds little beyond the line being read.
        const ssize_t n =
            ::read(STDIN_FILENO, buffer + end, std::min<size_t>(capacity - end, 1 << 18));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            std::fprintf(stderr, "tavcalc: cannot read standard input: %s\n", std::strerror(errno));
            std::free(buffer);
            return false;
        }
        if (n == 0) {
            atEnd = true;
        }
        end += static_cast<size_t>(n);
    }
    std::free(buffer);
    return allOk;
}

}  // namespace

void AddEvaluateOptions(QCommandLineParser& parser) {
    parser.addOptions({kBase, kAngle, kDisplay, kPrecision});
}

int RunEvaluate(const CliRun& run) {
    const QCommandLineParser& parser = run.parser;
    CLineCalculator calc(&run.store);
    {
        CliSettings s = ReadCliSettings(run.store);
        calc.m_angleMode = s.angleMode;
        calc.m_baseMode = s.baseMode;
        calc.m_format.m_displayType = s.displayType;
        calc.m_format.m_precision = s.precision;
    }
    std::string error;
    if (parser.isSet(kBase) &&
        !ParseBase(parser.value(kBase).toStdString(), calc.m_baseMode, error)) {
        return CliUsageError(QString::fromStdString(error));
    }
    if (parser.isSet(kAngle) &&
        !ParseAngle(parser.value(kAngle).toStdString(), calc.m_angleMode, error)) {
        return CliUsageError(QString::fromStdString(error));
    }
    if (parser.isSet(kDisplay) &&
        !ParseDisplay(parser.value(kDisplay).toStdString(), calc.m_format.m_displayType, error)) {
        return CliUsageError(QString::fromStdString(error));
    }
    if (parser.isSet(kPrecision) &&
        !ParsePrecision(parser.value(kPrecision).toStdString(), calc.m_format.m_precision, error)) {
        return CliUsageError(QString::fromStdString(error));
    }

    CliLineWriter out;
    bool allOk = true;
    bool ok = false;
    if (run.expressions.empty() && isatty(STDIN_FILENO)) {
        RunInteractive(
            [&](const std::string& line) {
                std::string text = line;
                text.resize(NarrowTextInPlace(text.data(), text.size()));
                out.Line(calc.Calculate(std::move(text), ok));
                out.Flush();
            },
            InteractiveHistoryFile());
        return out.Finish(0);
    }
    if (run.expressions.empty()) {
        return out.Finish(ReadStandardInput(calc, out) ? 0 : 1);
    }
    for (std::string& e : run.expressions) {
        if (e == "-") {
            allOk = ReadStandardInput(calc, out) && allOk;
        } else {
            e.resize(NarrowTextInPlace(e.data(), e.size()));
            out.Line(calc.Calculate(std::move(e), ok));
            allOk = allOk && ok;
        }
        if (out.Failed()) {
            break;
        }
    }
    return out.Finish(allOk ? 0 : 1);
}
