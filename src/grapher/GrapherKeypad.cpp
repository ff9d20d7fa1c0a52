/*
 * Supplies the grapher's keypad as two constant tables and the lookup between them. The first
 * table places the keys and gives their captions and colours; the second says what a caption does
 * to the formula field, with and without a selection. A caller lays out keys from GrapherKeyTable,
 * then hands the caption a pressed key currently shows to ResolveGrapherKeyEdit and applies the
 * edit it returns. Shift therefore needs no branch in the lookup: the changed caption alone
 * selects another edit. Nothing here keeps state between calls.
 */
#include "grapher/GrapherKeypad.h"

#include <cstring>

using namespace GrapherKeys;

namespace {

// Rows of the keypad: the tool row, three rows of functions, then digits and operators with
// Plot at the right.
constexpr int kToolY = 110;
constexpr int kToolW = 28;
// Tool keys stand 30 apart and are 28 wide, which leaves a gap of 2; the eighth, ToolX(7) = 212,
// ends at 240.
constexpr int ToolX(int i) {
    return 2 + i * 30;
}
constexpr int kFuncY = 134;
constexpr int kFuncRow = 22;
constexpr int kFuncW = 38;
constexpr int FuncX(int i) {
    return 2 + i * 39;
}
// Row 2 starts at 134 + 2 * 22 = 178 and ends at 198 with the key height of 20, just above the
// digits at 202. A further function row would run into them.
constexpr int FuncY(int row) {
    return kFuncY + row * kFuncRow;
}
constexpr int kDigitY = 202;
constexpr int kDigitRow = 23;
constexpr int kDigitW = 42;
constexpr int DigitX(int i) {
    return 2 + i * 44;
}
constexpr int DigitY(int row) {
    return kDigitY + row * kDigitRow;
}
constexpr int kKeyH = 20;

using C = GrapherKeyColor;

// The two Shift keys share one rectangle and differ in id and colour. Plot takes what the digit
// block leaves free: from DigitX(4) = 178 to 238 is 60 wide, and 3 * 23 + 20 = 89 high, so it ends
// at 291, level with the bottom digit row. Captions are also lookup keys, so a text changed here
// must change in CaptionEdits too, or the key stops writing.
const std::vector<GrapherKeyDef> kKeys = {
    {kShiftOff, "Shift", "Shift", C::Tool, ToolX(0), kToolY, kToolW, kKeyH},
    {kShiftOn, "Shift", "Shift", C::Shift, ToolX(0), kToolY, kToolW, kKeyH},
    {kAngle, "DEG", "DEG", C::Angle, ToolX(1), kToolY, kToolW, kKeyH},
    {kMemory, "M", "M", C::Tool, ToolX(2), kToolY, kToolW, kKeyH},
    {kMac, "Mac", "Mac", C::Tool, ToolX(3), kToolY, kToolW, kKeyH},
    {kHistory, "PB", "PB", C::Edit, ToolX(4), kToolY, kToolW, kKeyH},
    {kBackspace, "BS", "BS", C::Edit, ToolX(5), kToolY, kToolW, kKeyH},
    {kDelete, "DEL", "DEL", C::Edit, ToolX(6), kToolY, kToolW, kKeyH},
    {kClear, "CLR", "CLR", C::Edit, ToolX(7), kToolY, kToolW, kKeyH},

    {kSin, "SIN", "ASIN", C::Function, FuncX(0), FuncY(0), kFuncW, kKeyH},
    {kCos, "COS", "ACOS", C::Function, FuncX(1), FuncY(0), kFuncW, kKeyH},
    {kTan, "TAN", "ATAN", C::Function, FuncX(2), FuncY(0), kFuncW, kKeyH},
    {kSinh, "SINH", "SINH", C::Function, FuncX(3), FuncY(0), kFuncW, kKeyH},
    {kCosh, "COSH", "COSH", C::Function, FuncX(4), FuncY(0), kFuncW, kKeyH},
    {kTanh, "TANH", "<<", C::Function, FuncX(5), FuncY(0), kFuncW, kKeyH},
    {kLog, "LOG", "10^X", C::Function, FuncX(0), FuncY(1), kFuncW, kKeyH},
    {kLn, "LN", "e^X", C::Function, FuncX(1), FuncY(1), kFuncW, kKeyH},
    {kSqrt, "SQRT", "XthR", C::Function, FuncX(2), FuncY(1), kFuncW, kKeyH},
    {kSquare, "X^2", "1/X", C::Function, FuncX(3), FuncY(1), kFuncW, kKeyH},
    {kPower, "Y^X", ">>", C::Function, FuncX(4), FuncY(1), kFuncW, kKeyH},
    {kAbs, "ABS()", "INT()", C::Function, FuncX(5), FuncY(1), kFuncW, kKeyH},
    {kFactorial, "X!", "X!", C::Function, FuncX(0), FuncY(2), kFuncW, kKeyH},
    {kCombination, "nCr", "nPr", C::Function, FuncX(1), FuncY(2), kFuncW, kKeyH},
    {kPercent, "%", "FRAC", C::Function, FuncX(2), FuncY(2), kFuncW, kKeyH},
    {kParens, "(...)", "(...)", C::Function, FuncX(3), FuncY(2), kFuncW, kKeyH},
    {kPi, "Pi", "Pi", C::Function, FuncX(4), FuncY(2), kFuncW, kKeyH},
    {kXVar, "X-Var", "X-Var", C::XVar, FuncX(5), FuncY(2), kFuncW, kKeyH},

    {kDigit7, "7", "7", C::Digit, DigitX(0), DigitY(0), kDigitW, kKeyH},
    {kDigit8, "8", "8", C::Digit, DigitX(1), DigitY(0), kDigitW, kKeyH},
    {kDigit9, "9", "9", C::Digit, DigitX(2), DigitY(0), kDigitW, kKeyH},
    {kDivide, "/", "/", C::Function, DigitX(3), DigitY(0), kDigitW, kKeyH},
    {kDigit4, "4", "4", C::Digit, DigitX(0), DigitY(1), kDigitW, kKeyH},
    {kDigit5, "5", "5", C::Digit, DigitX(1), DigitY(1), kDigitW, kKeyH},
    {kDigit6, "6", "6", C::Digit, DigitX(2), DigitY(1), kDigitW, kKeyH},
    {kTimes, "*", "*", C::Function, DigitX(3), DigitY(1), kDigitW, kKeyH},
    {kDigit1, "1", "1", C::Digit, DigitX(0), DigitY(2), kDigitW, kKeyH},
    {kDigit2, "2", "2", C::Digit, DigitX(1), DigitY(2), kDigitW, kKeyH},
    {kDigit3, "3", "3", C::Digit, DigitX(2), DigitY(2), kDigitW, kKeyH},
    {kMinus, "-", "-", C::Function, DigitX(3), DigitY(2), kDigitW, kKeyH},
    {kDigit0, "0", "0", C::Digit, DigitX(0), DigitY(3), kDigitW, kKeyH},
    {kDot, ".", ".", C::Digit, DigitX(1), DigitY(3), kDigitW, kKeyH},
    {kExp, "Exp", "Exp", C::Digit, DigitX(2), DigitY(3), kDigitW, kKeyH},
    {kPlus, "+", "+", C::Function, DigitX(3), DigitY(3), kDigitW, kKeyH},
    {kPlot, "Plot", "Plot", C::Plot, DigitX(4), DigitY(0), 238 - DigitX(4), 3 * kDigitRow + kKeyH},
};

// One caption's pair of edits. Operators need both: without a selection "X^2" appends ^2, while
// with a+b selected it must bracket first and give (a+b)^2, or only b would be squared.
struct CaptionEdit {
    const char* caption;
    GrapherKeyEdit plain;     // no selection
    GrapherKeyEdit selected;  // with a selection
};

GrapherKeyEdit Insert(const char* text) {
    return {GrapherKeyEdit::Insert, text, "", ""};
}
GrapherKeyEdit Wrap(const char* open, const char* close) {
    return {GrapherKeyEdit::Wrap, "", open, close};
}

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// Captions with no row here, such as DEL, CLR or Plot, resolve to None. XthR is the one entry
// needing two steps with a selection: 8 becomes (8) and then (8)^(1/).
const std::vector<CaptionEdit>& CaptionEdits() {
    static const std::vector<CaptionEdit> edits = {
        {"SIN", Wrap("sin(", ")"), Wrap("sin(", ")")},
        {"ASIN", Wrap("asin(", ")"), Wrap("asin(", ")")},
        {"COS", Wrap("cos(", ")"), Wrap("cos(", ")")},
        {"ACOS", Wrap("acos(", ")"), Wrap("acos(", ")")},
        {"TAN", Wrap("tan(", ")"), Wrap("tan(", ")")},
        {"ATAN", Wrap("atan(", ")"), Wrap("atan(", ")")},
        {"SINH", Wrap("sinh(", ")"), Wrap("sinh(", ")")},
        {"COSH", Wrap("cosh(", ")"), Wrap("cosh(", ")")},
        {"TANH", Wrap("tanh(", ")"), Wrap("tanh(", ")")},
        {"<<", Insert("<<"), Wrap("(", ")<<")},
        {"LOG", Wrap("log(", ")"), Wrap("log(", ")")},
        {"10^X", Insert("10^"), Wrap("10^(", ")")},
        {"LN", Wrap("ln(", ")"), Wrap("ln(", ")")},
        {"e^X", Wrap("exp(", ")"), Wrap("exp(", ")")},
        {"SQRT", Wrap("sqrt(", ")"), Wrap("sqrt(", ")")},
        {"XthR", Wrap("^(1/", ")"), {GrapherKeyEdit::WrapThenRoot, "", "^(1/", ")"}},
        {"X^2", Insert("^2"), Wrap("(", ")^2")},
        {"1/X", Insert("1/"), Wrap("1/(", ")")},
        {"Y^X", Insert("^"), Wrap("(", ")^")},
        {">>", Insert(">>"), Wrap("(", ")>>")},
        {"%", Insert("%"), Wrap("(", ")%")},
        {"FRAC", Wrap("frac(", ")"), Wrap("frac(", ")")},
        {"ABS()", Wrap("abs(", ")"), Wrap("abs(", ")")},
        {"INT()", Wrap("int(", ")"), Wrap("int(", ")")},
        {"nCr", Insert("C"), Wrap("(", ")C")},
        {"nPr", Insert("P"), Wrap("(", ")P")},
        {"X!", Insert("!"), Wrap("(", ")!")},
        {"(...)", Wrap("(", ")"), Wrap("(", ")")},
        {"Pi", Insert("Pi"), Insert("Pi")},
        {"+", Insert("+"), Wrap("(", ")+")},
        {"-", Insert("-"), Wrap("(", ")-")},
        {"*", Insert("*"), Wrap("(", ")*")},
        {"/", Insert("/"), Wrap("(", ")/")},
        {"Exp", Insert("E"), Insert("E")},
        {".", Insert("."), Insert(".")},
        {"X-Var", Insert("x"), Insert("x")},
    };
    return edits;
}

}  // namespace

const std::vector<GrapherKeyDef>& GrapherKeyTable() {
    return kKeys;
}

GrapherKeyEdit ResolveGrapherKeyEdit(const std::string& caption, bool hasSelection) {
    // Digits write themselves and need no rows in the table. The length test matters because
    // "10^X" and "1/X" begin with a digit as well and have to reach the table.
    if (caption.size() == 1 && caption[0] >= '0' && caption[0] <= '9') {
        return {GrapherKeyEdit::Insert, caption, "", ""};
    }
    for (const CaptionEdit& e : CaptionEdits()) {
        // Compares the text, not the pointer, and is case-sensitive; the first match wins.
        if (caption == e.caption) {
            return hasSelection ? e.selected : e.plain;
        }
    }
    // The default edit has kind None and empty texts, so an unknown caption leaves the formula
    // alone.
    return {};
}
