// tavcalc --list-units [CATEGORY]
#include "cli/CliCommand.h"
#include "cli/ConvertCommand.h"

namespace {

int Run(const CliRequest& r, IProfile& store) {
    std::string out;
    std::string err;
    // Naming no category is allowed and passes an empty string to RunListUnits; when several
    // values are given, the last one counts.
    const std::string category = r.commandValues.empty() ? std::string() : r.commandValues.back();
    return CliFinish(RunListUnits(store, category, out, err), out, err);
}

}  // namespace

// Built at the first call, which in turn builds the command whose syntax it takes, so
// initialization order across files does not matter.
const CliCommand& ListUnitsCliCommand() {
    static const CliCommand command{{"--list-units", -1, "CATEGORY", false},
                                    "List the categories and their units, or one CATEGORY's units.",
                                    EvaluateCliCommand().syntax,
                                    0,
                                    Run};
    return command;
}
