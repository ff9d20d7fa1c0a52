#include "macros/MacroExpansion.h"

#include <charconv>
#include <system_error>

#include "engine/CalcEngine.h"
#include "engine/FormulaEngine.h"
#include "engine/FormulaEval.h"
#include "macros/MacroStore.h"

namespace {

const char* const kExpressionError = "Expression error.";
const char* const kNameError = "Macro Name error";
const char* const kArgumentError = "Macro argument error";
const char* const kFormulaError = "Macro formula is invalid";

bool IsOneOf(char c, std::string_view set) {
    return set.find(c) != std::string_view::npos;
}

// CString::Mid with a count that may be negative: an empty text then.
std::string Mid(const std::string& text, long first, long count) {
    if (count <= 0 || first < 0 || first >= static_cast<long>(text.size())) {
        return "";
    }
    return text.substr(static_cast<size_t>(first), static_cast<size_t>(count));
}

struct CallScan {
    long nameEnd = 0;     // index of the last character of the name
    long openIndex = -1;  // index of the first "("
    long closeIndex = 0;  // index of the ")" that closes it; 0 when there is none
    int commas = 0;
};

CallScan ScanCall(const std::string& text, long pos) {
    CallScan scan;
    int opened = 0;
    int closed = 0;
    for (long i = pos + 2; i < static_cast<long>(text.size()); ++i) {
        const char c = text[static_cast<size_t>(i)];
        if (c == '(') {
            if (opened == 0) {
                scan.openIndex = i;
                scan.nameEnd = i - 1;
            }
            ++opened;
        } else if (c == ')') {
            ++closed;
            if (opened == closed) {
                scan.closeIndex = i;
                return scan;
            }
        } else if (c == ',') {
            ++scan.commas;
        }
    }
    return CallScan{};  // without a closing parenthesis the name end is 0 as well
}

// Splits args at its first comma; false when there is none.
bool SplitAtComma(const std::string& args, std::string& head, std::string& rest) {
    const std::string::size_type comma = args.find(',');
    if (comma == std::string::npos) {
        return false;
    }
    head = args.substr(0, comma);
    rest = args.substr(comma + 1);
    return true;
}

bool EvaluateArgument(CCalcEngine& engine, const MacroContext& context, const std::string& text,
                      double& value) {
    engine.SetAngleMode(context.angleMode);
    engine.Evaluate(text);
    value = engine.Result();
    return engine.ResultText().empty();
}

// One call at pos of expression: its value text and the closing index, or the message. The
// calls before pos have been put in already; secondChar is the character at index 1 of the text
// with them put in, which a call without its ")" is checked against.
std::string EvaluateCall(const std::string& expression, long pos, char secondChar,
                         IProfile& profile, const MacroContext& context, CFormulaEngine& formula,
                         CCalcEngine& engine, std::string& valueText, long& closeIndex) {
    const CallScan scan = ScanCall(expression, pos);
    const long last = static_cast<long>(expression.size()) - 1;
    closeIndex = scan.closeIndex;
    const char next =
        scan.closeIndex == 0 ? secondChar : expression[static_cast<size_t>(scan.closeIndex + 1)];
    if (scan.closeIndex != last && !IsOneOf(next, "^+-*/%)")) {
        return kExpressionError;
    }

    const CMacroStore store(profile);
    const std::string name = Mid(expression, pos + 2, scan.nameEnd - (pos + 2) + 1);
    const int index = store.FindMacro(name, context.macroCount);
    if (index < 0) {
        return kNameError;
    }

    const int argType = MacroArgType(store.GetMacroType(index));
    if (scan.commas != argType) {
        return kArgumentError;
    }
    const std::string args =
        Mid(expression, scan.openIndex + 1, scan.closeIndex - scan.openIndex - 1);
    std::string texts[3];
    if (argType == FormulaArgs::kX) {
        texts[0] = args;
    } else if (!SplitAtComma(args, texts[0], texts[1])) {
        return kArgumentError;  // the comma stood in the name
    } else if (argType == FormulaArgs::kXYZ) {
        const std::string rest = texts[1];
        if (!SplitAtComma(rest, texts[1], texts[2])) {
            return kArgumentError;
        }
    }
    double values[3] = {0, 0, 0};
    for (int i = 0; i <= argType; ++i) {
        // The engine's own message is not shown for an argument.
        if (!EvaluateArgument(engine, context, texts[i], values[i])) {
            return kArgumentError;
        }
    }

    formula.SetArgType(argType);
    formula.Parse(store.GetMacroFormula(index));
    if (!formula.ResultText().empty()) {
        return kFormulaError;
    }
    EvaluateFormula(formula, engine, values[0], values[1], values[2]);
    if (!engine.ResultText().empty()) {
        return engine.ResultText();
    }
    valueText = MacroValueText(engine.Result(), context.baseMode);
    return "";
}

}  // namespace

