#pragma once

#include <cstdint>

// One entry of the token array both engines reduce in place; copied field by field from the
// formula engine to the calculation engine.
struct CalcToken {
    char op;           // operator character, 'F' for a function, 'x' 'y' 'z' for a variable, else 0
    int32_t isNumber;  // 1 while the token is a number not yet used as an operand
    int32_t funcCode;  // 41..56 in a function token
    int32_t priority;  // 10 operator, 40 function, 50 parenthesis, 0 number
    double value;
};

constexpr int MAX_TOKENS = 150;
