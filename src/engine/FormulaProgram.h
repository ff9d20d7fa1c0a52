#pragma once

#include <cstdint>
#include <vector>

#include "engine/CalcToken.h"
#include "engine/Functions.h"

class CCalcEngine;
class CFormulaEngine;

// A parsed formula's reduction, recorded once. Which tokens the engine's passes combine, and in
// which order, follows from the token array's structure alone, never from the values; only the
// checks on the values (domains, division by zero, overflow) can stop a reduction early. So the
// passes are run once over the structure, and every value step they take is kept with its
// checks. Evaluate then replays the steps on the values: the same operations in the same order,
// the same first error, so m_result, m_resultText and m_error come out exactly as from
// EvaluateFormula (the grapher evaluates one formula at every pixel column).
class CFormulaProgram {
public:
    CFormulaProgram() = default;
    explicit CFormulaProgram(const CFormulaEngine& formula) { Compile(formula); }

    void Compile(const CFormulaEngine& formula);

    // EvaluateFormula(formula, engine, x, y, z) for the compiled formula. The caller has set the
    // engine's m_angleMode and m_baseMode; a base other than decimal, or a formula that did not
    // parse, is evaluated through the engine itself. Leaves the engine's token array alone.
    void Evaluate(CCalcEngine& engine, double x, double y = 0, double z = 0) const;

    enum class Kind : uint8_t {
        Function,      // a = f(a), f = code
        Negate,        // a *= -1
        Factorial,     // a = a!
        Permute,       // a = a P b
        Combine,       // a = a C b
        Power,         // a = a ^ b
        PowerCheck,    // both a and b finite
        PowerChecked,  // Power, then PowerCheck on the same operands
        Multiply,
        Divide,
        Remainder,
        ShiftLeft,
        ShiftRight,
        Add,
        Subtract,
        Fail,    // error code with arg
        Result,  // the result is a
    };
    struct Step {
        Kind kind;
        int16_t a = 0;
        int16_t b = 0;
        int32_t code = 0;
        const char* arg = "";
        const CalcFunction* function = nullptr;  // Function: the entry of code, if any
    };
    const std::vector<Step>& Steps() const { return m_steps; }

private:
    void Fallback(CCalcEngine& engine, double x, double y, double z) const;

    bool m_replay = false;
    // Steps address registers: the formula's number and variable tokens, numbered densely.
    std::vector<Step> m_steps;
    std::vector<double> m_registers;  // initial values; the variables' registers are set per call
    struct Variable {
        int16_t reg;
        int16_t which;  // 0 x, 1 y, 2 z
    };
    std::vector<Variable> m_variables;
    // The formula's tokens in use, for the fallback.
    std::vector<CalcToken> m_tokens;
    int32_t m_tokenCount = 0;
    bool m_parsed = false;
};
