#pragma once

#include "engine/CalcEngine.h"
#include "engine/FormulaEngine.h"

// Copies the parsed tokens into engine with the variables replaced by x, y and z, then runs
// EvaluateTokens. The caller has set engine.m_angleMode and m_baseMode. Allocates nothing, so the
// grapher can call it once per pixel column.
void EvaluateFormula(const CFormulaEngine& formula, CCalcEngine& engine, double x, double y = 0,
                     double z = 0);

// The same for a token array of its own: parsed says whether it passed the formula's check.
void EvaluateTokenArray(const CalcToken* tokens, int32_t count, bool parsed, CCalcEngine& engine,
                        double x, double y = 0, double z = 0);
