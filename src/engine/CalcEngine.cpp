#include "engine/CalcEngine.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include "engine/EngineMath.h"
#include "format/Int32.h"

using namespace engine_shared;
using namespace engine_math;

namespace {

bool OpIn(char op, std::string_view set) {
    return op != 0 && set.find(op) != set.npos;
}

// Kinds of operator present in a range; passes with nothing to do are skipped.
enum RangeContent : unsigned {
    kHasFunctions = 1u << 0,
    kHasSigns = 1u << 1,
    kHasFactorials = 1u << 2,
    kHasCounts = 1u << 3,  // permutations and combinations
    kHasPowers = 1u << 4,
    kHasProducts = 1u << 5,
    kHasComplements = 1u << 6,
    kHasBitwise = 1u << 7,
};

constexpr unsigned ContentOfSwitch(char op) {
    switch (op) {
        case 'F':
            return kHasFunctions;
        case '+':
        case '-':
            return kHasSigns;
        case '!':
            return kHasFactorials;
        case 'p':
        case 'c':
            return kHasCounts;
        case '^':
            return kHasPowers;
        case '*':
        case '/':
        case '%':
        case '<':
        case '>':
            return kHasProducts;
        case 'n':
            return kHasComplements;
        case 'a':
        case 'o':
        case 'x':
        case 'y':
            return kHasBitwise;
        default:
            return 0;
    }
}

// ContentOfSwitch as a table: the passes ask for it at every token.
struct CContentTable {
    unsigned bits[256];
    constexpr CContentTable() : bits() {
        for (int c = 0; c < 256; ++c) {
            bits[c] = ContentOfSwitch(static_cast<char>(c));
        }
    }
};
constexpr CContentTable kContent;

unsigned ContentOf(char op) {
    return kContent.bits[static_cast<unsigned char>(op)];
}

struct IntegerMode {
    int radix;
    size_t maxDigits;
    const char* overflowMessage;
};

int DigitValue(char c, int radix) {
    int v = -1;
    if (IsDigit(c)) {
        v = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        v = c - 'a' + 10;
    }
    return v < radix ? v : -1;
}

}  // namespace

CCalcEngine::CCalcEngine() : m_functions(kFunctions) {}

CCalcEngine::~CCalcEngine() = default;

void CCalcEngine::SetError(int code, const std::string& arg) {
    ComposeErrorMessage(code, arg, m_resultText);
    m_error = 1;
}

void CCalcEngine::Evaluate(std::string expression) {
    EvaluateText(expression.data(), expression.size());
}

void CCalcEngine::EvaluateText(char* text, size_t length) {
    m_error = 0;
    m_tokenCount = 0;
    m_resultText.clear();
    m_result = 0.0;
    std::memset(m_tokens.data(), 0, sizeof(m_tokens));
    if (length == 0) {
        SetError(9, "");
        return;
    }
    LowerAscii(text, length);
    const std::string_view expression(text, length);

    bool ok;
    if (m_baseMode == 2 || m_baseMode == 3 || m_baseMode == 4) {
        ok = TokenizeInteger(expression);
    } else {
        TokenizeError error;
        CTokenSink sink(m_tokens.data(), m_tokenCount, error);
        ok = TokenizeDecimal(expression, m_functions, nullptr, sink);
        if (!ok) {
            SetError(error.code, error.arg);
        }
    }
    if (!ok) {
        return;
    }
    const int syntax = m_baseMode == 1 ? CheckDecimalSyntax(m_tokens.data(), m_tokenCount, false)
                                       : CheckIntegerSyntax();
    if (syntax != 0) {
        SetError(syntax, "");
        return;
    }
    Drive();
    if (m_error == 0) {
        ResultStep();
    }
}

void CCalcEngine::EvaluateTokens() {
    EvaluateTokens(true);
}

void CCalcEngine::EvaluateTokens(bool checkSyntax) {
    m_error = 0;
    m_resultText.clear();
    m_result = 0.0;
    if (m_tokenCount < 0 || m_tokenCount > MAX_TOKENS) {
        SetError(2, "");
        return;
    }
    const int syntax = checkSyntax ? CheckDecimalSyntax(m_tokens.data(), m_tokenCount, false) : 0;
    if (syntax != 0) {
        SetError(syntax, "");
        return;
    }
    Drive();
    if (m_error == 0) {
        ResultStep();
    }
}

