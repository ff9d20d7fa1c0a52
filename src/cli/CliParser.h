#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

// tavcalc's exit statuses, as --help lists them.
enum CliStatus : int {
    kExitOk = 0,      // every result is a value, the command did what it was asked
    kExitFailed = 1,  // a result is an error text, or a file or stream could not be used
    kExitUsage = 2,   // the command line is wrong
};

// Everything a command line can ask for; each option sets its part.
struct CliCommandWord;
struct CliRequest {
    const CliCommandWord* command = nullptr;  // the first command word of the line
    std::vector<std::string> commandValues;   // the words after it
    bool otherCommand = false;                // a second, different command word
    std::vector<std::string> words;           // expressions (equations for --plot)
    bool noSettings = false;
    bool help = false;
    bool version = false;
    std::optional<int> baseMode;
    std::optional<int> angleMode;
    std::optional<int> displayType;
    std::optional<int> precision;
    // --matrix
    std::string matrixFiles[4];  // [M1], [M2], [M3], [M Ans]
    bool chain = false;
    int matrixDigits = 0;  // 0: the storage form
    // --regression
    std::optional<double> x, y;
    // --plot
    std::optional<double> window[4];  // XMIN, XMAX, YMIN, YMAX
    std::optional<int> scale;
    std::string output;
    bool grid = true;
    bool line = true;
    bool coordinates = true;
};

// An option: its name, whether it takes a value, and what it sets. set returns false with
// err the message for a value it refuses.
enum class OptionArg { kFlag, kValue };
struct CliOption {
    const char* name;  // "--base"
    OptionArg arg;
    const char* valueName;  // "base", for --help; nullptr for a flag
    const char* help;       // the --help text; nullptr: not listed
    bool (*set)(CliRequest& r, const std::string& value, std::string& err);
    bool repeatable = false;      // given again, the last value holds; else a usage error
    const char* alias = nullptr;  // "-h": the one-letter name, where the option has one
};

// How a command's line reads besides its options. The texts are each command's own.
struct CliSyntax {
    std::vector<std::span<const CliOption>> options;
    // "-x" is an option word (the expression line's rule), else only "--x" is.
    bool dashLetterIsOption = true;
    // Words that are no option: expressions, or refused with "unexpected 'WORD'".
    bool takesWords = true;
    // How an unknown option is named: the expression line reports every one of them at the end
    // as "Unknown option 'x'." / "Unknown options: x, y."; the other commands stop at the first
    // with "unknown option 'NAME'" and this suffix.
    bool collectUnknown = false;
    const char* unknownSuffix = "";
    // The message for an option without its value: "Missing value after 'NAME'." when true,
    // else "NAME needs a value".
    bool missingValueAfter = false;
    // A value option takes the next word whatever it is, even one starting with "--".
    bool valueTakesAnyWord = true;
};

// The word that selects a command and the words it takes after itself.
struct CliCommandWord {
    const char* word;         // "--convert"
    int valueCount;           // words after it; -1: one optional word
    const char* valueName;    // "VALUE FROM TO", for --help and "--convert needs VALUE FROM TO"
    bool valuesMayBeOptions;  // a value may start with "--" (VALUE of --convert)
    // Checks the words it took; false with err for a refused one.
    bool (*check)(CliRequest& r, std::string& err) = nullptr;
};

// Reads the command line (program name left out) once: the command words it may hold (each may
// stand anywhere before "--"), the syntax's options, the other words. Returns false with err the
// usage error's message.
bool ParseCommandLine(const std::vector<std::string>& args,
                      std::span<const CliCommandWord* const> commands, const CliSyntax& syntax,
                      CliRequest& r, std::string& err);

// The index of the first word that is one of words, before "--"; -1 when there is none.
int FindCommandWord(const std::vector<std::string>& args, std::span<const char* const> words);

// "  --base <base>    Number base: ..." lines of --help: names in one column, the texts
// wrapped beside them.
struct HelpRow {
    std::string names;
    std::string text;
};
std::string HelpRows(const std::vector<HelpRow>& rows);
