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

// Usage errors and result lines, shared by the commands. Every text is printed as valid UTF-8
// with its control characters (C0, DEL, C1) shown as '?', so input never reaches the terminal
// as escape sequences.
int CliUsageError(const QString& message);
// One line of UTF-8 text on standard output.
void CliPrintLine(const std::string& text);
// A command's output: as printed text (line breaks and tabs kept), or a failure's message and
// status.
int CliFinish(int status, const std::string& out, const std::string& err);
// A warning on standard error: "tavcalc: " and the text.
void CliWarn(const QString& text);
// Standard output flushed; a failed write is a message on standard error and status 1.
int CliCheckOutput(int status);

// The evaluating command's result lines on standard output, gathered and written in blocks.
// The texts are the engine's bytes, shown as the dialogs show them.
class CliLineWriter {
public:
    void Line(const std::string& engineText);
    // Writes what is gathered; a failure is kept and stops every later write.
    void Flush();
    bool Failed() const { return m_error != 0; }
    // Flushes; after a failed write prints the message and returns 1, else status.
    int Finish(int status);

private:
    std::string m_buffer;
    int m_error = 0;
};
