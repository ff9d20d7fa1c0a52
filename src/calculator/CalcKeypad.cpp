/*
 * Describes the keypad in one constant table and answers two questions from it: how a key looks
 * for a given Shift state and base, and what edit it makes to the expression line. KeypadKeyState
 * picks the caption, and ResolveKeyEdit finds the action by matching a caption against the key's
 * faces, so the caption is the link between the two. EditOf then turns the action into an
 * insertion or a wrapping, depending on whether text is selected. Shift and base come in as
 * arguments; no state is kept here.
 */
#include "calculator/CalcKeypad.h"

#include <algorithm>

#include "format/BaseMode.h"

using namespace CalcKeys;

namespace {

// Keypad geometry: six columns of 38 pixels with 2-pixel gaps.
constexpr int kCol = 40;
constexpr int kKeyW = 38;
constexpr int kRowY = 86;
constexpr int kRow = 29;
constexpr int kKeyH = 27;

// X(5) is 201, so the last column ends at 239, just inside the 240-pixel client area.
constexpr int X(int col) {
    return 1 + col * kCol;
}
constexpr int Y(int row) {
    return kRowY + row * kRow;
}

// The editing row: seven keys above the result line.
constexpr int kEditW = 32;
// Seven keys 32 wide at steps of 34: EX(6) is 205 and the last key ends at 237.
constexpr int EX(int i) {
    return 1 + i * 34;
}
// With a height of 22 the row ends at 60, between the expression line, which ends at 36, and the
// result line, which starts at 62. Moving one means moving the others.
constexpr int kEditY = 38;

constexpr KeyAction Text(const char* text) {
    return {KeyAction::Text, text, "", ""};
}
constexpr KeyAction Sign(const char* text) {
    return {KeyAction::Sign, text, "", ""};
}
// For operators that must act on the selection as a whole. Sign is kept apart from it because plus
// and minus need no brackets.
constexpr KeyAction Op(const char* text) {
    return {KeyAction::Operator, text, "", ""};
}
constexpr KeyAction Enclose(const char* open, const char* close = ")") {
    return {KeyAction::Enclose, "", open, close};
}
// For prefixes that can stand alone: "1/" is typed as it is, but takes a bracket when it has a
// selection to enclose.
constexpr KeyAction TextOrEnclose(const char* text, const char* open) {
    return {KeyAction::TextOrEnclose, text, open, ")"};
}
// Typing 3 inside the brackets after an 8 gives 8^(1/3), the cube root, 2.
constexpr KeyAction kRoot = {KeyAction::Root, "", "^(1/", ")"};
// With no action a key resolves to no edit, and the dialog runs it as a command.
constexpr KeyAction kTool = {};

constexpr KeyColor kDigit = KeyColor::Digit;
constexpr KeyColor kOperator = KeyColor::Operator;

// After the size come the plain action, the shifted face, the integer-base face, the bases that
// show the key and the bases that enable it; trailing fields left out take their defaults. Keys
// may share a place if no state shows both, as with SQRT (kNotHex) and A (kHexOnly). The = key
// covers two columns and two rows, gaps included: 38 + 40 = 78 wide and 27 + 29 = 56 high.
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
    {kSqrt,
     "SQRT",
     kOperator,
     true,
     X(0),
     Y(0),
     kKeyW,
     kKeyH,
     Enclose("sqrt("),
     {"XthR", kRoot},
     {},
     kNotHex,
     kDecimalOnly},
    {kSquare,
     "X^2",
     kOperator,
     true,
     X(1),
     Y(0),
     kKeyW,
     kKeyH,
     Op("^2"),
     {"1/X", TextOrEnclose("1/", "1/(")},
     {},
     kNotHex,
     kDecimalOnly},
    {kSinh,
     "SINH",
     kOperator,
     true,
     X(2),
     Y(0),
     kKeyW,
     kKeyH,
     Enclose("sinh("),
     {},
     {},
     kNotHex,
     kDecimalOnly},
    {kCosh,
     "COSH",
     kOperator,
     true,
     X(3),
     Y(0),
     kKeyW,
     kKeyH,
     Enclose("cosh("),
     {},
     {},
     kNotHex,
     kDecimalOnly},
    {kSin,
     "SIN",
     kOperator,
     true,
     X(4),
     Y(0),
     kKeyW,
     kKeyH,
     Enclose("sin("),
     {"ASIN", Enclose("asin(")},
     {},
     kNotHex,
     kDecimalOnly},
    {kCos,
     "COS",
     kOperator,
     true,
     X(5),
     Y(0),
     kKeyW,
     kKeyH,
     Enclose("cos("),
     {"ACOS", Enclose("acos(")},
     {},
     kNotHex,
     kDecimalOnly},
    {kHexA, "A", kDigit, false, X(0), Y(0), kKeyW, kKeyH, Text("A"), {}, {}, kHexOnly},
    {kHexB, "B", kDigit, false, X(1), Y(0), kKeyW, kKeyH, Text("B"), {}, {}, kHexOnly},
    {kHexC, "C", kDigit, false, X(2), Y(0), kKeyW, kKeyH, Text("C"), {}, {}, kHexOnly},
    {kHexD, "D", kDigit, false, X(3), Y(0), kKeyW, kKeyH, Text("D"), {}, {}, kHexOnly},
    {kHexE, "E", kDigit, false, X(4), Y(0), kKeyW, kKeyH, Text("E"), {}, {}, kHexOnly},
    {kHexF, "F", kDigit, false, X(5), Y(0), kKeyW, kKeyH, Text("F"), {}, {}, kHexOnly},

