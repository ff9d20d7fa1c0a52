/*
 * Evaluates a matrix expression given as text and leaves the result in the fourth matrix, index 3.
 * Tokenize turns the text into a flat token array, CheckSyntax refuses bad neighbours, Drive
 * reduces the tokens in place from the innermost parentheses outwards, and ResultStep stores the
 * one matrix that is left. Tokens are not removed: a spent operator gets op 0 and a spent operand
 * loses its type, so indices stay valid while later steps skip over them. Intermediate matrices
 * live in m_held, as cell texts or as numbers, and tokens refer to them by index. The stages share
 * m_error, which stops the later ones once it is set.
 */
#include "matrix/MatrixEngine.h"

#include <cmath>
#include <cstdint>

#include "format/CellNumber.h"
#include "format/NumberFormat.h"

namespace {

// Converts ASCII letters only, whatever the locale. IsLetter tests for lower case, so text has to
// pass through here first.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
    return c >= 'a' && c <= 'z';
}

// A run of text as the argument of a "not supported" message: the message cuts anything longer
// than 17 characters to 15, so more than 18 are never needed.
std::string RunText(std::string_view text, size_t start, size_t end) {
    std::string run;
    for (size_t i = start; i < end && run.size() < 18; ++i) {
        run += Lower(text[i]);
    }
    return run;
}

const char* ArgumentMessage(int32_t code) {
    static constexpr struct {
        int32_t code;
        const char* message;
    } kMessages[] = {
        {kInverse, "[Matrix Inverse] Matrix Argument Error"},
        {kTranspose, "[Matrix Transpose] Matrix Argument Error"},
        {kLinearEquation, "[Matrix Linear Equation] Matrix Argument Error"},
        {kDeterminant, "[Matrix Determinant] Matrix Argument Error"},
    };
    for (const auto& m : kMessages) {
        if (m.code == code) {
            return m.message;
        }
    }
    // Any code not in the table gets the triangular message, so a new function needs its own row.
    return "[Matrix Triangular] Matrix Argument Error";
}

}  // namespace

// Names are in lower case because TakeWord compares them with a lower-cased word. The longest,
// "linearequation", has 14 characters, which is the limit TakeWord tests; a longer name would need
// that limit raised.
CMatrixEngine::CMatrixEngine()
    : m_functions{{{"inverse", kInverse},
                   {"transpose", kTranspose},
                   {"linearequation", kLinearEquation},
                   {"determinant", kDeterminant},
                   {"triangular", kTriangular}}} {}

CMatrixEngine::~CMatrixEngine() = default;

// Records the failure but stops nothing by itself: the caller must return false or test m_error.
void CMatrixEngine::SetError(int code, const std::string& arg) {
    if (m_error != 0) {
        return;  // the first error stands
    }
    m_error = 1;
    switch (code) {
        case kMatrixOutOfRange:
            m_resultText = kOutOfRangeText;
            break;
        case kMatrixParentheses:
            m_resultText = "Not matched '(' and ')'.";
            break;
        case kMatrixExpression:
            m_resultText = "Expression error.";
            break;
        case kMatrixNeedsArgument:
            m_resultText = "(" + arg + ") needs an argument.";
            break;
        case kMatrixNotSupported:
            // An 18-character name becomes 15 characters and "...", while one of 17 is shown
            // whole.
            m_resultText =
                (arg.size() > 17 ? arg.substr(0, 15) + "..." : arg) + " is not supported.";
            break;
        case kMatrixPowerArgument:
            m_resultText = arg + " is not supported non-integer and negative integer.";
            break;
        case kMatrixLengthLimit:
            m_resultText = "number exceeded length limit.";
            break;
        case kMatrixNull:
            m_resultText = "Expression is null.";
            break;
        default:
            // Codes without a case, such as kMatrixMessage, carry their complete text in arg.
            m_resultText = arg;
            break;
    }
}

void CMatrixEngine::Reset() {
    m_tokenCount = 0;
    m_error = 0;
    m_resultText.clear();
    m_pendingClose = 0;
    // Push does not set a token's number or held index, so they must be back at their defaults
    // before the array is filled again.
    for (MatrixToken& t : m_tokens) {
        t = MatrixToken{};
    }
    m_held.clear();
    // The input matrices may have been edited since the last evaluation, so their numbers must be
    // read anew.
    m_inputRead.fill(false);
}

