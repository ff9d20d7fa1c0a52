#pragma once

#include <vector>

// The matrix calculator's keypad and popups as data: every key's id, caption, colour and place,
// and what a key or popup item does to the expression line.
namespace MatrixKeys {
enum Id : int {
    kExpression = 1001,
    kClearCells = 1002,  // "M CLS"
    kTabs = 1003,
    kDot = 1005,
    kExp = 1006,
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
    kMVar = 1017,
    kOpers = 1018,
    kHistory = 1019,  // "MPB"
    kParens = 1036,
    kDoubleZero = 1040,
    kEquals = 1043,
    kPlus = 1050,
    kMinus = 1051,
    kTimes = 1052,
    kDivide = 1053,
    kPower = 1068,
    kClear = 1072,
    kBackspace = 1073,
    kAngle = 1075,
    kDelete = 1076,
    kGrid = 1116,
    kTools = 1117,
    kFunctions = 1118,  // "F(X)"
    kMTools = 1119,
    kSize = 1120,
};
}  // namespace MatrixKeys

// What a key or a popup item does to the expression line.
struct MatrixEdit {
    enum Kind {
        None,          // not a text key: the dialog runs a command
        Insert,        // replaces the selection by text
        InsertOrWrap,  // inserts text; with a selection, encloses it between open and close
        Wrap,          // encloses the selection between open and close
        RootWrap,      // Wrap; with a selection, first enclosed in "(" ")"
    };
    Kind kind = None;
    const char* text = "";
    const char* open = "";
    const char* close = "";
};

enum class MatrixKeyColor { Digit, Tool, Angle, Edit, Equals, Other };

struct MatrixKeyDef {
    int id;
    const char* caption;
    MatrixKeyColor color;
    int x, y, w, h;  // logical pixels on the 240-pixel-wide screen
    bool smallFont;
    MatrixEdit edit;
};

// Every key, "M CLS" included, in tab order.
const std::vector<MatrixKeyDef>& MatrixKeyTable();
// The key's row; nullptr for an id that is no key.
const MatrixKeyDef* FindMatrixKey(int id);

struct MatrixPopupItem {
    int command;          // 0: a separator
    const char* caption;  // "" with command 0
    MatrixEdit edit;
};

// The text popups: "MVar" (matrix names), "MOpers" (matrix functions) and "F(X)" (the scalar
// functions and operators), items in their order with their command numbers.
const std::vector<MatrixPopupItem>& MatrixNamePopup();
const std::vector<MatrixPopupItem>& MatrixOperationPopup();
const std::vector<MatrixPopupItem>& MatrixFunctionPopup();
// The item of a popup with that command; nullptr for none.
const MatrixPopupItem* FindPopupItem(const std::vector<MatrixPopupItem>& popup, int command);
