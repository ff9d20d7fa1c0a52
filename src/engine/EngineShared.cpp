#include "engine/EngineShared.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <system_error>

namespace engine_shared {

namespace {

// The conversion of a number text of at most 30 characters; like atof, but independent of the
// C locale (a GUI may have switched the decimal separator) and without copying.
double ParseNumberText(const char* first, const char* last) {
    // Up to 15 plain digits are exact as an integer; the common case skips the general parser.
    if (last - first <= 15) {
        uint64_t whole = 0;
        const char* p = first;
        while (p != last && IsDigit(*p)) {
            whole = whole * 10 + static_cast<uint64_t>(*p - '0');
            ++p;
        }
        if (p == last) {
            return static_cast<double>(whole);
        }
    }
    double value = 0.0;
    auto result = std::from_chars(first, last, value);
    if (result.ec == std::errc::invalid_argument) {
        return 0.0;  // ".", ".e5": atof finds no digits
    }
    if (result.ec == std::errc::result_out_of_range) {
        // Thirty characters cannot overflow without an exponent; its sign tells which way.
        for (const char* p = first; p + 1 < result.ptr; ++p) {
            if (*p == 'e') {
                return p[1] == '-' ? 0.0 : HUGE_VAL;
            }
        }
        return HUGE_VAL;
    }
    return value;
}

const CalcFunction* FindFunction(const CalcFunctionTable& functions, std::string_view word) {
    for (const CalcFunction& f : functions) {
        if (f.name == word) {
            return &f;
        }
    }
    return nullptr;
}

bool TakeNumber(std::string_view text, size_t& pos, CTokenSink& sink) {
    const size_t start = pos;
    const size_t n = text.size();
    size_t exponents = 0;
    size_t dots = 0;
    bool dotAfterExponent = false;
    while (pos < n) {
        const char d = text[pos];
        if (IsDigit(d)) {
            ++pos;
        } else if (d == '.') {
            ++dots;
            dotAfterExponent = dotAfterExponent || exponents > 0;
            ++pos;
        } else if (d == 'e') {
            ++exponents;
            ++pos;
            if (pos < n && (text[pos] == '+' || text[pos] == '-')) {
                ++pos;
            }
        } else {
            break;
        }
    }
    if (exponents > 1 || dots > 1) {
        return sink.Fail(EngineError::kSyntax);
    }
    if (pos - start >= 31) {
        return sink.Fail(EngineError::kTooLong);
    }
    if (dotAfterExponent) {
        return sink.Fail(EngineError::kSyntax);
    }
    return sink.PushNumber(ParseNumberText(text.data() + start, text.data() + pos));
}

bool TakeWord(std::string_view text, size_t& pos, const CalcFunctionTable& functions,
              FormulaVariables* vars, CTokenSink& sink) {
    const size_t start = pos;
    while (pos < text.size() && IsLetter(text[pos])) {
        ++pos;
    }
    const std::string_view word = text.substr(start, pos - start);
    const bool atEnd = pos == text.size();

    if (word == "pi") {
        return sink.PushNumber(kPi);
    }
    if (word == "p" || word == "c") {
        return sink.PushOperator(word[0]);
    }
    if (vars != nullptr && (word == "x" || word == "y" || word == "z")) {
        const char v = word[0];
        if (v == 'y' && vars->argType == FormulaArgs::kX) {
            return sink.Fail(EngineError::kMessage, "Can not use variable Y");
        }
        if (v == 'z' && (vars->argType == FormulaArgs::kX || vars->argType == FormulaArgs::kXY)) {
            return sink.Fail(EngineError::kMessage, "Can not use variable Z");
        }
        vars->seen[v - 'x'] = true;
        return sink.Push(v, 1, 0, TokenPriority::kNumber, 0.0);
    }
    const CalcFunction* function = FindFunction(functions, word);
    if (function == nullptr) {
        return sink.Fail(EngineError::kNotSupported, RunArgument(word));
    }
    if (!sink.PushFunction(function->code)) {
        return false;
    }
    if (atEnd) {
        return sink.Fail(EngineError::kNeedsArgument, std::string(word));
    }
    return true;
}

bool CheckVariables(const FormulaVariables& vars, CTokenSink& sink) {
    if (!vars.seen[0]) {
        return sink.Fail(EngineError::kMessage, "Argument error : Missing variable X");
    }
    if (vars.argType == FormulaArgs::kX) {
        return true;
    }
    if (!vars.seen[1]) {
        return sink.Fail(EngineError::kMessage, "Argument error : Missing variable Y");
    }
    if (vars.argType == FormulaArgs::kXY) {
        return true;
    }
    if (!vars.seen[2]) {
        return sink.Fail(EngineError::kMessage, "Argument error : Missing variable Z");
    }
    return true;
}

}  // namespace

namespace {

// A message: its text before the argument, whether the argument follows (cut for
// kNotSupported), and its text after it.
struct ErrorText {
    const char* before;
    bool withArgument;
    const char* after;
};

// By error number; entry 3 is no error and has no message.
constexpr ErrorText kErrorTexts[] = {
    {"Out of range(overflow or underflow)", false, ""},  // kOutOfRange
    {"Not matched '(' and ')'.", false, ""},             // kParentheses
    {"Expression error.", false, ""},                    // kSyntax
    {nullptr, false, ""},
    {"(", true, ") needs an argument."},           // kNeedsArgument
    {"", true, " is not supported."},              // kNotSupported
    {"", true, " exceeded calculation limit."},    // kLimit
    {"", true, " is not supported non-integer."},  // kNonInteger
    {"number exceeded length limit.", false, ""},  // kTooLong
    {"Expression is null.", false, ""},            // kEmpty
    {"", true, ""},                                // kMessage
};

}  // namespace

void ComposeErrorMessage(int code, const std::string& arg, std::string& text) {
    if (code < 0 || code >= static_cast<int>(std::size(kErrorTexts)) ||
        kErrorTexts[code].before == nullptr) {
        return;
    }
    const ErrorText& e = kErrorTexts[code];
    std::string message = e.before;
    if (e.withArgument) {
        message += code == static_cast<int>(EngineError::kNotSupported) ? RunArgument(arg) : arg;
    }
    message += e.after;
    text = std::move(message);
}

namespace {

char LowerChar(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return static_cast<char>(u + (static_cast<unsigned>(u - 'A') < 26u ? 32 : 0));
}

}  // namespace

void LowerAscii(std::string& text) {
    LowerAscii(text.data(), text.size());
}

void LowerAscii(char* p, size_t n) {
    // Fixed-size blocks let the compiler vectorise at -O2, so long lines are lowered at memory
    // speed.
    size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        for (size_t k = 0; k < 64; ++k) {
            p[i + k] = LowerChar(p[i + k]);
        }
    }
    for (; i < n; ++i) {
        p[i] = LowerChar(p[i]);
    }
}