// The fourth matrix is written in ResultStep alone, so an expression that fails earlier leaves the
// previous answer in place, and one that uses [M Ans] reads the old answer throughout.
void CMatrixEngine::Evaluate(std::string_view expression) {
    Reset();
    if (expression.empty()) {
        SetError(kMatrixNull);
        return;
    }
    Tokenize(expression);
    if (m_error == 0) {
        CheckSyntax();
    }
    if (m_error == 0) {
        Drive();
    }
    if (m_error == 0) {
        ResultStep();
    }
    // The result has been copied out by now. The tokens still carry their held indices, so they
    // must not be used to look up a matrix after this.
    m_held.clear();
}

bool CMatrixEngine::Push(char op, int32_t operandType, int32_t funcCode, int32_t priority,
                         double value) {
    // Checked when a token is about to be stored: blanks after the last one are harmless.
    if (m_tokenCount >= MAX_MATRIX_TOKENS) {
        SetError(kMatrixLengthLimit);
        return false;
    }
    MatrixToken& t = m_tokens[m_tokenCount++];
    t.op = op;
    t.operandType = operandType;
    t.funcCode = funcCode;
    t.priority = priority;
    t.value = value;
    return true;
}

// Every branch must either move pos forward or set an error, or the loop would not end. Operands
// are stored with op 0 and are told apart by operandType.
void CMatrixEngine::Tokenize(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size() && m_error == 0) {
        const char c = Lower(text[pos]);
        if (c == ' ') {
            ++pos;
        } else if (IsDigit(c) || c == '.') {
            TakeNumber(text, pos);
        } else if (c == '^' || c == '+' || c == '-' || c == '*') {
            Push(c, kNoOperand, 0, MatrixTokenPriority::kOperator, 0.0);
            ++pos;
        } else if (c == ',') {
            Push(',', kNoOperand, 0, MatrixTokenPriority::kOperandOrComma, 0.0);
            ++pos;
        } else if (c == '(' || c == ')') {
            Push(c, kNoOperand, 0, MatrixTokenPriority::kParenthesis, 0.0);
            ++pos;
        } else if (c == '[') {
            TakeMatrixName(text, pos);
        } else if (IsLetter(c)) {
            TakeWord(text, pos);
        } else {
            SetError(kMatrixNotSupported, std::string(1, c));
        }
    }
}

// Takes the longest run that could be a number and judges it afterwards. "1.5e+3" passes; "1.2.3"
// and "1e2e3" are expression errors. A run of 30 characters is accepted and one of 31 exceeds the
// limit.
bool CMatrixEngine::TakeNumber(std::string_view text, size_t& pos) {
    const size_t start = pos;
    int exponents = 0;
    int dots = 0;
    bool dotAfterExponent = false;
    while (pos < text.size()) {
        const char d = Lower(text[pos]);
        if (IsDigit(d)) {
            ++pos;
        } else if (d == '.') {
            ++dots;
            dotAfterExponent = dotAfterExponent || exponents > 0;
            ++pos;
        } else if (d == 'e') {
            ++exponents;
            ++pos;
            // A sign right after the "e" belongs to the exponent, so "2e-3" is one token and not a
            // subtraction.
            if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
                ++pos;
            }
        } else {
            break;
        }
    }
    if (exponents > 1 || dots > 1) {
        SetError(kMatrixExpression);
        return false;
    }
    if (pos - start > 30) {
        SetError(kMatrixLengthLimit);
        return false;
    }
    // Catches "1e2.5", which has one dot and one exponent and so passes the counts above.
    if (dotAfterExponent) {
        SetError(kMatrixExpression);
        return false;
    }
    std::string number;
    for (size_t i = start; i < pos; ++i) {
        number += Lower(text[i]);
    }
    if (!Push(0, kNumberOperand, 0, MatrixTokenPriority::kOperandOrComma, 0.0)) {
        return false;
    }
    // A number operand keeps its quantity in number, not in value. Push has just succeeded, so the
    // last token is the new one.
    m_tokens[m_tokenCount - 1].number = TextQuantity(number);
    return true;
}

