// tavcalc --matrix [--m1 FILE] ... [EXPRESSION ...]: it takes options of its own.
#include <cstdio>

#include "cli/CliCommand.h"
#include "cli/MatrixCommand.h"
#include "profile/SettingsProfile.h"

namespace {

int Run(const CliRun& run) {
    std::string err;
    const int status = RunMatrixCommand(run.store, run.values, stdin, stdout, err);
    if (status == 2) {
        return CliUsageError(QString::fromStdString(err));
    }
    if (!err.empty()) {
        CliWarn(QString::fromStdString(err));
    }
    return status;
}

}  // namespace

const CliCommand& MatrixCliCommand() {
    static const CliCommand command{
        "--matrix",
        0,
        "",
        "Evaluate matrix expressions over [M1], [M2], [M3] and [M Ans] as the matrix "
        "calculator does; --m1, --m2, --m3, --mans FILE load them, --chain keeps each result "
        "as [M Ans] (tavcalc --matrix --help tells more).",
        Run,
        IsMatrixCommand};
    return command;
}
