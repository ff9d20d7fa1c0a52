#pragma once

#include <cstdint>

// One entry of the token array both engines reduce in place; copied field by field from the
// formula engine to the calculation engine.
struct CalcToken {
    char op;           // operator character, 'F' for a function, 'x' 'y' 'z' for a variable, else 0
    int32_t isNumber;  // 1 while the token is a number not yet used as an operand
    int32_t funcCode;  // a FunctionCode in a function token
    int32_t priority;  // a TokenPriority
    double value;
};

// What kind of token an entry is, by the number in its priority field.
namespace TokenPriority {
inline constexpr int32_t kNumber = 0;
inline constexpr int32_t kOperator = 10;
inline constexpr int32_t kFunction = 40;
inline constexpr int32_t kParenthesis = 50;
}  // namespace TokenPriority

constexpr int MAX_TOKENS = 150;
