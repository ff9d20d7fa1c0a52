// tavcalc [options] [EXPRESSION ...]: the calculator's "=" for each expression, or for each
// line of standard input.
#include <unistd.h>

#include <vector>

#include "cli/CliCommand.h"
#include "cli/CliOptions.h"
#include "cli/Interactive.h"
#include "cli/LineCalculator.h"
#include "cli/LineReader.h"
#include "engine/NarrowText.h"

namespace {

// An assignment yields the value assigned, so each set function turns its flag on and returns
// true, meaning accepted, in one step.
const CliOption kHelpAndVersion[] = {
    {"--help", OptionArg::kFlag, nullptr, "Displays help on commandline options.",
     [](CliRequest& r, const std::string&, std::string&) { return r.help = true; }, true, "-h"},
    {"--version", OptionArg::kFlag, nullptr, "Displays version information.",
     [](CliRequest& r, const std::string&, std::string&) { return r.version = true; }, true, "-v"},
};

const CliOption kBase[] = {
    {"--base", OptionArg::kValue, "base", "Number base: dec, hex, bin or oct.",
     [](CliRequest& r, const std::string& v, std::string& err) {
         // The comma expression runs only when ParseBase succeeds: it stores the mode and yields
         // true. A refused word leaves baseMode unset, with the message in err.
         int mode = 0;
         return ParseBase(v, mode, err) && (r.baseMode = mode, true);
     }},
};

// Each line of standard input answered in turn; false when one failed or the input could not be
// read.
bool AnswerLines(CLineCalculator& calc, CliLineWriter& out) {
    bool allOk = true;
    bool ok = false;
    std::string err;
    const bool read = ReadLines(
        STDIN_FILENO,
        [&](char* text, size_t length) {
            // NarrowTextInPlace rewrites the line in its own buffer and returns the length to go
            // on with, so the line is not copied here.
            out.Line(calc.CalculateText(text, NarrowTextInPlace(text, length), ok));
            // A failed line is remembered but does not stop the reading; only a failed output
            // does.
            allOk = allOk && ok;
            return !out.Failed();
        },
        [&] { out.Flush(); }, err);
    if (!read) {
        CliWarn(err);
    }
    return read && allOk;
}

int Run(const CliRequest& r, IProfile& store) {
    CLineCalculator calc(&store);
    const CliSettings s = RequestedSettings(r, store);
    calc.m_angleMode = s.angleMode;
    calc.m_baseMode = s.baseMode;
    calc.m_format.m_displayType = s.displayType;
    calc.m_format.m_precision = s.precision;

    CliLineWriter out;
    bool allOk = true;
    bool ok = false;
    // Without words, a terminal on standard input starts a session, while a pipe or file is
    // answered line by line further down.
    if (r.words.empty() && isatty(STDIN_FILENO)) {
        RunInteractive(
            [&](const std::string& line) {
                std::string text = line;
                text.resize(NarrowTextInPlace(text.data(), text.size()));
                out.Line(calc.Calculate(std::move(text), ok));
                out.Flush();
            },
            InteractiveHistoryFile());
        // Errors in a session were already shown to the user, so they do not count towards the
        // status, unlike those of piped lines or words.
        return out.Finish(kExitOk);
    }
    if (r.words.empty()) {
        return out.Finish(AnswerLines(calc, out) ? kExitOk : kExitFailed);
    }
    for (const std::string& word : r.words) {
        if (word == "-") {
            // AnswerLines stands left of && so that standard input is still read after an earlier
            // word has failed.
            allOk = AnswerLines(calc, out) && allOk;
        } else {
            std::string e = word;
            e.resize(NarrowTextInPlace(e.data(), e.size()));
            out.Line(calc.Calculate(std::move(e), ok));
            allOk = allOk && ok;
        }
        // Once output has failed, the remaining words are not evaluated.
        if (out.Failed()) {
            break;
        }
    }
    return out.Finish(allOk ? kExitOk : kExitFailed);
}

}  // namespace

std::span<const CliOption> ExpressionLineOptions() {
    // Built on the first call and kept for the whole run, because the returned span, and the
    // syntax that holds it, point into this vector.
    static const std::vector<CliOption> rows = [] {
        std::vector<CliOption> all;
        for (std::span<const CliOption> t :
             {std::span<const CliOption>(kHelpAndVersion), NoSettingsOptions(),
              std::span<const CliOption>(kBase), AngleOptions(), DisplayOptions()}) {
            all.insert(all.end(), t.begin(), t.end());
        }
        return all;
    }();
    return rows;
}

// The expression line: unknown options are all named at once ("Unknown options: a, b."), as
// they always were.
const CliCommand& EvaluateCliCommand() {
    // The null word says that an expression line has no command word of its own.
    static const CliCommand command{
        {nullptr, 0, "", false},
        "",
        CliSyntax{{ExpressionLineOptions()}, true, true, true, "", true, true},
        0,
        Run};
    return command;
}
