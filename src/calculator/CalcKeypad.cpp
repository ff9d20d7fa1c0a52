#include "calculator/CalcKeypad.h"

#include <algorithm>

using namespace CalcKeys;

namespace {

// Keypad geometry: six columns of 38 pixels with 2-pixel gaps.
constexpr int kCol = 40;
constexpr int kKeyW = 38;
constexpr int kRowY = 86;
constexpr int kRow = 29;
constexpr int kKeyH = 27;

constexpr int X(int col) {
    return 1 + col * kCol;
}
constexpr int Y(int row) {
    return kRowY + row * kRow;
}

// The editing row: seven keys above the result line.
constexpr int kEditW = 32;
constexpr int EX(int i) {
    return 1 + i * 34;
}
constexpr int kEditY = 38;

const std::vector<CalcKeyDef> kKeys = {
    {kShiftOff, "Shift", KeyColor::Tool, false, EX(0), kEditY, kEditW, 22},
    {kShiftOn, "Shift", KeyColor::Shift, false, EX(0), kEditY, kEditW, 22},
    {kAngle, "DEG", KeyColor::Mode, false, EX(1), kEditY, kEditW, 22},
    {kBase, "DEC", KeyColor::Mode, false, EX(2), kEditY, kEditW, 22},
    {kHistory, "PB", KeyColor::Edit, false, EX(3), kEditY, kEditW, 22},
    {kBackspace, "BS", KeyColor::Edit, false, EX(4), kEditY, kEditW, 22},
    {kDelete, "DEL", KeyColor::Edit, false, EX(5), kEditY, kEditW, 22},
    {kClear, "CLR", KeyColor::Edit, false, EX(6), kEditY, kEditW, 22},

    // The six keys whose places A to F take in HEX, in the order A to F.
    {kSqrt, "SQRT", KeyColor::Operator, true, X(0), Y(0), kKeyW, kKeyH},
    {kSquare, "X^2", KeyColor::Operator, true, X(1), Y(0), kKeyW, kKeyH},
    {kSinh, "SINH", KeyColor::Operator, true, X(2), Y(0), kKeyW, kKeyH},
    {kCosh, "COSH", KeyColor::Operator, true, X(3), Y(0), kKeyW, kKeyH},
    {kSin, "SIN", KeyColor::Operator, true, X(4), Y(0), kKeyW, kKeyH},
    {kCos, "COS", KeyColor::Operator, true, X(5), Y(0), kKeyW, kKeyH},
    {kHexA, "A", KeyColor::Digit, false, X(0), Y(0), kKeyW, kKeyH},
    {kHexB, "B", KeyColor::Digit, false, X(1), Y(0), kKeyW, kKeyH},
    {kHexC, "C", KeyColor::Digit, false, X(2), Y(0), kKeyW, kKeyH},
    {kHexD, "D", KeyColor::Digit, false, X(3), Y(0), kKeyW, kKeyH},
    {kHexE, "E", KeyColor::Digit, false, X(4), Y(0), kKeyW, kKeyH},
    {kHexF, "F", KeyColor::Digit, false, X(5), Y(0), kKeyW, kKeyH},

    {kTan, "TAN", KeyColor::Operator, true, X(0), Y(1), kKeyW, kKeyH},
    {kTanh, "TANH", KeyColor::Operator, true, X(1), Y(1), kKeyW, kKeyH},
    {kLog, "LOG", KeyColor::Operator, true, X(2), Y(1), kKeyW, kKeyH},
    {kLn, "LN", KeyColor::Operator, true, X(3), Y(1), kKeyW, kKeyH},
    {kPower, "Y^X", KeyColor::Operator, true, X(4), Y(1), kKeyW, kKeyH},
    {kAbs, "ABS()", KeyColor::Operator, true, X(5), Y(1), kKeyW, kKeyH},

    {kCombination, "nCr", KeyColor::Operator, true, X(0), Y(2), kKeyW, kKeyH},
    {kPi, "Pi", KeyColor::Operator, true, X(1), Y(2), kKeyW, kKeyH},
    {kPercent, "%", KeyColor::Operator, true, X(2), Y(2), kKeyW, kKeyH},
    {kParens, "(...)", KeyColor::Operator, true, X(3), Y(2), kKeyW, kKeyH},
    {kOpenParen, "(", KeyColor::Operator, true, X(4), Y(2), kKeyW, kKeyH},
    {kCloseParen, ")", KeyColor::Operator, true, X(5), Y(2), kKeyW, kKeyH},

    {kDigit7, "7", KeyColor::Digit, false, X(0), Y(3), kKeyW, kKeyH},
    {kDigit8, "8", KeyColor::Digit, false, X(1), Y(3), kKeyW, kKeyH},
    {kDigit9, "9", KeyColor::Digit, false, X(2), Y(3), kKeyW, kKeyH},
    {kDivide, "/", KeyColor::Operator, false, X(3), Y(3), kKeyW, kKeyH},
    {kMemory, "M/C", KeyColor::Tool, false, X(4), Y(3), kKeyW, kKeyH},
    {kMac, "Mac", KeyColor::Tool, false, X(5), Y(3), kKeyW, kKeyH},

    {kDigit4, "4", KeyColor::Digit, false, X(0), Y(4), kKeyW, kKeyH},
    {kDigit5, "5", KeyColor::Digit, false, X(1), Y(4), kKeyW, kKeyH},
    {kDigit6, "6", KeyColor::Digit, false, X(2), Y(4), kKeyW, kKeyH},
    {kTimes, "*", KeyColor::Operator, false, X(3), Y(4), kKeyW, kKeyH},
    {kConvert, "Cnv", KeyColor::Tool, false, X(4), Y(4), kKeyW, kKeyH},
    {kExp, "Exp", KeyColor::Digit, false, X(5), Y(4), kKeyW, kKeyH},

    {kDigit1, "1", KeyColor::Digit, false, X(0), Y(5), kKeyW, kKeyH},
    {kDigit2, "2", KeyColor::Digit, false, X(1), Y(5), kKeyW, kKeyH},
    {kDigit3, "3", KeyColor::Digit, false, X(2), Y(5), kKeyW, kKeyH},
    {kMinus, "-", KeyColor::Operator, false, X(3), Y(5), kKeyW, kKeyH},
    {kEquals, "=", KeyColor::Equals, false, X(4), Y(5), kKeyW + kCol, kKeyH + kRow},

    {kDigit0, "0", KeyColor::Digit, false, X(0), Y(6), kKeyW, kKeyH},
    {kDoubleZero, "00", KeyColor::Digit, false, X(1), Y(6), kKeyW, kKeyH},
    {kDot, ".", KeyColor::Digit, false, X(2), Y(6), kKeyW, kKeyH},
    {kPlus, "+", KeyColor::Operator, false, X(3), Y(6), kKeyW, kKeyH},
};

bool IsOneOf(int id, std::initializer_list<int> ids) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

const char* DecimalCaption(int id, bool shift) {
    switch (id) {
        case kSin:
            return shift ? "ASIN" : "SIN";
        case kCos:
            return shift ? "ACOS" : "COS";
        case kTan:
            return shift ? "ATAN" : "TAN";
        case kLog:
            return shift ? "10^X" : "LOG";
        case kLn:
            return shift ? "EXP" : "LN";
        case kSqrt:
            return shift ? "XthR" : "SQRT";
        case kSquare:
            return shift ? "1/X" : "X^2";
        case kCombination:
            return shift ? "nPr" : "nCr";
        case kAbs:
            return shift ? "INT()" : "ABS()";
        case kPi:
            return shift ? "X!" : "Pi";
        case kPercent:
            return shift ? "FRAC" : "%";
        case kTanh:
            return shift ? "<<" : "TANH";
        case kPower:
            return shift ? ">>" : "Y^X";
        default:
            return nullptr;
    }
}

const char* IntegerCaption(int id) {
    switch (id) {
        case kTanh:
            return "<<";
        case kPower:
            return ">>";
        case kPercent:
            return "NOT";
        case kPi:
            return "AND";
        case kCombination:
            return "OR";
        case kLog:
            return "XOR";
        case kLn:
            return "XNOR";
        default:
            return nullptr;
    }
}

KeyEdit Insert(std::string text) {
    return {KeyEdit::Insert, std::move(text), "", ""};
}
KeyEdit Wrap(std::string open, std::string close) {
    return {KeyEdit::Wrap, "", std::move(open), std::move(close)};
}
// An operator: inserted alone, or after the selection enclosed as its left operand.
KeyEdit Operator(bool sel, const std::string& op, const std::string& open = "(",
                 const std::string& close = ")") {
    return sel ? Wrap(open, close + op) : Insert(op);
}

}  // namespace

