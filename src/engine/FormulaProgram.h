#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/CalcToken.h"
#include "engine/Functions.h"

class CCalcEngine;
class CFormulaEngine;

// A parsed formula compiled once into a straight list of operations on a value stack.
//
// Which tokens the engine's passes combine follows from the token array's structure alone,
// never from the values, so the passes are run once over the structure and what they combine
// becomes an expression tree: parts without a variable are computed at once, the consumed tokens
// are gone, and the variables are the leaves. Every operation is a pure function of its operands
// with the engine's checks (domains, division by zero, overflow), so when no check fails the
// value does not depend on the order the operations run in, and it is the engine's value bit for
// bit. When a check fails, which message the user sees depends on the engine's order; that rare
// case is handed to the engine itself, so m_result, m_resultText and m_error always come out
// exactly as from EvaluateFormula.
//
// The list runs over a block of x values at a time, each operation over the whole block, so
// the grapher's 230 columns cost a few instructions per operation and column beyond the maths.
class CFormulaProgram {
public:
    CFormulaProgram() = default;
    explicit CFormulaProgram(const CFormulaEngine& formula) { Compile(formula); }

    void Compile(const CFormulaEngine& formula);
    // True when Compile was given formula's tokens and parse result (so need not run again).
    bool CompiledFrom(const CFormulaEngine& formula) const;

    // EvaluateFormula(formula, engine, x, y, z) for the compiled formula. The caller has set the
    // engine's m_angleMode and m_baseMode; a base other than decimal, a formula that did not
    // parse, and any evaluation that fails are evaluated through the engine itself. Leaves the
    // engine's token array alone when the value is computed here.
    void Evaluate(CCalcEngine& engine, double x, double y = 0, double z = 0) const;

    // The formula at n values of x (y and z 0) in the engine's angle and base modes: ok[i] says
    // whether EvaluateFormula succeeds there, and values[i] is then its m_result. Where it fails,
    // values[i] is unspecified and no message is composed.
    void EvaluateColumns(CCalcEngine& engine, const double* x, int n, double* values,
                         bool* ok) const;

    // The operations, one word each, separated by spaces: "x sin x ^2 * x /2 cos +", a number
    // operand written into its word; "^" is a power with the overflow check, "^^" one without
    // (a power before the last of its level). "" when the engine evaluates every value itself,
    // "fails" when every evaluation fails.
    std::string Listing() const;

    enum class Code : uint8_t {
        Constant,  // push imm
        X,
        Y,
        Z,
        Function,  // a = f(a)
        Sqrt,      // the square-root function
        Abs,
        Negate,
        Factorial,
        Permute,  // a = a P b
        Combine,  // a = a C b
        Power,    // a = a ^ b, unchecked (a power before the last one of its level)
        PowerChecked,
        PowerOf,  // a = a ^ imm
        PowerOfChecked,
        Square,  // a = a ^ 2
        SquareChecked,
        Cube,  // a = a ^ 3
        CubeChecked,
        Multiply,
        MultiplyBy,  // a * imm
        Divide,
        DivideBy,    // a / imm
        DivideInto,  // imm / a
        Remainder,
        ShiftLeft,
        ShiftRight,
        Add,
        AddTo,  // a + imm
        Subtract,
        SubtractFrom,  // a - imm
        SubtractOf,    // imm - a
    };
    struct Op {
        Code code;
        int16_t slot = 0;  // the stack slot of a; b is the next one
        double imm = 0;
        const CalcFunction* function = nullptr;
    };

    // The block of columns one pass of the list covers.
    static constexpr int kBlock = 32;

private:
    enum class Mode : uint8_t { Engine, Fails, Run };

    void Fallback(CCalcEngine& engine, double x, double y, double z) const;

    Mode m_mode = Mode::Engine;
    std::vector<Op> m_ops;
    int m_depth = 0;  // stack slots the list needs
    // The formula's tokens in use, for the engine's evaluation.
    std::vector<CalcToken> m_tokens;
    int32_t m_tokenCount = 0;
    bool m_parsed = false;
    bool m_compiled = false;
};
