/*
 * Holds the keypad and the three text popups as constant tables, so layout and editing behaviour
 * are data rather than branches. Small constexpr helpers compute key positions and build the edit
 * attached to each row; the accessors hand out references to the tables, and the two finders turn
 * an id or a command number into its row. Nothing here changes text: a caller looks up a row and
 * applies its edit. The tables are filled during static initialisation, so static initialisers in
 * other source files must not rely on them.
 */
#include "matrix/MatrixKeypad.h"

using namespace MatrixKeys;

namespace {

// Keypad geometry: six keys to a row of 40 pixels, rows of 22 below the expression line.
constexpr int kCol = 40;
// Two pixels short of the column pitch, which leaves a gap between neighbouring keys.
constexpr int kKeyW = 38;
constexpr int kKeyH = 20;
constexpr int kRow = 22;
constexpr int kRow1 = 158;
// Columns count from 0: X(5) is 2 + 5 * 40 = 202, so a last key 36 wide ends at 238, two pixels
// short of the screen's right edge.
constexpr int X(int col) {
    return 2 + col * kCol;
}
constexpr int Y(int row) {
    return kRow1 + row * kRow;
}

constexpr MatrixEdit Insert(const char* text) {
    return {MatrixEdit::Insert, text, "", ""};
}
// With "/", "(" and ")/", a selected 1+2 becomes (1+2)/, so the operator applies to the whole
// selection; with nothing selected only "/" goes in.
constexpr MatrixEdit InsertOrWrap(const char* text, const char* open, const char* close) {
    return {MatrixEdit::InsertOrWrap, text, open, close};
}
constexpr MatrixEdit Wrap(const char* open, const char* close) {
    return {MatrixEdit::Wrap, "", open, close};
}
// The member defaults give kind None and empty, non-null strings.
constexpr MatrixEdit kCommand = {};

using C = MatrixKeyColor;

// Wide keys span two columns less the margin: 38 + 40 - 2 = 76, from X(4) = 162 to 238. "=" also
// spans two rows, 20 + 22 = 42 high, ending level with the bottom row. Plus and minus wrap without
// parentheses, since a selected sum keeps its value when another term follows.
const std::vector<MatrixKeyDef> kKeys = {
    {kClearCells, "M CLS", C::Edit, 190, 1, 48, 18, false, kCommand},
    {kTools, "Tools", C::Tool, 2, Y(0), 46, kKeyH, false, kCommand},
    {kFunctions, "F(X)", C::Tool, 49, Y(0), 46, kKeyH, false, kCommand},
    {kMTools, "MTools", C::Tool, 96, Y(0), 46, kKeyH, false, kCommand},
    {kSize, "MSize", C::Tool, 143, Y(0), 46, kKeyH, false, kCommand},
    {kAngle, "DEG", C::Angle, 190, Y(0), 48, kKeyH, false, kCommand},
    {kHistory, "MPB", C::Tool, X(0), Y(1), kKeyW, kKeyH, false, kCommand},
    {kOpers, "MOpers", C::Tool, X(1), Y(1), kKeyW, kKeyH, true, kCommand},
    {kMVar, "MVar", C::Tool, X(2), Y(1), kKeyW, kKeyH, false, kCommand},
    {kClear, "CLR", C::Edit, X(3), Y(1), kKeyW, kKeyH, false, kCommand},
    {kBackspace, "BS", C::Edit, X(4), Y(1), kKeyW, kKeyH, false, kCommand},
    {kDelete, "DEL", C::Edit, X(5), Y(1), 36, kKeyH, false, kCommand},
    {kDigit7, "7", C::Digit, X(0), Y(2), kKeyW, kKeyH, false, Insert("7")},
    {kDigit8, "8", C::Digit, X(1), Y(2), kKeyW, kKeyH, false, Insert("8")},
    {kDigit9, "9", C::Digit, X(2), Y(2), kKeyW, kKeyH, false, Insert("9")},
    {kDivide, "/", C::Other, X(3), Y(2), kKeyW, kKeyH, false, InsertOrWrap("/", "(", ")/")},
    {kPower, "Y^N", C::Other, X(4), Y(2), kKeyW, kKeyH, true, InsertOrWrap("^", "(", ")^")},
    {kParens, "(...)", C::Other, X(5), Y(2), 36, kKeyH, true, Wrap("(", ")")},
    {kDigit4, "4", C::Digit, X(0), Y(3), kKeyW, kKeyH, false, Insert("4")},
    {kDigit5, "5", C::Digit, X(1), Y(3), kKeyW, kKeyH, false, Insert("5")},
    {kDigit6, "6", C::Digit, X(2), Y(3), kKeyW, kKeyH, false, Insert("6")},
    {kTimes, "*", C::Other, X(3), Y(3), kKeyW, kKeyH, false, InsertOrWrap("*", "(", ")*")},
    {kExp, "Exp", C::Digit, X(4), Y(3), kKeyW + kCol - 2, kKeyH, false, Insert("E")},
    {kDigit1, "1", C::Digit, X(0), Y(4), kKeyW, kKeyH, false, Insert("1")},
    {kDigit2, "2", C::Digit, X(1), Y(4), kKeyW, kKeyH, false, Insert("2")},
    {kDigit3, "3", C::Digit, X(2), Y(4), kKeyW, kKeyH, false, Insert("3")},
    {kMinus, "-", C::Other, X(3), Y(4), kKeyW, kKeyH, false, InsertOrWrap("-", "", "-")},
    {kEquals, "=", C::Equals, X(4), Y(4), kKeyW + kCol - 2, kKeyH + kRow, false, kCommand},
    {kDigit0, "0", C::Digit, X(0), Y(5), kKeyW, kKeyH, false, Insert("0")},
    {kDoubleZero, "00", C::Digit, X(1), Y(5), kKeyW, kKeyH, false, Insert("00")},
    {kDot, ".", C::Digit, X(2), Y(5), kKeyW, kKeyH, false, Insert(".")},
    {kPlus, "+", C::Other, X(3), Y(5), kKeyW, kKeyH, false, InsertOrWrap("+", "", "+")},
};

const std::vector<MatrixPopupItem> kNamePopup = {
    {1, "[M1]", Insert("[M1]")},
    {2, "[M2]", Insert("[M2]")},
    {3, "[M3]", Insert("[M3]")},
    {4, "[M Ans]", Insert("[M Ans]")},
};

// The closing text of "Linear Equation" carries the comma too, so a selected [M1] becomes the
// first argument: linearequation([M1] , ).
const std::vector<MatrixPopupItem> kOperationPopup = {
    {1, "Inverse", Wrap("inverse(", ")")},
    {2, "Transpose", Wrap("transpose(", ")")},
    {3, "Linear Equation", Wrap("linearequation(", " , )")},
    {4, "Determinant", Wrap("determinant(", ")")},
    {5, "Triangular", Wrap("triangular(", ")")},
};

constexpr MatrixPopupItem kSeparator = {0, "", kCommand};

// Command numbers identify items and need not follow display order. They are unique only within
// one popup: 1 is "Pi" here but "[M1]" among the names.
const std::vector<MatrixPopupItem> kFunctionPopup = {
    {9, "ABS(X)", Wrap("abs(", ")")},
    {10, "ACOS(X)", Wrap("acos(", ")")},
    {11, "ASIN(X)", Wrap("asin(", ")")},
    {12, "ATAN(X)", Wrap("atan(", ")")},
    {13, "COS(X)", Wrap("cos(", ")")},
    {14, "COSH(X)", Wrap("cosh(", ")")},
    {15, "EXP(X)", Wrap("exp(", ")")},
    {16, "FRAC(X)", Wrap("frac(", ")")},
    {17, "INT(X)", Wrap("int(", ")")},
    {18, "LN(X)", Wrap("ln(", ")")},
    {19, "LOG(X)", Wrap("log(", ")")},
    {20, "SIN(X)", Wrap("sin(", ")")},
    {21, "SINH(X)", Wrap("sinh(", ")")},
    {22, "SQRT(X)", Wrap("sqrt(", ")")},
    {23, "TAN(X)", Wrap("tan(", ")")},
    {24, "TANH(X)", Wrap("tanh(", ")")},
    {25, "XthR(X)", {MatrixEdit::RootWrap, "", "^(1/", ")"}},
    kSeparator,
    {3, "%", InsertOrWrap("%", "(", ")%")},
    {4, "X!", InsertOrWrap("!", "(", ")!")},
    {6, "nPr", InsertOrWrap("P", "(", ")P")},
    {7, "nCr", InsertOrWrap("C", "(", ")C")},
    kSeparator,
    {1, "Pi", Insert("Pi")},
};

}  // namespace

const std::vector<MatrixKeyDef>& MatrixKeyTable() {
    return kKeys;
}

// The pointer refers to the constant table and stays valid while the program runs. Ids such as
// kExpression, kTabs and kGrid have no row and give nullptr.
const MatrixKeyDef* FindMatrixKey(int id) {
    for (const MatrixKeyDef& k : kKeys) {
        if (k.id == id) {
            return &k;
        }
    }
    return nullptr;
}

const std::vector<MatrixPopupItem>& MatrixNamePopup() {
    return kNamePopup;
}

const std::vector<MatrixPopupItem>& MatrixOperationPopup() {
    return kOperationPopup;
}

const std::vector<MatrixPopupItem>& MatrixFunctionPopup() {
    return kFunctionPopup;
}

// The result points into the vector passed in, so that vector must outlive it; a temporary would
// leave it dangling.
const MatrixPopupItem* FindPopupItem(const std::vector<MatrixPopupItem>& popup, int command) {
    for (const MatrixPopupItem& item : popup) {
        // Separators share command 0, so a lookup of 0 must skip them and end in nullptr.
        if (item.command != 0 && item.command == command) {
            return &item;
        }
    }
    return nullptr;
}
