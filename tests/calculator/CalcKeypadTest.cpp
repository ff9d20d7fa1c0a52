/*
 * Checks the calculator's keypad rules by calling plain functions, with no dialog open.
 * KeypadKeyState takes a key id, the Shift state and a number base and gives a caption plus the
 * enabled and shown flags. ResolveKeyEdit takes a key id, its caption and whether text is selected
 * and gives the edit to make. The caption links the two, since one key stands for several
 * operations and its id alone doesn't say which. The bases run from 1 to 4: decimal, hexadecimal,
 * binary and octal.
 */
#include <gtest/gtest.h>

#include <set>

#include "calculator/CalcKeypad.h"

using namespace CalcKeys;

namespace {

// off and on are the captions in base 1 without and with Shift; integer is the caption without
// Shift in bases 2, 3 and 4. The kLog row, for instance, goes from LOG to 10^X with Shift, and to
// XOR in the integer modes.
struct CaptionCase {
    int id;
    const char* off;
    const char* on;
    const char* integer;
};

TEST(CalcKeypad, CaptionsByShiftAndBase) {
    const CaptionCase cases[] = {
        {kSin, "SIN", "ASIN", "SIN"},      {kCos, "COS", "ACOS", "COS"},
        {kTan, "TAN", "ATAN", "TAN"},      {kLog, "LOG", "10^X", "XOR"},
        {kLn, "LN", "EXP", "XNOR"},        {kSqrt, "SQRT", "XthR", "SQRT"},
        {kSquare, "X^2", "1/X", "X^2"},    {kCombination, "nCr", "nPr", "OR"},
        {kAbs, "ABS()", "INT()", "ABS()"}, {kPi, "Pi", "X!", "AND"},
        {kPercent, "%", "FRAC", "NOT"},    {kTanh, "TANH", "<<", "<<"},
        {kPower, "Y^X", ">>", ">>"},       {kSinh, "SINH", "SINH", "SINH"},
    };
    for (const CaptionCase& c : cases) {
        EXPECT_EQ(KeypadKeyState(c.id, false, 1).caption, c.off) << c.id;
        EXPECT_EQ(KeypadKeyState(c.id, true, 1).caption, c.on) << c.id;
        for (int base : {2, 3, 4}) {
            EXPECT_EQ(KeypadKeyState(c.id, false, base).caption, c.integer) << c.id;
        }
    }
    // With Shift on the integer modes keep the shift captions of the trigonometric keys.
    EXPECT_EQ(KeypadKeyState(kSin, true, 3).caption, "ASIN");
}

// Collects digit values rather than key ids: the index i goes into the set, so the array must stay
// in order from kDigit0 to kDigit9.
std::set<int> EnabledDigits(int base) {
    const int digits[] = {kDigit0, kDigit1, kDigit2, kDigit3, kDigit4,
                          kDigit5, kDigit6, kDigit7, kDigit8, kDigit9};
    std::set<int> on;
    for (int i = 0; i < 10; ++i) {
        if (KeypadKeyState(digits[i], false, base).enabled) {
            on.insert(i);
        }
    }
    return on;
}

TEST(CalcKeypad, DigitsByBase) {
    EXPECT_EQ(EnabledDigits(1), (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(EnabledDigits(2), (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(EnabledDigits(3), (std::set<int>{0, 1}));
    EXPECT_EQ(EnabledDigits(4), (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

// The second list holds keys that must stay usable in the integer modes. Several take on a new
// meaning there, such as kTanh, which becomes <<, and kPercent, which becomes NOT, while kSinh and
// kCosh keep their captions and go dead.
TEST(CalcKeypad, IntegerModesDisableDecimalKeys) {
    for (int id :
         {kMac, kConvert, kSinh, kCosh, kAbs, kTan, kSin, kCos, kSqrt, kSquare, kDot, kExp}) {
        EXPECT_TRUE(KeypadKeyState(id, false, 1).enabled) << id;
        EXPECT_FALSE(KeypadKeyState(id, false, 3).enabled) << id;
    }
    for (int id : {kPi, kPercent, kCombination, kLog, kLn, kTanh, kPower, kEquals, kHistory}) {
        EXPECT_TRUE(KeypadKeyState(id, false, 2).enabled) << id;
    }
}

// In each base exactly one key of a pair is shown: the letter in base 2, the function key
// elsewhere. If both or neither were shown, one of the two checks would fail.
TEST(CalcKeypad, HexShowsLettersInPlaceOfSixKeys) {
    const int pairs[][2] = {{kHexA, kSqrt}, {kHexB, kSquare}, {kHexC, kSinh},
                            {kHexD, kCosh}, {kHexE, kSin},    {kHexF, kCos}};
    for (auto [letter, key] : pairs) {
        for (int base = 1; base <= 4; ++base) {
            EXPECT_EQ(KeypadKeyState(letter, false, base).shown, base == 2);
            EXPECT_EQ(KeypadKeyState(key, false, base).shown, base != 2);
        }
    }
}

// Each button stands for the state it is named after, so kShiftOff is the one shown while Shift is
// off. In the integer modes both are disabled, and for kShiftOn that holds even when Shift is
// passed in as on.
TEST(CalcKeypad, ShiftButtons) {
    EXPECT_TRUE(KeypadKeyState(kShiftOff, false, 1).shown);
    EXPECT_FALSE(KeypadKeyState(kShiftOn, false, 1).shown);
    EXPECT_TRUE(KeypadKeyState(kShiftOn, true, 1).shown);
    EXPECT_FALSE(KeypadKeyState(kShiftOn, true, 3).enabled);
    EXPECT_FALSE(KeypadKeyState(kShiftOff, false, 2).enabled);
}

// Input and expected result of one key press: id, caption and sel go in, the other fields come
// out. Insert and InsertAfterSelection rows fill only text; Wrap and WrapThenRoot rows fill only
// open and close.
struct EditCase {
    const char* name;
    int id;
    const char* caption;
    bool sel;
    KeyEdit::Kind kind;
    const char* text;
    const char* open;
    const char* close;
};

// Rows that share an id show what the caption and the selection decide. kTanh with << inserts the
// operator when nothing is selected, but wraps a selection in "(" and ")<<"; around 1+2 that reads
// (1+2)<<, so the shift applies to the whole sum. The two root rows have the same open and close
// strings, and only the kind tells them apart.
TEST(CalcKeypad, KeyEdits) {
    const EditCase cases[] = {
        {"digit", kDigit7, "7", true, KeyEdit::Insert, "7", "", ""},
        {"exp", kExp, "Exp", false, KeyEdit::Insert, "E", "", ""},
        {"hex_letter", kHexC, "C", false, KeyEdit::Insert, "C", "", ""},
        {"plus_sel", kPlus, "+", true, KeyEdit::InsertAfterSelection, "+", "", ""},
        {"times", kTimes, "*", false, KeyEdit::Insert, "*", "", ""},
        {"times_sel", kTimes, "*", true, KeyEdit::Wrap, "", "(", ")*"},
        {"parens", kParens, "(...)", false, KeyEdit::Wrap, "", "(", ")"},
        {"sin", kSin, "SIN", false, KeyEdit::Wrap, "", "sin(", ")"},
        {"asin", kSin, "ASIN", true, KeyEdit::Wrap, "", "asin(", ")"},
        {"shl", kTanh, "<<", false, KeyEdit::Insert, "<<", "", ""},
        {"shl_sel", kTanh, "<<", true, KeyEdit::Wrap, "", "(", ")<<"},
        {"ten_power", kLog, "10^X", false, KeyEdit::Insert, "10^", "", ""},
        {"ten_power_sel", kLog, "10^X", true, KeyEdit::Wrap, "", "10^(", ")"},
        {"xor", kLog, "XOR", false, KeyEdit::Insert, " XOR ", "", ""},
        {"xnor_sel", kLn, "XNOR", true, KeyEdit::Wrap, "", "(", ") XNOR "},
        {"root", kSqrt, "XthR", false, KeyEdit::Wrap, "", "^(1/", ")"},
        {"root_sel", kSqrt, "XthR", true, KeyEdit::WrapThenRoot, "", "^(1/", ")"},
        {"square", kSquare, "X^2", false, KeyEdit::Insert, "^2", "", ""},
        {"reciprocal_sel", kSquare, "1/X", true, KeyEdit::Wrap, "", "1/(", ")"},
        {"ncr", kCombination, "nCr", false, KeyEdit::Insert, "C", "", ""},
        {"npr_sel", kCombination, "nPr", true, KeyEdit::Wrap, "", "(", ")P"},
        {"or", kCombination, "OR", false, KeyEdit::Insert, " OR ", "", ""},
        {"pi_sel", kPi, "Pi", true, KeyEdit::Insert, "Pi", "", ""},
        {"factorial_sel", kPi, "X!", true, KeyEdit::Wrap, "", "(", ")!"},
        {"and", kPi, "AND", false, KeyEdit::Insert, " AND ", "", ""},
        {"frac", kPercent, "FRAC", false, KeyEdit::Wrap, "", "frac(", ")"},
        {"not", kPercent, "NOT", false, KeyEdit::Insert, " NOT ", "", ""},
        {"not_sel", kPercent, "NOT", true, KeyEdit::Wrap, "", "NOT(", ")"},
        {"equals_is_not_text", kEquals, "=", false, KeyEdit::None, "", "", ""},
    };
    for (const EditCase& c : cases) {
        // All four parts are compared in each row, so a Wrap that also carried text, or an Insert
        // with a stray bracket, would fail.
        KeyEdit e = ResolveKeyEdit(c.id, c.caption, c.sel);
        EXPECT_EQ(e.kind, c.kind) << c.name;
        EXPECT_EQ(e.text, c.text) << c.name;
        EXPECT_EQ(e.open, c.open) << c.name;
        EXPECT_EQ(e.close, c.close) << c.name;
    }
}

// insert() reports false in its second member when the id is already in the set, which is how a
// duplicate shows up.
TEST(CalcKeypad, TableHasUniqueIdsOnTheScreen) {
    std::set<int> ids;
    for (const CalcKeyDef& k : CalcKeyTable()) {
        EXPECT_TRUE(ids.insert(k.id).second) << k.id;
        EXPECT_GE(k.x, 0);
        // A key may end exactly at 240: x 200 with w 40 passes, while w 41 fails.
        EXPECT_LE(k.x + k.w, 240) << k.id;
    }
}

}  // namespace