std::string MacroValueText(double v, int baseMode) {
    char text[64];
    std::string shortest;
    for (int precision = 1; precision <= 17; ++precision) {
        const std::to_chars_result written =
            std::to_chars(text, text + sizeof text, v, std::chars_format::general, precision);
        shortest.assign(text, written.ptr);
        double back = 0;
        const std::from_chars_result read =
            std::from_chars(text, written.ptr, back, std::chars_format::general);
        if (read.ec == std::errc() && back == v) {
            break;
        }
    }
    if (baseMode != BaseMode::kDecimal && shortest.find('.') == std::string::npos) {
        const std::string::size_type e = shortest.find('e');
        shortest.insert(e == std::string::npos ? shortest.size() : e, ".0");
    }
    return shortest;
}

MacroExpansion ExpandMacroCalls(std::string expression, IProfile& profile,
                                const MacroContext& context, CFormulaEngine& formula,
                                CCalcEngine& engine) {
    MacroExpansion out;
    engine.SetBaseMode(context.baseMode);
    std::string::size_type found = expression.find("M:");
    if (found == std::string::npos) {
        out.expression = std::move(expression);
        return out;
    }
    // Made for the first call only.
    if (found != 0 && !IsOneOf(expression[found - 1], "^+-*/%(")) {
        out.errorText = kExpressionError;
    }
    // Each call is evaluated on the text as it stands and its value put in its place; the text
    // after a call is untouched by it, so the rewritten text is built once, left to right.
    std::string done;
    size_t kept = 0;  // expression[kept..] is still as typed
    while (found != std::string::npos && out.errorText.empty()) {
        const long pos = static_cast<long>(found);
        // Index 1 of done + expression.substr(kept) (a call is at least "M:" long).
        const char secondChar = done.size() > 1    ? done[1]
                                : done.size() == 1 ? expression[kept]
                                                   : expression[kept + 1];
        std::string valueText;
        long closeIndex = 0;
        out.errorText = EvaluateCall(expression, pos, secondChar, profile, context, formula, engine,
                                     valueText, closeIndex);
        if (!out.errorText.empty()) {
            break;
        }
        out.valueText = valueText;
        done.append(expression, kept, found - kept);
        done += valueText;
        kept = static_cast<size_t>(closeIndex) + 1;
        found = expression.find("M:", kept);
    }
    if (kept > 0) {
        done.append(expression, kept, std::string::npos);
        expression = std::move(done);
    }
    out.expression = std::move(expression);
    return out;
}

std::string EvaluateWithMacros(const std::string& expression, IProfile& profile,
                               const MacroContext& context, CFormulaEngine& formula,
                               CCalcEngine& engine, bool* macroFailed) {
    engine.SetBaseMode(context.baseMode);
    const MacroExpansion expansion =
        ExpandMacroCalls(expression, profile, context, formula, engine);
    std::string errorText = expansion.errorText;
    if (macroFailed != nullptr) {
        *macroFailed = !errorText.empty();
    }
    // An empty text has no value text to equal: the engine refuses it.
    if (errorText.empty() &&
        (expansion.valueText.empty() || expansion.expression != expansion.valueText)) {
        engine.SetAngleMode(context.angleMode);
        engine.Evaluate(expansion.expression);
        errorText = engine.ResultText();
    }
    formula.ClearTokens();
    return errorText;
}