std::string RunArgument(std::string_view run) {
    if (run.size() > 17) {
        std::string arg(run.substr(0, 15));
        arg += "...";
        return arg;
    }
    return std::string(run);
}

bool CTokenSink::Fail(EngineError code, std::string arg) {
    m_error.code = code;
    m_error.arg = std::move(arg);
    return false;
}

bool CTokenSink::TakeShift(std::string_view text, size_t& pos) {
    const size_t start = pos;
    while (pos < text.size() && (text[pos] == '<' || text[pos] == '>')) {
        ++pos;
    }
    const std::string_view run = text.substr(start, pos - start);
    if (run == "<<") {
        return PushOperator('<');
    }
    if (run == ">>") {
        return PushOperator('>');
    }
    return Fail(EngineError::kNotSupported, RunArgument(run));
}

bool TokenizeDecimal(std::string_view text, const CalcFunctionTable& functions,
                     FormulaVariables* vars, CTokenSink& sink) {
    size_t pos = 0;
    const size_t n = text.size();
    while (pos < n) {
        const char c = text[pos];
        bool ok = true;
        if (c == ' ') {
            while (++pos < n && text[pos] == ' ') {
            }
            continue;
        }
        switch (c) {
            case '^':
            case '+':
            case '-':
            case '*':
            case '/':
            case '!':
            case '%':
                ok = sink.PushOperator(c);
                ++pos;
                break;
            case '(':
            case ')':
                ok = sink.PushParenthesis(c);
                ++pos;
                break;
            case '<':
            case '>':
                ok = sink.TakeShift(text, pos);
                break;
            default:
                if (IsDigit(c) || c == '.') {
                    ok = TakeNumber(text, pos, sink);
                } else if (IsLetter(c)) {
                    ok = TakeWord(text, pos, functions, vars, sink);
                } else {
                    ok = sink.Fail(EngineError::kNotSupported, std::string(1, c));
                }
                break;
        }
        if (!ok) {
            return false;
        }
    }
    return vars == nullptr || CheckVariables(*vars, sink);
}

