#include "engine/FormulaEval.h"

void EvaluateFormula(const CFormulaEngine& formula, CCalcEngine& engine, double x, double y,
                     double z) {
    // Only the tokens in use are copied: no step of the evaluation looks past m_tokenCount, and
    // the grapher calls this for every pixel column.
    const int count = formula.m_tokenCount < 0            ? 0
                      : formula.m_tokenCount > MAX_TOKENS ? MAX_TOKENS
                                                          : formula.m_tokenCount;
    engine.m_tokenCount = formula.m_tokenCount;
    for (int i = 0; i < count; ++i) {
        const CalcToken& from = formula.m_tokens[i];
        CalcToken& to = engine.m_tokens[i];
        to.op = from.op;
        to.isNumber = from.isNumber;
        to.funcCode = from.funcCode;
        to.priority = from.priority;
        to.value = from.value;
        if (from.isNumber == 1 && (from.op == 'x' || from.op == 'y' || from.op == 'z')) {
            to.op = 0;
            to.value = from.op == 'x' ? x : from.op == 'y' ? y : z;
        }
    }
    engine.EvaluateTokens();
}