const std::vector<CalcKeyDef>& CalcKeyTable() {
    return kKeys;
}

KeyState KeypadKeyState(int id, bool shift, int baseMode) {
    KeyState s;
    auto def =
        std::find_if(kKeys.begin(), kKeys.end(), [id](const CalcKeyDef& k) { return k.id == id; });
    s.caption = def != kKeys.end() ? def->caption : "";
    const bool integer = baseMode == 2 || baseMode == 3 || baseMode == 4;
    const bool hex = baseMode == 2;

    if (const char* c = integer ? IntegerCaption(id) : nullptr) {
        s.caption = c;
    } else if (const char* d = DecimalCaption(id, shift)) {
        s.caption = d;
    }

    if (id == kShiftOff || id == kShiftOn) {
        s.shown = (id == kShiftOn) == shift;
        s.enabled = !(integer && s.shown);
    }
    if (IsOneOf(id, {kHexA, kHexB, kHexC, kHexD, kHexE, kHexF})) {
        s.shown = hex;
    }
    if (IsOneOf(id, {kSqrt, kSquare, kSinh, kCosh, kSin, kCos})) {
        s.shown = !hex;
    }
    if (integer && IsOneOf(id, {kMac, kConvert, kSinh, kCosh, kAbs, kTan, kSin, kCos, kSqrt,
                                kSquare, kDot, kExp})) {
        s.enabled = false;
    }
    if (baseMode == 3 && IsOneOf(id, {kDigit2, kDigit3, kDigit4, kDigit5, kDigit6, kDigit7})) {
        s.enabled = false;
    }
    if ((baseMode == 3 || baseMode == 4) && IsOneOf(id, {kDigit8, kDigit9})) {
        s.enabled = false;
    }
    return s;
}

