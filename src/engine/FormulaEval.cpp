#include "engine/FormulaEval.h"

void EvaluateFormula(const CFormulaEngine& formula, CCalcEngine& engine, double x, double y,
                     double z) {
    engine.m_tokenCount = formula.m_tokenCount;
    for (int i = 0; i < MAX_TOKENS; ++i) {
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
