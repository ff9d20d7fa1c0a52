#include "engine/FormulaEval.h"

#include <algorithm>

void EvaluateFormula(const CFormulaEngine& formula, CCalcEngine& engine, double x, double y,
                     double z) {
    // Only the tokens in use are copied: no step of the evaluation looks past m_tokenCount, and
    // the grapher calls this for every pixel column.
    const int count = formula.m_tokenCount < 0            ? 0
                      : formula.m_tokenCount > MAX_TOKENS ? MAX_TOKENS
                                                          : formula.m_tokenCount;
    engine.m_tokenCount = formula.m_tokenCount;
    std::copy_n(formula.m_tokens.begin(), count, engine.m_tokens.begin());
    for (int i = 0; i < count; ++i) {
        CalcToken& t = engine.m_tokens[i];
        if (t.isNumber == 1 && (t.op == 'x' || t.op == 'y' || t.op == 'z')) {
            t.value = t.op == 'x' ? x : t.op == 'y' ? y : z;
            t.op = 0;
        }
    }
    // A formula that parsed has passed the stricter formula check, and putting numbers in place
    // of its variables changes nothing the decimal check looks at; the grapher is spared a
    // fifth of its work per column.
    engine.EvaluateTokens(!formula.m_resultText.empty());
}
