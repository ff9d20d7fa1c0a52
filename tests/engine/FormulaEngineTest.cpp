/*
 * Follows formulas in x, y and z from text to value, and tries the token evaluator by itself. One
 * table parses texts and compares the message and the error flag. Another parses, sets both modes
 * of a calculator engine and evaluates the parsed formula with given arguments. The last test
 * skips parsing and writes tokens and their count straight into an engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/CalcEngine.h"
#include "engine/FormulaEngine.h"
#include "engine/FormulaEval.h"

namespace {

const std::string kExprError = "Expression error.";

struct ParseCase {
    const char* name;
    // 0 allows x, 1 x and y, 2 x, y and z; the row with 7 accepts z as well. A variable that is
    // allowed must also occur: "x+1" with 1 reports Y as missing.
    int argType;
    std::string formula;
    std::string message;
};

TEST(FormulaParse, Cases) {
    const ParseCase cases[] = {
        {"x only", 0, "x^2+1", ""},
        {"y not allowed", 0, "x+y", "Can not use variable Y"},
        {"x missing", 0, "2+3", "Argument error : Missing variable X"},
        {"x and y", 1, "x*y", ""},
        {"y missing", 1, "x+1", "Argument error : Missing variable Y"},
        {"z not allowed", 1, "x+y+z", "Can not use variable Z"},
        {"z missing", 2, "x+y", "Argument error : Missing variable Z"},
        {"all three", 2, "z*y*x", ""},
        {"other argType allows z", 7, "z*y*x", ""},
        {"number before variable", 0, "2x", kExprError},
        {"two variables", 0, "x x", kExprError},
        {"variable before group", 0, "x(2)", kExprError},
        {"variable before number", 0, "x 2", kExprError},
        {"group before variable", 0, "(x)x", kExprError},
        {"variable before function", 0, "x sin 2", kExprError},
        {"function glued to x", 0, "sinx", "sinx is not supported."},
        {"variable glued to p", 0, "xp2", "xp is not supported."},
        {"function with group", 0, "sin(x)", ""},
        {"function with blank", 0, "sin x", ""},
        {"upper case", 0, "X^2", ""},
        {"negated", 0, "-x", ""},
        {"factorial", 0, "x!", ""},
        {"permutation with blanks", 0, "x p 2", ""},
        {"function then blank", 0, "x+sin ", kExprError},
        {"function at the end", 0, "x+sin", "(sin) needs an argument."},
        {"empty", 0, "", "Argument error : Missing variable X"},
        {"unmatched", 0, "(x", "Not matched '(' and ')'."},
        {"closing before opening", 0, "x)+(2", "Not matched '(' and ')'."},
        {"unknown character", 0, "x;", "; is not supported."},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        CFormulaEngine formula;
        formula.SetArgType(c.argType);
        formula.Parse(c.formula);
        EXPECT_EQ(formula.ResultText(), c.message);
        // The flag must go with the text: 1 beside a message, 0 beside an empty one.
        EXPECT_EQ(formula.Error(), c.message.empty() ? 0 : 1);
    }
}

TEST(FormulaParse, VariableTokensAndClear) {
    CFormulaEngine formula;
    formula.SetArgType(FormulaArgs::kXY);
    // Gives the three tokens y, * and x; the capital X is stored as 'x'.
    formula.Parse("y*X");
    ASSERT_EQ(formula.ResultText(), "");
    ASSERT_EQ(formula.m_tokenCount, 3);
    EXPECT_EQ(formula.m_tokens[0].op, 'y');
    // A variable passes for a number token with value 0, and its op tells which variable it is.
    EXPECT_EQ(formula.m_tokens[0].isNumber, 1);
    EXPECT_EQ(formula.m_tokens[0].priority, TokenPriority::kNumber);
    EXPECT_EQ(formula.m_tokens[0].value, 0);
    EXPECT_EQ(formula.m_tokens[2].op, 'x');
    // Clearing has to wipe the token's own fields, so the old slot is looked at again, not just
    // the count.
    formula.ClearTokens();
    EXPECT_EQ(formula.m_tokens[0].op, 0);
    EXPECT_EQ(formula.m_tokens[0].isNumber, 0);
}

struct EvalCase {
    const char* name;
    int argType;
    const char* formula;
    double x, y, z;
    std::string message;
    double value;
};

TEST(FormulaEval, Cases) {
    // x-y-z with 10, 3 and 2 must group from the left: (10-3)-2 is 5, while 10-(3-2) would be 9.
    // An argument keeps its sign as one value, so -3 in x^2 gives 9. An infinite argument ends in
    // the range message.
    const EvalCase cases[] = {
        {"square", 0, "x^2", 3, 0, 0, "", 9},
        {"polynomial", 0, "x^2+1", -2, 0, 0, "", 5},
        {"division by zero", 0, "1/x", 0, 0, 0, "Division exceeded calculation limit.", 0},
        {"two arguments", 1, "x*y", 2, 5, 0, "", 10},
        {"three arguments", 2, "z*y*x", 2, 3, 4, "", 24},
        {"order of arguments", 2, "x-y-z", 10, 3, 2, "", 5},
        {"function of x", 0, "sin x", 30, 0, 0, "", 0.5},
        {"negative argument before power", 0, "x^2", -3, 0, 0, "", 9},
        {"domain error", 0, "sqrt x", -1, 0, 0, "sqrt exceeded calculation limit.", 0},
        {"infinite argument", 0, "x*1", HUGE_VAL, 0, 0, "Out of range(overflow or underflow)", 0},
    };
    for (const EvalCase& c : cases) {
        SCOPED_TRACE(c.name);
        CFormulaEngine formula;
        formula.SetArgType(c.argType);
        formula.Parse(c.formula);
        // A formula that does not parse ends the whole test here, as there is nothing to evaluate.
        ASSERT_EQ(formula.ResultText(), "");
        CCalcEngine engine;
        // Degrees are needed for the row where the sine of 30 is 0.5.
        engine.SetAngleMode(AngleMode::kDegrees);
        engine.SetBaseMode(BaseMode::kDecimal);
        EvaluateFormula(formula, engine, c.x, c.y, c.z);
        EXPECT_EQ(engine.ResultText(), c.message);
        if (c.message.empty()) {
            EXPECT_DOUBLE_EQ(engine.Result(), c.value);
        }
    }
}

// The failure at x = 0 leaves a message in the engine; the second run, 1/4, must clear it and give
// 0.25. The formula is parsed once and has to survive both runs.
TEST(FormulaEval, ReusedEngine) {
    CFormulaEngine formula;
    formula.Parse("1/x");
    CCalcEngine engine;
    engine.SetAngleMode(AngleMode::kDegrees);
    EvaluateFormula(formula, engine, 0);
    EXPECT_EQ(engine.ResultText(), "Division exceeded calculation limit.");
    EvaluateFormula(formula, engine, 4);
    EXPECT_EQ(engine.ResultText(), "");
    EXPECT_EQ(engine.Result(), 0.25);
}

// The three helpers fill CalcToken by position, so they depend on the order of its members.
CalcToken Number(double v) {
    return CalcToken{0, 1, 0, 0, v};
}
CalcToken Operator(char op) {
    return CalcToken{op, 0, 0, 10, 0};
}
CalcToken Function(int32_t code) {
    return CalcToken{'F', 0, code, 40, 0};
}

TEST(EvaluateTokens, CallerFilledArrays) {
    struct Row {
        const char* name;
        int baseMode;
        std::vector<CalcToken> tokens;
        int32_t count;
        std::string message;
        double value;
    };
    // A function stands before its argument, so the first row is 2 + f(9). In the integer row, 6
    // 'x' 3 is an exclusive or: 110 and 011 give 101, which is 5. The same letter in a number
    // token would be the variable x.
    const Row rows[] = {
        {"sum", 1, {Number(2), Operator('+'), Function(53), Number(9)}, 4, "", 5},
        {"function as the last token",
         1,
         {Number(1), Operator('+'), Function(41)},
         3,
         kExprError,
         0},
        {"function alone", 1, {Function(42)}, 1, kExprError, 0},
        {"integer evaluator in HEX", 2, {Number(6), Operator('x'), Number(3)}, 3, "", 5},
        {"count below zero", 1, {Number(1)}, -5, kExprError, 0},
        {"count above the array", 1, {Number(1)}, MAX_TOKENS + 1, kExprError, 0},
        {"no tokens", 1, {}, 0, kExprError, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CCalcEngine engine;
        engine.SetAngleMode(AngleMode::kDegrees);
        engine.SetBaseMode(r.baseMode);
        for (size_t i = 0; i < r.tokens.size(); ++i) {
            engine.m_tokens[i] = r.tokens[i];
        }
        // Set apart from the number of tokens copied, so that a row can claim -5 or MAX_TOKENS + 1
        // while writing one token. Both counts must end in the expression error.
        engine.m_tokenCount = r.count;
        engine.EvaluateTokens();
        EXPECT_EQ(engine.ResultText(), r.message);
        if (r.message.empty()) {
            EXPECT_DOUBLE_EQ(engine.Result(), r.value);
        }
    }
}

}  // namespace
