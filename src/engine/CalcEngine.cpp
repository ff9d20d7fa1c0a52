/*
 * Turns expression text into tokens and shrinks the token array in place until one number is left.
 * The text is lower-cased, split by the decimal or the integer tokenizer and checked for syntax;
 * EvaluateTokens joins after the tokenizer with tokens its caller filled in. Drive works through
 * the parentheses from the inside out, and the passes take one precedence level at a time over a
 * range. A spent operator gets op 0 and a spent operand isNumber 0, so tokens keep their indexes
 * while blanks build up between the live numbers. A failing pass calls SetError and returns false,
 * which stops the later ones.
 */
#include "engine/CalcEngine.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include "engine/AngleMode.h"
#include "engine/EngineMath.h"
#include "format/BaseMode.h"
#include "format/Int32.h"

using namespace engine_shared;
using namespace engine_math;

namespace {

// Kinds of operator present in a range; passes with nothing to do are skipped.
enum RangeContent : unsigned {
    kHasFunctions = 1u << 0,
    // Set by unary and binary signs alike, so the sign pass and the additive pass both go by it.
    kHasSigns = 1u << 1,
    kHasFactorials = 1u << 2,
    kHasCounts = 1u << 3,  // permutations and combinations
    kHasPowers = 1u << 4,
    kHasProducts = 1u << 5,
    kHasComplements = 1u << 6,
    kHasBitwise = 1u << 7,
};

// Has to agree with the operator sets below: an operator added to kProducts but not here would
// leave its bit unset, and the pass could be skipped with the operator still in the range.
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

// The cast keeps the index within 0 to 255 where char is signed; the byte 0xE9 would otherwise be
// -23.
unsigned ContentOf(char op) {
    return kContent.bits[static_cast<unsigned char>(op)];
}

}  // namespace

// The operators of one level of binary operators, as a table: the passes ask at every token.
struct OperatorSet {
    bool has[256] = {};
    constexpr explicit OperatorSet(std::string_view ops) {
        for (char op : ops) {
            has[static_cast<unsigned char>(op)] = true;
        }
    }
    constexpr bool Has(char op) const { return has[static_cast<unsigned char>(op)]; }
};

