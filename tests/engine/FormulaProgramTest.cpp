/*
 * Holds compiled formulas to the results of the token engine, down to the bits of the value. The
 * usual path is a text, CFormulaEngine::Parse, a CFormulaProgram built from the parsed formula,
 * then the same arguments through EvaluateFormula and through the program, on separate CCalcEngine
 * objects in the same modes. Inputs are chosen edge values and random ones, and one test also
 * makes up the formulas. Two tests stand apart: one compares the listing of a program's steps, the
 * other compares the engine's sine and cosine with references built on fmod.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "engine/FormulaEval.h"
#include "engine/FormulaProgram.h"
#include "engine/Functions.h"

namespace {

// Random formulas over everything the decimal engine reduces: numbers, the variables, unary
// signs, every binary operator, factorials, functions with and without parentheses, nesting.
// Some come out unparsable on purpose; they take the engine's own road and must agree too.
class CFormulaGenerator {
public:
    explicit CFormulaGenerator(uint32_t start) : m_random(start) {}

    // Keeps argType for Atom, which draws variables from it, so that deeper calls need not pass it
    // on.
    std::string Formula(int argType) {
        m_argType = argType;
        std::string text = Expression(0);
        if (Chance(3)) {  // a stray character somewhere
            static const char kStray[] = "()+-*/^!x,.E";
            // The + 1 lets the character land after the last one too.
            const size_t at = Pick(text.size() + 1);
            // sizeof counts the closing zero byte, so 1 is taken off to keep it out of the
            // formula.
            text.insert(at, 1, kStray[Pick(sizeof kStray - 1)]);
        }
        return text;
    }

private:
    // Draws from 0 to n - 1, both included. n must be at least 1: with 0 the upper bound would
    // wrap round to the largest size_t.
    size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(m_random); }
    // Pick(100) gives 0 to 99, so Chance(3) holds for 0, 1 and 2.
    bool Chance(int percent) { return static_cast<int>(Pick(100)) < percent; }

    std::string Expression(int depth) {
        std::string text = Term(depth);
        // The number of further terms: 0 to 3 down to depth 2, then 0 or 1, which keeps nested
        // formulas short.
        const int terms = static_cast<int>(Pick(depth > 2 ? 2 : 4));
        // +, -, * and ^ are listed twice, so each comes up 2 times in 14 and the others once.
        static const char* const kOperators[] = {"+", "-",  "*",  "/", "%", "^", "C",
                                                 "P", "<<", ">>", "+", "-", "*", "^"};
        for (int k = 0; k < terms; ++k) {
            text += kOperators[Pick(std::size(kOperators))];
            text += Term(depth);
        }
        return text;
    }

    std::string Term(int depth) {
        std::string text;
        if (Chance(20)) {
            text += Chance(70) ? "-" : "+";
        }
        text += Atom(depth);
        // May repeat, so stacked factorials such as x!! occur; each further one has a chance of 8
        // in 100.
        while (Chance(8)) {
            text += "!";
        }
        return text;
    }

    std::string Atom(int depth) {
        static const char* const kNumbers[] = {"0",  "1",   "2",     "3",   "0.5", "10",
                                               "90", "180", "150",   "170", "1e3", "2.5E-3",
                                               "45", "7",   "1e308", "0.1", "360", "1000"};
        static const char* const kFunctions[] = {"sin",  "cos",  "tan",  "asin", "acos", "atan",
                                                 "sinh", "cosh", "tanh", "log",  "ln",   "exp",
                                                 "sqrt", "abs",  "int",  "frac"};
        // Beyond depth 3 only choices 0 to 2 remain, a number or a variable. This ends the
        // recursion: Expression, Atom and the function arguments all go one level deeper, and at
        // depth 4 nothing calls further down.
        const size_t choice = Pick(depth > 3 ? 3 : 6);
        switch (choice) {
            case 0:
                return kNumbers[Pick(std::size(kNumbers))];
            case 1:
            case 2: {
                const char vars[] = {'x', 'y', 'z'};
                // argType + 1 variables are open: 0 gives x alone, 2 gives x, y and z. A value
                // above 2 would index past vars.
                return std::string(1, vars[Pick(static_cast<size_t>(m_argType) + 1)]);
            }
            case 3:
                return "(" + Expression(depth + 1) + ")";
            case 4:
                return std::string(kFunctions[Pick(std::size(kFunctions))]) + "(" +
                       Expression(depth + 1) + ")";
            default:
                // The form without parentheses, as in "sin x" or "sin 30". Half the time the
                // argument is plainly x, otherwise another atom, which may itself be a function or
                // a group.
                return std::string(kFunctions[Pick(std::size(kFunctions))]) + " " +
                       (Chance(50) ? "x" : Atom(depth + 1));
        }
    }

    std::mt19937 m_random;
    int m_argType = 0;
};