bool CCalcEngine::TokenizeInteger(std::string_view text) {
    static constexpr IntegerMode kModes[] = {{16, 8, "Out of range(HEX MODE)"},
                                             {2, 32, "Out of range(BIN MODE)"},
                                             {8, 11, "Out of range(OCT MODE)"}};
    const IntegerMode& mode = kModes[m_baseMode - 2];
    TokenizeError error;
    CTokenSink sink(m_tokens.data(), m_tokenCount, error);
    const size_t n = text.size();
    size_t pos = 0;
    bool ok = true;
    while (ok && pos < n) {
        const char c = text[pos];
        bool word = IsLetter(c) && DigitValue(c, mode.radix) < 0;
        if (c == ' ') {
            while (++pos < n && text[pos] == ' ') {
            }
        } else if (DigitValue(c, mode.radix) >= 0) {
            const size_t start = pos;
            while (pos < n && DigitValue(text[pos], mode.radix) >= 0) {
                ++pos;
            }
            if (mode.radix == 16 && pos < n && text[pos] == 'n') {
                if (IsLetter(c)) {
                    // "and" begins with a hex digit: read the run as a word after all.
                    pos = start;
                    word = true;
                } else {
                    // No word starts with a digit; report the whole run of letters and digits.
                    while (pos < n && (IsLetter(text[pos]) || IsDigit(text[pos]))) {
                        ++pos;
                    }
                    ok = sink.Fail(5,
                                   RunArgument(std::string_view(text).substr(start, pos - start)));
                    break;
                }
            } else if (pos - start > mode.maxDigits) {
                ok = sink.Fail(10, mode.overflowMessage);
            } else {
                double value = 0.0;
                for (size_t k = start; k < pos; ++k) {
                    value = value * mode.radix + DigitValue(text[k], mode.radix);
                }
                ok = sink.PushNumber(value);
            }
        } else if (c == '+' || c == '-' || c == '*' || c == '/') {
            ok = sink.PushOperator(c);
            ++pos;
        } else if (c == '(' || c == ')') {
            ok = sink.Push(c, 0, 0, 50, 0.0);
            ++pos;
        } else if (c == '<' || c == '>') {
            ok = sink.TakeShift(text, pos);
        } else if (!word) {
            ok = sink.Fail(5, std::string(1, c));
        }
        if (ok && word) {
            const size_t start = pos;
            while (pos < n && IsLetter(text[pos])) {
                ++pos;
            }
            if (pos == n) {
                ok = sink.Fail(2);
                break;
            }
            const std::string_view w = std::string_view(text).substr(start, pos - start);
            char op = 0;
            if (w == "and") {
                op = 'a';
            } else if (w == "or") {
                op = 'o';
            } else if (w == "xor") {
                op = 'x';
            } else if (w == "xnor") {
                op = 'y';
            } else if (w == "not") {
                op = 'n';
            }
            ok = op != 0 ? sink.PushOperator(op) : sink.Fail(5, RunArgument(w));
        }
    }
    if (!ok) {
        SetError(error.code, error.arg);
    }
    return ok;
}

int CCalcEngine::CheckIntegerSyntax() const {
    if (!ParenthesesMatch(m_tokens.data(), m_tokenCount)) {
        return 1;
    }
    for (int i = 0; i < m_tokenCount; ++i) {
        const CalcToken& t = m_tokens[i];
        const CalcToken* prev = i > 0 ? &m_tokens[i - 1] : nullptr;
        const CalcToken* next = i < m_tokenCount - 1 ? &m_tokens[i + 1] : nullptr;
        const bool prevNumber = prev != nullptr && prev->isNumber == 1;
        const bool nextNumber = next != nullptr && next->isNumber == 1;
        if (t.isNumber == 1) {
            if ((prev != nullptr && prev->op == ')') || (next != nullptr && next->op == '(')) {
                return 2;
            }
            continue;
        }
        if (t.priority == 10) {
            if (next == nullptr) {
                return 2;
            }
            if (prev == nullptr && OpIn(t.op, "*/aoxy<>")) {
                return 2;
            }
        }
        switch (t.op) {
            case '+':
            case '-':
                if (next != nullptr && !nextNumber && !OpIn(next->op, "n(+-")) {
                    return 2;
                }
                break;
            case 'a':
            case 'o':
            case 'x':
            case 'y':
                if (prev != nullptr && !prevNumber && prev->op != ')') {
                    return 2;
                }
                if (next != nullptr && !nextNumber && !OpIn(next->op, "(n")) {
                    return 2;
                }
                break;
            case 'n':
                if (prev != nullptr && (prevNumber || !OpIn(prev->op, "*/+-<>(aoxy"))) {
                    return 2;
                }
                if (next != nullptr && !nextNumber && next->op != '(') {
                    return 2;
                }
                break;
            case '*':
            case '/':
            case '<':
            case '>':
                if (prev != nullptr && !prevNumber && prev->op != ')') {
                    return 2;
                }
                if (next != nullptr && !nextNumber && !OpIn(next->op, "(+-n")) {
                    return 2;
                }
                break;
            case '(':
                if ((prev != nullptr && prev->op == ')') || (next != nullptr && next->op == ')')) {
                    return 2;
                }
                break;
            case ')':
                if ((prev != nullptr && prev->op == '(') || (next != nullptr && next->op == '(')) {
                    return 2;
                }
                break;
            default:
                break;
        }
    }
    return 0;
}

