/*
 * Runs the built tavcalc program as a child process and checks its standard output, its error
 * output and its exit status. The fixture gives each test a new temporary directory that serves as
 * home, settings and scratch folder, so a test first writes the settings or data files it needs
 * there, then calls Run and compares the captured text. One test drives the program through pipes
 * instead, to see answers arrive while input is still open. The checks share one convention:
 * status 0 for results that are values, 1 for error texts and failed files or streams, 2 for a
 * wrong command line.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What one run left behind. The status stays -1 when the child did not exit normally, for instance
// when a signal ended it, so a crash cannot match an expected exit status.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Binary mode keeps carriage returns and odd bytes as they are, which the byte-for-byte
// comparisons of settings files rely on. A file that cannot be opened gives an empty string.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs tavcalc with its own settings directory, the given arguments and standard input.
class TavcalcProcess : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the template has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/tavcalc-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // The program looks for its settings below XDG_CONFIG_HOME, which Run points at m_dir. The
    // folder does not exist at first; a test that stores settings creates the parent path before
    // writing.
    fs::path ConfigFile() const { return m_dir / "Tav Calculator" / "Tav Calculator.conf"; }

    // stdinPath and stdoutPath replace the files the input is read from and the output goes to.
    Outcome Run(const std::vector<std::string>& args, const std::string& input = "",
                const std::string& stdinPath = "", const std::string& stdoutPath = "") {
        // The three streams go through plain files, not pipes. Files take megabytes without a
        // reader at the other end, so the parent can wait for the child first and read afterwards
        // without either side blocking.
        fs::path in = m_dir / "stdin", out = m_dir / "stdout", err = m_dir / "stderr";
        std::ofstream(in, std::ios::binary) << input;
        if (!stdinPath.empty()) {
            in = stdinPath;
        }
        if (!stdoutPath.empty()) {
            out = stdoutPath;
        }
        pid_t pid = fork();
        if (pid == 0) {
            int fi = open(in.c_str(), O_RDONLY);
            // The capture file is emptied on opening, while a path given by the test, such as
            // /dev/full, is opened without O_TRUNC.
            int fo =
                open(out.c_str(), O_WRONLY | O_CREAT | (stdoutPath.empty() ? O_TRUNC : 0), 0600);
            int fe = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(fi, 0);
            dup2(fo, 1);
            dup2(fe, 2);
            // These changes happen in the child after the fork, so the environment of the test
            // process stays as it was. They keep the program away from the real user's settings
            // and put its temporary files where a test can look for leftovers.
            setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
            setenv("HOME", m_dir.c_str(), 1);
            setenv("TMPDIR", m_dir.c_str(), 1);
            if (m_runtimeDir) {
                setenv("XDG_RUNTIME_DIR", m_dir.c_str(), 1);
            } else {
                unsetenv("XDG_RUNTIME_DIR");
            }
            // execv wants pointers to non-const characters, hence the casts. The pointers refer to
            // strings owned by args, which outlives the call, and the list must end with a null
            // pointer. The first entry is the program path, so args holds just what a user would
            // type after the command name.
            std::vector<char*> argv{const_cast<char*>(TAVCALC_PATH)};
            for (const std::string& a : args) {
                argv.push_back(const_cast<char*>(a.c_str()));
            }
            argv.push_back(nullptr);
            execv(TAVCALC_PATH, argv.data());
            // Reached when execv fails. _exit skips the exit handlers and stream buffers copied
            // from the parent, which would otherwise run or be written twice; the test then sees
            // status 127.
            _exit(127);
        }
        Outcome o;
        int status = 0;
        // The output files are complete once the child has ended, so the wait has to come before
        // ReadAll.
        waitpid(pid, &status, 0);
        o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        o.out = stdoutPath.empty() ? ReadAll(out) : std::string();
        o.err = ReadAll(err);
        return o;
    }

    fs::path m_dir;
    bool m_runtimeDir = true;  // XDG_RUNTIME_DIR set for the run
};

TEST_F(TavcalcProcess, ArgumentsOneLineEach) {
    // With no stored settings the default display groups thousands, as the last line shows. "-5+3"
    // is taken as an expression although it starts with a dash.
    Outcome o = Run({"1+2", "  2*3", "-5+3", "1234567.891"});
    EXPECT_EQ(o.out, "3\n6\n-2\n1,234,567.891\n");
    EXPECT_EQ(o.status, 0);
}

TEST_F(TavcalcProcess, AnyFailureExitsWithOne) {
    // The expression after the failed one is still evaluated, and its success does not reset the
    // exit status.
    Outcome o = Run({"1/0", "2"});
    EXPECT_EQ(o.out, "Division exceeded calculation limit.\n2\n");
    EXPECT_EQ(o.status, 1);
}

TEST_F(TavcalcProcess, StandardInputLines) {
    // Five lines give five answers: the carriage return before the first newline is dropped, the
    // blank line is an expression of its own and gets a message, and the last line counts although
    // no newline ends it.
    Outcome o = Run({}, "1+1\r\n\nsin 30\n(2\nlast");
    EXPECT_EQ(o.out,
              "2\nExpression is null.\n0.5\nNot matched '(' and ')'.\nlast is not supported.\n");
    EXPECT_EQ(o.status, 1);
}

// Values may follow an option as the next word or after an equals sign. "-pi" needs the "--"
// before it, since a dash followed by a letter would be taken as an option.
TEST_F(TavcalcProcess, Options) {
    struct Row {
        std::vector<std::string> args;
        const char* out;
    } rows[] = {
        {{"--base", "hex", "ff+1"}, "100\n"},
        {{"--base=bin", "101 xor 11"}, "110\n"},
        {{"--angle", "rad", "--display", "float", "cos(pi)"}, "-1\n"},
        {{"--display", "fixed", "--precision", "3", "2"}, "2.000\n"},
        {{"--display", "sci", "--precision", "4", "12345"}, "1.2345e+004\n"},
        {{"--", "-pi"}, "-3.14159265359\n"},
    };
    for (const Row& r : rows) {
        Outcome o = Run(r.args);
        EXPECT_EQ(o.out, r.out) << r.args.back();
        EXPECT_EQ(o.status, 0) << r.args.back();
    }
}

TEST_F(TavcalcProcess, UsageErrorsExitWithTwo) {
    // In order: a bad value, a value out of range, an unknown option and an option whose value is
    // absent.
    const std::vector<std::string> bad[] = {
        {"--base", "dex", "1"}, {"--precision", "13", "1"}, {"--frobnicate"}, {"--angle"}};
    for (const auto& args : bad) {
        Outcome o = Run(args);
        EXPECT_EQ(o.status, 2) << args[0];
        EXPECT_EQ(o.out, "");
        EXPECT_NE(o.err.find("Try 'tavcalc --help'"), std::string::npos) << o.err;
        // Two newlines mean exactly one line for the error and one for the hint, with no further
        // output such as a full usage text.
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 2) << o.err;
    }
    EXPECT_EQ(Run({"--base", "dex", "1"}).err,
              "tavcalc: invalid base 'dex' (expected dec, hex, bin or oct)\n"
              "Try 'tavcalc --help' for more information.\n");
}

// Control characters can arrive through an option value, a unit name, the settings file, an
// expression or standard input. In each case the shown text has a question mark in their place, so
// the terminal never receives an escape sequence. In the settings file the escape character is
// written as the text \x1b inside a quoted value, and it becomes a real control character when the
// value is read.
TEST_F(TavcalcProcess, InputReachesNoTerminalAsControlCharacters) {
    fs::create_directories(ConfigFile().parent_path());
    std::ofstream(ConfigFile()) << "[Converter]\nUserDefine_TotalNumber=1\n\n"
                                   "[UserDefine_Convert_0]\nConvType=\"e\\x1b[31mvil -> x\"\n"
                                   "Rate=2\n";
    struct Case {
        std::vector<std::string> args;
        std::string input;
        std::string out;
        std::string err;
    } cases[] = {
        {{"--base", "\x1b]0;X\a"},
         "",
         "",
         "tavcalc: invalid base '?]0;X?' (expected dec, hex, bin or oct)\n"
         "Try 'tavcalc --help' for more information.\n"},
        {{"--convert", "1", "\x1b[31mMiles", "Kilometers"},
         "",
         "",
         "tavcalc: unknown unit \"?[31mMiles\"; see tavcalc --list-units\n"
         "Try 'tavcalc --help' for more information.\n"},
        {{"--list-units", "User"}, "", "e?[31mvil -> x\n", ""},
        // C1 controls too, whether typed or read.
        {{"1+\xC2\x9B"
          "2"},
         "",
         "? is not supported.\n",
         ""},
        {{}, "\x1b[2J\n1\xC2\x85\n", "? is not supported.\n? is not supported.\n", ""},
    };
    // Both streams are compared whole, because a raw control byte on either one would reach the
    // terminal.
    for (const Case& c : cases) {
        const Outcome o = Run(c.args, c.input);
        EXPECT_EQ(o.out, c.out) << testing::PrintToString(c.args);
        EXPECT_EQ(o.err, c.err) << testing::PrintToString(c.args);
    }
}

TEST_F(TavcalcProcess, TextIsReadAndShownAsTheDialogsDo) {
    // The expression line narrows each character to one byte ("?" beyond 0xFF) and shows the
    // engine's message with the same characters.
    EXPECT_EQ(Run({"2\xC3\x97"
                   "3"})
                  .out,
              "\xC3\x97 is not supported.\n");  // 2×3
    // The same multiplication sign as above, now from standard input: both routes must decode and
    // show the text alike. The literals are split because a hex escape would otherwise swallow the
    // digit that follows.
    EXPECT_EQ(Run({},
                  "2\xC3\x97"
                  "3\n")
                  .out,
              "\xC3\x97 is not supported.\n");
    EXPECT_EQ(Run({"\xCF\x80"
                   "+1"})
                  .out,
              "? is not supported.\n");  // π+1
    // The bytes FF and FE are not valid UTF-8, and the message shows a question mark for the
    // refused character.
    EXPECT_EQ(Run({}, "1+\xff\xfe\n").out, "? is not supported.\n");
    EXPECT_EQ(Run({"\xC2\xA0"
                   "1"})
                  .out,
              "\xC2\xA0 is not supported.\n");  // no-break space
}

TEST_F(TavcalcProcess, FailedWritesAndReadsExitWithOne) {
    // Three ways of producing output: an expression argument, expressions from standard input, and
    // a conversion. The empty argument list is the one that uses the "1+2" input. Writing to
    // /dev/full fails with "No space left on device", and the program must report that rather than
    // exit with 0.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"1+2"}, std::vector<std::string>{},
          std::vector<std::string>{"--convert", "1", "Miles", "Kilometers"}}) {
        const Outcome o = Run(args, "1+2\n", "", "/dev/full");
        EXPECT_EQ(o.status, 1) << testing::PrintToString(args);
        EXPECT_EQ(o.err, "tavcalc: cannot write the output: No space left on device\n");
    }
    // Opening a directory for reading succeeds and the read itself fails, so this reaches the read
    // error and not a failure to open.
    const Outcome o = Run({}, "", "/");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "tavcalc: cannot read standard input: Is a directory\n");
}

TEST_F(TavcalcProcess, RepeatedConvertIsAUsageError) {
    const Outcome o =
        Run({"--convert", "1", "Miles", "Kilometers", "--convert", "2", "Feet", "Inches"});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err,
              "tavcalc: --convert given twice\n"
              "Try 'tavcalc --help' for more information.\n");
}

// A program that writes a line and waits for its answer before the next gets every answer.
TEST_F(TavcalcProcess, AnswersEachLineWhileTheInputWaits) {
    // Index 0 of each pair is the reading end and index 1 the writing end.
    int toCalc[2];
    int fromCalc[2];
    ASSERT_EQ(pipe(toCalc), 0);
    ASSERT_EQ(pipe(fromCalc), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(toCalc[0], 0);
        dup2(fromCalc[1], 1);
        // The child must not keep the writing end of its own input, or it would never see the end
        // of that input and the final wait would hang.
        close(toCalc[1]);
        close(fromCalc[0]);
        setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
        setenv("HOME", m_dir.c_str(), 1);
        execl(TAVCALC_PATH, TAVCALC_PATH, static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent gives up the ends that the child uses. With its copy of the output's writing end
    // closed, a child that dies early shows up as an end of file in the read below instead of
    // silence.
    close(toCalc[0]);
    close(fromCalc[1]);
    for (const auto& [line, answer] : {std::pair<std::string, std::string>{"1+2\n", "3\n"},
                                       {"2*3\n", "6\n"},
                                       {"1/0\n", "Division exceeded calculation limit.\n"}}) {
        ASSERT_EQ(write(toCalc[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
        std::string got;
        while (got.find('\n') == std::string::npos) {
            // The limit of 20 seconds turns an answer held back in a buffer into a test failure
            // instead of an endless wait. An answer may also arrive in pieces, so the loop
            // collects until it has a newline.
            pollfd p{fromCalc[0], POLLIN, 0};
            ASSERT_EQ(poll(&p, 1, 20000), 1) << "no answer to " << line;
            char buf[256];
            const ssize_t n = read(fromCalc[0], buf, sizeof buf);
            ASSERT_GT(n, 0);
            got.append(buf, static_cast<size_t>(n));
        }
        EXPECT_EQ(got, answer);
    }
    // Closing the input lets the program finish. It ends with 1 because one of the three answers,
    // that for 1/0, was an error text.
    close(toCalc[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    close(fromCalc[0]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
}

TEST_F(TavcalcProcess, HelpAndVersion) {
    Outcome h = Run({"--help"});
    EXPECT_EQ(h.status, 0);
    EXPECT_NE(h.out.find("--precision"), std::string::npos);
    EXPECT_NE(h.out.find("--no-settings"), std::string::npos);
    // The expected text includes the line breaks of the help page, so rewrapping this paragraph
    // also means changing the test.
    EXPECT_NE(h.out.find("Exit status, for every command: 0 when every result printed is a "
                         "value, 1 when one\nis an error text (the message is printed in its "
                         "place) or a file, a stream or the\npicture could not be used, 2 for a "
                         "wrong command line."),
              std::string::npos)
        << h.out;
    Outcome v = Run({"--version"});
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out, "tavcalc (Tav Calculator) 2.51\n");
}

// Machines without a runtime folder (a cron job, a container) get nothing but the answers.
TEST_F(TavcalcProcess, NoRuntimeFolderNoWarning) {
    // Run reads this flag in the child and removes the variable instead of setting it.
    m_runtimeDir = false;
    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"1+1"}, "2\n"},
        {{"--convert", "1", "Miles", "Kilometers"}, "1.609344\n"},
        {{"--plot", "sin(x)", "--output", (m_dir / "g.png").string()}, ""},
        {{"--plot", "x", "--output", (m_dir / "g.bmp").string()}, ""},
    };
    // The error output must be empty too, since a warning about the unset folder would appear
    // there. The two plot commands print nothing and are checked through the picture files they
    // leave.
    for (const auto& c : cases) {
        const Outcome o = Run(c.args);
        EXPECT_EQ(o.status, 0) << c.args[0];
        EXPECT_EQ(o.out, c.out) << c.args[0];
        EXPECT_EQ(o.err, "") << c.args[0];
    }
    EXPECT_TRUE(fs::exists(m_dir / "g.png"));
    EXPECT_TRUE(fs::exists(m_dir / "g.bmp"));
    const Outcome help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
}

// The desktop program left in HEX and RAD with fixed-point display and a macro.
const char* const kDesktopLeftInHex =
    "[Config]\nBase%20Type=2\nAngle%20Type=2\nDisplay%20Type=1\nPrecision=2\n"
    "[MacroInfo]\nTotalNumber=1\n[Macro0]\nName=f\nType=TYPE1 : F(X)\nFormula=x*2\n";

TEST_F(TavcalcProcess, DisplayFromTheStoreBaseAndAngleFromTheOptions) {
    fs::create_directories(ConfigFile().parent_path());
    std::ofstream(ConfigFile()) << kDesktopLeftInHex;
    // Display type 1 with precision 2 comes from the store, so 10 shows as 10.00, while cos(60)
    // gives 0.50 because degrees apply despite the stored radians. The macro x*2 gives 4.00 for 2.
    // With base hex the c of cos is read as a digit, which leaves "os" as the unknown word.
    const struct {
        std::vector<std::string> args;
        const char* out;
    } rows[] = {
        {{"cos(60)", "10", "M:f(2)"}, "0.50\n10.00\n4.00\n"},
        {{"--base", "hex", "--angle", "rad", "ff", "cos(pi)"}, "FF\nos is not supported.\n"},
        {{"--angle", "rad", "cos(pi)"}, "-1.00\n"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(Run(r.args).out, r.out) << r.args.front();
    }
    // Running the program must not rewrite the desktop program's settings, even when options on
    // the command line differ from them.
    EXPECT_EQ(ReadAll(ConfigFile()), kDesktopLeftInHex);
}

TEST_F(TavcalcProcess, NoSettingsIgnoresTheStore) {
    fs::create_directories(ConfigFile().parent_path());
    std::ofstream(ConfigFile()) << kDesktopLeftInHex;
    // Each expression would differ if the store were used: cos(60) would show as 0.50, 1234.5
    // would have no thousands separator, and the macro f would be found. Its absence is an error
    // text, hence status 1.
    Outcome o = Run({"--no-settings", "cos(60)", "1234.5", "M:f(2)"});
    EXPECT_EQ(o.out, "0.5\n1,234.5\nMacro Name error\n");
    EXPECT_EQ(o.status, 1);
    // A damaged store is not even looked at.
    std::ofstream(ConfigFile()) << "[Config\n\xff\xfe";
    // With normal reading, a damaged file leads to a warning on the error output; here that output
    // has to be empty and the file unchanged.
    o = Run({"--no-settings", "1+1"});
    EXPECT_EQ(o.out, "2\n");
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(ReadAll(ConfigFile()), "[Config\n\xff\xfe");
}

TEST_F(TavcalcProcess, DashReadsStandardInputInPlace) {
    // The two input lines are answered between the results for 1 and 5. The status of 1 comes from
    // the second input line, although the argument after it succeeds.
    Outcome o = Run({"1", "-", "5"}, "2+2\n1/0\n");
    EXPECT_EQ(o.out, "1\n4\nDivision exceeded calculation limit.\n5\n");
    EXPECT_EQ(o.status, 1);
    // Piped input without expressions is read as before: every line, blank ones too.
    o = Run({}, "\n7\n");
    EXPECT_EQ(o.out, "Expression is null.\n7\n");
}

TEST_F(TavcalcProcess, DamagedStoreIsReadWithOneWarningAndLeftAlone) {
    fs::create_directories(ConfigFile().parent_path());
    // The quote opened in the history value is never closed and a stray FF byte follows, yet the
    // display settings after the damage are still recovered: 1 shows as 1.00.
    const std::string stored =
        "[History]\nCalHistory1=\"1+2\n[Config]\nDisplay%20Type=1\nPrecision=2\n\xff\n";
    std::ofstream(ConfigFile(), std::ios::binary) << stored;
    const Outcome o = Run({"1", "2"});
    EXPECT_EQ(o.out, "1.00\n2.00\n");
    EXPECT_EQ(o.err, "tavcalc: the settings file " + ConfigFile().string() +
                         " could not be read completely; settings that could not be read are at "
                         "their defaults\n");
    EXPECT_EQ(ReadAll(ConfigFile()), stored);
    // The folder must hold exactly one entry, so the run may leave no lock, temporary or backup
    // file beside the settings.
    EXPECT_EQ(
        std::distance(fs::directory_iterator(ConfigFile().parent_path()), fs::directory_iterator()),
        1);
}

TEST_F(TavcalcProcess, SettingsFifoIsNotOpened) {
    fs::create_directories(ConfigFile().parent_path());
    // Opening a FIFO for reading blocks until a writer appears, and here none does. The program
    // has to check the file type before it opens the path, then goes on with the defaults and
    // status 0.
    ASSERT_EQ(mkfifo(ConfigFile().c_str(), 0600), 0);
    const Outcome o = Run({"1+2"});  // would hang on opening the FIFO
    EXPECT_EQ(o.out, "3\n");
    EXPECT_EQ(o.err, "tavcalc: the settings file " + ConfigFile().string() +
                         " is not a regular file; settings are at their defaults\n");
    EXPECT_EQ(o.status, 0);
    EXPECT_TRUE(fs::is_fifo(ConfigFile()));
}

TEST_F(TavcalcProcess, HostileInput) {
    // The explicit length keeps the leading NUL, which would otherwise end the text at once. This
    // line, like the last one, must come out as a question mark and not as raw bytes.
    std::string input = std::string("\0\x01\xfe\xff", 4) + "\n";
    input += std::string(10'000'000, '7') + "\n";
    // Leading blanks are dropped before they could count against a length limit, so ten million of
    // them still give 2, while ten million digits are refused.
    input += std::string(10'000'000, ' ') + "1+1\n";
    // The message repeats just the start of an overlong word and ends it with dots, so the output
    // stays short whatever the input size.
    input += std::string(5'000'000, 'z') + "\n";
    input += "\x1b[2J\n";
    Outcome o = Run({}, input);
    EXPECT_EQ(o.out,
              "? is not supported.\n"
              "number exceeded length limit.\n"
              "2\n"
              "zzzzzzzzzzzzzzz... is not supported.\n"
              "? is not supported.\n");
    EXPECT_EQ(o.status, 1);
}

// Unit names match without regard to case, and results use the default display with thousands
// separators. The user-defined pair from the settings works like a built-in one: 3 inch at a rate
// of 2.54 gives 7.62. A value that overflows prints the calculator's range message and exits with
// 1. A unit list can be chosen by number or, for the stored pairs, by the word user in either
// case.
TEST_F(TavcalcProcess, ConvertsWithTheConvertersTables) {
    fs::create_directories(ConfigFile().parent_path());
    std::ofstream(ConfigFile()) << "[Converter]\nUserDefine_TotalNumber=1\n"
                                   "[UserDefine_Convert_0]\nConvType=inch -> cm\nRate=2.54\n";
    struct Row {
        std::vector<std::string> args;
        const char* out;
        int status;
    } rows[] = {
        {{"--convert", "1", "miles", "KILOMETERS"}, "1.609344\n", 0},
        {{"--convert", "1", "AU", "Meters"}, "149,598,550,000\n", 0},
        {{"--convert", "100", "Celsius", "Fahrenheit"}, "212\n", 0},
        {{"--convert", "3", "inch", "cm"}, "7.62\n", 0},
        {{"--convert", "1e308", "Exabytes", "Bits"}, "Out of range(overflow or underflow)\n", 1},
        {{"--list-units", "12"},
         "Celsius -> Fahrenheit\nCelsius -> Kelvin\nFahrenheit -> Celsius\n"
         "Fahrenheit -> Kelvin\nKelvin -> Celsius\nKelvin -> Fahrenheit\n",
         0},
        {{"--list-units", "user"}, "inch -> cm\n", 0},
    };
    for (const Row& r : rows) {
        Outcome o = Run(r.args);
        EXPECT_EQ(o.out, r.out) << r.args[1];
        EXPECT_EQ(o.status, r.status) << r.args[1];
    }
}

TEST_F(TavcalcProcess, ConvertUsageErrorsNameTheCandidates) {
    // A partial name is not accepted, even where it looks clear. The suggestions are units whose
    // names contain the typed text, ignoring case, and they come from several categories, here
    // area, length and speed.
    Outcome o = Run({"--convert", "1", "mile", "km"});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err,
              "tavcalc: unknown unit \"mile\"; did you mean: Square Miles, Miles, Miles/Hour, "
              "Miles/Minute, Miles/Second\nTry 'tavcalc --help' for more information.\n");
    // Too few words, a value that is not a number and an unknown category all count as a wrong
    // command line, not as failed calculations.
    EXPECT_EQ(Run({"--convert", "1", "Miles"}).status, 2);
    EXPECT_EQ(Run({"--convert", "x", "Miles", "Feet"}).status, 2);
    EXPECT_EQ(Run({"--list-units", "zz"}).status, 2);
}

TEST_F(TavcalcProcess, ExpandsTheStoredMacros) {
    fs::create_directories(ConfigFile().parent_path());
    // TotalNumber says how many numbered sections follow, counted from 0. The type with a comma in
    // it is written in quotes.
    std::ofstream(ConfigFile()) << "[MacroInfo]\nTotalNumber=2\n"
                                   "[Macro0]\nName=f\nType=TYPE1 : F(X)\nFormula=x/3\n"
                                   "[Macro1]\nName=area\nType=\"TYPE2 : F(X,Y)\"\nFormula=x*y/2\n";
    // The first macro stands inside a larger expression and gives 1/3. The second binds x to 3 and
    // y to 4, so x*y/2 is 6. The third name is not stored, which prints a message and sets the
    // status.
    Outcome o = Run({"0+M:f(1)", "M:area(3,4)", "M:g(1)"});
    EXPECT_EQ(o.out, "0.333333333333\n6\nMacro Name error\n");
    EXPECT_EQ(o.status, 1);
}

// The differences from other calculators that the manual page and the README describe.
TEST_F(TavcalcProcess, LanguageAsDocumented) {
    // The leading minus binds before the power, so -2^2 is (-2)^2 = 4, and powers group from the
    // left, so 2^3^2 is 8^2 = 64. "sin 2^2" takes the power first and equals sin(4) in degrees.
    // log is to base ten, ln undoes exp, and 16c7 is the number of combinations, 11440.
    Outcome o = Run({"--display", "float", "--", "-2^2", "-3!", "2^3^2", "log(100)", "ln(exp(1))",
                     "e", "sin(30)", "16c7", "ncr(16,7)", "7%3", "sin 2^2", "sin(4)"});
    EXPECT_EQ(o.out,
              "4\n! is not supported non-integer.\n64\n2\n1\ne is not supported.\n0.5\n11440\n"
              "ncr is not supported.\n1\n0.069756473744\n0.069756473744\n");
}

}  // namespace

TEST_F(TavcalcProcess, StatisticsOfADataFile) {
    const fs::path data = m_dir / "data.txt";
    // Each row is a value and how often it occurs: one 7 and three 5s. The sum is 7+15 = 22 and
    // the sum of squares 49+75 = 124. With n = 4 the squared deviations add up to 3, so σ(n-1) is
    // the root of 3/3 = 1 and σ(n) the root of 3/4.
    std::ofstream(data, std::ios::binary) << "7\t1\r\n5\t3\r\n";
    Outcome o = Run({"--stats", data.string()});
    EXPECT_EQ(o.out,
              "ΣX\t22\nΣX^2\t124\nArithmetic Mean of X\t5.5\nσ(n-1) of X\t1\n"
              "σ(n) of X\t0.866025403784\n");
    EXPECT_EQ(o.status, 0);
    // The options may stand before or after the command and its file.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--stats", "-", "--display", "sci", "--precision=2"},
          std::vector<std::string>{"--display", "sci", "--precision=2", "--stats", "-"},
          std::vector<std::string>{"--precision", "2", "--stats", "-", "--display=sci"}}) {
        // The same data on a single line separated by blanks gives the same figures, so pairs are
        // formed from the order of the numbers and not from line breaks.
        o = Run(args, "7 1 5 3\n");
        EXPECT_EQ(o.out,
                  "ΣX\t2.20e+001\nΣX^2\t1.24e+002\nArithmetic Mean of X\t5.50e+000\n"
                  "σ(n-1) of X\t1.00e+000\nσ(n) of X\t8.66e-001\n")
            << args[0];
        EXPECT_EQ(o.status, 0);
    }
}

TEST_F(TavcalcProcess, RegressionWithEstimates) {
    // Each row is x, y and a frequency, and the points lie on y = x^2+1. The fit therefore gives A
    // = 1, B = 0 and C = 1. At x = 4 the estimate is 17, and y = 5 has the two solutions 2 and -2.
    const std::string quadratic = "0\t1\t1\r\n1\t2\t1\r\n2\t5\t1\r\n3\t10\t1\r\n";
    Outcome o = Run({"--regression", "quad", "-", "--x", "4", "--y", "5"}, quadratic);
    EXPECT_EQ(o.out,
              "ΣX\t6\nΣX^2\t14\nMean of X\t1.5\nσ(n-1) of X\t1.290994448736\n"
              "σ(n) of X\t1.11803398875\nΣY\t18\nΣY^2\t130\nMean of Y\t4.5\n"
              "σ(n-1) of Y\t4.041451884327\nσ(n) of Y\t3.5\nΣXY\t42\nr\t0.9583148475\n"
              "A\t1\nB\t0\nC\t1\nY'\t17\nX1'\t2\nX2'\t-2\n");
    EXPECT_EQ(o.status, 0);

    const std::string line = "1\t2\t1\r\n2\t4\t1\r\n3\t6\t1\r\n";
    // The points lie on y = 2x, so y = 8 leads back to x = 4. An estimate is printed just for the
    // option given, which is why no Y' line may appear here.
    o = Run({"--regression", "lin", "-", "--y", "8"}, line);
    EXPECT_NE(o.out.find("r\t1\nA\t2\nB\t0\nX'\t4\n"), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("Y'"), std::string::npos);
    // The points lie on y = 3x^2, so A is 3, B is 2, and x = 3 gives 27. The next run puts --x
    // before the command to show that its position does not matter.
    o = Run({"--regression", "pow", "-", "--x=3"}, "1 3 1\n2 12 1\n4 48 1\n");
    EXPECT_NE(o.out.find("A\t3\nB\t2\nY'\t27\n"), std::string::npos) << o.out;
    o = Run({"--x=3", "--regression", "pow", "-"}, "1 3 1\n2 12 1\n4 48 1\n");
    EXPECT_NE(o.out.find("A\t3\nB\t2\nY'\t27\n"), std::string::npos) << o.out;
    // A coefficient that the data leaves open shows the result line's message.
    o = Run({"--regression", "lin", "-", "--x", "1"}, "3 1 1\n3 2 1\n");
    EXPECT_NE(o.out.find("A\tOut of range(overflow or underflow)\n"
                         "B\tOut of range(overflow or underflow)\n"
                         "Y'\tOut of range(overflow or underflow)\n"),
              std::string::npos)
        << o.out;
    EXPECT_EQ(o.status, 1);
}

TEST_F(TavcalcProcess, RefusedDataFileAndUsageErrors) {
    // Text where a number is expected refuses the whole input: no partial statistics are printed,
    // and the message names the source and the line.
    Outcome o = Run({"--stats", "-"}, "Temperature\r\n20\t1\r\n");
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "tavcalc: File Error: standard input: line 1: \"e\" is not a number\n");
    EXPECT_EQ(o.status, 1);
    // A file that cannot be opened is an input failure with status 1, unlike the wrong command
    // lines below, which exit with 2.
    o = Run({"--stats", (m_dir / "missing.txt").string()});
    EXPECT_EQ(o.err, "tavcalc: File Error: " + (m_dir / "missing.txt").string() +
                         ": No such file or directory\n");
    EXPECT_EQ(o.status, 1);

    // Options belong to their command: --x is known to --regression but unknown to --stats. A
    // missing file is noticed even when another option comes first or stands where the file should
    // be.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } usage[] = {
        {{"--stats"}, "--stats needs FILE"},
        {{"--display", "sci", "--stats"}, "--stats needs FILE"},
        {{"--regression", "lin", "--x", "1"}, "--regression needs MODEL FILE"},
        {{"--stats", "-", "extra"}, "unexpected 'extra'"},
        {{"--regression", "cubic", "-"},
         "invalid model 'cubic' (expected lin, pow, inv, log, exp or quad)"},
        {{"--regression", "lin", "-", "--x", "abc"}, "invalid --x 'abc' (expected a number)"},
        {{"--regression", "lin", "-", "--y"}, "--y needs a value"},
        {{"--stats", "-", "--x", "1"}, "unknown option '--x'"},
        {{"--stats", "-", "--precision", "13"}, "invalid precision '13' (expected 0 to 12)"},
    };
    for (const auto& u : usage) {
        o = Run(u.args);
        EXPECT_EQ(o.err, std::string("tavcalc: ") + u.message +
                             "\nTry 'tavcalc --help' for more information.\n");
        EXPECT_EQ(o.status, 2);
    }
}

namespace {

// Scratch directories of the matrix engine live under XDG_RUNTIME_DIR (else TMPDIR), which the
// tests point at m_dir.
bool NoScratchLeft(const fs::path& dir) {
    // Looks at the top level of the folder only. Comparing rfind from position 0 with 0 tests
    // whether the name starts with the prefix.
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().filename().string().rfind("tavcalc-matrix-", 0) == 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

TEST_F(TavcalcProcess, MatrixExpressionsOnFiles) {
    const fs::path m1 = m_dir / "m1.txt", m2 = m_dir / "m2.txt";
    // The header gives rows and columns, and tabs separate the elements of a row.
    std::ofstream(m1, std::ios::binary) << "[2*2]\r\n1\t2\r\n3\t4\r\n";
    // A file saved with the Currency and Engineering display types loads whole.
    std::ofstream(m2, std::ios::binary) << "[2*1]\r\n1,234.5\r\n2.5000E+000\r\n";
    // The determinant of [M1] is -2, which gives the inverse shown first. The product is
    // 1234.5+2*2.5 = 1239.5 and 3*1234.5+4*2.5 = 3713.5. A plain expression such as 2+3 is
    // answered as a number without a size line. The transposed matrix keeps the exponent form of
    // its second element but not the thousands comma. [M Ans] has no value here, which alone
    // causes status 1.
    Outcome o = Run({"--matrix", "--m1", m1.string(), "--m2=" + m2.string(), "inverse([M1])",
                     "[M1]*[M2]", "  2+3", "[M Ans]", "transpose([M2])", "-[M1]"});
    EXPECT_EQ(o.out,
              "[2*2]\n-2\t1\n1.5\t-0.5\n"
              "[2*1]\n1239.5\n3713.5\n"
              "5\n"
              "Matrix [M Ans] is invalid\n"
              "[1*2]\n1234.5\t2.5000E+000\n"
              "[2*2]\n-1\t-2\n-3\t-4\n");
    EXPECT_EQ(o.status, 1);
    EXPECT_TRUE(NoScratchLeft(m_dir));
}

TEST_F(TavcalcProcess, MatrixStandardInputAndChain) {
    const fs::path m1 = m_dir / "m1.txt";
    std::ofstream(m1, std::ios::binary) << "[2*2]\r\n1\t2\r\n3\t4\r\n";
    // With --chain each matrix result becomes [M Ans] for the next line: [M1]*2 is stored, then 1
    // is added to every element. Without it the second line fails, but the third is still
    // evaluated. The power is a matrix product, so the first element is 1*1+2*3 = 7.
    const std::string input = "[M1]*2\r\n[M Ans]+1\n[M1]^2\n";
    Outcome o = Run({"--matrix", "--m1", m1.string(), "--chain"}, input);
    EXPECT_EQ(o.out, "[2*2]\n2\t4\n6\t8\n[2*2]\n3\t5\n7\t9\n[2*2]\n7\t10\n15\t22\n");
    EXPECT_EQ(o.status, 0);
    o = Run({"--matrix", "--m1", m1.string()}, input);
    EXPECT_EQ(o.out, "[2*2]\n2\t4\n6\t8\nMatrix [M Ans] is invalid\n[2*2]\n7\t10\n15\t22\n");
    EXPECT_EQ(o.status, 1);
    // Standard input that cannot be read is a failure, not an empty success.
    o = Run({"--matrix", "--m1", m1.string()}, "", "/");
    EXPECT_EQ(o.err, "tavcalc: cannot read standard input: Is a directory\n");
    EXPECT_EQ(o.status, 1);
    // "-" reads standard input in its place.
    o = Run({"--matrix", "--m1", m1.string(), "--chain", "[M1]", "-", "[M Ans]*0"}, input);
    EXPECT_EQ(o.out,
              "[2*2]\n1\t2\n3\t4\n[2*2]\n2\t4\n6\t8\n[2*2]\n3\t5\n7\t9\n"
              "[2*2]\n7\t10\n15\t22\n[2*2]\n0\t0\n0\t0\n");
    EXPECT_EQ(o.status, 0);
    // [M Ans] given as a file, lower-case names, the engine's messages.
    std::ofstream(m_dir / "ans.txt", std::ios::binary) << "[1*1]\r\n9\r\n";
    // A 1*1 matrix is not treated as a number, so multiplying it by a 2*2 matrix is a size
    // mismatch. Lower-case [m1] is accepted here, and the message about the unknown [M4] shows it
    // in lower case.
    o = Run({"--matrix", "--mans", (m_dir / "ans.txt").string(), "--m1", m1.string()},
            "[M Ans]*[m1]\n[M1]+[M4]\n[M1]^-1\n[M1]/2\n\n[M1]+inverse \n");
    EXPECT_EQ(o.out,
              "[Matrix Multiplication(*)] Matrix Size Mismatch\n[m4] is not supported.\n"
              "Matrix Power(^) is not supported non-integer and negative integer.\n"
              "/ is not supported.\nExpression is null.\n(inverse) needs an argument.\n");
    EXPECT_EQ(o.status, 1);
    EXPECT_TRUE(NoScratchLeft(m_dir));
}

TEST_F(TavcalcProcess, MatrixScalarsUseTheCalculatorsSettings) {
    // Plain numbers in matrix mode obey the angle, display and precision options: 1234.5 becomes
    // 1234.50 and sin(0) becomes 0.00.
    Outcome o = Run({"--matrix", "--angle", "rad", "--display", "fixed", "--precision", "2",
                     "1234.5", "sin(0)", "[m1]*2"});
    // "[m1]" is no matrix name for the routing: the calculator refuses it.
    EXPECT_EQ(o.out, "1234.50\n0.00\n[ is not supported.\n");
    EXPECT_EQ(o.status, 1);
}

TEST_F(TavcalcProcess, MatrixFileAndUsageErrors) {
    const fs::path bad = m_dir / "bad.txt";
    // In order: eleven rows announced but no elements, a header without the star, an element of 32
    // digits, and text without a header.
    const struct {
        std::string bytes;
    } files[] = {{"[11*2]\r\n"},
                 {"[2 2]\r\n"},
                 {"[1*1]\r\n" + std::string(32, '1') + "\r\n"},
                 {"no header\r\n"}};
    for (const auto& f : files) {
        std::ofstream(bad, std::ios::binary) << f.bytes;
        // Matrix files are checked before anything is evaluated, so a bad [M2] stops the run even
        // though the expression does not mention it.
        Outcome o = Run({"--matrix", "--m2", bad.string(), "[M1]"});
        EXPECT_EQ(o.out, "") << f.bytes;
        EXPECT_EQ(o.err, "tavcalc: " + bad.string() + " is invalid.\n") << f.bytes;
        EXPECT_EQ(o.status, 1) << f.bytes;
    }
    // A missing matrix file gets the same message as a malformed one, without the system's reason
    // that --stats reports.
    Outcome o = Run({"--matrix", "--m3", (m_dir / "missing.txt").string(), "[M3]"});
    EXPECT_EQ(o.err, "tavcalc: " + (m_dir / "missing.txt").string() + " is invalid.\n");
    EXPECT_EQ(o.status, 1);

    // An empty value counts as no value, whether it follows an equals sign or is a separate empty
    // word. The base option is not offered in matrix mode, and the message says which command
    // refused it.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } usage[] = {
        {{"--matrix", "--m1"}, "--m1 needs a value"},
        {{"--matrix", "--m1=", "[M1]"}, "--m1 needs a value"},
        {{"--matrix", "--mans", "", "[M1]"}, "--mans needs a value"},
        {{"--matrix", "--base", "hex"}, "unknown option '--base' with --matrix"},
        {{"--matrix", "--bogus"}, "unknown option '--bogus' with --matrix"},
        {{"--matrix", "--precision", "13"}, "invalid precision '13' (expected 0 to 12)"},
    };
    for (const auto& u : usage) {
        o = Run(u.args);
        EXPECT_EQ(o.err, std::string("tavcalc: ") + u.message +
                             "\nTry 'tavcalc --help' for more information.\n");
        EXPECT_EQ(o.status, 2);
    }
    o = Run({"--matrix", "--help"});
    // rfind from position 0 tests that the output begins with the matrix usage text and not the
    // general one.
    EXPECT_EQ(o.out.rfind("Usage: tavcalc --matrix", 0), 0u) << o.out;
    EXPECT_EQ(o.status, 0);
    // Control characters of the input never reach the terminal.
    std::ofstream(m_dir / "one.txt", std::ios::binary) << "[1*1]\r\n1\r\n";
    o = Run({"--matrix", "--m1", (m_dir / "one.txt").string(), "[M1]+\x1b[2J"});
    EXPECT_EQ(o.out, "? is not supported.\n");
}

TEST_F(TavcalcProcess, MatrixDigits) {
    const fs::path m1 = m_dir / "m1.txt";
    std::ofstream(m1, std::ios::binary) << "[2*2]\r\n4\t7\r\n2\t6\r\n";
    // The determinant is 4*6-7*2 = 10, so the inverse is 0.6, -0.7, -0.2 and 0.4. Seventeen digits
    // reveal the nearest binary values, such as 0.59999999999999998. The option affects matrix
    // elements but not plain numbers: 2+1/3 keeps its twelve decimals with --digits=2. With one
    // digit, 16+14 = 30 is shown as 3e+01.
    const struct {
        std::vector<std::string> args;
        const char* out;
        int status;
    } cases[] = {
        {{"inverse([M1])"}, "[2*2]\n0.6\t-0.7\n-0.2\t0.4\n", 0},
        {{"--digits", "17", "inverse([M1])"},
         "[2*2]\n0.59999999999999998\t-0.69999999999999996\n-0.20000000000000001\t"
         "0.40000000000000002\n",
         0},
        {{"--digits=2", "inverse([M1])*3", "2+1/3"},
         "[2*2]\n1.8\t-2.1\n-0.6\t1.2\n2.333333333333\n",
         0},
        {{"--digits", "1", "--chain", "[M1]*[M1]", "[M Ans]-[M1]*[M1]"},
         "[2*2]\n3e+01\t7e+01\n2e+01\t5e+01\n[2*2]\n0\t0\n0\t0\n",
         0},
        {{"--digits", "17", "determinant([M1])"}, "[1*1]\n10\n", 0},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--matrix", "--m1", m1.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome o = Run(args);
        EXPECT_EQ(o.out, c.out) << c.args.back();
        EXPECT_EQ(o.status, c.status) << c.args.back();
    }
    // Values just outside 1 to 17, a word and an empty value are refused with the same message.
    for (const char* digits : {"0", "18", "x", ""}) {
        const Outcome o = Run({"--matrix", "--digits", digits, "[M1]"});
        EXPECT_EQ(o.err, std::string("tavcalc: invalid digits '") + digits +
                             "' (expected 1 to 17)\nTry 'tavcalc --help' for more information.\n");
        EXPECT_EQ(o.status, 2);
    }
}

// A system without a solution is refused and the command fails.
TEST_F(TavcalcProcess, MatrixSingularSystemFails) {
    const fs::path a = m_dir / "a.txt", b = m_dir / "b.txt";
    // The third row is the sum of the first two, so the matrix is singular. The right side would
    // need 1+1 = 2 in its third row but has 3, so no solution exists.
    std::ofstream(a, std::ios::binary) << "[3*3]\r\n2\t4\t6\r\n1\t3\t5\r\n3\t7\t11\r\n";
    std::ofstream(b, std::ios::binary) << "[3*1]\r\n1\r\n1\r\n3\r\n";
    const Outcome o =
        Run({"--matrix", "--m1", a.string(), "--m2", b.string(), "linearequation([M1],[M2])"});
    EXPECT_EQ(o.out, "[Matrix Linear Equation] Not Solvable(Zero Pivot)\n");
    EXPECT_EQ(o.status, 1);
}

// Status 1 whenever a printed result is an error text, whatever the command.
TEST_F(TavcalcProcess, ExitStatusOneForEveryErrorText) {
    const fs::path m1 = m_dir / "m1.txt";
    std::ofstream(m1, std::ios::binary) << "[2*2]\r\n1\t2\r\n2\t4\r\n";
    // The expected text is searched for within the output, since most commands print further
    // lines. Repeating one point leaves the three quadratic coefficients open, a power of the
    // negative x = -1 has no estimate, and 1e308+1e308 overflows. The values 1 and 2 are the
    // counterexample: their σ(n) is 0.5 and the status stays 0.
    const struct {
        std::vector<std::string> args;
        std::string input;
        const char* out;
        int status;
    } cases[] = {
        {{"--regression", "quad", "-"},
         "1 1 1\n1 1 1\n",
         "A\tOut of range(overflow or underflow)\nB\tOut of range(overflow or underflow)\n"
         "C\tOut of range(overflow or underflow)\n",
         1},
        {{"--regression", "pow", "-", "--x", "-1"}, "1 3 1\n2 12 1\n", "Y'\t", 1},
        {{"--stats", "-"}, "1e308 1\n1e308 1\n", "ΣX\tOut of range(overflow or underflow)\n", 1},
        {{"--stats", "-"}, "1 1\n2 1\n", "σ(n) of X\t0.5\n", 0},
        {{"--matrix", "--m1", m1.string(), "inverse([M1])"}, "", "", 1},
        {{"--convert", "1e308", "Miles", "Millimeters"},
         "",
         "Out of range(overflow or underflow)\n",
         1},
    };
    for (const auto& c : cases) {
        const Outcome o = Run(c.args, c.input);
        EXPECT_NE(o.out.find(c.out), std::string::npos) << testing::PrintToString(c.args) << o.out;
        EXPECT_EQ(o.status, c.status) << testing::PrintToString(c.args) << o.out;
    }
}

TEST_F(TavcalcProcess, RepeatedOptionsAndCommandWordsAreUsageErrors) {
    // The two spellings, with a separate value and with an equals sign, count as the same option.
    // A repeat is refused even when both values agree, as with the two --stats words.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--stats", "-", "--stats", "-"}, "--stats given twice"},
        {{"--matrix", "[M1]", "--matrix"}, "--matrix given twice"},
        {{"--plot", "x", "--output", "a.bmp", "--output=b.bmp"}, "--output given twice"},
        {{"--plot", "x", "--window", "0,1,0,1", "--window", "0,2,0,2", "--output", "a.bmp"},
         "--window given twice"},
        {{"--regression", "lin", "-", "--x", "1", "--x", "2"}, "--x given twice"},
        {{"--matrix", "--m1", "a.txt", "--m1=b.txt"}, "--m1 given twice"},
        {{"--base", "hex", "--base=oct", "ff"}, "--base given twice"},
        {{"--list-units", "--list-units"}, "--list-units given twice"},
    };
    for (const auto& c : cases) {
        const Outcome o = Run(c.args);
        EXPECT_EQ(o.err, std::string("tavcalc: ") + c.message +
                             "\nTry 'tavcalc --help' for more information.\n")
            << testing::PrintToString(c.args);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.out, "");
    }
}

// A matrix from standard input or from a pipe, as <(...) gives it.
TEST_F(TavcalcProcess, MatrixFromStandardInputAndFromAPipe) {
    const std::string text = "[2*2]\r\n1\t2\r\n3\t4\r\n";
    Outcome o = Run({"--matrix", "--m1", "-", "[M1]*2"}, text);
    EXPECT_EQ(o.out, "[2*2]\n2\t4\n6\t8\n");
    EXPECT_EQ(o.status, 0);
    // The text is small enough to fit in the pipe, so it can be written before a reader exists.
    // The writing end is closed before Run forks; otherwise the child would inherit it and never
    // reach the end of the data. The reading end stays open across the fork and exec, which makes
    // its /dev/fd path valid in the child.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fds[1]);
    o = Run({"--matrix", "--m2", "/dev/fd/" + std::to_string(fds[0]), "transpose([M2])"});
    close(fds[0]);
    EXPECT_EQ(o.out, "[2*2]\n1\t3\n2\t4\n");
    EXPECT_EQ(o.status, 0);
    // The header announces four elements and one follows, so the matrix is refused. The message
    // names the source as it was given, here the dash.
    o = Run({"--matrix", "--m1", "-", "[M1]"}, "[2*2]\r\n1\r\n");
    EXPECT_EQ(o.err, "tavcalc: - is invalid.\n");
    EXPECT_EQ(o.status, 1);
}