// Stores the matrix index in value: "[M2]" gives 1 and "[M Ans]" gives 3. Case is ignored but
// blanks are not, so "[M  Ans]" with two blanks is refused. Without a closing bracket the whole
// rest of the text is taken as the name.
bool CMatrixEngine::TakeMatrixName(std::string_view text, size_t& pos) {
    static constexpr std::string_view kNames[] = {"[m1]", "[m2]", "[m3]", "[m ans]"};
    const size_t close = text.find(']', pos);
    const size_t end = close == std::string_view::npos ? text.size() : close + 1;
    const std::string name = RunText(text, pos, end);
    const size_t start = pos;
    pos = end;
    if (end - start <= 7) {
        for (int k = 0; k < 4; ++k) {
            if (name == kNames[k]) {
                return Push(0, kMatrixOperand, 0, MatrixTokenPriority::kOperandOrComma, k);
            }
        }
    }
    SetError(kMatrixNotSupported, name);
    return false;
}

// Pushes one 'F' token for a known function name. A code of 0 means that no name matched.
bool CMatrixEngine::TakeWord(std::string_view text, size_t& pos) {
    const size_t start = pos;
    while (pos < text.size() && IsLetter(Lower(text[pos]))) {
        ++pos;
    }
    // A word followed by nothing but blanks stands at the end as much as one at the very end.
    size_t rest = pos;
    // Looks ahead without moving pos, so that "inverse" followed by blanks is reported as
    // "(inverse) needs an argument." and not as a general expression error.
    while (rest < text.size() && text[rest] == ' ') {
        ++rest;
    }
    const bool atEnd = rest == text.size();
    const std::string word = RunText(text, start, pos);
    int32_t code = 0;
    if (pos - start <= 14) {
        for (const MatrixFunction& f : m_functions) {
            if (f.name == word) {
                code = f.code;
            }
        }
    }
    if (code == 0) {
        SetError(kMatrixNotSupported, word);
        return false;
    }
    if (!Push('F', kNoOperand, code, MatrixTokenPriority::kFunction, 0.0)) {
        return false;
    }
    if (atEnd) {
        SetError(kMatrixNeedsArgument, word);
        return false;
    }
    return true;
}

// Looks at parentheses and direct neighbours only. Two operands side by side pass here; if both
// are still live at the end, ResultStep refuses them.
void CMatrixEngine::CheckSyntax() {
    int depth = 0;
    bool closedTooEarly = false;
    for (int i = 0; i < m_tokenCount; ++i) {
        if (m_tokens[i].op == '(') {
            ++depth;
        } else if (m_tokens[i].op == ')') {
            // Once a parenthesis has closed too early, depth is no longer lowered. For ")(" it
            // goes to -1 and back to 0, so the final depth alone would not show the error.
            closedTooEarly = closedTooEarly || --depth < 0;
        }
    }
    if (depth != 0 || closedTooEarly) {
        SetError(kMatrixParentheses);
        return;
    }
    auto op = [this](int i) { return m_tokens[i].op; };
    for (int i = 0; i < m_tokenCount; ++i) {
        const bool hasPrev = i > 0;
        const bool hasNext = i + 1 < m_tokenCount;
        const char p = hasPrev ? op(i - 1) : 0;
        const char n = hasNext ? op(i + 1) : 0;
        const bool prevOperand = hasPrev && IsOperand(i - 1);
        const bool nextOperand = hasNext && IsOperand(i + 1);
        const char c = op(i);
        bool ok = true;
        // No operator may come last, and '*' or '^' may not come first. A '+' or '-' is not tested
        // against what precedes it because it may be a sign: "2*-3" passes, "2+*3" does not.
        if (m_tokens[i].priority == MatrixTokenPriority::kOperator) {
            ok = hasNext && !(i == 0 && (c == '*' || c == '^'));
            if (ok && (c == '+' || c == '-')) {
                ok = nextOperand || n == 'F' || n == '(' || n == '+' || n == '-';
            } else if (ok) {
                ok = (!hasPrev || prevOperand || p == ')') &&
                     (nextOperand || n == '(' || n == '+' || n == '-' || n == 'F');
            }
        } else if (IsOperand(i)) {
            // There is no implied multiplication: "2(3)" and "(2)3" are errors.
            ok = !(hasPrev && p == ')') && !(hasNext && (n == '(' || n == 'F'));
        } else if (c == ',') {
            // A function name directly after a comma is refused, so a second argument that starts
            // with a function has to stand in parentheses.
            ok = (!hasPrev || prevOperand || p == ')') && (!hasNext || nextOperand || n == '(');
        } else if (c == '(') {
            ok = !(hasPrev && p == ')') && !(hasNext && n == ')');
        } else if (c == ')') {
            ok = !(hasPrev && p == '(') && !(hasNext && n == '(');
        } else if (c == 'F') {
            ok = !(hasNext && n == ')');
        }
        if (!ok) {
            SetError(kMatrixExpression);
            return;
        }
    }
}