void CCalcEngine::Drive() {
    m_pendingClose = 0;
    for (int i = 0; i < m_tokenCount; ++i) {
        if (!IsOperator(i, ')')) {
            continue;
        }
        int j = 0;
        for (int k = i - 1; k >= 1; --k) {
            if (IsOperator(k, '(')) {
                j = k;
                break;
            }
        }
        if (j > 0 && IsOperator(j - 1, 'F')) {
            m_pendingClose = i;
        }
        EvaluateRange(j, i);
        if (m_error == 0 && m_pendingClose != 0) {
            ApplyFunctions(j - 1, m_pendingClose, ScanRange(j - 1, m_pendingClose));
        }
        m_pendingClose = 0;
        if (m_error != 0) {
            return;
        }
        m_tokens[j].op = 0;
        m_tokens[i].op = 0;
    }
    EvaluateRange(0, m_tokenCount);
}

void CCalcEngine::EvaluateRange(int first, int last) {
    if (m_baseMode == 1) {
        EvaluateDecimalRange(first, last);
    } else {
        EvaluateIntegerRange(first, last);
    }
}

unsigned CCalcEngine::ScanRange(int first, int last) const {
    unsigned content = 0;
    for (int i = first; i < last; ++i) {
        if (m_tokens[i].isNumber == 0) {
            content |= ContentOf(m_tokens[i].op);
        }
    }
    return content;
}

void CCalcEngine::EvaluateDecimalRange(int first, int last) {
    const unsigned content = ScanRange(first, last);
    if (content & kHasFunctions) {
        for (int k = last - 1; k >= first; --k) {
            if (IsOperator(k, 'F') && !ApplyFunctions(k, last, content)) {
                return;
            }
        }
    }
    if (ApplyLevelsBeforeFunctions(first, last, content) &&
        (!(content & kHasProducts) || ApplyMultiplicative(first, last, true)) &&
        (content & kHasSigns)) {
        ApplyAdditive(first, last);
    }
}

void CCalcEngine::EvaluateIntegerRange(int first, int last) {
    const unsigned content = ScanRange(first, last);
    if ((!(content & kHasComplements) || ApplyComplements(first, last)) &&
        (!(content & kHasSigns) || ApplyUnarySigns(first, last)) &&
        (!(content & kHasProducts) || ApplyMultiplicative(first, last, false)) &&
        (content & (kHasSigns | kHasBitwise))) {
        ApplyIntegerAdditive(first, last);
    }
}

bool CCalcEngine::ApplyLevelsBeforeFunctions(int first, int last, unsigned content) {
    return (!(content & kHasSigns) || ApplyUnarySigns(first, last)) &&
           (!(content & kHasFactorials) || ApplyFactorials(first, last)) &&
           (!(content & kHasCounts) || ApplyPermutations(first, last)) &&
           (!(content & kHasPowers) || ApplyPowers(first, last));
}

void CCalcEngine::ResultStep() {
    int live = 0;
    int index = -1;
    for (int i = 0; i < m_tokenCount; ++i) {
        if (IsLive(i)) {
            ++live;
            index = i;
        }
    }
    if (live != 1) {
        SetError(2, "");
        return;
    }
    m_result = m_tokens[index].value;
    if (!std::isfinite(m_result)) {
        SetError(0, "");
    }
}

