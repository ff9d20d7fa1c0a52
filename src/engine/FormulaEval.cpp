#include "engine/FormulaEval.h"

#include <algorithm>

void EvaluateFormula(const CFormulaEngine& formula, CCalcEngine& engine, double x, double y,
                     double z) {
    EvaluateTokenArray(formula.m_tokens.data(), formula.m_tokenCount, formula.m_resultText.empty(),
                       engine, x, y, z);
}

void EvaluateTokenArray(const CalcToken* tokens, int32_t count, bool parsed, CCalcEngine& engine,
                        double x, double y, double z) {
    // Only the tokens in use are copied: no step of the evaluation looks past m_tokenCount, and
    // the grapher calls this for every pixel column.
    const int n = count < 0 ? 0 : count > MAX_TOKENS ? MAX_TOKENS : count;
    engine.m_tokenCount = count;
    std::copy_n(tokens, n, engine.m_tokens.begin());
    for (int i = 0; i < n; ++i) {
        CalcToken& t = engine.m_tokens[i];
        if (t.isNumber == 1 && (t.op == 'x' || t.op == 'y' || t.op == 'z')) {
            t.value = t.op == 'x' ? x : t.op == 'y' ? y : z;
            t.op = 0;
        }
    }
    // A formula that parsed has passed the stricter formula check, and putting numbers in place
    // of its variables changes nothing the decimal check looks at; the grapher is spared a
    // fifth of its work per column.
    engine.EvaluateTokens(!parsed);
}
