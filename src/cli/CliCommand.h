#pragma once

#include <span>
#include <string>

#include "cli/CliParser.h"

class IProfile;

// A tavcalc command: the word that selects it, the options it reads (a table of rows: name,
// value or flag, what it sets) and its run. main reads the command line once with the chosen
// command's syntax; the run gets the request and the store (an empty one under --no-settings)
// and returns a CliStatus. What a command computes lives in cli_core (cli/*Command.h), the
// file of the command (cli/*Cli.cpp) declares it and prints.
struct CliCommand {
    CliCommandWord word;  // word.word == nullptr: evaluating, the default
    const char* help;     // its --help text
    CliSyntax syntax;
    // Commands with options of their own take the line wherever their word stands, in this
    // order (1 first); 0: a command of the expression line's options.
    int rank;
    int (*run)(const CliRequest& request, IProfile& store);
};

// The commands, one file each.
const CliCommand& EvaluateCliCommand();    // EvaluateCli.cpp
const CliCommand& ConvertCliCommand();     // ConvertCli.cpp
const CliCommand& ListUnitsCliCommand();   // ListUnitsCli.cpp
const CliCommand& StatsCliCommand();       // StatsCli.cpp
const CliCommand& RegressionCliCommand();  // StatsCli.cpp
const CliCommand& MatrixCliCommand();      // MatrixCli.cpp
const CliCommand& PlotCliCommand();        // PlotCli.cpp

// The options of the expression line, which --convert and --list-units read too.
std::span<const CliOption> ExpressionLineOptions();  // EvaluateCli.cpp

// Usage errors and result lines, shared by the commands. Every text is printed as valid UTF-8
// with its control characters (C0, DEL, C1) shown as '?', so input never reaches the terminal
// as escape sequences.
int CliUsageError(const std::string& message);
// One line of UTF-8 text on standard output.
void CliPrintLine(const std::string& text);
// A command's output: as printed text (line breaks and tabs kept), or a failure's message and
// status.
int CliFinish(int status, const std::string& out, const std::string& err);
// A warning on standard error: "tavcalc: " and the text.
void CliWarn(const std::string& text);
// Standard output flushed; a failed write is a message on standard error and status 1.
int CliCheckOutput(int status);

// Result lines on standard output, gathered and written in blocks.
class CliLineWriter {
public:
    // A line of the engine's bytes, shown as the dialogs show them.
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
