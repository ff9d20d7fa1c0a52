#include "cli/MatrixCommand.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "cli/CliOptions.h"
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

struct Request {
    std::string files[4];
    bool chain = false;
    bool help = false;
    int digits = 0;  // 0: the storage form
    CliSettings settings;
    std::vector<std::string> expressions;
};

bool ParseDigits(const std::string& text, int& digits, std::string& err) {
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

bool ParseRequest(const std::vector<std::string>& args, Request& r, std::string& err) {
    static const char* const kFileOptions[] = {"--m1", "--m2", "--m3", "--mans"};
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        if (name == "--matrix") {
            continue;
        }
        if (name == "--") {
            r.expressions.insert(r.expressions.end(), args.begin() + static_cast<long>(i) + 1,
                                 args.end());
            break;
        }
        if (!IsOptionWord(name)) {
            r.expressions.push_back(name);
            continue;
        }
        if (name == "--chain") {
            r.chain = true;
            continue;
        }
        if (name == "--help" || name == "-h") {
            r.help = true;
            continue;
        }
        std::string value;
        const size_t eq = name.find('=');
        const bool inlineValue = name.rfind("--", 0) == 0 && eq != std::string::npos;
        if (inlineValue) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        int file = -1;
        for (int k = 0; k < 4; ++k) {
            if (name == kFileOptions[k]) {
                file = k;
            }
        }
        if (file < 0 && name != "--angle" && name != "--display" && name != "--precision" &&
            name != "--digits") {
            err = "unknown option '" + name + "' with --matrix";
            return false;
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) {
                err = name + " needs a value";
                return false;
            }
            value = args[++i];
        }
        if (file >= 0) {
            if (value.empty()) {
                err = name + " needs a value";
                return false;
            }
            r.files[file] = value;
            continue;
        }
        if (name == "--angle") {
            if (!ParseAngle(value, r.settings.angleMode, err)) {
                return false;
            }
        } else if (name == "--display") {
            if (!ParseDisplay(value, r.settings.displayType, err)) {
                return false;
            }
        } else if (name == "--digits") {
            if (!ParseDigits(value, r.digits, err)) {
                return false;
            }
        } else if (!ParsePrecision(value, r.settings.precision, err)) {
            return false;
        }
    }
    return true;
}

// Control characters would reach the terminal; the TABs between cells are the format's own.
void PrintText(std::FILE* out, const std::string& text, bool keepTabs) {
    std::string line;
    line.reserve(text.size() + 1);
    for (char c : text) {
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
            if (digits == 0) {
                text += m.At(r, c);
                continue;
            }
            char cell[64];
            std::snprintf(cell, sizeof cell, "%.*g", digits, m.Number(r, c));
            text += cell;
        }
    }
    return text;
}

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

    MatrixStore m_matrices;

    // One expression; returns whether it succeeded.
    bool Run(std::string_view expression) {
        // Without --chain every expression starts from the loaded matrices.
        MatrixStore unchained;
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
        if (!result.errorText.empty()) {
            PrintText(m_out, result.message, false);
            return false;
        }
        if (result.path == MatrixEqualsResult::Path::Matrix) {
            PrintText(m_out, MatrixLines(matrices[kAnswerMatrix], m_digits), true);
            return true;
        }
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

bool IsMatrixCommand(const std::vector<std::string>& args) {
    for (const std::string& a : args) {
        if (a == "--") {
            return false;
        }
        if (a == "--matrix") {
            return true;
        }
    }
    return false;
}

int RunMatrixCommand(IProfile& profile, const std::vector<std::string>& args, std::FILE* in,
                     std::FILE* out, std::string& err) {
    Request r;
    r.settings = ReadCliSettings(profile);
    if (!ParseRequest(args, r, err)) {
        return 2;
    }
    if (r.help) {
        std::fputs(kUsage, out);
        return 0;
    }
    CMatrixLines lines(profile, r, out);
    for (int k = 0; k < 4; ++k) {
        MatrixValue& m = lines.m_matrices[static_cast<size_t>(k)];
        m.rows = 1;
        m.cols = 1;
        if (!r.files[k].empty() && !ReadMatrixFile(r.files[k], m, MatrixReadOptions::UserFile())) {
            err = r.files[k] + " is invalid.";
            return 1;
        }
    }

    bool allOk = true;
    // One expression a line; "-" among the expressions reads them there, as tavcalc does.
    auto readInput = [&] {
        char* line = nullptr;
        size_t capacity = 0;
        ssize_t read = 0;
        while ((read = getline(&line, &capacity, in)) >= 0) {
            size_t length = static_cast<size_t>(read);
            if (length > 0 && line[length - 1] == '\n') {
                --length;
            }
            if (length > 0 && line[length - 1] == '\r') {
                --length;
            }
            allOk = lines.Run(std::string_view(line, length)) && allOk;
        }
        if (std::ferror(in) && err.empty()) {
            err = std::string("cannot read standard input: ") + std::strerror(errno);
            allOk = false;
        }
        std::free(line);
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
    return allOk ? 0 : 1;
}
