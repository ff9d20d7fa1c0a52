// tavcalc --stats FILE, tavcalc --regression MODEL FILE: they take options of their own.
#include <cstdio>

#include "cli/CliCommand.h"
#include "cli/StatsCommand.h"
#include "profile/SettingsProfile.h"

namespace {

int Run(const CliRun& run) {
    std::string out;
    std::string err;
    const int status = RunStatsCommand(run.store, run.values, out, err);
    if (status == 2) {
        return CliUsageError(QString::fromStdString(err));
    }
    if (status != 0) {
        CliWarn(QString::fromStdString(err));
        return status;
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

}  // namespace

const CliCommand& StatsCliCommand() {
    static const CliCommand command{
        "--stats",
        0,
        "FILE",
        "Print the one-variable statistics of data FILE (- for standard input), one "
        "result a line: the result button's caption, a TAB and the result's text.",
        Run,
        IsStatsCommand};
    return command;
}

const CliCommand& RegressionCliCommand() {
    static const CliCommand command{
        "--regression",
        0,
        "MODEL FILE",
        "Print the two-variable statistics of data FILE and the fit of MODEL (lin, pow, "
        "inv, log, exp or quad); --x VALUE adds Y', --y VALUE adds X' (X1' and X2').",
        Run,
        IsStatsCommand};
    return command;
}
