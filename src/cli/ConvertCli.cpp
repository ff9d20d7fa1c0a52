// tavcalc --convert VALUE FROM TO
#include "cli/CliCommand.h"
#include "cli/ConvertCommand.h"

namespace {

// The indexes 0 to 2 go with the count of 3 in the command word below, so the two must change
// together. The true there lets VALUE start with "--".
int Run(const CliRequest& r, IProfile& store) {
    std::string out;
    std::string err;
    const int status =
        RunConvert(store, r.commandValues[0], r.commandValues[1], r.commandValues[2], out, err);
    return CliFinish(status, out, err);
}

}  // namespace

const CliCommand& ConvertCliCommand() {
    static const CliCommand command{
        {"--convert", 3, "VALUE FROM TO", true},
        "Convert VALUE from unit FROM to unit TO as the unit converter does\n"
        "(tavcalc --convert 1 Miles Kilometers).",
        EvaluateCliCommand().syntax,
        0,
        Run};
    return command;
}
