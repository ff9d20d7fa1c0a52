#pragma once

#include <string>

#include "engine/AngleMode.h"
#include "format/BaseMode.h"

class CCalcEngine;
class CFormulaEngine;
class IProfile;

// What the macro step of "=" hands back.
struct MacroExpansion {
    std::string expression;  // the text with every call replaced by its value
    std::string valueText;   // the text of the last value put in, "" when there was no call
    std::string errorText;   // "" or the message that ends the press
};

// The settings of the dialog whose "=" expands the calls.
struct MacroContext {
    int macroCount = 0;                   // "MacroInfo"/"TotalNumber" as the dialog holds it
    int angleMode = AngleMode::kDegrees;  // an AngleMode
    int baseMode = BaseMode::kDecimal;    // a BaseMode
};

// Replaces every macro call "M:" name "(" arguments ")" of expression by its value: the
// arguments are evaluated with engine, the record's formula is parsed by formula and evaluated
// by engine with the arguments put in. The records are read from profile at each call. Stops at
// the first error. After a call that made up the whole expression (expression == valueText),
// engine.Result() holds that call's full value.
//
// The value goes back as the shortest text that reads back as the same double (see
// MacroValueText), so 0+M:f(1) with f = x/3 keeps every digit.
MacroExpansion ExpandMacroCalls(std::string expression, IProfile& profile,
                                const MacroContext& context, CFormulaEngine& formula,
                                CCalcEngine& engine);

// Steps 5 to 8 of "=" for the calculator, the matrix dialog's scalar path and tavcalc:
// ExpandMacroCalls, then, unless the whole expression was one call, Evaluate of the rewritten
// text with the context's angle and base modes. Returns "" with the value in engine.Result(),
// or the message to show. The caller has removed the leading blanks and refused an empty text.
// The formula engine's tokens are cleared on return. With macroFailed, it tells whether the
// message came from a macro call rather than from the rewritten expression (the calculator
// records only the latter in its history).
std::string EvaluateWithMacros(const std::string& expression, IProfile& profile,
                               const MacroContext& context, CFormulaEngine& formula,
                               CCalcEngine& engine, bool* macroFailed = nullptr);

// The shortest of "%.1g" .. "%.17g" (in the C locale) that reads back as v: at most 24
// characters, in a form the decimal tokenizer accepts (1e-07, 0.33333333333333331). In the
// integer modes (baseMode 2, 3, 4) the text always carries a ".", which their tokenizers refuse
// as they refused the six-decimal text, instead of reading 10 as sixteen.
std::string MacroValueText(double v, int baseMode = BaseMode::kDecimal);
