#include "cli/LineCalculator.h"

#include <string_view>
#include <utility>

#include "engine/CalcEngine.h"
#include "macros/MacroExpansion.h"
#include "macros/MacroStore.h"
#include "modes/ModeText.h"

CLineCalculator::CLineCalculator(IProfile* store)
    : m_format(FormatVariants::Calculator()), m_store(store) {}

std::string CLineCalculator::Calculate(std::string expression, bool& ok) {
    return CalculateText(expression.data(), expression.size(), ok);
}

std::string CLineCalculator::CalculateText(char* text, size_t length, bool& ok) {
    ok = false;
    const std::string_view line = WithoutLeadingBlanks(std::string_view(text, length));
    if (line.empty()) {
        return "Expression is null.";
    }
    text += length - line.size();
    length = line.size();

    const std::string_view view(text, length);
    if (m_store != nullptr && view.find("M:") != std::string_view::npos) {
        CCalcEngine engine;
        engine.m_angleMode = m_angleMode;
        engine.m_baseMode = m_baseMode;
        // The macros are read at each line, as "=" reads them at each press.
        const MacroContext context{CMacroStore(*m_store).ReadCount(), m_angleMode, m_baseMode};
        std::string error =
            EvaluateWithMacros(std::string(view), *m_store, context, m_formula, engine);
        if (!error.empty()) {
            return error;
        }
        return Finish(engine, ok);
    }
    // One engine for every line: each evaluation starts from a clean state, and a pipe of
    // short lines is not spent on building engines.
    m_engine.m_angleMode = m_angleMode;
    m_engine.m_baseMode = m_baseMode;
    m_engine.EvaluateText(text, length);
    if (!m_engine.m_resultText.empty()) {
        return m_engine.m_resultText;
    }
    return Finish(m_engine, ok);
}

std::string CLineCalculator::Finish(CCalcEngine& engine, bool& ok) {
    m_format.m_baseMode = m_baseMode;
    m_format.m_errorText.clear();
    std::string text = m_format.FormatNumber(engine.m_result);
    ok = m_format.m_errorText.empty();
    return text;
}
