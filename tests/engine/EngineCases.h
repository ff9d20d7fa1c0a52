/*
 * Runs a table of expressions through the calculator engine in one base and angle mode, and
 * compares the message and, where there is none, the value.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/CalcEngine.h"

// One expression and what the user sees: the message, or (message "") the value.
struct Case {
    const char* name;
    std::string input;
    std::string message;
    double value = 0;
};

inline const std::string kExprError = "Expression error.";
inline const std::string kOutOfRange = "Out of range(overflow or underflow)";
inline const std::string kLengthLimit = "number exceeded length limit.";

template <size_t N>
void ExpectCases(const Case (&cases)[N], int baseMode, int angleMode) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for every row, so no message or mode carries over.
        CCalcEngine engine;
        engine.SetBaseMode(baseMode);
        engine.SetAngleMode(angleMode);
        engine.Evaluate(c.input);
        EXPECT_EQ(engine.ResultText(), c.message);
        // A row with a message leaves value at 0, which is not compared.
        if (c.message.empty()) {
            EXPECT_DOUBLE_EQ(engine.Result(), c.value);
        }
    }
}