int CCalcEngine::FindLiveBefore(int i) const {
    for (int k = i - 1; k >= 0; --k) {
        if (IsLive(k)) {
            return k;
        }
    }
    return -1;
}

int CCalcEngine::FindLiveAfter(int i) const {
    for (int k = i + 1; k < m_tokenCount; ++k) {
        if (IsLive(k)) {
            return k;
        }
    }
    return -1;
}

bool CCalcEngine::Operands(int i, int& left, int& right) {
    left = FindLiveBefore(i);
    right = FindLiveAfter(i);
    if (left < 0 || right < 0) {
        SetError(2, "");
        return false;
    }
    return true;
}

void CCalcEngine::Combine(int i, int left, int right, double value) {
    m_tokens[left].value = value;
    m_tokens[i].op = 0;
    m_tokens[right].isNumber = 0;
}

bool CCalcEngine::ApplyFunctions(int first, int last, unsigned content) {
    if (!ApplyLevelsBeforeFunctions(first, last, content)) {
        return false;
    }
    for (int i = first; i < last; ++i) {
        CalcToken& f = m_tokens[i];
        if (f.priority != 40 || f.op == 0 || f.isNumber != 0) {
            continue;
        }
        const int arg = FindLiveAfter(i);
        if (arg < 0) {
            SetError(2, "");
            return false;
        }
        const double x = m_tokens[arg].value;
        if (!std::isfinite(x)) {
            SetError(0, "");
            return false;
        }
        double result;
        if (!ComputeFunction(f.funcCode, x, result)) {
            return false;
        }
        m_tokens[arg].value = result;
        f.op = 0;
        f.isNumber = 0;
        f.value = 0.0;
    }
    return true;
}

bool CCalcEngine::ApplyUnarySigns(int first, int last) {
    for (char sign : {'-', '+'}) {
        for (int i = first; i < last; ++i) {
            if (!IsOperator(i, sign)) {
                continue;
            }
            int p = i - 1;
            while (p >= 0 && m_tokens[p].op == 0 && m_tokens[p].isNumber == 0) {
                --p;
            }
            const bool unary = p < 0 || (!IsLive(p) && m_tokens[p].op != '!');
            if (!unary) {
                continue;
            }
            if (sign == '-') {
                const int r = FindLiveAfter(i);
                if (r < 0) {
                    SetError(2, "");
                    return false;
                }
                m_tokens[r].value *= -1.0;
            }
            m_tokens[i].op = 0;
        }
    }
    return true;
}

bool CCalcEngine::ApplyFactorials(int first, int last) {
    for (int i = first; i < last; ++i) {
        if (!IsOperator(i, '!')) {
            continue;
        }
        const int left = FindLiveBefore(i);
        if (left < 0) {
            SetError(4, "!");
            return false;
        }
        const double v = m_tokens[left].value;
        if (!(v < 150.0)) {
            SetError(0, "");
            return false;
        }
        const double r = Factorial(v);
        if (r == -1.0) {
            SetError(7, "!");
            return false;
        }
        m_tokens[left].value = r;
        m_tokens[i].op = 0;
    }
    return true;
}

bool CCalcEngine::ApplyPermutations(int first, int last) {
    for (int i = first; i < last; ++i) {
        const bool perm = IsOperator(i, 'p');
        if (!perm && !IsOperator(i, 'c')) {
            continue;
        }
        int left;
        int right;
        if (!Operands(i, left, right)) {
            return false;
        }
        const double n = m_tokens[left].value;
        const double r = m_tokens[right].value;
        if (r > n || n < 0 || r < 0) {
            SetError(6, perm ? "Permutation" : "Combination");
            return false;
        }
        if (!IsInt32Value(n) || !IsInt32Value(r)) {
            SetError(7, perm ? "Permu.." : "Combi..");
            return false;
        }
        const double value = perm ? Factorial(n) / Factorial(n - r)
                                  : Factorial(n) / (Factorial(n - r) * Factorial(r));
        Combine(i, left, right, value);
    }
    return true;
}