    {kTan,
     "TAN",
     kOperator,
     true,
     X(0),
     Y(1),
     kKeyW,
     kKeyH,
     Enclose("tan("),
     {"ATAN", Enclose("atan(")},
     {},
     kAllBases,
     kDecimalOnly},
    {kTanh,
     "TANH",
     kOperator,
     true,
     X(1),
     Y(1),
     kKeyW,
     kKeyH,
     Enclose("tanh("),
     {"<<", Op("<<")},
     {"<<", Op("<<")}},
    {kLog,
     "LOG",
     kOperator,
     true,
     X(2),
     Y(1),
     kKeyW,
     kKeyH,
     Enclose("log("),
     {"10^X", TextOrEnclose("10^", "10^(")},
     {"XOR", Op(" XOR ")}},
    {kLn,
     "LN",
     kOperator,
     true,
     X(3),
     Y(1),
     kKeyW,
     kKeyH,
     Enclose("ln("),
     {"EXP", Enclose("exp(")},
     {"XNOR", Op(" XNOR ")}},
    {kPower,
     "Y^X",
     kOperator,
     true,
     X(4),
     Y(1),
     kKeyW,
     kKeyH,
     Op("^"),
     {">>", Op(">>")},
     {">>", Op(">>")}},
    {kAbs,
     "ABS()",
     kOperator,
     true,
     X(5),
     Y(1),
     kKeyW,
     kKeyH,
     Enclose("abs("),
     {"INT()", Enclose("int(")},
     {},
     kAllBases,
     kDecimalOnly},

    {kCombination,
     "nCr",
     kOperator,
     true,
     X(0),
     Y(2),
     kKeyW,
     kKeyH,
     Op("C"),
     {"nPr", Op("P")},
     {"OR", Op(" OR ")}},
    {kPi,
     "Pi",
     kOperator,
     true,
     X(1),
     Y(2),
     kKeyW,
     kKeyH,
     Text("Pi"),
     {"X!", Op("!")},
     {"AND", Op(" AND ")}},
    {kPercent,
     "%",
     kOperator,
     true,
     X(2),
     Y(2),
     kKeyW,
     kKeyH,
     Op("%"),
     {"FRAC", Enclose("frac(")},
     {"NOT", TextOrEnclose(" NOT ", "NOT(")}},
    {kParens, "(...)", kOperator, true, X(3), Y(2), kKeyW, kKeyH, Enclose("(")},
    {kOpenParen, "(", kOperator, true, X(4), Y(2), kKeyW, kKeyH, Text("(")},
    {kCloseParen, ")", kOperator, true, X(5), Y(2), kKeyW, kKeyH, Text(")")},

