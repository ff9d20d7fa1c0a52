#pragma once

#include <string>
#include <vector>

// The grapher's keypad as data: every key's id, its captions with Shift off and on, its
// colour and place, and what each caption does to the formula field.
namespace GrapherKeys {
enum : int {
    kXMin = 1000,
    kFormula = 1001,
    kXMax = 1002,
    kYMin = 1003,
    kYMax = 1007,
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
    kDot = 1005,
    kExp = 1006,
    kPlot = 1026,
    kGrid = 1027,
    kAdd = 1029,
    kDeleteEquation = 1030,
    kLine = 1031,
    kCoordinates = 1032,
    kMemory = 1033,
    kEquations = 1034,
    kPi = 1035,
    kParens = 1036,
    kSinh = 1037,
    kSin = 1039,
    kPercent = 1041,
    kShiftOff = 1044,
    kShiftOn = 1045,
    kMac = 1046,
    kPlus = 1050,
    kMinus = 1051,
    kTimes = 1052,
    kDivide = 1053,
    kCos = 1056,
    kCosh = 1058,
    kTan = 1059,
    kTanh = 1061,
    kAbs = 1062,
    kLog = 1063,
    kSquare = 1064,
    kSqrt = 1065,
    kLn = 1067,
    kPower = 1068,
    kFactorial = 1069,
    kCombination = 1070,
    kClear = 1072,
    kBackspace = 1073,
    kHistory = 1074,
    kAngle = 1075,
    kDelete = 1076,
    kXVar = 1083,
};
}  // namespace GrapherKeys

enum class GrapherKeyColor { Digit, Function, Tool, Angle, Edit, Plot, XVar, Shift };

struct GrapherKeyDef {
    int id;
    const char* caption;       // Shift off
    const char* shiftCaption;  // Shift on; the same caption for keys Shift leaves alone
    GrapherKeyColor color;
    int x, y, w, h;  // logical pixels
};

// Every key and button of the keypad area, in tab order.
const std::vector<GrapherKeyDef>& GrapherKeyTable();

// What a caption does to the formula field.
struct GrapherKeyEdit {
    enum Kind {
        None,
        Insert,        // replace the selection by text
        Wrap,          // enclose the selection between open and close
        WrapThenRoot,  // enclose in "(" ")", then wrap open and close at the caret
    };
    Kind kind = None;
    std::string text;
    std::string open;
    std::string close;
};

// The edit of a key by its current caption and whether the field has a selection; None for
// the keys that do not write text.
GrapherKeyEdit ResolveGrapherKeyEdit(const std::string& caption, bool hasSelection);
