/*
 * Loads up to four matrices, then evaluates expressions one at a time and prints each result as it
 * is ready. RunMatrixCommand copies the request, fills the matrices of a CMatrixLines and only
 * then passes it the expressions, from the arguments or through ReadLines. CMatrixLines::Run sends
 * each one through RunMatrixEquals and prints either the answer matrix or a formatted number. A
 * failed expression does not stop the ones after it but makes the exit status a failure, while a
 * matrix that cannot be loaded ends the command before anything is evaluated.
 */
#include "cli/MatrixCommand.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <string_view>

#include "cli/CliOptions.h"
#include "cli/LineReader.h"
#include "engine/FormulaEngine.h"
#include "format/BaseMode.h"
#include "format/NumberFormat.h"
#include "macros/MacroStore.h"
#include "matrix/MatrixFile.h"
#include "matrix/MatrixRoute.h"

namespace {

const char* const kUsage =
    "Usage: tavcalc --matrix [--m1 FILE] [--m2 FILE] [--m3 FILE] [--mans FILE] [--chain]\n"
    "                        [--angle deg|rad] [--display TYPE] [--precision DIGITS]\n"
    "                        [--digits N] [EXPRESSION ...]\n"
    "Evaluates matrix expressions as the matrix calculator's \"=\" does. --m1 .. --mans load\n"
    "[M1], [M2], [M3] and [M Ans] from matrix text files; a matrix not given is 1 x 1 and\n"
    "empty. An expression naming a matrix prints the resulting [M Ans]: a \"[rows*cols]\" line,\n"
    "then each row, its cells separated by a TAB. Any other expression prints the calculator's\n"
    "result. With --chain each matrix result is [M Ans] for the next expression. Without\n"
    "EXPRESSION, or for an EXPRESSION of -, reads standard input, one expression per line.\n"
    "--digits N (1 to 17) prints each cell of a matrix result with N significant digits\n"
    "(17 give a double back exactly) instead of the form the matrix calculator stores.\n";

// The settings here are already resolved by RequestedSettings, so the code below does not look at
// the command line again.
struct Request {
    std::string files[4];
    bool chain = false;
    int digits = 0;  // 0: the storage form
    CliSettings settings;
    std::vector<std::string> expressions;
};

// Control characters would reach the terminal; the TABs between cells are the format's own.
void PrintText(std::FILE* out, const std::string& text, bool keepTabs) {
    std::string line;
    // The line is built whole and then written and flushed at once, so a program that waits for
    // each answer gets it before the next expression is read.
    line.reserve(text.size() + 1);
    for (char c : text) {
        // Where char is signed, the bytes of a UTF-8 character are negative and would pass the
        // test below 0x20, turning each into a question mark; the cast prevents that.
        const unsigned char u = static_cast<unsigned char>(c);
        const bool control = (u < 0x20 || u == 0x7f) && !(keepTabs && (c == '\t' || c == '\n'));
        line += control ? '?' : c;
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), out);
    std::fflush(out);
}

// The matrix text format with LF line ends; with digits, each cell's number printed with that
// many significant digits.
std::string MatrixLines(const MatrixValue& m, int digits) {
    std::string text = "[" + std::to_string(m.rows) + "*" + std::to_string(m.cols) + "]";
    for (int r = 0; r < m.rows; ++r) {
        text += '\n';
        for (int c = 0; c < m.cols; ++c) {
            if (c > 0) {
                text += '\t';
            }
            // Without --digits the cell's stored text is copied as it is, with no conversion
            // through a double.
            if (digits == 0) {
                text += m.At(r, c);
                continue;
            }
            // The longest result at 17 digits has a sign, a point and an exponent such as e-308,
            // 24 characters in all, so 64 bytes are enough. With 3 digits, 2/3 prints as 0.667.
            char cell[64];
            std::snprintf(cell, sizeof cell, "%.*g", digits, m.Number(r, c));
            text += cell;
        }
    }
    return text;
}

// Evaluates the expressions of one command with one formula engine and one number format, which
// are reused from line to line. It keeps a reference to the profile and the output pointer, so
// both must outlive it.
class CMatrixLines {
public:
    CMatrixLines(IProfile& profile, const Request& r, std::FILE* out)
        : m_profile(profile),
          m_angleMode(r.settings.angleMode),
          m_chain(r.chain),
          m_digits(r.digits),
          m_out(out),
          m_format(FormatVariants::Calculator()) {
        m_format.m_baseMode = BaseMode::kDecimal;  // the matrix calculator is always decimal
        m_format.m_displayType = r.settings.displayType;
        m_format.m_precision = r.settings.precision;
    }

    // Filled by RunMatrixCommand before the first Run, in the order --m1, --m2, --m3, --mans.
    // Without --chain, Run leaves it unchanged.
    MatrixStore m_matrices;