    {kDigit7,
     "7",
     kDigit,
     false,
     X(0),
     Y(3),
     kKeyW,
     kKeyH,
     Text("7"),
     {},
     {},
     kAllBases,
     kNotBinary},
    {kDigit8,
     "8",
     kDigit,
     false,
     X(1),
     Y(3),
     kKeyW,
     kKeyH,
     Text("8"),
     {},
     {},
     kAllBases,
     kDecimalOrHex},
    {kDigit9,
     "9",
     kDigit,
     false,
     X(2),
     Y(3),
     kKeyW,
     kKeyH,
     Text("9"),
     {},
     {},
     kAllBases,
     kDecimalOrHex},
    {kDivide, "/", kOperator, false, X(3), Y(3), kKeyW, kKeyH, Op("/")},
    {kMemory, "M/C", KeyColor::Tool, false, X(4), Y(3), kKeyW, kKeyH},
    {kMac,
     "Mac",
     KeyColor::Tool,
     false,
     X(5),
     Y(3),
     kKeyW,
     kKeyH,
     kTool,
     {},
     {},
     kAllBases,
     kDecimalOnly},

    {kDigit4,
     "4",
     kDigit,
     false,
     X(0),
     Y(4),
     kKeyW,
     kKeyH,
     Text("4"),
     {},
     {},
     kAllBases,
     kNotBinary},
    {kDigit5,
     "5",
     kDigit,
     false,
     X(1),
     Y(4),
     kKeyW,
     kKeyH,
     Text("5"),
     {},
     {},
     kAllBases,
     kNotBinary},
    {kDigit6,
     "6",
     kDigit,
     false,
     X(2),
     Y(4),
     kKeyW,
     kKeyH,
     Text("6"),
     {},
     {},
     kAllBases,
     kNotBinary},
    {kTimes, "*", kOperator, false, X(3), Y(4), kKeyW, kKeyH, Op("*")},
    {kConvert,
     "Cnv",
     KeyColor::Tool,
     false,
     X(4),
     Y(4),
     kKeyW,
     kKeyH,
     kTool,
     {},
     {},
     kAllBases,
     kDecimalOnly},
    {kExp,
     "Exp",
     kDigit,
     false,
     X(5),
     Y(4),
     kKeyW,
     kKeyH,
     Text("E"),
     {},
     {},
     kAllBases,
     kDecimalOnly},

    {kDigit1, "1", kDigit, false, X(0), Y(5), kKeyW, kKeyH, Text("1")},
    {kDigit2,
     "2",
     kDigit,
     false,
     X(1),
     Y(5),
     kKeyW,
     kKeyH,
     Text("2"),
     {},
     {},
     kAllBases,
     kNotBinary},
    {kDigit3,
     "3",
     kDigit,
     false,
     X(2),
     Y(5),
     kKeyW,
     kKeyH,
     Text("3"),
     {},
     {},
     kAllBases,
     kNotBinary},
    {kMinus, "-", kOperator, false, X(3), Y(5), kKeyW, kKeyH, Sign("-")},
    {kEquals, "=", KeyColor::Equals, false, X(4), Y(5), kKeyW + kCol, kKeyH + kRow},

    {kDigit0, "0", kDigit, false, X(0), Y(6), kKeyW, kKeyH, Text("0")},
    {kDoubleZero, "00", kDigit, false, X(1), Y(6), kKeyW, kKeyH, Text("00")},
    {kDot,
     ".",
     kDigit,
     false,
     X(2),
     Y(6),
     kKeyW,
     kKeyH,
     Text("."),
     {},
     {},
     kAllBases,
     kDecimalOnly},
    {kPlus, "+", kOperator, false, X(3), Y(6), kKeyW, kKeyH, Sign("+")},
};

// Gives null for an unknown id, which both callers check. The pointer stays good because the table
// is constant.
const CalcKeyDef* FindKey(int id) {
    auto def =
        std::find_if(kKeys.begin(), kKeys.end(), [id](const CalcKeyDef& k) { return k.id == id; });
    return def != kKeys.end() ? &*def : nullptr;
}

KeyEdit EditOf(const KeyAction& a, bool sel) {
    switch (a.kind) {
        case KeyAction::Text:
            return {KeyEdit::Insert, a.text, "", ""};
        case KeyAction::Sign:
            // Adding behind the selection keeps its value without brackets: 2*3 followed by -1 is
            // still (2*3)-1.
            return {sel ? KeyEdit::InsertAfterSelection : KeyEdit::Insert, a.text, "", ""};
        case KeyAction::Operator:
            // The brackets make the operator apply to the whole selection: X^2 on 2+3 gives
            // (2+3)^2, which is 25, where 2+3^2 would be 11.
            return sel ? KeyEdit{KeyEdit::Wrap, "", "(", std::string(")") + a.text}
                       : KeyEdit{KeyEdit::Insert, a.text, "", ""};
        case KeyAction::Enclose:
            return {KeyEdit::Wrap, "", a.open, a.close};
        case KeyAction::TextOrEnclose:
            return sel ? KeyEdit{KeyEdit::Wrap, "", a.open, a.close}
                       : KeyEdit{KeyEdit::Insert, a.text, "", ""};
        case KeyAction::Root:
            // Without a selection the root goes in behind whatever precedes the cursor; with one,
            // the selection is bracketed first to become the base.
            return {sel ? KeyEdit::WrapThenRoot : KeyEdit::Wrap, "", a.open, a.close};
        case KeyAction::None:
            break;
    }
    return {};
}

}  // namespace