// Searches from i down to first, passing over consumed tokens. This is how an operator finds a
// result that was left several positions away.
int CMatrixEngine::FindOperandBefore(int i, int first) const {
    for (int k = i; k >= first && k >= 0; --k) {
        if (IsOperand(k)) {
            return k;
        }
    }
    return -1;
}

// Here last is exclusive, unlike in ApplyFunctions, which therefore passes last + 1.
int CMatrixEngine::FindOperandAfter(int i, int last) const {
    for (int k = i + 1; k < last && k < m_tokenCount; ++k) {
        if (IsOperand(k)) {
            return k;
        }
    }
    return -1;
}

bool CMatrixEngine::Operands(int i, int first, int last, int& left, int& right) {
    left = FindOperandBefore(i, first);
    right = FindOperandAfter(i, last);
    if (left < 0 || right < 0) {
        SetError(kMatrixExpression);
        return false;
    }
    return true;
}

// A null result has two meanings: an error was set, or the matrix is held as numbers and has no
// texts. Callers must test m_error to tell them apart before they turn to NumbersOf.
const MatrixValue* CMatrixEngine::TextsOf(int i) {
    const MatrixToken& t = m_tokens[i];
    const MatrixValue* m = nullptr;
    if (t.held < 0) {
        m = &m_matrices[static_cast<size_t>(t.value)];
    } else if (m_held[static_cast<size_t>(t.held)].isText) {
        m = &m_held[static_cast<size_t>(t.held)].text;
    } else {
        return nullptr;
    }
    // A cell without text has no number to compute with.
    if (!IsComplete(*m)) {
        SetError(kMatrixExpression);
        return nullptr;
    }
    return m;
}

// A null result here means that an error has been set. The pointer leads into m_held or
// m_inputNumbers, so callers build their result in a local matrix before they hold it.
const NumberMatrix* CMatrixEngine::NumbersOf(int i) {
    const MatrixToken& t = m_tokens[i];
    if (t.held >= 0 && !m_held[static_cast<size_t>(t.held)].isText) {
        return &m_held[static_cast<size_t>(t.held)].numbers;
    }
    const MatrixValue* texts = TextsOf(i);
    if (texts == nullptr) {
        return nullptr;
    }
    if (t.held >= 0) {
        // The matrix stays marked as text, so a later transpose or sign can still work on its
        // texts.
        HeldMatrix& h = m_held[static_cast<size_t>(t.held)];
        ReadNumbers(h.text, h.numbers);
        return &h.numbers;
    }
    // Each input matrix is read once per evaluation.
    const size_t k = static_cast<size_t>(t.value);
    // In "[M1]*[M1]" both tokens share one set of numbers.
    if (!m_inputRead[k]) {
        ReadNumbers(*texts, m_inputNumbers[k]);
        m_inputRead[k] = true;
    }
    return &m_inputNumbers[k];
}

// The token's own held matrix is replaced; a token that held none gets a new one.
HeldMatrix& CMatrixEngine::HeldOf(int i) {
    MatrixToken& t = m_tokens[i];
    if (t.held < 0) {
        m_held.emplace_back();
        t.held = static_cast<int32_t>(m_held.size() - 1);
    }
    t.operandType = kMatrixOperand;
    return m_held[static_cast<size_t>(t.held)];
}

void CMatrixEngine::HoldNumbers(int i, const NumberMatrix& m) {
    HeldMatrix& h = HeldOf(i);
    h.isText = false;
    h.numbers = m;
}

// Transpose and negation keep their results as texts, so the cells need not go through numbers and
// back.
void CMatrixEngine::HoldTexts(int i, const MatrixValue& m) {
    HeldMatrix& h = HeldOf(i);
    h.isText = true;
    h.text = m;
}

// The token keeps its place, and its held matrix stays in m_held until the evaluation ends.
void CMatrixEngine::Consume(int i) {
    m_tokens[i].operandType = kNoOperand;
    m_tokens[i].held = -1;
}

