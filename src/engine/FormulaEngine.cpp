/*
 * Turns formula text into a checked token array: the text is lowered, tokenized straight into the
 * member array, then checked for syntax. A failure leaves its message in m_resultText and sets
 * m_error.
 */
#include "engine/FormulaEngine.h"

#include <cstring>

using namespace engine_shared;

CFormulaEngine::CFormulaEngine() : m_functions(kFunctions) {}

CFormulaEngine::~CFormulaEngine() = default;

void CFormulaEngine::SetError(int code, const std::string& arg) {
    ComposeErrorMessage(code, arg, m_resultText);
    m_error = 1;
}

void CFormulaEngine::ClearTokens() {
    std::memset(m_tokens.data(), 0, sizeof(m_tokens));
}

void CFormulaEngine::Parse(std::string formula) {
    m_tokenCount = 0;
    m_error = 0;
    m_resultText.clear();
    ClearTokens();
    // The empty text still goes through the variable check, whose message then wins.
    if (formula.empty()) {
        SetError(EngineError::kEmpty, "");
    }
    LowerAscii(formula);
    TokenizeError error;
    CTokenSink sink(m_tokens.data(), m_tokenCount, error);
    FormulaVariables vars;
    vars.argType = m_argType;
    if (!TokenizeDecimal(formula, m_functions, &vars, sink)) {
        SetError(error.code, error.arg);
    }
    // A failed run leaves its tokens incomplete, so the syntax check is skipped and the
    // tokenizer's message stays.
    if (m_error != 0) {
        return;
    }
    const int syntax = CheckDecimalSyntax(m_tokens.data(), m_tokenCount, true);
    if (syntax != 0) {
        SetError(syntax, "");
    }
}
