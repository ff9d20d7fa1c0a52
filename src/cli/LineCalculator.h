#pragma once

#include <string>

#include "engine/CalcEngine.h"
#include "engine/FormulaEngine.h"
#include "format/NumberFormat.h"

class IProfile;

// One expression in, the text the calculator's result line would show out: the same steps as
// "=" (leading blanks removed, an empty line refused, the engine, the calculator's formatter).
class CLineCalculator {
public:
    // Macro calls are expanded with the macros of the store, when there is one.
    explicit CLineCalculator(IProfile* store = nullptr);

    int m_angleMode = 1;  // 1 DEG, 2 RAD
    int m_baseMode = 1;   // 1 DEC, 2 HEX, 3 BIN, 4 OCT
    CNumberFormat m_format;

    // Returns the result text; ok tells whether it is a value rather than a message.
    std::string Calculate(std::string expression, bool& ok);
    // The same on a line the caller owns (it is changed in place), so that a very long line
    // is never copied unless it holds a macro call.
    std::string CalculateText(char* text, size_t length, bool& ok);

private:
    std::string Finish(CCalcEngine& engine, bool& ok);

    IProfile* m_store;
    CFormulaEngine m_formula;
    CCalcEngine m_engine;
};
