// tavcalc --matrix [--m1 FILE] ... [EXPRESSION ...]: it takes options of its own.
#include <cstdio>

#include "cli/CliCommand.h"
#include "cli/CliOptions.h"
#include "cli/MatrixCommand.h"

namespace {

// --m1, --m2, --m3 and --mans: the file of [M1], [M2], [M3] and [M Ans].
template <int kMatrix>
bool SetFile(CliRequest& r, const std::string& value, std::string& err) {
    static const char* const kNames[] = {"--m1", "--m2", "--m3", "--mans"};
    // RunMatrixCommand takes an empty entry in matrixFiles as a matrix that was not given, so an
    // empty value has to be refused here or it would pass unnoticed.
    if (value.empty()) {
        err = std::string(kNames[kMatrix]) + " needs a value";
        return false;
    }
    r.matrixFiles[kMatrix] = value;
    return true;
}

// The template argument of SetFile is the slot in matrixFiles and also the index into kNames, so
// the two must keep the same order. A handler returns whether the value was accepted; the flag
// handlers return the assignment itself, which is true.
const CliOption kMatrixOptions[] = {
    {"--m1", OptionArg::kValue, "FILE", nullptr, SetFile<0>},
    {"--m2", OptionArg::kValue, "FILE", nullptr, SetFile<1>},
    {"--m3", OptionArg::kValue, "FILE", nullptr, SetFile<2>},
    {"--mans", OptionArg::kValue, "FILE", nullptr, SetFile<3>},
    {"--digits", OptionArg::kValue, "N", nullptr,
     [](CliRequest& r, const std::string& v, std::string& err) {
         // A refused value leaves matrixDigits as it was, since ParseDigits stores the number only
         // after its range check.
         return ParseDigits(v, r.matrixDigits, err);
     }},
    {"--chain", OptionArg::kFlag, nullptr, nullptr,
     [](CliRequest& r, const std::string&, std::string&) { return r.chain = true; }, true},
    {"--help", OptionArg::kFlag, nullptr, nullptr,
     [](CliRequest& r, const std::string&, std::string&) { return r.help = true; }, true, "-h"},
};

int Run(const CliRequest& r, IProfile& store) {
    std::string err;
    // Results and failure messages of single expressions go to stdout from inside the call; err
    // holds only a matrix file or standard input that could not be read.
    const int status = RunMatrixCommand(store, r, stdout, err);
    if (!err.empty()) {
        CliWarn(err);
    }
    return status;
}

}  // namespace

const CliCommand& MatrixCliCommand() {
    static const CliCommand command{
        {"--matrix", 0, "", false},
        "Evaluate matrix expressions over [M1], [M2], [M3] and [M Ans] as the matrix "
        "calculator does; --m1, --m2, --m3, --mans FILE load them, --chain keeps each result "
        "as [M Ans] (tavcalc --matrix --help tells more).",
        CliSyntax{{kMatrixOptions, AngleOptions(), DisplayOptions(), NoSettingsOptions()},
                  true,
                  true,
                  false,
                  " with --matrix",
                  false,
                  true},
        2,
        Run};
    return command;
}