// The vector is filled during start-up, so static objects in other source files must not call this
// from their constructors.
const std::vector<CalcKeyDef>& CalcKeyTable() {
    return kKeys;
}

KeyState KeypadKeyState(int id, bool shift, int baseMode) {
    KeyState s;
    const CalcKeyDef* def = FindKey(id);
    if (def == nullptr) {
        return s;
    }
    // A value that is no integer base counts as decimal, which also keeps the shifts by base below
    // within range.
    const int base = BaseMode::IsInteger(baseMode) ? baseMode : BaseMode::kDecimal;
    const bool integer = base != BaseMode::kDecimal;
    // The integer face wins over the shifted one, so LOG reads "XOR" in hexadecimal whether Shift
    // is on or off. A key without a face for the state falls back to its plain caption.
    if (integer && def->integer.caption != nullptr) {
        s.caption = def->integer.caption;
    } else if (shift && def->shifted.caption != nullptr) {
        s.caption = def->shifted.caption;
    } else {
        s.caption = def->caption;
    }
    // The masks hold one bit per base mode, at the position given by the mode's value.
    s.shown = (def->shownIn & (1u << base)) != 0;
    s.enabled = (def->enabledIn & (1u << base)) != 0;
    // One of the two Shift keys shows at a time; the integer bases have no shifted keys.
    if (id == kShiftOff || id == kShiftOn) {
        // With Shift off, kShiftOff gives false == false and shows, while kShiftOn gives true ==
        // false and hides. In an integer base the visible one is disabled, so the Shift state
        // cannot change there.
        s.shown = (id == kShiftOn) == shift;
        s.enabled = !(integer && s.shown);
    }
    return s;
}

KeyEdit ResolveKeyEdit(int id, const std::string& caption, bool sel) {
    const CalcKeyDef* def = FindKey(id);
    if (def == nullptr) {
        return {};
    }
    const KeyAction* action = &def->action;
    // This sets the fallback for a caption that matches no face, such as the empty one IsTextKey
    // passes: the integer face if there is one, else the shifted, else the plain action.
    for (const KeyFace* face : {&def->shifted, &def->integer}) {
        if (face->caption != nullptr) {
            action = &face->action;  // the last face, unless the caption names one
        }
    }
    // The first match wins, so two faces of a key may share a caption only if they share the
    // action, as "<<" does on the TANH key.
    if (caption == def->caption) {
        action = &def->action;
    } else if (def->shifted.caption != nullptr && caption == def->shifted.caption) {
        action = &def->shifted.action;
    } else if (def->integer.caption != nullptr && caption == def->integer.caption) {
        action = &def->integer.action;
    }
    return EditOf(*action, sel);
}

namespace {

struct BaseText {
    const char* name;    // the base key's caption
    // Must stay three characters with the letter in the middle, because ResultEntryValue finds the
    // letter and the number by position after the "=".
    const char* marker;  // before a result in the history
};

const BaseText& BaseTextOf(int baseMode) {
    static constexpr BaseText kTexts[] = {
        {"DEC", "[D]"}, {"DEC", "[D]"}, {"HEX", "[H]"}, {"BIN", "[B]"}, {"OCT", "[O]"}};
    // The base mode is the index, so the rows must keep the order of the BaseMode values. Anything
    // but an integer base takes the decimal row, which keeps the index inside the array.
    return kTexts[BaseMode::IsInteger(baseMode) ? baseMode : BaseMode::kDecimal];
}

}  // namespace

const char* BaseName(int baseMode) {
    return BaseTextOf(baseMode).name;
}

// Decimal has a marker too, "[D]"; ResultEntryValue has no test for that letter and falls through
// to radix 10.
const char* BaseMarker(int baseMode) {
    return BaseTextOf(baseMode).marker;
}
