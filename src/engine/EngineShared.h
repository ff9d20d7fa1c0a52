#pragma once

// Pieces the calculation engine and the formula engine have in common: the function table, the
// message table, the decimal tokenizer and the decimal syntax check. Internal to the engine
// library.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/CalcToken.h"

struct CalcFunction {
    std::string_view name;
    int32_t code;
};

using CalcFunctionTable = std::array<CalcFunction, 16>;

namespace engine_shared {

inline constexpr CalcFunctionTable kFunctions = {{{"sin", 41},
                                                  {"cos", 42},
                                                  {"tan", 43},
                                                  {"asin", 44},
                                                  {"acos", 45},
                                                  {"atan", 46},
                                                  {"sinh", 50},
                                                  {"cosh", 51},
                                                  {"tanh", 52},
                                                  {"log", 47},
                                                  {"ln", 48},
                                                  {"exp", 49},
                                                  {"sqrt", 53},
                                                  {"abs", 54},
                                                  {"int", 55},
                                                  {"frac", 56}}};

inline constexpr double kPi = 3.141592653589793;

// Writes the message of an error code into text; an unknown code leaves it unchanged.
void ComposeErrorMessage(int code, const std::string& arg, std::string& text);

inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
// Bytes are classified as ASCII; anything above 0x7f is no letter.
inline bool IsLetter(char c) {
    return c >= 'a' && c <= 'z';
}

// ASCII only, in place: locale rules must not change what the tokenizers see.
void LowerAscii(std::string& text);
void LowerAscii(char* text, size_t length);

// The text of a run as an error-5 argument, already cut the way the message cuts it, so that a
// run of any length costs no more than 18 characters.
std::string RunArgument(std::string_view run);

struct TokenizeError {
    int code = -1;
    std::string arg;
};

// Appends tokens to an array of MAX_TOKENS, turning an overflow into error 8.
class CTokenSink {
public:
    CTokenSink(CalcToken* tokens, int32_t& count, TokenizeError& error)
        : m_tokens(tokens), m_count(count), m_error(error) {}

    bool Push(char op, int32_t isNumber, int32_t funcCode, int32_t priority, double value) {
        if (m_count >= MAX_TOKENS) {
            return Fail(8);
        }
        m_tokens[m_count++] = CalcToken{op, isNumber, funcCode, priority, value};
        return true;
    }
    bool PushNumber(double value) { return Push(0, 1, 0, 0, value); }
    bool PushOperator(char op) { return Push(op, 0, 0, 10, 0.0); }
    bool Fail(int code, std::string arg = {});

    // A run of '<' and '>' starting at pos: "<<" and ">>" are the shifts, any other run fails.
    bool TakeShift(std::string_view text, size_t& pos);

private:
    CalcToken* m_tokens;
    int32_t& m_count;
    TokenizeError& m_error;
};

// The variables a formula may use, and which of them it did use.
struct FormulaVariables {
    int32_t argType = 0;
    bool seen[3] = {false, false, false};
};

// Decimal tokenizer over lower-cased text. vars is null for calculator expressions (x, y and z are
// then unrecognised words). Returns false with error set at the first failure.
bool TokenizeDecimal(std::string_view text, const CalcFunctionTable& functions,
                     FormulaVariables* vars, CTokenSink& sink);

// Decimal syntax check; formulaRules adds the neighbour rules of variables. Returns 0, or the
// error code (1 or 2).
// As many "(" as ")", and no ")" before its "(": else the syntax checks fail with error 1.
bool ParenthesesMatch(const CalcToken* tokens, int32_t count);
int CheckDecimalSyntax(const CalcToken* tokens, int32_t count, bool formulaRules);

}  // namespace engine_shared