// Compares bytes because == would be wrong in two ways: it takes 0.0 and -0.0 as equal, and a NaN
// as different from itself.
bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(FormulaProgram, AgreesWithTheEngineOnRandomFormulas) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // Zeros of both signs, quarter turns in degrees and in radians, very large and very small
    // values, both infinities and NaN.
    const double xs[] = {0.0,
                         -0.0,
                         1.0,
                         -1.0,
                         2.0,
                         0.5,
                         -0.5,
                         3.0,
                         90.0,
                         180.0,
                         -270.0,
                         1.5707963267948966,
                         3.141592653589793,
                         149.0,
                         150.0,
                         1e300,
                         -1e300,
                         1e-300,
                         12.25,
                         -7.75,
                         kInf,
                         -kInf,
                         std::numeric_limits<double>::quiet_NaN()};
    // The fixed seeds repeat a run with the same compiler and standard library. Elsewhere the
    // formulas may differ, since the distributions and the order in which operands of + are
    // evaluated are left to the implementation.
    CFormulaGenerator generator(20261218);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> column(-10.0, 10.0);
    int parsed = 0;
    // These count evaluations, not formulas, and take in only formulas that parsed, as the bool
    // added further down is 0 for the others. One formula adds at most 2 angle modes * 40
    // arguments = 80.
    int succeeded = 0;
    int failed = 0;
    constexpr int kFormulas = 20000;
    for (int n = 0; n < kFormulas; ++n) {
        CFormulaEngine formula;
        formula.SetArgType(n % 3);
        // The generator gets the formula's own argument type, so it draws no forbidden variable.
        // It may still leave out a required one, and then the formula does not parse.
        const std::string text = generator.Formula(formula.ArgType());
        formula.Parse(text);
        parsed += formula.ResultText().empty() ? 1 : 0;
        // Built even when parsing failed: such a program must still report what the engine
        // reports.
        const CFormulaProgram program(formula);
        for (int angle : {1, 2}) {
            for (int k = 0; k < 40; ++k) {
                // The 23 values of xs come first, then 17 random ones.
                const double x = k < static_cast<int>(std::size(xs)) ? xs[k] : column(random);
                const double y = column(random);
                // Every fifth z is 0, so that a division by z also meets zero.
                const double z = k % 5 == 0 ? 0.0 : column(random);
                CCalcEngine expected;
                expected.SetAngleMode(angle);
                EvaluateFormula(formula, expected, x, y, z);
                CCalcEngine compiled;
                compiled.SetAngleMode(angle);
                // Planted leftovers: Evaluate must replace both the text and the flag, on success
                // as well as on failure.
                compiled.m_resultText = "stale";
                compiled.m_error = 1;
                program.Evaluate(compiled, x, y, z);
                ASSERT_EQ(compiled.ResultText(), expected.ResultText())
                    << text << " at x = " << x << ", angle " << angle;
                ASSERT_EQ(compiled.Error(), expected.Error()) << text << " at x = " << x;
                ASSERT_TRUE(SameBits(compiled.Result(), expected.Result()))
                    << text << " at x = " << x << ": " << compiled.Result() << " against "
                    << expected.Result();
                (expected.ResultText().empty() ? succeeded : failed) +=
                    formula.ResultText().empty();
            }
            // The grapher's form: many x at once, y and z 0, failing where the engine fails.
            double columns[std::size(xs) + 17];
            std::copy(std::begin(xs), std::end(xs), columns);
            for (size_t k = std::size(xs); k < std::size(columns); ++k) {
                columns[k] = column(random);
            }
            double values[std::size(columns)];
            bool ok[std::size(columns)];
            CCalcEngine engine;
            engine.SetAngleMode(angle);
            program.EvaluateColumns(engine, columns, static_cast<int>(std::size(columns)), values,
                                    ok);
            // ok must be true exactly where the engine leaves no message. The value is compared
            // only there, so a failed column may hold anything.
            for (size_t k = 0; k < std::size(columns); ++k) {
                CCalcEngine expected;
                expected.SetAngleMode(angle);
                EvaluateFormula(formula, expected, columns[k]);
                ASSERT_EQ(ok[k], expected.ResultText().empty()) << text << " at x = " << columns[k];
                if (ok[k]) {
                    ASSERT_TRUE(SameBits(values[k], expected.Result()))
                        << text << " at x = " << columns[k];
                }
            }
        }
    }
    // The set must exercise both roads of a parsed formula, values and errors, in bulk.
    EXPECT_GT(parsed, kFormulas / 4);
    // Out of at most 20000 * 80 = 1600000 evaluations. A change to the generator that makes nearly
    // everything fail, or nearly everything succeed, shows up here.
    EXPECT_GT(succeeded, 100000);
    EXPECT_GT(failed, 50000);
}

