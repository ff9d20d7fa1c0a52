#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/CalcToken.h"
#include "engine/EngineShared.h"

// Parses a formula in x (and y, z) once into a checked token array; evaluation happens in a
// CCalcEngine with the arguments substituted (see EvaluateFormula).
class CFormulaEngine {
public:
    CFormulaEngine();
    virtual ~CFormulaEngine();

    void Parse(std::string formula);
    void ClearTokens();
    void SetError(int code, const std::string& arg);
    void SetError(EngineError code, const std::string& arg) {
        SetError(static_cast<int>(code), arg);
    }

    // The variables the next Parse accepts (a FormulaArgs code).
    void SetArgType(int32_t argType) { m_argType = argType; }
    int32_t ArgType() const { return m_argType; }
    // The outcome of the last Parse: "" or the message; Error() is 1 after a message.
    const std::string& ResultText() const { return m_resultText; }
    int32_t Error() const { return m_error; }

    std::string m_resultText;
    int32_t m_argType = FormulaArgs::kX;
    std::array<CalcToken, MAX_TOKENS> m_tokens{};
    int32_t m_tokenCount = 0;
    CalcFunctionTable m_functions;
    int32_t m_error = 0;
};
