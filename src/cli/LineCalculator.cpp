#include "cli/LineCalculator.h"

#include <utility>

#include "engine/CalcEngine.h"
#include "macros/MacroExpansion.h"
#include "macros/MacroStore.h"

CLineCalculator::CLineCalculator(IProfile* store)
    : m_format(FormatVariants::Calculator()), m_store(store) {}

std::string CLineCalculator::Calculate(std::string expression, bool& ok) {
    ok = false;
    std::string::size_type first = expression.find_first_not_of(' ');
    if (first == std::string::npos) {
        return "Expression is null.";
    }
    expression.erase(0, first);

    CCalcEngine engine;
    engine.m_angleMode = m_angleMode;
    engine.m_baseMode = m_baseMode;
    // Without a macro call the text goes to the engine as it is, so a long line is never
    // copied.
    if (m_store != nullptr && expression.find("M:") != std::string::npos) {
        // The macros are read at each line, as "=" reads them at each press.
        const MacroContext context{CMacroStore(*m_store).ReadCount(), m_angleMode, m_baseMode};
        std::string error = EvaluateWithMacros(expression, *m_store, context, m_formula, engine);
        if (!error.empty()) {
            return error;
        }
    } else {
        engine.Evaluate(std::move(expression));
        if (!engine.m_resultText.empty()) {
            return engine.m_resultText;
        }
    }
    m_format.m_baseMode = m_baseMode;
    m_format.m_errorText.clear();
    std::string text = m_format.FormatNumber(engine.m_result);
    ok = m_format.m_errorText.empty();
    return text;
}