TEST(FormulaProgram, CompilesToAStraightList) {
    struct Case {
        const char* formula;
        // Steps in the order they run, operands first. "+1" has its constant on the right, "2/"
        // has it on the left, and a bare operator joins two computed values, like the "*" in "x +1
        // x -1 *". Parts without a variable are folded: 2^3+sqrt 4 is 8+2, hence "*10", and 3C2 is
        // 3, which moves behind x! as "+3".
        const char* listing;
        int argType = 0;  // 2: x, y and z
    } cases[] = {
        {"x", "x"},
        {"-x^2", "x neg ^2"},         // the sign binds before the power
        {"2^x^2-1", "2 x ^^ ^2 -1"},  // (2^x)^2: only the last power is checked
        {"sin x+1", "x sin +1"},
        {"(x+1)*(x-1)", "x +1 x -1 *"},
        {"3C2+x!", "x ! +3"},                 // 3C2 computed once
        {"x*(2^3+sqrt 4)-ln 1", "x *10 -0"},  // every part without x computed
        {"sin 30*x", "30 sin x *"},           // an angle waits for the angle mode
        {"2/x+1-x", "x 2/ +1 x -"},
        {"1/0+x", "fails"},  // fails whatever x is
        {"ln(0)*x", "fails"},
        {"x^0.5*y/z", "x ^0.5 y * z /", 2},
    };
    for (const Case& c : cases) {
        CFormulaEngine formula;
        formula.SetArgType(c.argType);
        formula.Parse(c.formula);
        // The listing is about formulas that parse, so a message here ends the test.
        ASSERT_EQ(formula.ResultText(), "") << c.formula;
        EXPECT_EQ(CFormulaProgram(formula).Listing(), c.listing) << c.formula;
    }
}

// x^2, x^3 and the square root are computed without pow away from a rounding tie; they must
// agree with pow everywhere, ties and near-ties included.
TEST(FormulaProgram, PowersWithoutPowAgreeWithPow) {
    // 5e-324 is the smallest positive double. The square of 1e154 is about 1e308 and still fits,
    // while its cube and that of 1e103, about 1e309, overflow. 94906267 is the first odd integer
    // whose square lies above 2^53, and 134217727 is 2^27 - 1.
    std::vector<double> xs = {0.0,
                              -0.0,
                              1.0,
                              -1.0,
                              2.0,
                              4.0,
                              0.25,
                              1e-310,
                              5e-324,
                              1e300,
                              -1e300,
                              1e154,
                              1e103,
                              3.0,
                              94906267.0,
                              134217727.0,
                              1.0000000000000002,
                              0.9999999999999999,
                              std::ldexp(1.0, 300),
                              std::ldexp(1.0, -300)};
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> any(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-320, 320);
    // The scaled values reach 10 * 2^320; their cube, about 2^970, stays below 2^1024, while
    // (x^2)^3 overflows for the large ones. The integers are odd and run from 94906267 to
    // 174906265. Up to 2^27 their squares lie between 2^53 and 2^54, where doubles are 2 apart, so
    // an odd square falls midway between two. Above 2^27 the spacing is 4 and an odd square is no
    // tie.
    for (int i = 0; i < 200000; ++i) {
        xs.push_back(std::ldexp(any(random), exponent(random)));
        // An odd integer below 2^27 squares to an exact tie.
        xs.push_back(static_cast<double>((random() % 40000000) * 2 + 94906267));
    }
    // The last one feeds one power into the next and then uses x again, so a wrong bit inside a
    // longer formula shows too.
    const char* formulas[] = {"x^2", "x^3", "sqrt x", "(x^2)^3-x"};
    for (const char* text : formulas) {
        CFormulaEngine formula;
        formula.Parse(text);
        const CFormulaProgram program(formula);
        for (double x : xs) {
            CCalcEngine expected;
            EvaluateFormula(formula, expected, x);
            CCalcEngine compiled;
            program.Evaluate(compiled, x);
            ASSERT_EQ(compiled.ResultText(), expected.ResultText()) << text << " at " << x;
            ASSERT_TRUE(SameBits(compiled.Result(), expected.Result())) << text << " at " << x;
        }
    }
}