bool CCalcEngine::ApplyPowers(int first, int last) {
    int lastLeft = -1;
    int lastRight = -1;
    for (int i = first; i < last; ++i) {
        if (!IsOperator(i, '^')) {
            continue;
        }
        if (!Operands(i, lastLeft, lastRight)) {
            return false;
        }
        Combine(i, lastLeft, lastRight,
                std::pow(m_tokens[lastLeft].value, m_tokens[lastRight].value));
    }
    if (lastLeft >= 0 &&
        (!std::isfinite(m_tokens[lastLeft].value) || !std::isfinite(m_tokens[lastRight].value))) {
        SetError(0, "");
        return false;
    }
    return true;
}

bool CCalcEngine::ApplyMultiplicative(int first, int last, bool remainder) {
    for (int i = first; i < last; ++i) {
        const char op = m_tokens[i].isNumber == 0 ? m_tokens[i].op : 0;
        if (op == 0 || ContentOf(op) != kHasProducts || (op == '%' && !remainder)) {
            continue;
        }
        int left;
        int right;
        if (!Operands(i, left, right)) {
            return false;
        }
        const double a = m_tokens[left].value;
        const double b = m_tokens[right].value;
        if (!std::isfinite(a) || !std::isfinite(b)) {
            SetError(0, "");
            return false;
        }
        double value = 0.0;
        switch (op) {
            case '*':
                value = a * b;
                break;
            case '/':
                if (b == 0) {
                    SetError(6, "Division");
                    return false;
                }
                value = a / b;
                break;
            case '%':
                if (b == 0) {
                    SetError(6, "Remainder");
                    return false;
                }
                value = std::fmod(a, b);
                break;
            case '<':
                value = ShiftLeft(a, b);
                break;
            default:
                value = ShiftRight(a, b);
                break;
        }
        Combine(i, left, right, value);
    }
    return true;
}

bool CCalcEngine::ApplyAdditive(int first, int last) {
    for (int i = first; i < last; ++i) {
        const bool plus = IsOperator(i, '+');
        if (!plus && !IsOperator(i, '-')) {
            continue;
        }
        int left;
        int right;
        if (!Operands(i, left, right)) {
            return false;
        }
        const double a = m_tokens[left].value;
        const double b = m_tokens[right].value;
        if (!std::isfinite(a) || !std::isfinite(b)) {
            SetError(0, "");
            return false;
        }
        Combine(i, left, right, plus ? a + b : a - b);
    }
    return true;
}

bool CCalcEngine::ApplyComplements(int first, int last) {
    for (int i = first; i < last; ++i) {
        if (!IsOperator(i, 'n')) {
            continue;
        }
        const int r = FindLiveAfter(i);
        if (r < 0) {
            SetError(2, "");
            return false;
        }
        if (!std::isfinite(m_tokens[r].value)) {
            SetError(0, "");
            return false;
        }
        m_tokens[r].value = ~ToInt32(m_tokens[r].value);
        m_tokens[i].op = 0;
    }
    return true;
}

bool CCalcEngine::ApplyIntegerAdditive(int first, int last) {
    for (int i = first; i < last; ++i) {
        const char op = m_tokens[i].isNumber == 0 ? m_tokens[i].op : 0;
        if (op == 0 || (ContentOf(op) & (kHasSigns | kHasBitwise)) == 0) {
            continue;
        }
        int left;
        int right;
        if (!Operands(i, left, right)) {
            return false;
        }
        const double a = m_tokens[left].value;
        const double b = m_tokens[right].value;
        if (!std::isfinite(a) || !std::isfinite(b)) {
            SetError(0, "");
            return false;
        }
        double value;
        switch (op) {
            case '+':
                value = a + b;
                break;
            case '-':
                value = a - b;
                break;
            case 'a':
                value = ToInt32(a) & ToInt32(b);
                break;
            case 'o':
                value = ToInt32(a) | ToInt32(b);
                break;
            case 'x':
                value = ToInt32(a) ^ ToInt32(b);
                break;
            default:
                value = ~(ToInt32(a) ^ ToInt32(b));
                break;
        }
        Combine(i, left, right, value);
    }
    return true;
}

bool CCalcEngine::ComputeFunction(int32_t code, double x, double& result) {
    const char* failArg = nullptr;
    if (engine_math::ComputeFunction(code, x, m_angleMode != 2, result, failArg)) {
        return true;
    }
    if (failArg != nullptr) {
        SetError(6, failArg);
    } else {
        SetError(2, "");
    }
    return false;
}