namespace {

constexpr OperatorSet kCounts("pc");             // permutations and combinations
constexpr OperatorSet kProducts("*/%<>");        // and the shifts
constexpr OperatorSet kIntegerProducts("*/<>");  // the integer bases have no remainder
constexpr OperatorSet kSums("+-");
constexpr OperatorSet kIntegerSums("+-aoxy");  // with and, or, xor and xnor

struct IntegerMode {
    int radix;
    // Counts digits as typed, leading zeros included: 000000001 is too long in hexadecimal
    // although its value is 1.
    size_t maxDigits;
    const char* overflowMessage;
};

// Gives -1 for a character that is no digit and for a digit too large for the radix: '8' in radix
// 8 yields 8, which is not below 8. Only lower-case a to f count, so the text must be lower-cased
// first.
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

// A second call replaces the message of the first, so callers return at once after an error.
void CCalcEngine::SetError(int code, const std::string& arg) {
    ComposeErrorMessage(code, arg, m_resultText);
    m_error = 1;
}

// Taken by value because EvaluateText lower-cases its buffer in place; the caller's string stays
// as it was.
void CCalcEngine::Evaluate(std::string expression) {
    EvaluateText(expression.data(), expression.size());
}

void CCalcEngine::EvaluateText(char* text, size_t length) {
    m_error = 0;
    m_tokenCount = 0;
    m_resultText.clear();
    m_result = 0.0;
    // Every token is zero again; only those the last evaluation may have written are cleared,
    // so a short line is not spent on clearing the whole array.
    std::memset(m_tokens.data(), 0, sizeof(CalcToken) * static_cast<size_t>(m_writtenTokens));
    m_writtenTokens = MAX_TOKENS;  // until the tokenizer says how many it wrote
    if (length == 0) {
        SetError(EngineError::kEmpty, "");
        return;
    }
    LowerAscii(text, length);
    const std::string_view expression(text, length);

    bool ok;
    if (BaseMode::IsInteger(m_baseMode)) {
        ok = TokenizeInteger(expression);
    } else {
        TokenizeError error;
        CTokenSink sink(m_tokens.data(), m_tokenCount, error);
        ok = TokenizeDecimal(expression, m_functions, nullptr, sink);
        // TokenizeInteger has already set its own message when it returns false; the decimal
        // tokenizer only fills in error.
        if (!ok) {
            SetError(error.code, error.arg);
        }
    }
    // The passes below work within the tokens the tokenizer wrote.
    m_writtenTokens = m_tokenCount;
    if (!ok) {
        return;
    }
    const int syntax = m_baseMode == BaseMode::kDecimal
                           ? CheckDecimalSyntax(m_tokens.data(), m_tokenCount, false)
                           : CheckIntegerSyntax(m_tokens.data(), m_tokenCount);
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

// Clears no tokens, unlike EvaluateText, since they are the input. The passes overwrite them, so
// they have to be filled in again before another evaluation.
void CCalcEngine::EvaluateTokens(bool checkSyntax) {
    m_writtenTokens = MAX_TOKENS;  // the caller may have written any of them
    m_error = 0;
    m_resultText.clear();
    m_result = 0.0;
    // The count comes from the caller, so it is checked before it bounds a loop over the array.
    if (m_tokenCount < 0 || m_tokenCount > MAX_TOKENS) {
        SetError(EngineError::kSyntax, "");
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
    // The rows of kModes must follow the BaseMode values, which have to run on from kHexadecimal
    // as hexadecimal, binary, octal.
    const IntegerMode& mode = kModes[m_baseMode - BaseMode::kHexadecimal];
    TokenizeError error;
    CTokenSink sink(m_tokens.data(), m_tokenCount, error);
    const size_t n = text.size();
    size_t pos = 0;
    bool ok = true;
    while (ok && pos < n) {
        const char c = text[pos];
        // In hexadecimal, a to f are digits, so "and" does not count as a word here and is caught
        // in the digit branch.
        bool word = IsLetter(c) && DigitValue(c, mode.radix) < 0;
        if (c == ' ') {
            while (++pos < n && text[pos] == ' ') {
            }
        } else if (DigitValue(c, mode.radix) >= 0) {
            const size_t start = pos;
            while (pos < n && DigitValue(text[pos], mode.radix) >= 0) {
                ++pos;
            }
            // Of the word operators only "and" begins with a hex digit, and its digit run stops at
            // the n. "5 and 3" works, while "5and3" reads 5a, meets the n and is reported whole.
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
                    ok = sink.Fail(EngineError::kNotSupported,
                                   RunArgument(std::string_view(text).substr(start, pos - start)));
                    break;
                }
            } else if (pos - start > mode.maxDigits) {
                ok = sink.Fail(EngineError::kMessage, mode.overflowMessage);
            } else {
                // Built digit by digit: hexadecimal 1f gives 1, then 1 * 16 + 15 = 31. The longest
                // run let through is 11 octal digits, 33 bits, which a double holds exactly.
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
            ok = sink.PushParenthesis(c);
            ++pos;
        } else if (c == '<' || c == '>') {
            ok = sink.TakeShift(text, pos);
        } else if (!word) {
            ok = sink.Fail(EngineError::kNotSupported, std::string(1, c));
        }
        // Not another else branch, because the digit branch may have set word after moving pos
        // back.
        if (ok && word) {
            const size_t start = pos;
            // Takes letters that are hex digits too: "5 or a+1" holds the operator "or", but in "5
            // ora+1" the word is "ora" and is not supported.
            while (pos < n && IsLetter(text[pos])) {
                ++pos;
            }
            // No operand can follow a word that ends the text, so this is a syntax error whatever
            // the word is.
            if (pos == n) {
                ok = sink.Fail(EngineError::kSyntax);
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
            ok = op != 0 ? sink.PushOperator(op)
                         : sink.Fail(EngineError::kNotSupported, RunArgument(w));
        }
    }
    if (!ok) {
        SetError(error.code, error.arg);
    }
    return ok;
}

// The first ')' from the left pairs with the nearest '(' before it, and blanking both makes this
// true of the next ')'. In 2*(3+4) the group leaves 7 in the slot of the 3; the last
// EvaluateRange, over the whole array, then finds 2 * 7 = 14.
void CCalcEngine::Drive() {
    m_pendingClose = 0;
    for (int i = 0; i < m_tokenCount; ++i) {
        if (!IsOperator(i, ')')) {
            continue;
        }
        // Stays 0 when the '(' is token 0, which is why the search can stop at 1.
        int j = 0;
        for (int k = i - 1; k >= 1; --k) {
            if (IsOperator(k, '(')) {
                j = k;
                break;
            }
        }
        // A function right before the group is applied as soon as the group is reduced, so in
        // f(3)^2 the power acts on the result of f. 0 can mean "none pending", as such a ')' has
        // at least two tokens before it.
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
        // A '(' left standing would be taken as the partner of the next ')': in ((1)+2) the outer
        // group would start at the inner parenthesis.
        m_tokens[j].op = 0;
        m_tokens[i].op = 0;
    }
    EvaluateRange(0, m_tokenCount);
}

void CCalcEngine::EvaluateRange(int first, int last) {
    if (m_baseMode == BaseMode::kDecimal) {
        EvaluateDecimalRange(first, last);
    } else {
        EvaluateIntegerRange(first, last);
    }
}

// One scan serves several passes. They only remove operators, so a bit may outlive its last
// operator, which costs an idle pass, but no operator is missed.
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
        // Functions still here have no parentheses of their own. Going from the right does g
        // before f in f g 3. The argument takes in powers but not products: f 3^2 is f(9), f 3*2
        // is f(3)*2.
        for (int k = last - 1; k >= first; --k) {
            if (IsOperator(k, 'F') && !ApplyFunctions(k, last, content)) {
                return;
            }
        }
    }
    // A level with no operators counts as done, and the first failure ends the chain.
    if (ApplyLevelsBeforeFunctions(first, last, content) &&
        (!(content & kHasProducts) || ApplyMultiplicative(first, last, true)) &&
        (content & kHasSigns)) {
        ApplyAdditive(first, last);
    }
}

// Sums and bitwise operators share one level, taken from left to right: 1 or 2+3 is 3 + 3 = 6, not
// 1 or 5.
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
        SetError(EngineError::kSyntax, "");
        return;
    }
    m_result = m_tokens[index].value;
    // The passes test operands before an operation, so an overflow in the last sum or product
    // shows up only here.
    if (!std::isfinite(m_result)) {
        SetError(EngineError::kOutOfRange, "");
    }
}

