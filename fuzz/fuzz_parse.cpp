#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/CalcEngine.h"
#include "engine/FormulaEngine.h"
#include "engine/FormulaEval.h"
#include "engine/FormulaProgram.h"

// First byte: argType (low two bits) and angle mode (third bit); the rest is the formula, which is
// then evaluated for a few arguments, through the engine and through the recorded reduction,
// which must agree bit for bit.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    CFormulaEngine formula;
    formula.m_argType = data[0] & 3;
    formula.Parse(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    if (formula.m_resultText.empty() != (formula.m_error == 0) || formula.m_tokenCount < 0 ||
        formula.m_tokenCount > MAX_TOKENS) {
        __builtin_trap();
    }
    if (!formula.m_resultText.empty()) {
        return 0;
    }
    CCalcEngine engine;
    engine.m_baseMode = 1;
    engine.m_angleMode = ((data[0] >> 2) & 1) + 1;
    const double args[] = {0.0, 1.0, -2.5, 90.0, 1e300, -1e-300, 2147483648.0};
    const CFormulaProgram program(formula);
    CCalcEngine replayed;
    replayed.m_baseMode = 1;
    replayed.m_angleMode = engine.m_angleMode;
    for (double x : args) {
        EvaluateFormula(formula, engine, x, -x, x * 0.5);
        if (engine.m_resultText.empty() && !std::isfinite(engine.m_result)) {
            __builtin_trap();
        }
        program.Evaluate(replayed, x, -x, x * 0.5);
        if (replayed.m_resultText != engine.m_resultText || replayed.m_error != engine.m_error ||
            std::memcmp(&replayed.m_result, &engine.m_result, sizeof(double)) != 0) {
            __builtin_trap();
        }
    }
    return 0;
}