    // One expression; returns whether it succeeded.
    bool Run(std::string_view expression) {
        // Without --chain every expression starts from the loaded matrices.
        MatrixStore unchained;
        // The copy takes whatever the expression stores and is dropped at the end of the call, so
        // [M Ans] of one line does not reach the next.
        if (!m_chain) {
            unchained = m_matrices;
        }
        MatrixStore& matrices = m_chain ? m_matrices : unchained;
        // The macros are read at each line, as "=" reads them at each press.
        const MatrixScalarRecipe recipe{
            m_profile,
            MacroContext{CMacroStore(m_profile).ReadCount(), m_angleMode, BaseMode::kDecimal},
            m_formula};
        const MatrixEqualsResult result =
            RunMatrixEquals(expression, matrices, MatrixEqualsTarget{}, recipe);
        // errorText only decides whether the expression failed; what the user sees is message. It
        // goes to the same stream as the results, so the output stays in step with the input.
        if (!result.errorText.empty()) {
            PrintText(m_out, result.message, false);
            return false;
        }
        if (result.path == MatrixEqualsResult::Path::Matrix) {
            PrintText(m_out, MatrixLines(matrices[kAnswerMatrix], m_digits), true);
            return true;
        }
        // The format reports a number it cannot show through m_errorText, and the object lives
        // across lines; a text left from an earlier line would make this one count as failed.
        m_format.m_errorText.clear();
        PrintText(m_out, m_format.FormatNumber(result.value), false);
        return m_format.m_errorText.empty();
    }

private:
    IProfile& m_profile;
    int m_angleMode;
    bool m_chain;
    int m_digits;
    std::FILE* m_out;
    CNumberFormat m_format;
    CFormulaEngine m_formula;
};

}  // namespace

bool ParseDigits(const std::string& text, int& digits, std::string& err) {
    // Checking for one or two plain digits first means std::stoi cannot throw. An empty text, "+5"
    // and "100" all become 0 and fail the range check, while "07" gives 7.
    const bool number = !text.empty() && text.size() <= 2 &&
                        text.find_first_not_of("0123456789") == std::string::npos;
    const int value = number ? std::stoi(text) : 0;
    if (value < 1 || value > 17) {
        err = "invalid digits '" + text + "' (expected 1 to 17)";
        return false;
    }
    digits = value;
    return true;
}

// A matrix file, or a stream: "-" for standard input, a pipe (<(...)) read as it comes, up
// to a length no matrix text reaches.
bool LoadMatrix(const std::string& path, MatrixValue& m) {
    const bool standardInput = path == "-";
    // O_NONBLOCK keeps this first open from hanging on a named pipe that has no writer yet; the
    // descriptor is needed only to find out what kind of file the path is.
    int fd = standardInput ? STDIN_FILENO
                           : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    // Standard input is read as a stream even when it is redirected from a regular file, since it
    // has no path to give to ReadMatrixFile; only a directory is excluded.
    const bool stream = ::fstat(fd, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) ||
                                                  (standardInput && !S_ISDIR(st.st_mode)));
    if (!stream) {
        if (!standardInput) {
            ::close(fd);
        }
        return !S_ISDIR(st.st_mode) && !standardInput &&
               ReadMatrixFile(path, m, MatrixReadOptions::UserFile());
    }
    if (!standardInput) {
        // Opened again to wait for a writer, as a pipe given by name may have none yet.
        ::close(fd);
        // Without O_NONBLOCK the reads below wait for a slow writer too, instead of failing with
        // EAGAIN.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) {
            return false;
        }
    }
    constexpr size_t kLongest = 1 << 20;
    std::string bytes;
    char buf[65536];
    bool ok = true;
    // The loop may go past the limit by at most one buffer, to 1048576 + 65536 bytes. That excess
    // is how the final test tells a stream that is too long from one of exactly the limit.
    while (bytes.size() <= kLongest) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A read error discards the bytes that came before it, so a matrix cut short is not taken
        // for a whole one.
        if (n < 0) {
            ok = false;
        }
        if (n <= 0) {
            break;
        }
        bytes.append(buf, static_cast<size_t>(n));
    }
    if (!standardInput) {
        ::close(fd);
    }
    return ok && bytes.size() <= kLongest &&
           ReadMatrixBytes(bytes, m, MatrixReadOptions::UserFile());
}

int RunMatrixCommand(IProfile& profile, const CliRequest& request, std::FILE* out,
                     std::string& err) {
    // Help comes before the settings and the files, so it works even when a named matrix file does
    // not exist.
    if (request.help) {
        std::fputs(kUsage, out);
        return kExitOk;
    }
    Request r;
    r.settings = RequestedSettings(request, profile);
    for (int k = 0; k < 4; ++k) {
        r.files[k] = request.matrixFiles[k];
    }
    r.chain = request.chain;
    r.digits = request.matrixDigits;
    r.expressions = request.words;
    CMatrixLines lines(profile, r, out);
    // The 1 x 1 size is set before loading, so it stands for each matrix without a file. The first
    // file that fails ends the command with its name in err.
    for (int k = 0; k < 4; ++k) {
        MatrixValue& m = lines.m_matrices[static_cast<size_t>(k)];
        m.rows = 1;
        m.cols = 1;
        if (!r.files[k].empty() && !LoadMatrix(r.files[k], m)) {
            err = r.files[k] + " is invalid.";
            return kExitFailed;
        }
    }

    bool allOk = true;
    // One expression a line; "-" among the expressions reads them there, as tavcalc does.
    auto readInput = [&] {
        std::string readError;
        // The idle callback has nothing to do because PrintText flushes after each result.
        const bool read = ReadLines(
            STDIN_FILENO,
            [&](char* text, size_t length) {
                // Run stands on the left of && so that it is called even after an earlier failure;
                // the other way round, the first failure would skip all later expressions.
                // Returning true keeps ReadLines going for the same reason.
                allOk = lines.Run(std::string_view(text, length)) && allOk;
                return true;
            },
            [] {}, readError);
        // "-" may be given more than once, and the first read error is the one kept.
        if (!read && err.empty()) {
            err = readError;
        }
        allOk = allOk && read;
    };
    if (r.expressions.empty()) {
        readInput();
    }
    for (const std::string& e : r.expressions) {
        if (e == "-") {
            readInput();
        } else {
            allOk = lines.Run(e) && allOk;
        }
    }
    return allOk ? kExitOk : kExitFailed;
}