// Going from left to right, the first ')' closes an innermost pair. For "inverse([M1]+[M2])",
// tokens 0 to 5, the ')' at 5 finds the '(' at 1; the sum goes into token 2, then the function at
// 0 takes token 2 as its operand and puts the inverse there.
void CMatrixEngine::Drive() {
    m_pendingClose = 0;
    for (int i = 0; i < m_tokenCount; ++i) {
        if (m_tokens[i].op != ')') {
            continue;
        }
        int j = 0;
        // Earlier pairs have had their op cleared, so the nearest '(' still marked is the partner.
        // The search can stop at 1 because j is already 0, and CheckSyntax has made sure that a
        // partner exists.
        for (int k = i - 1; k >= 1; --k) {
            if (m_tokens[k].op == '(') {
                j = k;
                break;
            }
        }
        // The function stands before the '(' and so outside the range evaluated next; it has to
        // wait until its arguments are reduced.
        if (j > 0 && m_tokens[j - 1].op == 'F') {
            m_pendingClose = i;
        }
        if (!EvaluateRange(j, i)) {
            return;
        }
        if (m_pendingClose != 0) {
            const int close = m_pendingClose;
            m_pendingClose = 0;
            if (!ApplyFunctions(j - 1, close)) {
                return;
            }
        }
        m_tokens[j].op = 0;
        m_tokens[i].op = 0;
    }
    // The return value is not needed, since a failure is in m_error, which Evaluate tests before
    // ResultStep.
    EvaluateRange(0, m_tokenCount);
}

// Tokens first .. last-1.
bool CMatrixEngine::EvaluateRange(int first, int last) {
    // Goes from right to left so that in "transpose inverse [M1]" the inverse is taken first.
    for (int k = last - 1; k >= first; --k) {
        if (m_tokens[k].op == 'F') {
            if (!ApplyFunctions(k, last)) {
                return false;
            }
            m_tokens[k].op = 0;
        }
    }
    // The order of these calls is the precedence. Signs come before powers, so "-2^2" is (-2)^2,
    // and "2^-1" has its exponent negated before the power needs it.
    return ApplyUnarySigns(first, last) && ApplyPowers(first, last) &&
           ApplyOperators(first, last, "*") && ApplyOperators(first, last, "+-");
}

// Tokens first .. last, last included (and never past the tokens in use).
bool CMatrixEngine::ApplyFunctions(int first, int last) {
    if (last > m_tokenCount - 1) {
        last = m_tokenCount - 1;
    }
    // Signs must be settled before the function reads its argument, as in "inverse -[M1]".
    if (!ApplyUnarySigns(first, last + 1)) {
        return false;
    }
    for (int f = first; f <= last; ++f) {
        MatrixToken& fn = m_tokens[f];
        // An applied function keeps its priority, so the cleared op is what prevents a second
        // application.
        if (fn.priority != MatrixTokenPriority::kFunction || fn.op == 0) {
            continue;
        }
        const int operand = FindOperandAfter(f, last + 1);
        if (operand < 0) {
            SetError(kMatrixExpression);
            return false;
        }
        if (!IsMatrix(operand)) {
            SetError(kMatrixMessage, ArgumentMessage(fn.funcCode));
            return false;
        }
        if (!ApplyFunction(fn.funcCode, operand, last)) {
            return false;
        }
        fn.op = 0;
        fn.operandType = kNoOperand;
        fn.value = 0.0;
    }
    return true;
}