// The program is built before a base is chosen, so Evaluate has to look at the base mode of the
// engine it is given. With 2, 3 or 4 it must give the engine's own message and bits, here for an
// argument with a fraction.
TEST(FormulaProgram, AnIntegerBaseTakesTheEngineItself) {
    for (const char* text : {"x*2+1", "x/3", "sin x"}) {
        CFormulaEngine formula;
        formula.Parse(text);
        const CFormulaProgram program(formula);
        for (int base : {2, 3, 4}) {
            CCalcEngine expected;
            expected.SetBaseMode(base);
            EvaluateFormula(formula, expected, 7.5);
            CCalcEngine compiled;
            compiled.SetBaseMode(base);
            program.Evaluate(compiled, 7.5);
            EXPECT_EQ(compiled.ResultText(), expected.ResultText()) << text << " base " << base;
            EXPECT_TRUE(SameBits(compiled.Result(), expected.Result())) << text;
        }
    }
}

// sin and cos are exactly 0 where fmod says so; the quotient test that spares most fmod calls
// must agree with fmod everywhere.
TEST(FormulaProgram, SineAndCosineZerosAgreeWithFmod) {
    // 90.00000000000001 is the double next to 90 and must not count as a zero of the cosine.
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so it is stored as 2^53. The
    // values near pi and pi/2 are meant for the pass in radians.
    std::vector<double> xs = {0.0,
                              -0.0,
                              90.0,
                              -90.0,
                              180.0,
                              270.0,
                              -540.0,
                              1e15,
                              1e16 + 90,
                              4503599627370496.0,
                              9007199254740993.0,
                              1e300,
                              -1e300,
                              5e-324,
                              3.141592653589793,
                              1.5707963267948966,
                              90.00000000000001};
    std::mt19937 random(3);
    std::uniform_int_distribution<int> multiple(-100000, 100000);
    std::uniform_real_distribution<double> any(-1e6, 1e6);
    for (int i = 0; i < 20000; ++i) {
        const double m = 90.0 * multiple(random);
        xs.push_back(m);
        // The next double above m, since m stays within 9000000 of zero and so below 1e9: as close
        // to a multiple of 90 as a value can come without being one.
        xs.push_back(std::nextafter(m, 1e9));
        xs.push_back(any(random));
        // The exponent runs from -59 to 59, so some values pass 2^53, where neighbouring doubles
        // are whole degrees apart.
        xs.push_back(std::ldexp(any(random), multiple(random) % 60));
    }
    for (double x : xs) {
        for (bool deg : {true, false}) {
            double sine = 0;
            double cosine = 0;
            ASSERT_TRUE(engine_functions::Sin(x, deg, sine));
            ASSERT_TRUE(engine_functions::Cos(x, deg, cosine));
            // The zero test works in degrees and the library functions in radians, so both forms
            // of x are needed. The one that is x itself is left unconverted to avoid a rounding.
            const double d = deg ? x : x * 57.29577951308232;
            const double rad = deg ? x * 0.017453292519943295 : x;
            // fmod(-540, 180) is -0.0, which equals 0, so the reference is 0.0 with a plus sign;
            // SameBits then refuses -0.0 from Sin.
            const double sineRef = std::fmod(d, 180.0) == 0 ? 0.0 : std::sin(rad);
            // fmod keeps the sign of its first operand: without fabs, -90 would give -90 and miss
            // the comparison with 90. For 270 the remainder is 90 as well.
            const double cosineRef = std::fmod(std::fabs(d), 180.0) == 90.0 ? 0.0 : std::cos(rad);
            ASSERT_TRUE(SameBits(sine, sineRef)) << x << (deg ? " deg" : " rad");
            ASSERT_TRUE(SameBits(cosine, cosineRef)) << x << (deg ? " deg" : " rad");
        }
    }
}

}  // namespace
