#include "cli/MatrixCommand.h"

#include <unistd.h>

#include <string_view>

#include "cli/CliOptions.h"
#include "cli/LineCalculator.h"
#include "cli/LineReader.h"
#include "matrix/MatrixEngine.h"
#include "matrix/MatrixFile.h"
#include "matrix/MatrixRoute.h"

namespace {

const char* const kUsage =
    "Usage: tavcalc --matrix [--m1 FILE] [--m2 FILE] [--m3 FILE] [--mans FILE] [--chain]\n"
    "                        [--angle deg|rad] [--display TYPE] [--precision DIGITS]\n"
    "                        [EXPRESSION ...]\n"
    "Evaluates matrix expressions as the matrix calculator's \"=\" does. --m1 .. --mans load\n"
    "[M1], [M2], [M3] and [M Ans] from matrix text files; a matrix not given is 1 x 1 and\n"
    "empty. An expression naming a matrix prints the resulting [M Ans]: a \"[rows*cols]\" line,\n"
    "then each row, its cells separated by a TAB. Any other expression prints the calculator's\n"
    "result. With --chain each matrix result is [M Ans] for the next expression. Without\n"
    "EXPRESSION, or for an EXPRESSION of -, reads standard input, one expression per line.\n";

struct Request {
    std::string files[4];
    bool chain = false;
    CliSettings settings;
    std::vector<std::string> expressions;
};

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

// The matrix text format with LF line ends.
std::string MatrixLines(const MatrixValue& m) {
    std::string text = "[" + std::to_string(m.rows) + "*" + std::to_string(m.cols) + "]";
    for (int r = 0; r < m.rows; ++r) {
        text += '\n';
        for (int c = 0; c < m.cols; ++c) {
            if (c > 0) {
                text += '\t';
            }
            text += m.At(r, c);
        }
    }
    return text;
}

class CMatrixLines {
public:
    CMatrixLines(IProfile& profile, const Request& r, std::FILE* out)
        : m_calc(&profile), m_chain(r.chain), m_out(out) {
        m_calc.m_angleMode = r.settings.angleMode;
        m_calc.m_baseMode = 1;  // the matrix calculator is always decimal
        m_calc.m_format.m_displayType = r.settings.displayType;
        m_calc.m_format.m_precision = r.settings.precision;
    }

    MatrixStore m_matrices;

    // One expression; returns whether it succeeded.
    bool Run(std::string_view expression) {
        while (!expression.empty() && expression.front() == ' ') {
            expression.remove_prefix(1);
        }
        if (!NamesMatrix(expression)) {
            bool ok = false;
            PrintText(m_out, m_calc.Calculate(std::string(expression), ok), false);
            return ok;
        }
        const int incomplete = FirstIncompleteMatrix(expression, m_matrices);
        if (incomplete >= 0) {
            PrintText(m_out, InvalidMatrixMessage(incomplete), false);
            return false;
        }
        CMatrixEngine engine;
        engine.m_matrices = m_matrices;
        engine.Evaluate(expression);
        if (!engine.m_resultText.empty()) {
            PrintText(m_out, engine.m_resultText, false);
            return false;
        }
        PrintText(m_out, MatrixLines(engine.m_matrices[3]), true);
        if (m_chain) {
            CopyMatrixInUse(engine.m_matrices[3], m_matrices[3]);
        }
        return true;
    }

private:
    CLineCalculator m_calc;
    bool m_chain;
    std::FILE* m_out;
};

}  // namespace

int RunMatrixCommand(IProfile& profile, const CliRequest& request, std::FILE* out,
                     std::string& err) {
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
    r.expressions = request.words;
    CMatrixLines lines(profile, r, out);
    for (int k = 0; k < 4; ++k) {
        MatrixValue& m = lines.m_matrices[static_cast<size_t>(k)];
        m.rows = 1;
        m.cols = 1;
        if (!r.files[k].empty() && !ReadMatrixFile(r.files[k], m, MatrixReadOptions::UserFile())) {
            err = r.files[k] + " is invalid.";
            return kExitFailed;
        }
    }

    bool allOk = true;
    // One expression a line; "-" among the expressions reads them there, as tavcalc does.
    auto readInput = [&] {
        std::string readError;
        const bool read = ReadLines(
            STDIN_FILENO,
            [&](char* text, size_t length) {
                allOk = lines.Run(std::string_view(text, length)) && allOk;
                return true;
            },
            [] {}, readError);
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
