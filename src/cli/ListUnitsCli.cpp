// tavcalc --list-units [CATEGORY]
#include "cli/CliCommand.h"
#include "converter/ConvertCommand.h"
#include "profile/SettingsProfile.h"

namespace {

int Run(const CliRun& run) {
    std::string out;
    std::string err;
    const std::string category = run.values.empty() ? std::string() : run.values.back();
    return CliFinish(RunListUnits(run.store, category, out, err), out, err);
}

}  // namespace

const CliCommand& ListUnitsCliCommand() {
    static const CliCommand command{"--list-units", -1, "CATEGORY",
                                    "List the categories and their units, or one CATEGORY's units.",
                                    Run};
    return command;
}