namespace {

bool IsVariable(char op) {
    return op == 'x' || op == 'y' || op == 'z';
}

// What may stand next to a token on one side. edge: the token may begin (before) or end (after)
// the expression. allowed: the neighbours it may have, '#' for a number; nullptr for any
// neighbour but those in denied.
struct NeighbourRule {
    bool edge;
    const char* allowed;
    const char* denied;
};

// The neighbours of one kind of token.
struct SyntaxRule {
    char op;  // '#' for a number (a formula's variables included)
    NeighbourRule before;
    NeighbourRule after;
};

// One table for the decimal, integer and formula checks. Operators of one mode never occur in
// the other, so the lists hold both modes' operators: 'F' and '!' only come in decimal
// expressions, 'n' (not) only in integer ones.
constexpr SyntaxRule kSyntaxRules[] = {
    {'#', {true, nullptr, ")"}, {true, nullptr, "(F"}},
    {'+', {true, nullptr, ""}, {false, "#F(n+-", nullptr}},
    {'-', {true, nullptr, ""}, {false, "#F(n+-", nullptr}},
    {'!', {false, "#)", nullptr}, {true, ")+-*/^%pc<>", nullptr}},
    {'*', {false, "#)!", nullptr}, {false, "#(F+-n", nullptr}},
    {'/', {false, "#)!", nullptr}, {false, "#(F+-n", nullptr}},
    {'<', {false, "#)!", nullptr}, {false, "#(F+-n", nullptr}},
    {'>', {false, "#)!", nullptr}, {false, "#(F+-n", nullptr}},
    {'^', {false, "#)!", nullptr}, {false, "#(F+-", nullptr}},
    {'%', {false, "#)!", nullptr}, {false, "#(F+-", nullptr}},
    {'p', {false, "#)!", nullptr}, {false, "#(F+-", nullptr}},
    {'c', {false, "#)!", nullptr}, {false, "#(F+-", nullptr}},
    {'a', {false, "#)", nullptr}, {false, "#(n", nullptr}},         // and
    {'o', {false, "#)", nullptr}, {false, "#(n", nullptr}},         // or
    {'x', {false, "#)", nullptr}, {false, "#(n", nullptr}},         // xor
    {'y', {false, "#)", nullptr}, {false, "#(n", nullptr}},         // xnor
    {'n', {true, "*/+-<>(aoxy", nullptr}, {false, "#(", nullptr}},  // not
    {'(', {true, nullptr, ")"}, {true, nullptr, ")"}},
    {')', {true, nullptr, "("}, {true, nullptr, "("}},
    {'F', {true, nullptr, ""}, {false, nullptr, ")"}},
};

// The operators each mode's tokenizer makes. Another operator (in a token array filled by
// hand) may only not end the expression.
constexpr std::string_view kDecimalOperators = "+-!*/<>^%pc()F";
constexpr std::string_view kIntegerOperators = "+-*/<>aoxyn()";
constexpr SyntaxRule kOtherOperator = {0, {true, nullptr, ""}, {false, nullptr, ""}};

// A plain loop: the lists are a few characters, and this runs for every token of every line.
constexpr bool Lists(const char* list, char key) {
    for (; list != nullptr && *list != '\0'; ++list) {
        if (*list == key) {
            return true;
        }
    }
    return false;
}

// A set of characters, one bit each, so that a check is one look-up.
struct CharSet {
    std::array<uint64_t, 4> bits{};
    constexpr void Add(char c) {
        const auto u = static_cast<unsigned char>(c);
        bits[u / 64] |= uint64_t{1} << (u % 64);
    }
    constexpr bool Has(char c) const {
        const auto u = static_cast<unsigned char>(c);
        return ((bits[u / 64] >> (u % 64)) & 1) != 0;
    }
};

constexpr CharSet SetOf(std::string_view chars) {
    CharSet set;
    for (char c : chars) {
        set.Add(c);
    }
    return set;
}

// A NeighbourRule's lists read once: the neighbours it lets stand on its side.
struct NeighbourSet {
    bool edge = false;
    CharSet fits;
};

constexpr NeighbourSet SetOf(const NeighbourRule& rule) {
    NeighbourSet set{rule.edge, {}};
    for (int u = 0; u < 256; ++u) {
        const char key = static_cast<char>(u);
        if (rule.allowed != nullptr ? Lists(rule.allowed, key) : !Lists(rule.denied, key)) {
            set.fits.Add(key);
        }
    }
    return set;
}

struct SyntaxSets {
    NeighbourSet before, after;
};

constexpr SyntaxSets SetsOf(const SyntaxRule& rule) {
    return {SetOf(rule.before), SetOf(rule.after)};
}

constexpr auto kSyntaxSets = [] {
    std::array<SyntaxSets, std::size(kSyntaxRules)> sets{};
    for (size_t i = 0; i < sets.size(); ++i) {
        sets[i] = SetsOf(kSyntaxRules[i]);
    }
    return sets;
}();
constexpr SyntaxSets kOtherOperatorSets = SetsOf(kOtherOperator);

// The rule of each token key (an operator, '#' for a number), -1 for none.
constexpr auto kRuleIndex = [] {
    std::array<int8_t, 256> index{};
    index.fill(-1);
    for (size_t i = std::size(kSyntaxRules); i-- > 0;) {
        index[static_cast<unsigned char>(kSyntaxRules[i].op)] = static_cast<int8_t>(i);
    }
    return index;
}();

constexpr CharSet kDecimalOperatorSet = SetOf(kDecimalOperators);
constexpr CharSet kIntegerOperatorSet = SetOf(kIntegerOperators);

bool NeighbourFits(const NeighbourSet& rule, const CalcToken* neighbour) {
    if (neighbour == nullptr) {
        return rule.edge;
    }
    return rule.fits.Has(neighbour->isNumber == 1 ? '#' : neighbour->op);
}

const SyntaxSets* RuleOf(const CalcToken& t, const CharSet& operators) {
    const char key = t.isNumber == 1 ? '#' : t.op;
    if (key != '#' && (key == 0 || !operators.Has(key))) {
        return t.priority == TokenPriority::kOperator ? &kOtherOperatorSets : nullptr;
    }
    const int i = kRuleIndex[static_cast<unsigned char>(key)];
    return i < 0 ? nullptr : &kSyntaxSets[static_cast<size_t>(i)];
}

int CheckSyntax(const CalcToken* tokens, int32_t count, const CharSet& operators,
                bool formulaRules) {
    if (!ParenthesesMatch(tokens, count)) {
        return static_cast<int>(EngineError::kParentheses);
    }
    constexpr int kSyntax = static_cast<int>(EngineError::kSyntax);
    for (int32_t i = 0; i < count; ++i) {
        const CalcToken& t = tokens[i];
        const CalcToken* prev = i > 0 ? &tokens[i - 1] : nullptr;
        const CalcToken* next = i < count - 1 ? &tokens[i + 1] : nullptr;
        const SyntaxSets* rule = RuleOf(t, operators);
        if (rule == nullptr) {
            continue;
        }
        if (!NeighbourFits(rule->before, prev) || !NeighbourFits(rule->after, next)) {
            return kSyntax;
        }
        // Nothing stands between a formula's variable and a number or another variable.
        if (formulaRules && t.isNumber == 1 &&
            ((prev != nullptr && IsVariable(prev->op)) ||
             (next != nullptr && IsVariable(next->op)))) {
            return kSyntax;
        }
    }
    return 0;
}

}  // namespace

bool ParenthesesMatch(const CalcToken* tokens, int32_t count) {
    int open = 0;
    int close = 0;
    bool closedFirst = false;  // a ")" with no "(" left open before it
    for (int32_t i = 0; i < count; ++i) {
        if (tokens[i].isNumber == 0) {
            open += tokens[i].op == '(';
            close += tokens[i].op == ')';
            closedFirst = closedFirst || close > open;
        }
    }
    return open == close && !closedFirst;
}

int CheckDecimalSyntax(const CalcToken* tokens, int32_t count, bool formulaRules) {
    return CheckSyntax(tokens, count, kDecimalOperatorSet, formulaRules);
}

int CheckIntegerSyntax(const CalcToken* tokens, int32_t count) {
    return CheckSyntax(tokens, count, kIntegerOperatorSet, false);
}

}  // namespace engine_shared
