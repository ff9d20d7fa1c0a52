// tavcalc: the calculator's "=" on the command line, and the commands beside it.
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/CliCommand.h"
#include "cli/CliOptions.h"
#include "profile/MemoryProfile.h"
#include "profile/SettingsFile.h"

namespace {

// The commands besides evaluating, in the order of --help; a new command is its file and a
// line here.
std::vector<const CliCommand*> Commands() {
    return {&ConvertCliCommand(),    &ListUnitsCliCommand(), &StatsCliCommand(),
            &RegressionCliCommand(), &MatrixCliCommand(),    &PlotCliCommand()};
}

const char* const kDescription =
    "Evaluates calculator expressions exactly as Tav Calculator's \"=\" does and prints, one\n"
    "line per expression, the text of the result line. An EXPRESSION of - reads standard\n"
    "input, one expression per line, and so does no EXPRESSION at all; at a terminal that\n"
    "is an interactive session with line editing and history (Ctrl+D ends it).\n"
    "The base is dec and the angle deg unless an option says otherwise; the display type,\n"
    "precision, macros, memory variables, constants and conversions of your own come from\n"
    "Tav Calculator's settings. Put -- before expressions that start with a dash and a\n"
    "letter (-- -pi).\n"
    "\n"
    "Exit status, for every command: 0 when every result printed is a value, 1 when one\n"
    "is an error text (the message is printed in its place) or a file, a stream or the\n"
    "picture could not be used, 2 for a wrong command line.";

void ShowHelp(const char* program, const std::vector<const CliCommand*>& commands) {
    std::vector<HelpRow> rows;
    for (const CliOption& o : ExpressionLineOptions()) {
        std::string names = o.alias != nullptr ? std::string(o.alias) + ", " + o.name : o.name;
        if (o.valueName != nullptr) {
            names += std::string(" <") + o.valueName + ">";
        }
        rows.push_back({names, o.help});
    }
    for (const CliCommand* c : commands) {
        std::string names = c->word.word;
        if (c->word.valueName[0] != '\0') {
            names += std::string(" <") + c->word.valueName + ">";
        }
        rows.push_back({names, c->help});
    }
    rows.push_back({"expression", "Expressions to evaluate."});
    const std::string table = HelpRows(rows);
    const size_t arguments = table.rfind("\n  expression") + 1;
    std::printf("Usage: %s [options] [EXPRESSION ...]\n%s\n\nOptions:\n%s\nArguments:\n%s", program,
                kDescription, table.substr(0, arguments).c_str(), table.substr(arguments).c_str());
}

// "--a and --b take no expressions", for the commands of the expression line's options.
std::string NoExpressionsMessage(const std::vector<const CliCommand*>& commands) {
    std::vector<std::string> names;
    for (const CliCommand* c : commands) {
        if (c->rank == 0) {
            names.push_back(c->word.word);
        }
    }
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            text += i + 1 == names.size() ? " and " : ", ";
        }
        text += names[i];
    }
    return text + " take no expressions";
}

// The command of a line: one with options of its own wherever its word stands (the lowest rank
// first, the first word of a rank), else evaluating with the other commands' words.
const CliCommand* ChooseCommand(const std::vector<std::string>& args,
                                const std::vector<const CliCommand*>& commands) {
    for (int rank = 1;; ++rank) {
        std::vector<const char*> words;
        std::vector<const CliCommand*> ranked;
        for (const CliCommand* c : commands) {
            if (c->rank == rank) {
                words.push_back(c->word.word);
                ranked.push_back(c);
            }
        }
        if (ranked.empty()) {
            return nullptr;
        }
        const int at = FindCommandWord(args, words);
        if (at >= 0) {
            for (const CliCommand* c : ranked) {
                if (args[static_cast<size_t>(at)] == c->word.word) {
                    return c;
                }
            }
        }
    }
}

// The desktop program's settings, read only; with --no-settings an empty store, so a script
// sees the first-start defaults whatever the desktop program was left in.
std::unique_ptr<IProfile> OpenStore(bool noSettings) {
    if (noSettings) {
        return std::make_unique<CMemoryProfile>();
    }
    auto store = std::make_unique<CSettingsFileReader>();
    if (!store->Problem().empty()) {
        CliWarn(store->Problem());
    }
    return store;
}

int Run(int argc, char* argv[]) {
    // The user's locale for the terminal's characters; numbers are always read and written
    // with a ".".
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");

    std::vector<std::string> args(argv + 1, argv + argc);
    const std::vector<const CliCommand*> commands = Commands();
    const CliCommand* chosen = ChooseCommand(args, commands);
    CliRequest request;
    if (chosen != nullptr) {
        // A command with options of its own never sees --no-settings, wherever it stands.
        const auto end = std::remove(args.begin(), args.end(), "--no-settings");
        request.noSettings = end != args.end();
        args.erase(end, args.end());
    }
    std::vector<const CliCommandWord*> words;
    if (chosen != nullptr) {
        words.push_back(&chosen->word);
    } else {
        for (const CliCommand* c : commands) {
            if (c->rank == 0) {
                words.push_back(&c->word);
            }
        }
    }
    const CliSyntax& syntax = chosen != nullptr ? chosen->syntax : EvaluateCliCommand().syntax;
    std::string err;
    if (!ParseCommandLine(args, words, syntax, request, err)) {
        return CliUsageError(err);
    }
    if (chosen == nullptr) {
        if (request.help) {
            ShowHelp(argc > 0 ? argv[0] : "tavcalc", commands);
            return kExitOk;
        }
        if (request.version) {
            std::printf("tavcalc (Tav Calculator) %s\n", TAV_VERSION);
            return kExitOk;
        }
        if (request.command != nullptr && (!request.words.empty() || request.otherCommand)) {
            return CliUsageError(NoExpressionsMessage(commands));
        }
        for (const CliCommand* c : commands) {
            if (request.command == &c->word) {
                chosen = c;
            }
        }
    }
    const std::unique_ptr<IProfile> store = OpenStore(request.noSettings);
    return (chosen != nullptr ? chosen : &EvaluateCliCommand())->run(request, *store);
}

}  // namespace

int main(int argc, char* argv[]) {
    return CliCheckOutput(Run(argc, argv));
}
