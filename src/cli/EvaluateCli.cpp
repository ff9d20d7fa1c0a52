// tavcalc [options] [EXPRESSION ...]: the calculator's "=" for each expression, or for each
// line of standard input.
#include <cstdio>
#include <cstdlib>

#include "cli/CliCommand.h"
#include "cli/CliOptions.h"
#include "cli/LineCalculator.h"
#include "profile/SettingsProfile.h"

namespace {

const QCommandLineOption kBase("base", "Number base: dec, hex, bin or oct.", "base");
const QCommandLineOption kAngle("angle", "Angle unit: deg or rad.", "angle");
const QCommandLineOption kDisplay("display", "Display type: float, fixed, sci, currency or eng.",
                                  "type");
const QCommandLineOption kPrecision("precision", "Precision, 0 to 12 decimals.", "digits");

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

    bool allOk = true;
    bool ok = false;
    if (!run.expressions.empty()) {
        for (std::string& e : run.expressions) {
            CliPrintLine(calc.Calculate(std::move(e), ok));
            allOk = allOk && ok;
        }
        return allOk ? 0 : 1;
    }

    // getline(3) grows its buffer with realloc, which moves the pages of a long line instead of
    // copying them: a line takes little more memory than its own length.
    char* line = nullptr;
    size_t capacity = 0;
    ssize_t read = 0;
    while ((read = getline(&line, &capacity, stdin)) >= 0) {
        size_t length = static_cast<size_t>(read);
        if (length > 0 && line[length - 1] == '\n') {
            --length;
        }
        if (length > 0 && line[length - 1] == '\r') {
            --length;
        }
        CliPrintLine(calc.CalculateText(line, length, ok));
        allOk = allOk && ok;
    }
    std::free(line);
    return allOk ? 0 : 1;
}
