/*
 * Checks the calculator's evaluation layer in process, without starting the command-line program.
 * A table of expressions runs through one parameterized test that sets the modes on a fresh
 * calculator, evaluates the text and compares both the shown line and the success flag. The
 * remaining tests cover bytes outside plain text, the defaults and limits applied when settings
 * are read from an in-memory store, and the parsing of option values and dash words. No state
 * passes from one test to another.
 */
#include <gtest/gtest.h>

#include <string>

#include "cli/CliOptions.h"
#include "cli/LineCalculator.h"
#include "profile/MemoryProfile.h"

namespace {

// The mode numbers follow the option parsers: base 1 is decimal, 2 hex, 3 binary and 4 octal;
// angle 1 is degrees and 2 radians; display 0 is plain, 1 fixed, 2 scientific, 3 with thousands
// separators and 4 engineering.
struct Case {
    const char* name;
    const char* input;
    int base;
    int angle;
    int display;
    int precision;
    const char* expected;
    bool ok;
};

// Rows with ok false expect the error message in place of the value. In hex, 0-1 wraps to 32 bits
// and shows FFFFFFFF; in binary, 101 xor 11 is 5 xor 3, so 110.
const Case kCases[] = {
    {"sum", "1+2", 1, 1, 3, 7, "3", true},
    {"leading_blanks_removed", "   2*3", 1, 1, 3, 7, "6", true},
    {"empty", "", 1, 1, 3, 7, "Expression is null.", false},
    {"blanks_only", "    ", 1, 1, 3, 7, "Expression is null.", false},
    {"currency_thousands", "1234567.891", 1, 1, 3, 7, "1,234,567.891", true},
    {"division_by_zero", "1/0", 1, 1, 3, 7, "Division exceeded calculation limit.", false},
    {"deg_sine", "sin 30", 1, 1, 0, 7, "0.5", true},
    {"zero_ends_nine_run", "1/11", 1, 1, 0, 7, "0.090909090909", true},
    {"zero_ends_nine_run_currency", "10/11", 1, 1, 3, 7, "0.909090909091", true},
    {"last_digit_rounded_once_tan", "tan 95.477", 1, 1, 0, 7, "-10.429277808463", true},
    {"last_digit_rounded_once_atan", "atan 90", 1, 1, 0, 7, "89.363406424037", true},
    {"combination_stays_whole", "100c2", 1, 1, 3, 7, "4,950", true},
    {"combination_52c5", "52c5", 1, 1, 3, 7, "2,598,960", true},
    {"rad_sine", "sin(pi/2)", 1, 2, 0, 7, "1", true},
    {"fixed", "2.5", 1, 1, 1, 4, "2.5000", true},
    {"scientific", "12345", 1, 1, 2, 4, "1.2345e+004", true},
    {"engineering", "0.5", 1, 1, 4, 4, "500.0000E-003", true},
    {"hex", "ff+1", 2, 1, 3, 7, "100", true},
    {"hex_negative", "0-1", 2, 1, 3, 7, "FFFFFFFF", true},
    {"bin", "101 xor 11", 3, 1, 3, 7, "110", true},
    {"oct", "7+1", 4, 1, 3, 7, "10", true},
    {"overflow", "1e308*10", 1, 1, 3, 7, "Out of range(overflow or underflow)", false},
    {"unknown_word", "foo", 1, 1, 3, 7, "foo is not supported.", false},
};

class LineCalculatorTest : public testing::TestWithParam<Case> {};

TEST_P(LineCalculatorTest, ShowsResultLineText) {
    const Case& c = GetParam();
    CLineCalculator calc;
    calc.m_baseMode = c.base;
    calc.m_angleMode = c.angle;
    calc.m_format.m_displayType = c.display;
    calc.m_format.m_precision = c.precision;
    // Starting from the opposite of the expected flag makes the test fail if Calculate leaves it
    // unwritten.
    bool ok = !c.ok;
    EXPECT_EQ(calc.Calculate(c.input, ok), c.expected);
    EXPECT_EQ(ok, c.ok);
}

// The name becomes part of the test name, so it must be unique in the table and hold just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, LineCalculatorTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& i) { return i.param.name; });

TEST(LineCalculator, NulAndHighBytesGiveAMessage) {
    CLineCalculator calc;
    bool ok = true;
    // The literal is split so that the 2 is not read as part of the octal escape, and the length
    // of 4 keeps the text from ending at the NUL.
    std::string input(
        "1+\0"
        "2",
        4);
    EXPECT_EQ(calc.Calculate(input, ok), std::string("\0 is not supported.", 19));
    EXPECT_FALSE(ok);
    EXPECT_EQ(calc.Calculate("\xff", ok), "\xff is not supported.");
}

TEST(CliSettings, DefaultsAndStoredDisplay) {
    CMemoryProfile store;
    CliSettings d = ReadCliSettings(store);
    EXPECT_EQ(d.angleMode, 1);
    EXPECT_EQ(d.baseMode, 1);
    EXPECT_EQ(d.displayType, 3);
    EXPECT_EQ(d.precision, 7);

    store.WriteProfileInt("Config", "Display Type", 2);
    // A stored precision of 40 is above the limit and is read back as 12.
    store.WriteProfileInt("Config", "Precision", 40);
    store.WriteProfileInt("Config", "Angle Type", 5);
    store.WriteProfileInt("Config", "Base Type", 4);
    CliSettings s = ReadCliSettings(store);
    EXPECT_EQ(s.displayType, 2);
    EXPECT_EQ(s.precision, 12);
    // The desktop session's angle and base are not a script's: DEG and DEC whatever is stored.
    EXPECT_EQ(s.angleMode, 1);
    EXPECT_EQ(s.baseMode, 1);
}

TEST(CliOptions, Values) {
    std::string error;
    int v = 0;
    EXPECT_TRUE(ParseBase("HEX", v, error));
    EXPECT_EQ(v, 2);
    EXPECT_FALSE(ParseBase("dex", v, error));
    EXPECT_EQ(error, "invalid base 'dex' (expected dec, hex, bin or oct)");
    EXPECT_TRUE(ParseDisplay("eng", v, error));
    EXPECT_EQ(v, 4);
    EXPECT_FALSE(ParseAngle("grad", v, error));
    EXPECT_EQ(error, "invalid angle 'grad' (expected deg or rad)");
    EXPECT_TRUE(ParsePrecision("12", v, error));
    EXPECT_EQ(v, 12);
    EXPECT_FALSE(ParsePrecision("13", v, error));
    EXPECT_FALSE(ParsePrecision("-1", v, error));
    EXPECT_FALSE(ParsePrecision("", v, error));
    EXPECT_EQ(error, "invalid precision '' (expected 0 to 12)");
}

TEST(CliOptions, DashWords) {
    EXPECT_TRUE(IsOptionWord("--base"));
    EXPECT_TRUE(IsOptionWord("-h"));
    // A dash followed by a digit or a parenthesis is a negative expression, and a lone dash is no
    // option either.
    EXPECT_FALSE(IsOptionWord("-5+3"));
    EXPECT_FALSE(IsOptionWord("-(2)"));
    EXPECT_FALSE(IsOptionWord("-"));
    EXPECT_FALSE(IsOptionWord("2-1"));
}

}  // namespace
