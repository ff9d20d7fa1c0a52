#pragma once

#include <QCommandLineParser>
#include <string>
#include <vector>

class IProfile;

// What a tavcalc command gets to run: the words that followed its option (every occurrence's,
// in order), the parsed common options, the expressions of the command line and the store (an
// empty one under --no-settings).
struct CliRun {
    const std::vector<std::string>& values;
    const QCommandLineParser& parser;
    std::vector<std::string>& expressions;
    IProfile& store;
};

// A command selected by its option ("--convert VALUE FROM TO"); without one, tavcalc evaluates.
struct CliCommand {
    const char* option;     // "--convert"
    int valueCount;         // words it takes after the option; -1: one optional word
    const char* valueName;  // "VALUE FROM TO", for --help and the missing-values message
    const char* help;       // its --help text
    int (*run)(const CliRun& run);
    // A command with options of its own takes the whole command line when this says so; it
    // runs before anything else is read, with every word as its values.
    bool (*claims)(const std::vector<std::string>& words) = nullptr;
    // A command that draws (with fonts) needs a GUI application; it gets one on the offscreen
    // platform, so no display is needed. Only for a command that claims its command line.
    bool needsGui = false;
};

// The commands other than evaluating, one file each.
const CliCommand& ConvertCliCommand();     // ConvertCli.cpp
const CliCommand& ListUnitsCliCommand();   // ListUnitsCli.cpp
const CliCommand& StatsCliCommand();       // StatsCli.cpp
const CliCommand& RegressionCliCommand();  // StatsCli.cpp
const CliCommand& MatrixCliCommand();      // MatrixCli.cpp
const CliCommand& PlotCliCommand();        // PlotCli.cpp

// Evaluating, the default (EvaluateCli.cpp): its options, then the run.
void AddEvaluateOptions(QCommandLineParser& parser);
int RunEvaluate(const CliRun& run);

// Usage errors and result lines, shared by the commands.
int CliUsageError(const QString& message);
// Control characters of the input would reach the terminal inside messages; shown as '?'.
void CliPrintLine(const std::string& text);
// A command's output: as printed text, or a failure's message and status.
int CliFinish(int status, const std::string& out, const std::string& err);
