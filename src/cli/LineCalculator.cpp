#include "cli/LineCalculator.h"

#include <utility>

#include "engine/CalcEngine.h"

CLineCalculator::CLineCalculator() : m_format(FormatVariants::Calculator()) {}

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
    engine.Evaluate(std::move(expression));
    if (!engine.m_resultText.empty()) {
        return engine.m_resultText;
    }
    m_format.m_baseMode = m_baseMode;
    m_format.m_errorText.clear();
    std::string text = m_format.FormatNumber(engine.m_result);
    ok = m_format.m_errorText.empty();
    return text;
}
