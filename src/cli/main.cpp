// tavcalc: the calculator's "=" on the command line.
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/CliOptions.h"
#include "cli/LineCalculator.h"
#include "cli/MatrixCommand.h"
#include "cli/StatsCommand.h"
#include "converter/ConvertCommand.h"
#include "profile/SettingsProfile.h"

namespace {

int UsageError(const QString& message) {
    std::fprintf(stderr, "tavcalc: %s\nTry 'tavcalc --help' for more information.\n",
                 message.toLocal8Bit().constData());
    return 2;
}

// Control characters of the input would reach the terminal inside messages; show them as '?'.
void PrintLine(const std::string& text) {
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

// --stats and --regression take their own options.
int RunStats(const std::vector<std::string>& words) {
    CSettingsProfile store;
    if (store.RecoveredFromCorruption()) {
        std::fprintf(stderr, "tavcalc: %s\n", store.RecoveryMessage().toLocal8Bit().constData());
    }
    std::string out;
    std::string err;
    const int status = RunStatsCommand(store, words, out, err);
    if (status == 2) {
        return UsageError(QString::fromStdString(err));
    }
    if (status != 0) {
        std::fprintf(stderr, "tavcalc: %s\n", err.c_str());
        return status;
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

// --matrix reads matrix files and evaluates matrix expressions.
int RunMatrix(const std::vector<std::string>& words) {
    CSettingsProfile store;
    if (store.RecoveredFromCorruption()) {
        std::fprintf(stderr, "tavcalc: %s\n", store.RecoveryMessage().toLocal8Bit().constData());
    }
    std::string err;
    const int status = RunMatrixCommand(store, words, stdin, stdout, err);
    if (status == 2) {
        return UsageError(QString::fromStdString(err));
    }
    if (!err.empty()) {
        std::fprintf(stderr, "tavcalc: %s\n", err.c_str());
    }
    return status;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Tav Calculator");
    QCoreApplication::setApplicationName("Tav Calculator");
    QCoreApplication::setApplicationVersion(TAV_VERSION);
    // Qt applies the user's locale; numbers are always read and written with a "." here.
    std::setlocale(LC_NUMERIC, "C");

    {
        std::vector<std::string> words;
        for (const QString& a : QCoreApplication::arguments().mid(1)) {
            words.push_back(a.toLocal8Bit().toStdString());
        }
        if (IsStatsCommand(words)) {
            return RunStats(words);
        }
        if (IsMatrixCommand(words)) {
            return RunMatrix(words);
        }
    }

    // Expressions may begin with '-' (-5+3); only words after a dash are options.
    QStringList optionArgs{QCoreApplication::arguments().value(0, "tavcalc")};
    std::vector<std::string> expressions;
    std::vector<std::string> convert;  // VALUE FROM TO
    bool listUnits = false;
    std::string listCategory;
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == "--convert") {
            if (i + 3 >= args.size()) {
                return UsageError("--convert needs VALUE FROM TO");
            }
            for (int k = 1; k <= 3; ++k) {
                convert.push_back(args[i + k].toStdString());
            }
            i += 3;
            continue;
        }
        if (a == "--list-units") {
            listUnits = true;
            if (i + 1 < args.size() && !args[i + 1].startsWith("--")) {
                listCategory = args[++i].toStdString();
            }
            continue;
        }
        if (a == "--") {
            for (++i; i < args.size(); ++i) {
                expressions.push_back(args[i].toStdString());
            }
            break;
        }
        if (IsOptionWord(a.toStdString())) {
            optionArgs << a;
            if (OptionTakesValue(a.toStdString()) && !a.contains('=') && i + 1 < args.size()) {
                optionArgs << args[++i];
            }
        } else {
            expressions.push_back(a.toStdString());
        }
    }

    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Evaluates calculator expressions exactly as Tav Calculator's \"=\" does and prints, one\n"
        "line per expression, the text of the result line. Without EXPRESSION, reads standard\n"
        "input, one expression per line. Defaults come from Tav Calculator's settings.\n"
        "Put -- before expressions that start with a dash and a letter (-- -pi).");
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption baseOpt("base", "Number base: dec, hex, bin or oct.", "base");
    QCommandLineOption angleOpt("angle", "Angle unit: deg or rad.", "angle");
    QCommandLineOption displayOpt("display", "Display type: float, fixed, sci, currency or eng.",
                                  "type");
    QCommandLineOption precisionOpt("precision", "Precision, 0 to 12 decimals.", "digits");
    parser.addOptions({baseOpt, angleOpt, displayOpt, precisionOpt});
    parser.addPositionalArgument("expression", "Expressions to evaluate.", "[EXPRESSION ...]");
    // Shown in --help only; read above, since they take several values.
    parser.addOption(
        QCommandLineOption("convert",
                           "Convert VALUE from unit FROM to unit TO as the unit converter does\n"
                           "(tavcalc --convert 1 Miles Kilometers).",
                           "VALUE FROM TO"));
    parser.addOption(QCommandLineOption(
        "list-units", "List the categories and their units, or one CATEGORY's units.", "CATEGORY"));
    parser.addOption(QCommandLineOption(
        "stats",
        "Print the one-variable statistics of data FILE (- for standard input), one "
        "result a line: the result button's caption, a TAB and the result's text.",
        "FILE"));
    parser.addOption(QCommandLineOption(
        "regression",
        "Print the two-variable statistics of data FILE and the fit of MODEL (lin, pow, "
        "inv, log, exp or quad); --x VALUE adds Y', --y VALUE adds X' (X1' and X2').",
        "MODEL FILE"));
    parser.addOption(QCommandLineOption(
        "matrix",
        "Evaluate matrix expressions over [M1], [M2], [M3] and [M Ans] as the matrix\n"
        "calculator does; --m1, --m2, --m3, --mans FILE load them, --chain keeps each result\n"
        "as [M Ans] (tavcalc --matrix --help tells more)."));
    if (!parser.parse(optionArgs)) {
        return UsageError(parser.errorText());
    }
    if (parser.isSet("help")) {
        parser.showHelp(0);
    }
    if (parser.isSet("version")) {
        parser.showVersion();
    }

    if ((!convert.empty() || listUnits) &&
        (!expressions.empty() || (!convert.empty() && listUnits))) {
        return UsageError("--convert and --list-units take no expressions");
    }
    CSettingsProfile store;
    if (store.RecoveredFromCorruption()) {
        std::fprintf(stderr, "tavcalc: %s\n", store.RecoveryMessage().toLocal8Bit().constData());
    }
    if (!convert.empty() || listUnits) {
        std::string out;
        std::string err;
        const int status = listUnits
                               ? RunListUnits(store, listCategory, out, err)
                               : RunConvert(store, convert[0], convert[1], convert[2], out, err);
        if (status == 2) {
            return UsageError(QString::fromStdString(err));
        }
        if (status != 0) {
            PrintLine(err);
            return status;
        }
        std::fwrite(out.data(), 1, out.size(), stdout);
        return 0;
    }

    CLineCalculator calc(&store);
    {
        CliSettings s = ReadCliSettings(store);
        calc.m_angleMode = s.angleMode;
        calc.m_baseMode = s.baseMode;
        calc.m_format.m_displayType = s.displayType;
        calc.m_format.m_precision = s.precision;
    }
    std::string error;
    if (parser.isSet(baseOpt) &&
        !ParseBase(parser.value(baseOpt).toStdString(), calc.m_baseMode, error)) {
        return UsageError(QString::fromStdString(error));
    }
    if (parser.isSet(angleOpt) &&
        !ParseAngle(parser.value(angleOpt).toStdString(), calc.m_angleMode, error)) {
        return UsageError(QString::fromStdString(error));
    }
    if (parser.isSet(displayOpt) &&
        !ParseDisplay(parser.value(displayOpt).toStdString(), calc.m_format.m_displayType, error)) {
        return UsageError(QString::fromStdString(error));
    }
    if (parser.isSet(precisionOpt) && !ParsePrecision(parser.value(precisionOpt).toStdString(),
                                                      calc.m_format.m_precision, error)) {
        return UsageError(QString::fromStdString(error));
    }

    bool allOk = true;
    bool ok = false;
    if (!expressions.empty()) {
        for (std::string& e : expressions) {
            PrintLine(calc.Calculate(std::move(e), ok));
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
        PrintLine(calc.CalculateText(line, length, ok));
        allOk = allOk && ok;
    }
    std::free(line);
    return allOk ? 0 : 1;
}
