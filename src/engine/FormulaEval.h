#pragma once

#include "engine/CalcEngine.h"
#include "engine/FormulaEngine.h"

// Copies the parsed tokens into engine with the variables replaced by x, y and z, then runs
// EvaluateTokens. The caller has set engine.m_angleMode and m_baseMode. Allocates nothing, so the
// grapher can call it once per pixel column.
void EvaluateFormula(const CFormulaEngine& formula, CCalcEngine& engine, double x, double y = 0,
                     double z = 0);
