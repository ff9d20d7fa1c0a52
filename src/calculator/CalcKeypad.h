#pragma once

#include <string>
#include <vector>

// The calculator's keypad as data: every key's id, its caption in each Shift and base state,
// whether it is enabled and shown, and what it does to the expression line.
namespace CalcKeys {
enum : int {
    kResult = 1000,
    kExpression = 1001,
    kDigit0 = 1004,
    kDigit1 = 1008,
    kDigit2 = 1009,
    kDigit3 = 1010,
    kDigit4 = 1012,
    kDigit5 = 1013,
    kDigit6 = 1014,
    kDigit7 = 1015,
    kDigit8 = 1016,
    kDigit9 = 1049,
    kDoubleZero = 1040,
    kDot = 1005,
    kExp = 1006,
    kHexA = 1083,
    kHexB = 1088,
    kHexC = 1089,
    kHexD = 1090,
    kHexE = 1091,
    kHexF = 1092,
    kOpenParen = 1054,
    kCloseParen = 1055,
    kPlus = 1050,
    kMinus = 1051,
    kTimes = 1052,
    kDivide = 1053,
    kParens = 1036,
    kSinh = 1037,
    kCosh = 1058,
    kSin = 1039,
    kCos = 1056,
    kTan = 1059,
    kTanh = 1061,
    kAbs = 1062,
    kLog = 1063,
    kLn = 1067,
    kSqrt = 1065,
    kSquare = 1064,
    kPower = 1068,
    kCombination = 1070,
    kPi = 1035,
    kPercent = 1041,
    kShiftOff = 1044,
    kShiftOn = 1045,
    kMac = 1046,
    kMemory = 1042,
    kEquals = 1043,
    kConvert = 1071,
    kClear = 1072,
    kBackspace = 1073,
    kHistory = 1074,
    kAngle = 1075,
    kDelete = 1076,
    kBase = 1084,
};
}  // namespace CalcKeys

enum class KeyColor { Digit, Operator, Tool, Mode, Edit, Equals, Shift };

// What a key's face does to the expression line (see KeyEdit for the edits).
struct KeyAction {
    enum Kind {
        None,           // not a text key
        Text,           // inserts text
        Sign,           // inserts text; after a selection, which it keeps
        Operator,       // inserts text; with a selection, encloses it as the left operand
        Enclose,        // encloses the selection between open and close
        TextOrEnclose,  // inserts text; with a selection, encloses it between open and close
        Root,           // encloses the selection as the radicand, or inserts the root's opening
    };
    Kind kind = None;
    const char* text = "";
    const char* open = "";
    const char* close = "";
};

// A caption of a key and the edit the key makes while it shows that caption.
struct KeyFace {
    const char* caption = nullptr;  // nullptr: the key has no such face
    KeyAction action;
};

// Bit masks of the number bases (1 << BaseMode) a key is shown or enabled in.
inline constexpr unsigned kAllBases = 0x1e;
inline constexpr unsigned kDecimalOnly = 1u << 1;
inline constexpr unsigned kHexOnly = 1u << 2;
inline constexpr unsigned kNotHex = kAllBases & ~kHexOnly;
inline constexpr unsigned kNotBinary = kAllBases & ~(1u << 3);
inline constexpr unsigned kDecimalOrHex = kDecimalOnly | kHexOnly;

// One key: its place, its faces (DEC with Shift off, with Shift on, the integer bases) and the
// bases it is shown and enabled in.
struct CalcKeyDef {
    int id;
    const char* caption;  // caption in DEC with Shift off
    KeyColor color;
    bool smallFont;
    int x, y, w, h;         // logical pixels on the 240-pixel-wide screen
    KeyAction action = {};  // its edit with that caption
    KeyFace shifted = {};   // in DEC with Shift on, when it differs
    KeyFace integer = {};   // in HEX, BIN and OCT, when it differs (whatever the Shift)
    unsigned shownIn = kAllBases;
    unsigned enabledIn = kAllBases;
};
// Every key of the keypad, in tab order.
const std::vector<CalcKeyDef>& CalcKeyTable();

struct KeyState {
    std::string caption;
    bool enabled = true;
    bool shown = true;
};

// The state of a key for a Shift state and a base mode (a BaseMode; other numbers read as
// DEC); the DEG and base keys' captions are the dialog's to set.
KeyState KeypadKeyState(int id, bool shift, int baseMode);

// What a key does to the expression line.
struct KeyEdit {
    enum Kind {
        None,
        Insert,                // replace the selection by text
        InsertAfterSelection,  // keep the selection's text, insert text after it
        Wrap,                  // enclose the selection between open and close
        WrapThenRoot,          // enclose in "(" ")", then wrap "^(1/" ")" at the caret
    };
    Kind kind = None;
    std::string text;
    std::string open;
    std::string close;
};

// The edit of a text key, chosen by its current caption (the face showing it; the key's last
// face for a caption it has none of) and whether text is selected. Keys that are not text keys
// (editing, mode and tool keys) give None.
KeyEdit ResolveKeyEdit(int id, const std::string& caption, bool hasSelection);

// The base key's caption and the history marker letter for a base mode.
const char* BaseName(int baseMode);
const char* BaseMarker(int baseMode);