KeyEdit ResolveKeyEdit(int id, const std::string& caption, bool sel) {
    switch (id) {
        case kDigit0:
        case kDigit1:
        case kDigit2:
        case kDigit3:
        case kDigit4:
        case kDigit5:
        case kDigit6:
        case kDigit7:
        case kDigit8:
        case kDigit9:
        case kDoubleZero:
        case kDot:
        case kOpenParen:
        case kCloseParen:
        case kHexA:
        case kHexB:
        case kHexC:
        case kHexD:
        case kHexE:
        case kHexF: {
            auto def = std::find_if(kKeys.begin(), kKeys.end(),
                                    [id](const CalcKeyDef& k) { return k.id == id; });
            return Insert(def->caption);
        }
        case kExp:
            return Insert("E");
        case kPlus:
            return sel ? KeyEdit{KeyEdit::InsertAfterSelection, "+", "", ""} : Insert("+");
        case kMinus:
            return sel ? KeyEdit{KeyEdit::InsertAfterSelection, "-", "", ""} : Insert("-");
        case kTimes:
            return Operator(sel, "*");
        case kDivide:
            return Operator(sel, "/");
        case kParens:
            return Wrap("(", ")");
        case kSinh:
            return Wrap("sinh(", ")");
        case kCosh:
            return Wrap("cosh(", ")");
        case kSin:
            return caption == "SIN" ? Wrap("sin(", ")") : Wrap("asin(", ")");
        case kCos:
            return caption == "COS" ? Wrap("cos(", ")") : Wrap("acos(", ")");
        case kTan:
            return caption == "TAN" ? Wrap("tan(", ")") : Wrap("atan(", ")");
        case kTanh:
            return caption == "TANH" ? Wrap("tanh(", ")") : Operator(sel, "<<");
        case kAbs:
            return caption == "ABS()" ? Wrap("abs(", ")") : Wrap("int(", ")");
        case kLog:
            if (caption == "LOG")
                return Wrap("log(", ")");
            if (caption == "10^X")
                return sel ? Wrap("10^(", ")") : Insert("10^");
            return Operator(sel, " XOR ");
        case kLn:
            if (caption == "LN")
                return Wrap("ln(", ")");
            if (caption == "EXP")
                return Wrap("exp(", ")");
            return Operator(sel, " XNOR ");
        case kSqrt:
            if (caption == "SQRT")
                return Wrap("sqrt(", ")");
            return sel ? KeyEdit{KeyEdit::WrapThenRoot, "", "^(1/", ")"} : Wrap("^(1/", ")");
        case kSquare:
            if (caption == "X^2")
                return Operator(sel, "^2");
            return sel ? Wrap("1/(", ")") : Insert("1/");
        case kPower:
            return caption == "Y^X" ? Operator(sel, "^") : Operator(sel, ">>");
        case kCombination:
            if (caption == "nCr")
                return Operator(sel, "C");
            if (caption == "nPr")
                return Operator(sel, "P");
            return Operator(sel, " OR ");
        case kPi:
            if (caption == "Pi")
                return Insert("Pi");
            if (caption == "X!")
                return Operator(sel, "!");
            return Operator(sel, " AND ");
        case kPercent:
            if (caption == "%")
                return Operator(sel, "%");
            if (caption == "FRAC")
                return Wrap("frac(", ")");
            return sel ? Wrap("NOT(", ")") : Insert(" NOT ");
        default:
            return {};
    }
}

const char* BaseName(int baseMode) {
    switch (baseMode) {
        case 2:
            return "HEX";
        case 3:
            return "BIN";
        case 4:
            return "OCT";
        default:
            return "DEC";
    }
}

const char* BaseMarker(int baseMode) {
    switch (baseMode) {
        case 2:
            return "[H]";
        case 3:
            return "[B]";
        case 4:
            return "[O]";
        default:
            return "[D]";
    }
}
