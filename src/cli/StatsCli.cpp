// tavcalc --stats FILE, tavcalc --regression MODEL FILE: they take options of their own.
#include <cstdio>

#include "cli/CliCommand.h"
#include "cli/CliOptions.h"
#include "cli/StatsCommand.h"

namespace {

// Added by Syntax to the options of --regression only, as an estimate needs a fitted model.
const CliOption kEstimates[] = {
    {"--x", OptionArg::kValue, "VALUE", nullptr,
     [](CliRequest& r, const std::string& v, std::string& err) {
         // The number is parsed into a local and stored only on success, so r.x stays empty after
         // a bad value. RunStatsCommand prints Y' only when r.x has a value, so 0 is an estimate
         // like any other.
         double x = 0;
         return ParseEstimate("--x", v, x, err) && (r.x = x, true);
     }},
    {"--y", OptionArg::kValue, "VALUE", nullptr,
     [](CliRequest& r, const std::string& v, std::string& err) {
         double y = 0;
         return ParseEstimate("--y", v, y, err) && (r.y = y, true);
     }},
};

// The flag is a template argument so that both commands share one body and still fit the plain
// function pointer a CliCommand takes.
template <bool kRegression>
int Run(const CliRequest& r, IProfile& store) {
    std::string out;
    std::string err;
    const int status = RunStatsCommand(store, kRegression, r, out, err);
    if (!err.empty()) {
        CliWarn(err);
    }
    // Written even when the status is a failure, because results that could be shown stand beside
    // the message of one that could not.
    std::fwrite(out.data(), 1, out.size(), stdout);
    return status;
}

// The words of the line are FILE (MODEL FILE) only; every option takes a value, the next word
// whatever it is.
CliSyntax Syntax(bool regression) {
    CliSyntax s{{DisplayOptions(), NoSettingsOptions()}, false, false, false, "", false, true};
    if (regression) {
        s.options.push_back(kEstimates);
    }
    return s;
}

}  // namespace

const CliCommand& StatsCliCommand() {
    static const CliCommand command{
        {"--stats", 1, "FILE", false},
        "Print the one-variable statistics of data FILE (- for standard input), one "
        "result a line: the result button's caption, a TAB and the result's text.",
        Syntax(false),
        1,
        Run<false>};
    return command;
}

// RunStatsCommand looks the model up again without testing the result, so an unknown name has to
// be refused by the check given here.
const CliCommand& RegressionCliCommand() {
    static const CliCommand command{
        {"--regression", 2, "MODEL FILE", false,
         [](CliRequest& r, std::string& err) {
             return CheckRegressionModel(r.commandValues[0], err);
         }},
        "Print the two-variable statistics of data FILE and the fit of MODEL (lin, pow, "
        "inv, log, exp or quad); --x VALUE adds Y', --y VALUE adds X' (X1' and X2').",
        Syntax(true),
        1,
        Run<true>};
    return command;
}
