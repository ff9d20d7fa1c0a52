// tavcalc --convert VALUE FROM TO
#include "cli/CliCommand.h"
#include "converter/ConvertCommand.h"
#include "profile/SettingsProfile.h"

namespace {

int Run(const CliRun& run) {
    std::string out;
    std::string err;
    const int status = RunConvert(run.store, run.values[0], run.values[1], run.values[2], out, err);
    return CliFinish(status, out, err);
}

}  // namespace

const CliCommand& ConvertCliCommand() {
    static const CliCommand command{
        "--convert", 3, "VALUE FROM TO",
        "Convert VALUE from unit FROM to unit TO as the unit converter does\n"
        "(tavcalc --convert 1 Miles Kilometers).",
        Run};
    return command;
}
