// tavcalc: the calculator's "=" on the command line, and the commands beside it.
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>
#include <clocale>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/CliCommand.h"
#include "cli/CliOptions.h"
#include "profile/MemoryProfile.h"
#include "profile/SettingsProfile.h"

namespace {

// The commands besides evaluating, in the order of --help; a new command is its file and a
// line here.
std::vector<const CliCommand*> Commands() {
    return {&ConvertCliCommand(),    &ListUnitsCliCommand(), &StatsCliCommand(),
            &RegressionCliCommand(), &MatrixCliCommand(),    &PlotCliCommand()};
}

// Whether the command line belongs to a command that draws; read before the application
// exists, from the raw words.
bool NeedsGui(int argc, char* argv[]) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    for (const CliCommand* c : Commands()) {
        if (c->needsGui && c->claims && c->claims(words)) {
            return true;
        }
    }
    return false;
}

struct Chosen {
    const CliCommand* command;
    std::vector<std::string> values;
};

// "--a and --b take no expressions", "--a, --b and --c take ...", for the commands that take
// values after their option.
QString NoExpressionsMessage(const std::vector<const CliCommand*>& commands) {
    QStringList names;
    for (const CliCommand* c : commands) {
        if (!c->claims) {
            names << c->option;
        }
    }
    QString text;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i > 0) {
            text += i + 1 == names.size() ? " and " : ", ";
        }
        text += names[i];
    }
    return text + " take no expressions";
}

const char* const kNoSettings = "--no-settings";

// The desktop program's settings, read only; with --no-settings an empty store, so a script
// sees the first-start defaults whatever the desktop program was left in.
std::unique_ptr<IProfile> OpenStore(bool noSettings) {
    if (noSettings) {
        return std::make_unique<CMemoryProfile>();
    }
    auto store = std::make_unique<CSettingsProfile>(ProfileAccess::ReadOnly);
    if (store->RecoveredFromCorruption()) {
        CliWarn(store->RecoveryMessage());
    }
    return store;
}

}  // namespace

namespace {

int Run(int argc, char* argv[]) {
    std::unique_ptr<QCoreApplication> app;
    if (NeedsGui(argc, argv)) {
        // Pictures are drawn into images only; no window opens and no display is needed.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setOrganizationName("Tav Calculator");
    QCoreApplication::setApplicationName("Tav Calculator");
    QCoreApplication::setApplicationVersion(TAV_VERSION);
    // Qt applies the user's locale; numbers are always read and written with a "." here.
    std::setlocale(LC_NUMERIC, "C");

    const std::vector<const CliCommand*> commands = Commands();
    {
        std::vector<std::string> words;
        bool noSettings = false;
        for (const QString& a : QCoreApplication::arguments().mid(1)) {
            if (a == kNoSettings) {
                noSettings = true;
            } else {
                words.push_back(a.toLocal8Bit().toStdString());
            }
        }
        for (const CliCommand* c : commands) {
            if (c->claims && c->claims(words)) {
                const QCommandLineParser unused;
                std::vector<std::string> none;
                const std::unique_ptr<IProfile> store = OpenStore(noSettings);
                return c->run(CliRun{words, unused, none, *store});
            }
        }
    }

    // Expressions may begin with '-' (-5+3); only words after a dash are options. A command's
    // option takes the words after it itself.
    std::vector<Chosen> chosen;
    QStringList optionArgs{QCoreApplication::arguments().value(0, "tavcalc")};
    std::vector<std::string> expressions;
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const CliCommand* command = nullptr;
        for (const CliCommand* c : commands) {
            if (!c->claims && a == c->option) {
                command = c;
            }
        }
        if (command) {
            Chosen* entry = nullptr;
            for (Chosen& c : chosen) {
                if (c.command == command) {
                    entry = &c;
                }
            }
            if (entry && command->valueCount > 0) {
                return CliUsageError(QString("%1 is given more than once").arg(command->option));
            }
            if (!entry) {
                entry = &chosen.emplace_back(Chosen{command, {}});
            }
            if (command->valueCount < 0) {
                if (i + 1 < args.size() && !args[i + 1].startsWith("--")) {
                    entry->values.push_back(args[++i].toStdString());
                }
                continue;
            }
            if (i + command->valueCount >= args.size()) {
                return CliUsageError(
                    QString("%1 needs %2").arg(command->option, command->valueName));
            }
            for (int k = 1; k <= command->valueCount; ++k) {
                entry->values.push_back(args[i + k].toStdString());
            }
            i += command->valueCount;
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
        "line per expression, the text of the result line. An EXPRESSION of - reads standard\n"
        "input, one expression per line, and so does no EXPRESSION at all; at a terminal that\n"
        "is an interactive session with line editing and history (Ctrl+D ends it).\n"
        "The base is dec and the angle deg unless an option says otherwise; the display type,\n"
        "precision, macros, memory variables, constants and conversions of your own come from\n"
        "Tav Calculator's settings. Put -- before expressions that start with a dash and a\n"
        "letter (-- -pi).\n"
        "\n"
        "Exit status: 0 when every expression was evaluated, 1 when one could not be (its\n"
        "message is printed in its place) or a command failed, 2 for a wrong command line.");
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(QCommandLineOption(
        QString(kNoSettings).mid(2),
        "Ignore Tav Calculator's settings: first-start defaults, no macros, memory variables "
        "or conversions of your own."));
    AddEvaluateOptions(parser);
    parser.addPositionalArgument("expression", "Expressions to evaluate.", "[EXPRESSION ...]");
    // Shown in --help only; read above, since they may take several values.
    for (const CliCommand* c : commands) {
        parser.addOption(QCommandLineOption(QString(c->option).mid(2), c->help, c->valueName));
    }
    if (!parser.parse(optionArgs)) {
        return CliUsageError(parser.errorText());
    }
    if (parser.isSet("help")) {
        parser.showHelp(0);
    }
    if (parser.isSet("version")) {
        std::printf("tavcalc (Tav Calculator) %s\n", TAV_VERSION);
        return 0;
    }

    if (!chosen.empty() && (!expressions.empty() || chosen.size() > 1)) {
        return CliUsageError(NoExpressionsMessage(commands));
    }
    const std::unique_ptr<IProfile> store = OpenStore(parser.isSet(QString(kNoSettings).mid(2)));
    if (!chosen.empty()) {
        const CliRun run{chosen.front().values, parser, expressions, *store};
        return chosen.front().command->run(run);
    }
    const std::vector<std::string> none;
    return RunEvaluate(CliRun{none, parser, expressions, *store});
}

}  // namespace

int main(int argc, char* argv[]) {
    return CliCheckOutput(Run(argc, argv));
}
