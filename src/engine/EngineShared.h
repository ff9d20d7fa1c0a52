#pragma once

// Pieces the calculation engine and the formula engine have in common: the function table, the
// message table, the decimal tokenizer and the decimal syntax check. Internal to the engine
// library.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/CalcToken.h"
#include "engine/Functions.h"

// The errors of both engines, by the numbers SetError takes; each has its message in the one
// message table (ComposeErrorMessage).
enum class EngineError : int {
    kOutOfRange = 0,     // "Out of range(overflow or underflow)"
    kParentheses = 1,    // "Not matched '(' and ')'."
    kSyntax = 2,         // "Expression error."
    kNeedsArgument = 4,  // "(ARG) needs an argument."
    kNotSupported = 5,   // "ARG is not supported." (ARG cut to 18 characters)
    kLimit = 6,          // "ARG exceeded calculation limit."
    kNonInteger = 7,     // "ARG is not supported non-integer."
    kTooLong = 8,        // "number exceeded length limit."
    kEmpty = 9,          // "Expression is null."
    kMessage = 10,       // ARG itself
};

// The variables a formula may use (CFormulaEngine::m_argType, a macro's type).
namespace FormulaArgs {
inline constexpr int32_t kX = 0;
inline constexpr int32_t kXY = 1;
inline constexpr int32_t kXYZ = 2;  // and any other number
}  // namespace FormulaArgs

namespace engine_shared {

inline constexpr double kPi = 3.141592653589793;

// Writes the message of an error code into text; a number without a message leaves it unchanged.
void ComposeErrorMessage(int code, const std::string& arg, std::string& text);
inline void ComposeErrorMessage(EngineError code, const std::string& arg, std::string& text) {
    ComposeErrorMessage(static_cast<int>(code), arg, text);
}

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

// The text of a run as the argument of EngineError::kNotSupported, already cut the way the message
// cuts it, so that a run of any length costs no more than 18 characters.
std::string RunArgument(std::string_view run);

struct TokenizeError {
    EngineError code = EngineError::kSyntax;
    std::string arg;
};

// Appends tokens to an array of MAX_TOKENS, turning an overflow into EngineError::kTooLong.
class CTokenSink {
public:
    CTokenSink(CalcToken* tokens, int32_t& count, TokenizeError& error)
        : m_tokens(tokens), m_count(count), m_error(error) {}

    bool Push(char op, int32_t isNumber, int32_t funcCode, int32_t priority, double value) {
        if (m_count >= MAX_TOKENS) {
            return Fail(EngineError::kTooLong);
        }
        m_tokens[m_count++] = CalcToken{op, isNumber, funcCode, priority, value};
        return true;
    }
    bool PushNumber(double value) { return Push(0, 1, 0, TokenPriority::kNumber, value); }
    bool PushOperator(char op) { return Push(op, 0, 0, TokenPriority::kOperator, 0.0); }
    bool PushParenthesis(char op) { return Push(op, 0, 0, TokenPriority::kParenthesis, 0.0); }
    bool PushFunction(FunctionCode code) {
        return Push('F', 0, static_cast<int32_t>(code), TokenPriority::kFunction, 0.0);
    }
    bool Fail(EngineError code, std::string arg = {});

    // A run of '<' and '>' starting at pos: "<<" and ">>" are the shifts, any other run fails.
    bool TakeShift(std::string_view text, size_t& pos);

private:
    CalcToken* m_tokens;
    int32_t& m_count;
    TokenizeError& m_error;
};

// The variables a formula may use, and which of them it did use.
struct FormulaVariables {
    int32_t argType = FormulaArgs::kX;
    bool seen[3] = {false, false, false};
};

// Decimal tokenizer over lower-cased text. vars is null for calculator expressions (x, y and z are
// then unrecognised words). Returns false with error set at the first failure.
bool TokenizeDecimal(std::string_view text, const CalcFunctionTable& functions,
                     FormulaVariables* vars, CTokenSink& sink);

// As many "(" as ")", and no ")" before its "(": else the syntax checks fail with
// EngineError::kParentheses.
bool ParenthesesMatch(const CalcToken* tokens, int32_t count);
// Decimal syntax check; formulaRules adds the neighbour rules of variables. Returns 0, or the
// error (kParentheses or kSyntax) as its number.
int CheckDecimalSyntax(const CalcToken* tokens, int32_t count, bool formulaRules);
// The same for the integer bases' tokens.
int CheckIntegerSyntax(const CalcToken* tokens, int32_t count);

}  // namespace engine_shared