// The function's result replaces its operand.
bool CMatrixEngine::ApplyFunction(int32_t code, int operand, int last) {
    // Works on texts when the operand has them and on numbers otherwise. The m_error test
    // separates a matrix without texts from one with an empty cell.
    if (code == kTranspose) {
        if (const MatrixValue* texts = TextsOf(operand)) {
            MatrixValue t;
            TransposeMatrix(*texts, t);
            HoldTexts(operand, t);
            return true;
        }
        const NumberMatrix* a = m_error == 0 ? NumbersOf(operand) : nullptr;
        if (a == nullptr) {
            return false;
        }
        NumberMatrix t;
        TransposeNumbers(*a, t);
        HoldNumbers(operand, t);
        return true;
    }
    const NumberMatrix* a = NumbersOf(operand);
    if (a == nullptr) {
        return false;
    }
    NumberMatrix result;
    bool ok = false;
    int second = -1;
    if (code == kLinearEquation) {
        // The second matrix must stand before the function's closing parenthesis.
        for (int k = operand + 1; k <= last; ++k) {
            if (IsMatrix(k)) {
                second = k;
                break;
            }
        }
        if (second < 0) {
            SetError(kMatrixMessage, ArgumentMessage(kLinearEquation));
            return false;
        }
        // A comma left in place would stop the backward walk in ApplyUnarySigns. In
        // "linearequation([M1],[M2])-[M3]" the '-' would then not reach the solution in the first
        // operand and would be taken for a sign.
        for (int k = operand + 1; k < second; ++k) {
            if (m_tokens[k].op == ',') {
                m_tokens[k].op = 0;
            }
        }
        const NumberMatrix* b = NumbersOf(second);
        ok = b != nullptr && Solve(*a, *b, result);
    } else if (code == kInverse) {
        ok = Invert(*a, result);
    } else if (code == kDeterminant) {
        ok = Determinant(*a, result);
    } else if (code == kTriangular) {
        ok = Triangulate(*a, result);
    } else {
        SetError(kMatrixExpression);
    }
    if (!ok) {
        return false;
    }
    HoldNumbers(operand, result);
    // The solution stands in the first operand; the second must go, or two live operands would
    // remain.
    if (second >= 0) {
        Consume(second);
    }
    return true;
}

// Tokens first .. last-1.
bool CMatrixEngine::ApplyUnarySigns(int first, int last) {
    // Negates the operand for a '-' sign and just drops a '+' sign. In "3-+2" the '-' is binary
    // and stays, the '+' goes, and ApplyOperators sees 3-2.
    for (const char sign : {'-', '+'}) {
        for (int i = first; i < last; ++i) {
            if (m_tokens[i].op != sign || m_tokens[i].priority != MatrixTokenPriority::kOperator) {
                continue;
            }
            int before = i - 1;
            // Spent tokens are skipped to find what really precedes the sign. In "(1+2)-3" the
            // walk from '-' passes the cleared ')', the consumed 2 and the cleared '+' and reaches
            // the sum, so the '-' is binary. In "3--2" it stops at the first '-', so the second is
            // a sign.
            while (before >= first && m_tokens[before].op == 0 && !IsOperand(before)) {
                --before;
            }
            if (before >= first && IsOperand(before)) {
                continue;  // binary
            }
            if (sign == '-') {
                const int target = FindOperandAfter(i, last);
                if (target < 0) {
                    SetError(kMatrixExpression);
                    return false;
                }
                if (!IsMatrix(target)) {
                    m_tokens[target].number.value = -m_tokens[target].number.value;
                } else if (const MatrixValue* texts = TextsOf(target)) {
                    MatrixValue negated;
                    if (!NegateMatrix(*texts, negated)) {
                        return false;
                    }
                    HoldTexts(target, negated);
                } else if (const NumberMatrix* m = m_error == 0 ? NumbersOf(target) : nullptr) {
                    NumberMatrix negated;
                    NegateNumbers(*m, negated);
                    HoldNumbers(target, negated);
                } else {
                    return false;
                }
            }
            m_tokens[i].op = 0;
        }
    }
    return true;
}

// Works from left to right: "2^3^2" gives 8 in the first token, then 8^2 = 64.
bool CMatrixEngine::ApplyPowers(int first, int last) {
    int lastLeft = -1;
    double lastRight = 0.0;
    for (int i = first; i < last; ++i) {
        if (m_tokens[i].op != '^') {
            continue;
        }
        int left = 0;
        int right = 0;
        if (!Operands(i, first, last, left, right)) {
            return false;
        }
        if (IsMatrix(right)) {
            SetError(kMatrixExpression);
            return false;
        }
        const double exponent = static_cast<double>(m_tokens[right].number.value);
        if (IsMatrix(left)) {
            // Only what converts to a 32-bit integer exactly: no fraction, no sign, no overflow.
            if (!(exponent >= 0 && exponent <= INT32_MAX && exponent == std::trunc(exponent))) {
                SetError(kMatrixPowerArgument, "Matrix Power(^)");
                return false;
            }
            const auto k = static_cast<int64_t>(exponent);
            const NumberMatrix* a = NumbersOf(left);
            if (a == nullptr) {
                return false;
            }
            // A matrix that is not square goes to Power even for exponent 1, so that it is not
            // passed through unexamined.
            if (k != 1 || a->rows != a->cols) {
                NumberMatrix result;
                if (!Power(*a, k, result)) {
                    return false;
                }
                HoldNumbers(left, result);
            }  // else the matrix itself, texts and all
        } else {
            m_tokens[left].number = ::Power(m_tokens[left].number, exponent);
        }
        Consume(right);
        m_tokens[i].op = 0;
        lastLeft = left;
        lastRight = exponent;
    }
    // Tests the last power of the range. A number from an earlier power is tested by
    // ApplyOperators when it becomes an operand there.
    if (lastLeft >= 0 && ((!IsMatrix(lastLeft) && !InRange(m_tokens[lastLeft].number)) ||
                          !std::isfinite(lastRight))) {
        SetError(kMatrixOutOfRange);
        return false;
    }
    return true;
}

