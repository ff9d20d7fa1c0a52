/*
 * Checks how calls of the form M:name(arguments) are replaced by their values and how the
 * resulting text is evaluated. The fixture stores a set of macros in an in-memory profile and
 * hands their number and the calculator's modes over in a context. ExpandMacroCalls works out each
 * call and writes its value into the expression, and EvaluateWithMacros leaves the final result in
 * the engine. Between the two lies the text from MacroValueText, which has to read back as the
 * very same double.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "engine/CalcEngine.h"
#include "engine/FormulaEngine.h"
#include "macros/MacroExpansion.h"
#include "macros/MacroStore.h"
#include "profile/MemoryProfile.h"

namespace {

// The framework builds a new fixture for each test, so a test may change m_context without
// affecting the others.
class MacroExpansionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Written without the editor's checks, so "bad" can use y in a one-argument macro and give
        // the expansion a stored formula that does not hold.
        const MacroRecord records[] = {
            {"sq", kMacroTypes[0], "x^2"},       {"area", kMacroTypes[1], "x*y/2"},
            {"v", kMacroTypes[2], "x+y+z"},      {"f", kMacroTypes[0], "x/3"},
            {"inv", kMacroTypes[0], "1/x"},      {"tiny", kMacroTypes[0], "x*1e-9"},
            {"bad", kMacroTypes[0], "x+y"},      {"s", kMacroTypes[0], "sin x"},
            {"a,b", kMacroTypes[1], "x*y"},      {"tri", kMacroTypes[0], "x*3"},
            {"\xC3\xA4", kMacroTypes[0], "x*2"},  // "ä" as the editor stores it
            {"\xCF\x80", kMacroTypes[0], "x+1"},  // "π"
        };
        CMacroStore store(m_profile);
        int i = 0;
        for (const MacroRecord& r : records) {
            store.Write(i++, r);
        }
        store.WriteCount(i);
        // The expansion searches only as many slots as the context says, so this has to match the
        // records written above.
        m_context.macroCount = i;
    }

    // A new engine for each call keeps a result or error of one case out of the next.
    MacroExpansion Expand(const std::string& text) {
        CCalcEngine engine;
        return ExpandMacroCalls(text, m_profile, m_context, m_formula, engine);
    }

    CMemoryProfile m_profile;
    MacroContext m_context;
    CFormulaEngine m_formula;
};

// A call is cut out and its value put in its place: "2*M:sq(1+2)" works out the argument as 3 and
// becomes "2*9". Since only the first call is tested for an operator before it, the 2 in
// "M:sq(2)+2M:sq(3)" runs into the value 9 and gives 29. For an unclosed later call the second
// character decides: "4+M:sq(3" has an operator there and gives the name error, while "0.33..."
// has a point and gives the expression error.
TEST_F(MacroExpansionTest, RewritesCallsOrStopsWithTheMessage) {
    struct Case {
        const char* name;
        const char* input;
        const char* expression;  // when the expansion succeeds
        // The value of the call expanded last, so "4+9*3" comes with "3"; empty when the text
        // holds no call.
        const char* valueText;
        const char* error;
    } cases[] = {
        {"no call", "1+2", "1+2", "", ""},
        {"whole", "M:sq(3)", "9", "9", ""},
        {"argument expression", "2*M:sq(1+2)", "2*9", "9", ""},
        {"two calls", "M:sq(3)+M:sq(4)", "9+16", "16", ""},
        {"two arguments", "1+M:area(3,4)", "1+6", "6", ""},
        {"three arguments", "M:v(1,2,3)", "6", "6", ""},
        {"nested parentheses", "M:sq((1+2)*2)", "36", "36", ""},
        {"in parentheses", "(M:sq(3))", "(9)", "9", ""},
        {"full double", "0+M:f(1)", "0+0.3333333333333333", "0.3333333333333333", ""},
        {"tiny value", "0+M:tiny(1)", "0+1e-09", "1e-09", ""},
        {"negative value", "0+M:f(-3)", "0+-1", "-1", ""},
        // The operator test before a call is made for the first call only.
        {"second call unchecked", "M:sq(2)+2M:sq(3)", "4+29", "9", ""},
        {"no operator before", "2M:sq(3)", "", "", "Expression error."},
        {"no operator after", "M:sq(3)2", "", "", "Expression error."},
        {"no parentheses", "M:sq", "", "", "Expression error."},
        {"unclosed after operator", "1+M:sq(3", "", "", "Macro Name error"},
        {"name is case-sensitive", "M:Sq(3)", "", "", "Macro Name error"},
        {"too many arguments", "M:sq(1,2)", "", "", "Macro argument error"},
        {"too few arguments", "M:v(1,2)", "", "", "Macro argument error"},
        {"comma in the name", "M:a,b(3)", "", "", "Macro argument error"},
        {"argument fails", "M:sq(1/0)", "", "", "Macro argument error"},
        {"nested call", "M:area(M:sq(2),3)", "", "", "Macro argument error"},
        {"empty arguments", "M:v( , , )", "", "", "Macro argument error"},
        {"stored formula broken", "M:bad(1)", "", "", "Macro formula is invalid"},
        {"formula fails", "M:inv(0)", "", "", "Division exceeded calculation limit."},
        {"three calls", "M:sq(2)+M:sq(3)*M:tri(1)", "4+9*3", "3", ""},
        {"later call unclosed", "M:sq(2)+M:sq(3", "", "", "Macro Name error"},
        // A call without ")" is checked against the second character of the text as rewritten.
        {"later call unclosed after a long value", "M:f(1)+M:sq(3", "", "", "Expression error."},
        {"Latin-1 name as the line narrows it", "M:\xE4(3)", "6", "6", ""},
        {"name beyond Latin-1 as the line narrows it", "M:?(3)", "4", "4", ""},
        {"name in UTF-8", "M:\xC3\xA4(3)", "6", "6", ""},
    };
    for (const Case& c : cases) {
        const MacroExpansion out = Expand(c.input);
        EXPECT_EQ(out.errorText, c.error) << c.name;
        // After an error only the message counts; the other two texts are not compared.
        if (*c.error == '\0') {
            EXPECT_EQ(out.expression, c.expression) << c.name;
            EXPECT_EQ(out.valueText, c.valueText) << c.name;
        }
    }
}

TEST_F(MacroExpansionTest, CallsBeyondTheCountAreNotFound) {
    m_context.macroCount = 1;
    EXPECT_EQ(Expand("M:sq(2)").errorText, "");
    // area is stored in slot 1, but a count of 1 ends the search after slot 0.
    EXPECT_EQ(Expand("M:area(2,3)").errorText, "Macro Name error");
}

TEST_F(MacroExpansionTest, EvaluatesLikeEquals) {
    struct Case {
        const char* name;
        // 1 is the decimal mode and 2 is HEX, one of the integer modes.
        int baseMode;
        // 1 takes angles in degrees, 2 in radians.
        int angleMode;
        const char* input;
        double value;
        const char* error;
        // Tells a failure inside a macro from one in the expression around it. In HEX "0+M:tri(5)"
        // expands without error to "0+15.0" and the engine then refuses the point, so this stays
        // false. A whole call such as "M:tri(5)" is not written back as text and gives 15.
        bool macroFailed = false;
    } cases[] = {
        {"plain expression", 1, 1, "1+2", 3, ""},
        {"call in an expression", 1, 1, "1+M:area(3,4)", 7, ""},
        {"whole call keeps the double", 1, 1, "M:f(1)", 1.0 / 3, ""},
        {"written-back value keeps the double", 1, 1, "0+M:f(1)", 1.0 / 3, ""},
        {"tiny value survives", 1, 1, "0+M:tiny(1)", 1e-9, ""},
        {"degrees", 1, 1, "M:s(30)", 0.5, ""},
        {"radians", 1, 2, "M:s(0)*2+1", 1, ""},
        {"whole call in HEX", 2, 1, "M:tri(5)", 15, ""},
        // The integer modes refuse a written-back value, as they refused "%lf" text.
        {"value in a HEX expression", 2, 1, "0+M:tri(5)", 0, ". is not supported."},
        // The call's own formula fails: a macro's message, though it reads like the engine's.
        {"power in HEX", 2, 1, "M:sq(3)", 0, "Expression error.", true},
        {"expansion error", 1, 1, "M:Sq(3)", 0, "Macro Name error", true},
        {"empty text", 1, 1, "", 0, "Expression is null."},
    };
    for (const Case& c : cases) {
        CCalcEngine engine;
        m_context.baseMode = c.baseMode;
        m_context.angleMode = c.angleMode;
        // Starts as the opposite of the expected value, so the check below passes only if the
        // function sets the flag in both directions.
        bool macroFailed = !c.macroFailed;
        const std::string error =
            EvaluateWithMacros(c.input, m_profile, m_context, m_formula, engine, &macroFailed);
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(macroFailed, c.macroFailed) << c.name;
        if (*c.error == '\0') {
            // Allows a few units in the last place, as sin 30 in degrees need not come out as
            // exactly 0.5.
            EXPECT_DOUBLE_EQ(engine.Result(), c.value) << c.name;
        }
    }
    CCalcEngine engine;
    // Ten macros, decimal, degrees: the count takes in f, which sits in slot 3.
    m_context = {10, 1, 1};
    // The flag argument may be left out.
    ASSERT_EQ(EvaluateWithMacros("0+M:f(1)", m_profile, m_context, m_formula, engine), "");
    EXPECT_EQ(engine.Result(), 1.0 / 3);  // exactly, not the six-decimal 0.333333
}

// Only as many digits are written as are needed to get the same double back: 0.1 needs one, 1.0/3
// sixteen and the largest double seventeen.
TEST(MacroValueText, ShortestTextThatReadsBack) {
    struct Case {
        const char* name;
        double value;
        // In the integer modes the text must contain a point, so ".0" is added to 9 and goes
        // before the exponent in "1.0e+16", while 0.5 already has one.
        int baseMode;
        const char* text;
    } cases[] = {
        {"integer", 7, 1, "7"},
        {"third", 1.0 / 3, 1, "0.3333333333333333"},
        {"tenth", 0.1, 1, "0.1"},
        {"negative", -2.5, 1, "-2.5"},
        {"small", 1e-7, 1, "1e-07"},
        {"large", 1e300, 1, "1e+300"},
        {"twelve digits", 123456789012.0, 1, "123456789012"},
        {"largest", std::numeric_limits<double>::max(), 1, "1.7976931348623157e+308"},
        {"denormal", 5e-324, 1, "5e-324"},
        {"integer mode integer", 9, 2, "9.0"},
        {"integer mode exponent", 1e16, 3, "1.0e+16"},
        {"integer mode fraction", 0.5, 4, "0.5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MacroValueText(c.value, c.baseMode), c.text) << c.name;
    }
}

TEST(MacroValueText, EveryDoubleReadsBackThroughTheEngine) {
    // The fixed seed repeats the same patterns from run to run, so a failure can be reproduced.
    std::mt19937_64 random(20240611);
    std::uniform_int_distribution<uint64_t> bits;
    int checked = 0;
    while (checked < 2000) {
        // Random bits, not random numbers, spread the values over all exponents, tiny and huge
        // ones included.
        const uint64_t pattern = bits(random);
        double v;
        static_assert(sizeof v == sizeof pattern);
        std::memcpy(&v, &pattern, sizeof v);
        // Infinities and NaNs are skipped before the counter moves, so 2000 finite values are
        // still checked.
        if (!std::isfinite(v)) {
            continue;
        }
        ++checked;
        const std::string text = MacroValueText(v);
        // Sign, seventeen digits, point and a three-digit exponent with its sign come to 24
        // characters, well inside this bound.
        ASSERT_LE(text.size(), 30u) << text;
        CCalcEngine engine;
        // The value follows an operator, as it does after an expansion, so a negative one is read
        // in the form "0+-2.5".
        engine.Evaluate("0+" + text);
        ASSERT_EQ(engine.ResultText(), "") << text;
        // Adding zero does not change a finite value, so the comparison can be exact, and one
        // wrong digit in the text would show.
        ASSERT_EQ(engine.Result(), v + 0.0) << text;
    }
}

}  // namespace
