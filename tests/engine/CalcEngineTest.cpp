/*
 * Pins down the calculator's decimal mode with tables of expressions, each paired with either an
 * error message or a value. ExpectCases runs a table, and its last argument picks the angle unit:
 * 1 for the degree rows, 2 for the radian rows. The tables follow an expression from splitting
 * into tokens, through precedence and functions, to factorials and range limits. Many rows exist
 * to fix which of two possible errors is reported, so a change in the order of checks shows up
 * here. The last tests cover reuse of one engine, the message texts and very long input.
 */
#include <cmath>
#include <string>

#include "EngineCases.h"

namespace {

constexpr double kPi = 3.141592653589793;
// One degree in radians, used to compute expected values for degree rows from the standard
// library's functions.
constexpr double kDeg = 0.017453292519943295;

// Builds the long expressions for the token limit, since std::string can repeat a character but
// not a piece of text.
std::string Repeat(const std::string& unit, size_t times) {
    std::string s;
    for (size_t i = 0; i < times; ++i) {
        s += unit;
    }
    return s;
}

// A row with an error message leaves out the value. Splitting finishes before any arithmetic,
// which is why 1/0+foo complains about foo and not about the division.
TEST(DecimalTokenizer, NumbersWordsAndCharacters) {
    // Words of up to 17 letters are quoted whole; from 18 on, the first 15 and three dots are
    // shown. A number may have 30 characters, not 31. An exponent that is too large is an error,
    // but one that is too small gives 0. A tab does not count as a blank. The NUL rows pass
    // explicit lengths, 4 and 19, because a string built from a plain literal would end at the
    // NUL.
    const Case cases[] = {
        {"upper-case exponent", "2E3", "", 2000},
        {"negative exponent", "1e-3", "", 0.001},
        {"leading dot", ".5", "", 0.5},
        {"lone dot", ".", "", 0},
        {"trailing e ignored", "2e", "", 2},
        {"trailing e sign ignored", "2e+", "", 2},
        {"two dots", "1.2.3", kExprError},
        {"two exponents", "1e2e3", kExprError},
        {"dot after exponent", "1e2.5", kExprError},
        {"30 characters", "123456789012345678901234567890", "", 1.2345678901234568e29},
        {"31 characters", "1234567890123456789012345678901", kLengthLimit},
        {"exponent overflow", "1e400", kOutOfRange},
        {"exponent underflow", "1e-400", "", 0},
        {"blank between numbers", "2 3", kExprError},
        {"function at the end", "sin", "(sin) needs an argument."},
        {"upper-case function at the end", "SIN", "(sin) needs an argument."},
        {"unknown word", "sinus", "sinus is not supported."},
        {"function glued to a letter", "sinx", "sinx is not supported."},
        {"function glued to a number", "sin30", "", 0.5},
        {"single <", "3<4", "< is not supported."},
        {"<> pair", "3<>4", "<> is not supported."},
        {"triple <", "1<<<2", "<<< is not supported."},
        {"shift", "3<<4", "", 48},
        {"variable in an expression", "x", "x is not supported."},
        {"e alone", "e", "e is not supported."},
        {"pi", "pi", "", kPi},
        {"upper-case pi", "2*PI", "", 2 * kPi},
        {"16-letter word whole", "abcdefghijklmnop+1", "abcdefghijklmnop is not supported."},
        {"17-letter word whole", "abcdefghijklmnopq", "abcdefghijklmnopq is not supported."},
        {"18-letter word shortened", "abcdefghijklmnopqr", "abcdefghijklmno... is not supported."},
        {"20-letter word shortened", "abcdefghijklmnopqrst*2",
         "abcdefghijklmno... is not supported."},
        {"hash", "1#2", "# is not supported."},
        {"tab", "1\t+2", "\t is not supported."},
        {"equals", "1+2=", "= is not supported."},
        {"comma", "1,5", ", is not supported."},
        {"byte above 0x7f", "1+\xc3\xa4", "\xc3 is not supported."},
        {"NUL byte", std::string("1\0+2", 4), std::string("\0 is not supported.", 19)},
        {"empty", "", "Expression is null."},
        {"blanks only", "   ", kExprError},
        {"first error is the tokenizer's", "1/0+foo", "foo is not supported."},
    };
    ExpectCases(cases, 1, 1);
}

// The sign and the first 1 are two tokens and each +1 adds two more, so 2 + 74 * 2 = 150; the
// value is -1 + 74 = 73. Trailing blanks use up no token.
TEST(DecimalTokenizer, TokenLimit) {
    // -1 followed by 74 times +1: exactly 150 tokens.
    const std::string full = "-1" + Repeat("+1", 74);
    // In the last row the limit wins over the complaint that sin has no argument.
    const Case cases[] = {
        {"150 tokens", full, "", 73},
        {"blank after the 150th token", full + "  ", "", 73},
        {"151 tokens", full + "+", kLengthLimit},
        {"function at the end after 150 tokens", full + "sin", kLengthLimit},
    };
    ExpectCases(cases, 1, 1);
}

// Each kind of token as the user meets it: parentheses group, an operator needs operands on
// both sides, a function needs an argument and nothing may stand between a number and a "(".
TEST(DecimalTokenizer, TokenKinds) {
    // A function name at the very end is reported before the open parenthesis is, and the message
    // has it in lower case although COS was typed.
    const Case cases[] = {
        {"parentheses, operator and function", "(2.5*COS 0)", "", 2.5},
        {"function without its argument", "(2.5*COS", "(cos) needs an argument."},
        {"operator without its right operand", "(2.5*)", kExprError},
        {"number before a parenthesis", "2.5(1)", kExprError},
        {"number before a function", "2.5 cos 0", kExprError},
    };
    ExpectCases(cases, 1, 1);
}

// A sign binds tighter than a power, so -2^2 is (-2)^2 = 4, and powers group from the left, so
// 2^3^2 is 8^2 = 64 and not 2^9.
TEST(Evaluation, OperatorsAndPrecedence) {
    // In 1e308*10*0 the overflow must be caught before the second product: infinity times 0 is not
    // a number and would hide the cause. The remainder takes the sign of its left side, so -7%3 is
    // -1.
    const Case cases[] = {
        {"product before sum", "2+3*4", "", 14},
        {"group", "(2+3)*4", "", 20},
        {"power before product", "2*3^2", "", 18},
        {"powers group from the left", "2^3^2", "", 64},
        {"remainder", "7%3", "", 1},
        {"remainder keeps the left sign", "-7%3", "", -1},
        {"division by zero", "1/0", "Division exceeded calculation limit."},
        {"remainder by zero", "5%0", "Remainder exceeded calculation limit."},
        {"sign before power", "-2^2", "", 4},
        {"negative exponent", "2^-1", "", 0.5},
        {"double minus", "2--5", "", 7},
        {"sign after product", "2-3*-4", "", 14},
        {"leading plus", "+5", "", 5},
        {"plus after product", "2*+3", "", 6},
        {"two leading minus", "--5", "", 5},
        {"nested groups", "((1+2)*(3+4))/7", "", 3},
        {"overflow in the result", "1e308*10", kOutOfRange},
        {"overflow before an operation", "1e308*10*0", kOutOfRange},
        {"overflowing power", "2^1024", kOutOfRange},
        {"overflowing power in a group", "(10^400)p2", kOutOfRange},
    };
    ExpectCases(cases, 1, 1);
}

// Shifts work on signed 32-bit integers. The operand loses its fraction and wraps modulo 2^32, so
// 4294967297 becomes 1 and 2147483648 becomes the lowest negative value, even when shifted by 0.
TEST(Evaluation, Shifts) {
    // The count is reduced modulo 256 first: -1 becomes 255, which pushes all bits out, 256
    // becomes 0, and -254 becomes 2, so 8>>-254 is 2. Counts of 32 or more give 0 to the left; to
    // the right a negative number ends at -1.
    const Case cases[] = {
        {"left", "1<<4", "", 16},
        {"left by 32", "1<<32", "", 0},
        {"into the sign bit", "1<<31", "", -2147483648.0},
        {"right keeps the sign", "-16>>2", "", -4},
        {"right by 0", "5>>0", "", 5},
        {"right by 0 truncates", "5.7>>0", "", 5},
        {"left by 0", "5<<0", "", 5},
        {"truncated operand", "2.9<<1", "", 4},
        {"negative count is taken modulo 256", "1<<-1", "", 0},
        {"count 256 is 0", "1<<256", "", 1},
        {"right by 40 of a negative", "-1>>40", "", -1},
        {"count -254 is 2", "8>>-254", "", 2},
        {"operand wraps modulo 2^32", "4294967297<<1", "", 2},
        {"2^31 is the sign bit", "2147483648>>0", "", -2147483648.0},
    };
    ExpectCases(cases, 1, 1);
}

// Multiples of 90 degrees need exact zeros. The library's cosine of a rounded pi/2 is tiny but not
// 0, and tan 90 would then give a huge number instead of an error. The large row is an odd
// multiple, 1000000000001 times 90.
TEST(Evaluation, FunctionsInDegrees) {
    // A function takes the sign, power and factorial that follow but leaves a product: sin 2^2 is
    // the sine of 4 degrees, sin 3! that of 6, and sin 30*2 is 0.5 * 2 = 1. A group right after
    // the name closes the argument, so sin(2)^2 squares the sine. int cuts towards zero and frac
    // keeps the sign, so -2.5 splits into -2 and -0.5.
    const Case cases[] = {
        {"sin 30", "sin 30", "", 0.5},
        {"sin 180 exact", "sin 180", "", 0},
        {"sin -180 exact", "sin -180", "", 0},
        {"cos 90 exact", "cos 90", "", 0},
        {"cos 270 exact", "cos 270", "", 0},
        {"cos -90 exact", "cos -90", "", 0},
        {"cos -270 exact", "cos -270", "", 0},
        {"large odd multiple exact", "cos -90000000000090", "", 0},
        {"cos 180", "cos 180", "", -1},
        {"tan 90", "tan 90", "tan exceeded calculation limit."},
        {"tan -90", "tan -90", "tan exceeded calculation limit."},
        {"tan 180 exact", "tan 180", "", 0},
        {"asin 2", "asin 2", "asin exceeded calculation limit."},
        {"asin 1", "asin 1", "", 90},
        {"acos 2", "acos 2", "acos exceeded calculation limit."},
        {"acos 1", "acos 1", "", 0},
        {"atan 1", "atan 1", "", 45},
        {"sqrt 0", "sqrt 0", "", 0},
        {"sqrt 4", "sqrt 4", "", 2},
        {"sqrt -1", "sqrt -1", "sqrt exceeded calculation limit."},
        {"log 0", "log 0", "log exceeded calculation limit."},
        {"log 100", "log 100", "", 2},
        {"ln -1", "ln -1", "ln exceeded calculation limit."},
        {"ln 1", "ln 1", "", 0},
        {"exp 0", "exp 0", "", 1},
        {"sinh 0", "sinh 0", "", 0},
        {"cosh 0", "cosh 0", "", 1},
        {"tanh 0", "tanh 0", "", 0},
        {"abs", "abs -3", "", 3},
        {"int", "int -2.5", "", -2},
        {"frac", "frac -2.5", "", -0.5},
        {"function takes the power", "sin 2^2", "", std::sin(4 * kDeg)},
        {"group before the power", "sin(2)^2", "", std::pow(std::sin(2 * kDeg), 2)},
        {"function takes the factorial", "sin 3!", "", std::sin(6 * kDeg)},
        {"function leaves the product", "sin 30*2", "", 1},
        {"function takes the sign", "sin -30", "", -0.5},
        {"nested functions", "sin cos 0", "", std::sin(kDeg)},
        {"infinite argument", "sin(1e308*10)", kOutOfRange},
        {"overflowing function", "exp 1000", kOutOfRange},
    };
    ExpectCases(cases, 1, 1);
}

// The same exact zeros are required here, although pi as a double is slightly off and the plain
// library sine of it is not 0.
TEST(Evaluation, FunctionsInRadians) {
    const Case cases[] = {
        {"sin pi exact", "sin pi", "", 0},
        {"sin -pi exact", "sin -pi", "", 0},
        {"cos pi/2 exact", "cos(pi/2)", "", 0},
        {"cos -pi/2 exact", "cos(-pi/2)", "", 0},
        {"cos 3pi/2 exact", "cos(3*pi/2)", "", 0},
        {"cos -3pi/2 exact", "cos(-3*pi/2)", "", 0},
        {"cos pi", "cos pi", "", -1},
        {"tan pi/2", "tan(pi/2)", "tan exceeded calculation limit."},
        {"tan -pi/2", "tan(-pi/2)", "tan exceeded calculation limit."},
        {"asin 1", "asin 1", "", kPi / 2},
        {"sin 1", "sin 1", "", std::sin(1.0)},
    };
    ExpectCases(cases, 1, 2);
}

// There is no implied multiplication: two values side by side are an error, with or without
// parentheses.
TEST(Evaluation, SyntaxErrors) {
    // A blank after a function name changes the message: sin alone needs an argument, but sin
    // followed by a blank is a general expression error. Parentheses are checked for order as well
    // as number, so 2)+( fails although it has one of each.
    const Case cases[] = {
        {"number before group", "2(3)", kExprError},
        {"group before number", "(2)3", kExprError},
        {"two groups", "(2)(3)", kExprError},
        {"number before function", "2sin 30", kExprError},
        {"empty group", "( )", kExprError},
        {"function without argument in a group", "(sin)", kExprError},
        {"two binary operators", "6*/2", kExprError},
        {"double factorial", "3!!", kExprError},
        {"leading factorial", "!3", kExprError},
        {"group then function", "(2)sin 30", kExprError},
        {"function then blank", "sin ", kExprError},
        {"function then blanks after a sum", "2+cos   ", kExprError},
        {"function then blank in a group", "(sin )", kExprError},
        {"trailing operator", "2+", kExprError},
        {"unclosed group", "(2", "Not matched '(' and ')'."},
        {"unopened group", "2)", "Not matched '(' and ')'."},
        {"closing before opening", "2)+(", "Not matched '(' and ')'."},
        {"closing before opening with a value", "2)+(3", "Not matched '(' and ')'."},
    };
    ExpectCases(cases, 1, 1);
}

TEST(Evaluation, FactorialPermutationCombination) {
    // Computes 149! in doubles instead of spelling out its digits; the order of the products can
    // affect the last digits.
    double f149 = 1;
    for (int k = 149; k >= 1; --k) {
        f149 *= k;
    }
    // Negative operands share this message, so the wording does not tell the two cases apart.
    const std::string nonInteger = "! is not supported non-integer.";
    // 150! is refused although a double could hold it, so 149 is a limit of the engine.
    // Combinations reach further: 170c1 works and 171c1 does not, which matches 171! being too
    // large for a double. Hence 200c2 is refused although the answer is just 19900, and 170c1
    // carries a rounding error. Operands beyond 32-bit integers get the non-integer message. p and
    // c bind tighter than a product, so 2*5c2 is 2 * 10 = 20, and they chain from the left: 5p2c1
    // is 20c1.
    const Case cases[] = {
        {"0!", "0!", "", 1},
        {"1!", "1!", "", 1},
        {"5!", "5!", "", 120},
        {"149!", "149!", "", f149},
        {"150!", "150!", kOutOfRange},
        {"non-integer", "2.5!", nonInteger},
        {"negative", "(-3)!", nonInteger},
        {"sign comes first", "-3!", nonInteger},
        {"power of factorial", "2^3!", "", 64},
        {"factorial then power", "3!^2", "", 36},
        {"5p2", "5p2", "", 20},
        {"5c2", "5c2", "", 10},
        {"5c0", "5c0", "", 1},
        {"5c5", "5c5", "", 1},
        {"0c0", "0c0", "", 1},
        {"r above n", "2c5", "Combination exceeded calculation limit."},
        {"negative r", "5p-1", "Permutation exceeded calculation limit."},
        {"non-integer n", "5.5c2", "Combi.. is not supported non-integer."},
        {"non-integer r", "5c2.5", "Combi.. is not supported non-integer."},
        {"non-integer permutation", "5.5p2", "Permu.. is not supported non-integer."},
        {"170c1", "170c1", "", 170.00000000000011},
        {"171c1", "171c1", kOutOfRange},
        {"100c2", "100c2", "", 4950.0000000000009},
        {"200c2", "200c2", kOutOfRange},
        {"product of combination", "2*5c2", "", 20},
        {"chain from the left", "5p2c1", "", 20},
        {"largest 32-bit n", "2147483647c2147483647", kOutOfRange},
        {"largest 32-bit permutation", "2147483647p1", kOutOfRange},
        {"n beyond 32 bits", "2147483648c1", "Combi.. is not supported non-integer."},
    };
    ExpectCases(cases, 1, 1);
}

TEST(Evaluation, EngineIsReusable) {
    CCalcEngine engine;
    // A failure goes first so that the next call has to clear both the message and the error flag.
    engine.Evaluate("1/0");
    EXPECT_EQ(engine.ResultText(), "Division exceeded calculation limit.");
    engine.Evaluate("2+2");
    EXPECT_EQ(engine.ResultText(), "");
    EXPECT_EQ(engine.Result(), 4);
    EXPECT_EQ(engine.Error(), 0);
}

// Calls SetError directly to check how each code builds its text from the argument. Code 5
// shortens long words, and code 10 uses the argument as the whole message.
TEST(Evaluation, SetErrorMessages) {
    struct Row {
        int code;
        const char* arg;
        const char* message;
    };
    const Row rows[] = {
        {4, "!", "(!) needs an argument."},
        {5, "abcdefghijklmnopqrstuvwxyz", "abcdefghijklmno... is not supported."},
        {6, "Division", "Division exceeded calculation limit."},
        {7, "!", "! is not supported non-integer."},
        {10, "Out of range(HEX MODE)", "Out of range(HEX MODE)"},
        {3, "ignored", "unchanged"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        CCalcEngine engine;
        // A known text makes the last row meaningful: code 3 must leave the message alone and
        // still raise the error flag.
        engine.m_resultText = "unchanged";
        engine.SetError(r.code, r.arg);
        EXPECT_EQ(engine.ResultText(), r.message);
        EXPECT_EQ(engine.Error(), 1);
    }
}

// Arbitrary text of any size gives a message quickly and never a crash.
TEST(Robustness, LongInputs) {
    // About a million characters, far beyond both the number length and the token limit.
    const size_t n = 1 << 20;
    // A run of dots is an expression error and not a length error, because the second dot is
    // already wrong. Leading blanks cost no tokens, so the row with a single 1 still evaluates.
    // Open parentheses do count, and the token limit is reported before the missing partners.
    const Case cases[] = {
        {"long word", std::string(n, 'q'), "qqqqqqqqqqqqqqq... is not supported."},
        {"long number", std::string(n, '7'), kLengthLimit},
        {"long number with dots", std::string(n, '.'), kExprError},
        {"long run of <", std::string(n, '<'), "<<<<<<<<<<<<<<<... is not supported."},
        {"blanks before a number", std::string(n, ' ') + "1", "", 1},
        {"many groups", std::string(n, '('), kLengthLimit},
        {"high bytes", std::string(n, '\x80'), "\x80 is not supported."},
        {"NUL bytes", std::string(n, '\0'), std::string("\0 is not supported.", 19)},
    };
    ExpectCases(cases, 1, 1);
}

}  // namespace