// Operators in one ops string rank equally and are taken from left to right: "8-3+2" in a "+-"
// pass gives 5, then 7.
bool CMatrixEngine::ApplyOperators(int first, int last, std::string_view ops) {
    for (int i = first; i < last; ++i) {
        const char op = m_tokens[i].op;
        if (op == 0 || ops.find(op) == std::string_view::npos ||
            m_tokens[i].priority != MatrixTokenPriority::kOperator) {
            continue;
        }
        int left = 0;
        int right = 0;
        if (!Operands(i, first, last, left, right)) {
            return false;
        }
        // Numbers are tested on their way in, so a result that has grown too large is caught when
        // the next operator uses it.
        if ((!IsMatrix(left) && !InRange(m_tokens[left].number)) ||
            (!IsMatrix(right) && !InRange(m_tokens[right].number))) {
            SetError(kMatrixOutOfRange);
            return false;
        }
        if (IsMatrix(left) && IsMatrix(right)) {
            const NumberMatrix* a = NumbersOf(left);
            const NumberMatrix* b = a != nullptr ? NumbersOf(right) : nullptr;
            NumberMatrix result;
            if (b == nullptr ||
                !(op == '*' ? Multiply(*a, *b, result) : Add(*a, *b, op == '-', result))) {
                return false;
            }
            HoldNumbers(left, result);
            Consume(right);
        } else if (IsMatrix(left) || IsMatrix(right)) {
            const int matrix = IsMatrix(left) ? left : right;
            const int number = IsMatrix(left) ? right : left;
            const NumberMatrix* m = NumbersOf(matrix);
            NumberMatrix result;
            // The order matters for subtraction: "2-[M1]" is not "[M1]-2", so Scalar is told
            // whether the number stood on the left.
            if (m == nullptr || !Scalar(*m, m_tokens[number].number, op, number == left, result)) {
                return false;
            }
            // The result stays at the matrix's own token, which may be to the right of the
            // operator. The next operator still finds it, because the number is consumed.
            HoldNumbers(matrix, result);
            Consume(number);
        } else {
            // x refers to the left token's own number, so the assignment stores the result there.
            Quantity& x = m_tokens[left].number;
            const Quantity& y = m_tokens[right].number;
            x = op == '*' ? Product(x, y) : op == '+' ? Sum(x, y) : Difference(x, y);
            Consume(right);
        }
        m_tokens[i].op = 0;
    }
    return true;
}

void CMatrixEngine::ResultStep() {
    int live = 0;
    int result = -1;
    for (int i = 0; i < m_tokenCount; ++i) {
        if (IsOperand(i)) {
            ++live;
            result = i;
        }
    }
    // A scalar result is an error here: "1+2" leaves one live operand, but it is not a matrix.
    // "[M1],[M2]" fails because two are left.
    if (live != 1 || !IsMatrix(result)) {
        SetError(kMatrixExpression);
        return;
    }
    const MatrixToken& t = m_tokens[result];
    // Nothing was computed, as for "[M1]" or "+[M1]", so the input is copied directly, without the
    // completeness test made for held texts below.
    if (t.held < 0) {
        CopyMatrixInUse(m_matrices[static_cast<size_t>(t.value)], m_matrices[3]);
        return;
    }
    const HeldMatrix& h = m_held[static_cast<size_t>(t.held)];
    if (h.isText) {
        if (!IsComplete(h.text)) {
            SetError(kMatrixExpression);
            return;
        }
        CopyMatrixInUse(h.text, m_matrices[3]);
        return;
    }
    WriteNumbers(h.numbers, m_matrices[3]);
}