// Searches the whole array, not just the range in hand, and skips blanks and parentheses: in
// 2*(3+4) the * reaches the 7 this way. FindLiveAfter does the same to the right.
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
        SetError(EngineError::kSyntax, "");
        return false;
    }
    return true;
}

// The result goes to the left slot, where the next operator of the level finds it: 8-3-2 gives 5,
// then 3. A number token must carry op 0, or clearing isNumber would turn the right slot into an
// operator.
void CCalcEngine::Combine(int i, int left, int right, double value) {
    m_tokens[left].value = value;
    m_tokens[i].op = 0;
    m_tokens[right].isNumber = 0;
}

bool CCalcEngine::ApplyFunctions(int first, int last, unsigned content) {
    // Reduces the argument first, so that the search below finds a finished number.
    if (!ApplyLevelsBeforeFunctions(first, last, content)) {
        return false;
    }
    for (int i = first; i < last; ++i) {
        CalcToken& f = m_tokens[i];
        // An applied function keeps its priority; op 0 is what stops it from being applied twice.
        if (f.priority != TokenPriority::kFunction || f.op == 0 || f.isNumber != 0) {
            continue;
        }
        const int arg = FindLiveAfter(i);
        if (arg < 0) {
            SetError(EngineError::kSyntax, "");
            return false;
        }
        const double x = m_tokens[arg].value;
        if (!std::isfinite(x)) {
            SetError(EngineError::kOutOfRange, "");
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
    // Signs come before powers, so -2^2 is (-2)^2 = 4. A unary plus is merely blanked.
    for (char sign : {'-', '+'}) {
        for (int i = first; i < last; ++i) {
            if (!IsOperator(i, sign)) {
                continue;
            }
            int p = i - 1;
            while (p >= 0 && m_tokens[p].op == 0 && m_tokens[p].isNumber == 0) {
                --p;
            }
            // The nearest unspent token to the left decides. In 2--3 the second minus follows an
            // operator, so it negates the 3 and the result is 5. A '!' ends a value, as factorials
            // run after this pass: the minus in 3!-2 is binary.
            const bool unary = p < 0 || (!IsLive(p) && m_tokens[p].op != '!');
            if (!unary) {
                continue;
            }
            if (sign == '-') {
                const int r = FindLiveAfter(i);
                if (r < 0) {
                    SetError(EngineError::kSyntax, "");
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
            SetError(EngineError::kNeedsArgument, "!");
            return false;
        }
        const double v = m_tokens[left].value;
        // Written as a negation so that NaN is refused too; 149 passes, 150 does not.
        if (!(v < 150.0)) {
            SetError(EngineError::kOutOfRange, "");
            return false;
        }
        const double r = Factorial(v);
        // -1 is the failure mark of Factorial; no real factorial is negative.
        if (r == -1.0) {
            SetError(EngineError::kNonInteger, "!");
            return false;
        }
        // Kept in the operand's slot so that a second '!' finds it: 3!! is 6, then 720.
        m_tokens[left].value = r;
        m_tokens[i].op = 0;
    }
    return true;
}

bool CCalcEngine::ApplyPermutations(int first, int last) {
    return ApplyBinary(first, last, kCounts, false, &CCalcEngine::CountValue);
}

// 5p2 is 120 / 6 = 20 and 5c2 is 120 / (6 * 2) = 10. The limits are tested first, so 2.5p3 reports
// the limit and not the non-integer.
bool CCalcEngine::CountValue(char op, double n, double r, double& value) {
    const bool perm = op == 'p';
    if (r > n || n < 0 || r < 0) {
        SetError(EngineError::kLimit, perm ? "Permutation" : "Combination");
        return false;
    }
    if (!IsInt32Value(n) || !IsInt32Value(r)) {
        SetError(EngineError::kNonInteger, perm ? "Permu.." : "Combi..");
        return false;
    }
    value =
        perm ? Factorial(n) / Factorial(n - r) : Factorial(n) / (Factorial(n - r) * Factorial(r));
    return true;
}

// Works from the left, so 2^3^2 is 8^2 = 64.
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
    // Tests the last power of the range, for instance NaN from (-8)^0.5. The right slot can still
    // be read, as Combine clears its isNumber but not its value.
    if (lastLeft >= 0 &&
        (!std::isfinite(m_tokens[lastLeft].value) || !std::isfinite(m_tokens[lastRight].value))) {
        SetError(EngineError::kOutOfRange, "");
        return false;
    }
    return true;
}

bool CCalcEngine::ApplyMultiplicative(int first, int last, bool remainder) {
    return ApplyBinary(first, last, remainder ? kProducts : kIntegerProducts, true,
                       &CCalcEngine::ProductValue);
}

bool CCalcEngine::ProductValue(char op, double a, double b, double& value) {
    switch (op) {
        case '*':
            value = a * b;
            return true;
        case '/':
            if (b == 0) {
                SetError(EngineError::kLimit, "Division");
                return false;
            }
            value = a / b;
            return true;
        case '%':
            if (b == 0) {
                SetError(EngineError::kLimit, "Remainder");
                return false;
            }
            // The remainder takes the sign of the left operand: -7%3 is -1.
            value = std::fmod(a, b);
            return true;
        case '<':
            value = ShiftLeft(a, b);
            return true;
        // Only '>' gets here, since ApplyBinary passes on just the operators of its set.
        default:
            value = ShiftRight(a, b);
            return true;
    }
}

bool CCalcEngine::ApplyAdditive(int first, int last) {
    return ApplyBinary(first, last, kSums, true, &CCalcEngine::SumValue);
}

bool CCalcEngine::SumValue(char op, double a, double b, double& value) {
    value = op == '+' ? a + b : a - b;
    return true;
}

bool CCalcEngine::ApplyComplements(int first, int last) {
    for (int i = first; i < last; ++i) {
        if (!IsOperator(i, 'n')) {
            continue;
        }
        const int r = FindLiveAfter(i);
        if (r < 0) {
            SetError(EngineError::kSyntax, "");
            return false;
        }
        if (!std::isfinite(m_tokens[r].value)) {
            SetError(EngineError::kOutOfRange, "");
            return false;
        }
        // not 5 is -6. In not not 5 both operators act on the same slot, which goes to -6 and back
        // to 5.
        m_tokens[r].value = ~ToInt32(m_tokens[r].value);
        m_tokens[i].op = 0;
    }
    return true;
}

bool CCalcEngine::ApplyIntegerAdditive(int first, int last) {
    return ApplyBinary(first, last, kIntegerSums, true, &CCalcEngine::IntegerSumValue);
}

bool CCalcEngine::IntegerSumValue(char op, double a, double b, double& value) {
    switch (op) {
        case '+':
            // Sums stay doubles and are not cut to 32 bits here; only the bitwise operators
            // convert their operands.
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
            // This is xnor: 5 and 3 differ in the bits of 6, and ~6 is -7.
            value = ~(ToInt32(a) ^ ToInt32(b));
            break;
    }
    return true;
}

// One left-to-right pass over a level of binary operators: each takes the live numbers on both
// sides, which must be finite where finiteOperands says so, and leaves its value in the left.
bool CCalcEngine::ApplyBinary(int first, int last, const OperatorSet& ops, bool finiteOperands,
                              BinaryValue value) {
    for (int i = first; i < last; ++i) {
        if (m_tokens[i].isNumber != 0 || !ops.Has(m_tokens[i].op)) {
            continue;
        }
        int left;
        int right;
        if (!Operands(i, left, right)) {
            return false;
        }
        const double a = m_tokens[left].value;
        const double b = m_tokens[right].value;
        if (finiteOperands && (!std::isfinite(a) || !std::isfinite(b))) {
            SetError(EngineError::kOutOfRange, "");
            return false;
        }
        double result = 0.0;
        // The value method has set the message by the time it returns false.
        if (!(this->*value)(m_tokens[i].op, a, b, result)) {
            return false;
        }
        Combine(i, left, right, result);
    }
    return true;
}

bool CCalcEngine::ComputeFunction(int32_t code, double x, double& result) {
    const CalcFunction* function = FunctionOfCode(code);
    if (function == nullptr) {
        SetError(EngineError::kSyntax, "");
        return false;
    }
    // Any mode other than kRadians counts as degrees. A false return is reported as a limit error
    // under the function's name.
    if (!function->apply(x, m_angleMode != AngleMode::kRadians, result)) {
        SetError(EngineError::kLimit, std::string(function->name));
        return false;
    }
    return true;
}
