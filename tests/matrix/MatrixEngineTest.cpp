/*
 * Feeds expression strings to CMatrixEngine and compares one text per case: the answer matrix when
 * the engine leaves m_resultText empty, otherwise that message. The fixture holds four start
 * matrices, and Outcome copies them into a new engine for each expression, so the order of the
 * cases does not matter. Further tests call PowerMatrix directly to bound its work, look for files
 * left by an evaluation, and replace [M1] to see how unusual cell texts are handled.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "MatrixTestUtil.h"
#include "matrix/MatrixEngine.h"

namespace fs = std::filesystem;

namespace {

// Covers several kinds of refusal: a broken form such as [M1][M2], a plain number as result such
// as 2+3, and a matrix with an empty cell.
const char* const kExprError = "Expression error.";
// Also the reply to whole exponents that are too big: 2147483647 is still accepted, 2147483648 is
// not.
const char* const kPowerError =
    "Matrix Power(^) is not supported non-integer and negative integer.";
// Shared by two limits: more than 70 tokens, and a number longer than 30 characters.
const char* const kLengthLimit = "number exceeded length limit.";
const char* const kOutOfRange = "Out of range(overflow or underflow)";

std::string Repeat(const std::string& unit, size_t times) {
    std::string s;
    for (size_t i = 0; i < times; ++i) {
        s += unit;
    }
    return s;
}

struct Case {
    const char* name;
    std::string expression;
    std::string expected;  // [M Ans] after a success, else the message
};

// GoogleTest builds a new fixture object for each TEST_F, so a test may overwrite m_store without
// affecting the next one.
class MatrixEngineTest : public testing::Test {
protected:
    void SetUp() override {
        m_store[0] = Mat("1 2; 3 4");
        m_store[1] = Mat("1 1; 2 1");
        m_store[2] = Mat("3; 4");
        m_store[3] = Mat("9");
    }

    // Turns success or failure into one comparable string. Matrix 3 is what [M Ans] names and
    // where a result arrives, so it is read only when there is no message. The engine gets a copy,
    // and m_store keeps its values.
    std::string Outcome(const std::string& expression) {
        CMatrixEngine engine;
        engine.m_matrices = m_store;
        engine.Evaluate(expression);
        const std::string outcome =
            engine.m_resultText.empty() ? Show(engine.m_matrices[3]) : engine.m_resultText;
        // A failed evaluation must leave the previous answer in place. EXPECT is needed here,
        // because the ASSERT macros can only be used in functions that return void.
        if (!engine.m_resultText.empty()) {
            EXPECT_EQ(Show(engine.m_matrices[3]), Show(m_store[3]))
                << expression << ": [M Ans] unchanged after a failure";
        }
        return outcome;
    }

    void ExpectCases(const Case* cases, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            EXPECT_EQ(Outcome(cases[i].expression), cases[i].expected) << cases[i].name;
        }
    }
    // Takes the row count from the array type, so a table can grow without a number to keep in
    // step.
    template <size_t N>
    void ExpectCases(const Case (&cases)[N]) {
        ExpectCases(cases, N);
    }

    MatrixStore m_store;
};

TEST_F(MatrixEngineTest, OperandsAndOperators) {
    // [m1]+[M ANS]*0 must fail on sizes, 2 x 2 against 1 x 1, which shows that both names were
    // recognized. In 2*3+[M1] the numbers first make 6, which is then added to each cell. [M1])*-(
    // has as many opening as closing parentheses and is still refused, so their order counts too.
    // Messages show names in lower case, and a long one is cut to 15 characters plus three dots.
    const Case cases[] = {
        {"matrix alone", "[M1]", "1 2; 3 4"},
        {"answer alone", "[M Ans]", "9"},
        {"names in any case", "[m1]+[M ANS]*0", "[Matrix Addition(+)] Matrix Size Mismatch"},
        {"lower-case name", "[m2]", "1 1; 2 1"},
        {"number times matrix", "2*[M1]", "2 4; 6 8"},
        {"matrix minus number", "[M1]-1", "0 1; 2 3"},
        {"number minus matrix", "1-[M1]", "0 -1; -2 -3"},
        {"number plus matrix", "0.5+[M1]", "1.5 2.5; 3.5 4.5"},
        {"product", "[M1]*[M2]", "5 3; 11 7"},
        {"sum", "[M1]+[M2]", "2 3; 5 5"},
        {"difference", "[M1]-[M2]", "0 1; 1 3"},
        {"sum needs equal sizes", "[M1]+[M3]", "[Matrix Addition(+)] Matrix Size Mismatch"},
        {"difference needs equal sizes", "[M1]-[M3]",
         "[Matrix Subtration(-)] Matrix Size Mismatch"},
        {"product sizes", "[M3]*[M1]", "[Matrix Multiplication(*)] Matrix Size Mismatch"},
        {"2 x 2 times 2 x 1", "[M1]*[M3]", "11; 25"},
        {"numbers combine first", "2*3+[M1]", "7 8; 9 10"},
        {"precedence", "[M1]+[M1]*2", "3 6; 9 12"},
        {"parentheses", "([M1]+[M1])*2", "4 8; 12 16"},
        {"nested parentheses", "((([M1])))", "1 2; 3 4"},
        {"negation", "-[M1]", "-1 -2; -3 -4"},
        {"double negation", "--[M1]", "1 2; 3 4"},
        {"minus a negated matrix", "[M1]--[M2]", "2 3; 5 5"},
        {"times a negative number", "[M1]*-2", "-2 -4; -6 -8"},
        {"minus a product with -1", "[M1]-[M2]*-1", "2 3; 5 5"},
        {"unary plus", "+[M1]", "1 2; 3 4"},
        {"number overflow in a product", "[M1]*1e200*1e200", kOutOfRange},
        {"cell overflow", "[M1]*1e308*10", kOutOfRange},
        {"infinite number", "[M1]+1e400", kOutOfRange},
        {"division", "[M1]/2", "/ is not supported."},
        {"unknown matrix", "[M1]+[M4]", "[m4] is not supported."},
        {"name without bracket", "[M1", "[m1 is not supported."},
        {"long name shortened", "[M1]+[abcdefghijklmnopqrst]",
         "[abcdefghijklmn... is not supported."},
        {"scalar function", "sin([M1])", "sin is not supported."},
        {"juxtaposed matrices", "[M1][M2]", kExprError},
        {"number before a matrix", "2[M1]", kExprError},
        {"separated matrices", "[M1],[M2]", kExprError},
        {"number result", "2+3", kExprError},
        {"empty", "", "Expression is null."},
        {"blanks only", "   ", kExprError},
        {"two dots", "1.2.3*[M1]", kExprError},
        {"dot after exponent", "1e2.5*[M1]", kExprError},
        {"exponent number", "1e1*[M Ans]", "90"},
        {"unmatched", "([M1]", "Not matched '(' and ')'."},
        {"close before open", "[M1])*-(", "Not matched '(' and ')'."},
        {"close first", ")[M1](", "Not matched '(' and ')'."},
        {"operator last", "[M1]+", kExprError},
        {"product first", "*[M1]", kExprError},
        {"empty group", "[M1]*()", kExprError},
        {"byte above 0x7f", "[M1]\xc3", "\xc3 is not supported."},
    };
    ExpectCases(cases);
}

TEST_F(MatrixEngineTest, Powers) {
    // The base must be square even for exponents 0 and 1, so [M3]^0 is a size error and not an
    // identity. [M1]^2^2 squares 7 10; 15 22, so its first cell is 7*7 + 10*15 = 199. In [M1]*2^3
    // the number power comes first and 8 scales the matrix.
    const Case cases[] = {
        {"power 0", "[M1]^0", "1 0; 0 1"},
        {"power 1", "[M1]^1", "1 2; 3 4"},
        {"power 2", "[M1]^2", "7 10; 15 22"},
        {"power 3", "[M1]^3", "37 54; 81 118"},
        {"powers group from the left", "[M1]^2^2", "199 290; 435 634"},
        {"fraction", "[M1]^2.5", kPowerError},
        {"negative", "[M1]^-1", kPowerError},
        {"2^31", "[M1]^2147483648", kPowerError},
        {"infinite exponent", "[M1]^1e400", kPowerError},
        {"huge exponent", "[M1]^1e300", kPowerError},
        {"largest exponent overflows", "[M1]^2147483647", kOutOfRange},
        {"not square, power 0", "[M3]^0", "[Matrix Power(^)] Matrix Size Mismatch"},
        {"not square, power 1", "[M3]^1", "[Matrix Power(^)] Matrix Size Mismatch"},
        {"number base", "2^[M1]", kExprError},
        {"matrix exponent", "[M1]^[M2]", kExprError},
        {"number power", "[M1]*2^3", "8 16; 24 32"},
        {"number power overflows", "[M1]*10^400", kOutOfRange},
    };
    ExpectCases(cases);
}

TEST_F(MatrixEngineTest, Functions) {
    // A function binds tighter than ^ and *: inverse [M1]^2 squares -2 1; 1.5 -0.5, whose first
    // cell becomes 4 + 1.5 = 5.5. A determinant is a 1 x 1 matrix, so adding 1 works but
    // multiplying it by a 2 x 2 matrix is a size error. linearequation([M2],[M3]) solves [M2]*x =
    // [M3]: x = 1; 2 gives back 3; 4. An [M3] behind the closing parenthesis must not stand in for
    // a missing second matrix.
    const Case cases[] = {
        {"inverse", "inverse([M1])", "-2 1; 1.5 -0.5"},
        {"inverse without parentheses", "inverse [M1]", "-2 1; 1.5 -0.5"},
        {"upper case", "INVERSE([M1])", "-2 1; 1.5 -0.5"},
        {"inverse of a negation", "inverse -[M1]", "2 -1; -1.5 0.5"},
        {"takes no power", "inverse [M1]^2", "5.5 -2.5; -3.75 1.75"},
        {"takes no product", "inverse [M1]*[M1]", "1 0; 0 1"},
        {"nested", "transpose(inverse([M1]))", "-2 1.5; 1 -0.5"},
        {"two functions", "transpose inverse [M1]", "-2 1.5; 1 -0.5"},
        {"transpose", "transpose([M3])", "3 4"},
        {"determinant", "determinant([M1])", "-2"},
        {"determinant plus one", "determinant([M1])+1", "-1"},
        {"determinant is a matrix", "determinant([M1])*[M2]",
         "[Matrix Multiplication(*)] Matrix Size Mismatch"},
        {"triangular", "triangular([M1])", "1 2; 0 -2"},
        {"linear equation", "linearequation([M2],[M3])", "1; 2"},
        {"linear equation in a sum", "linearequation([M2],[M3])+1", "2; 3"},
        {"linear equation sizes", "linearequation([M2],[M1])",
         "[Matrix Linear Equation] Matrix Size Mismatch"},
        {"linear equation, one matrix", "linearequation([M2])",
         "[Matrix Linear Equation] Matrix Argument Error"},
        {"linear equation, number", "linearequation([M2],2)",
         "[Matrix Linear Equation] Matrix Argument Error"},
        {"second matrix outside the parentheses", "linearequation([M2],2)*[M3]*[M3]",
         "[Matrix Linear Equation] Matrix Argument Error"},
        {"no parentheses", "linearequation [M2],[M3]", "1; 2"},
        {"function at the end", "inverse", "(inverse) needs an argument."},
        {"function before blanks", "[M1]+inverse ", "(inverse) needs an argument."},
        {"function in parentheses", "(inverse)", kExprError},
        {"empty call", "inverse()", kExprError},
        {"inverse of a number", "inverse(2)", "[Matrix Inverse] Matrix Argument Error"},
        {"transpose of a number", "transpose(2)", "[Matrix Transpose] Matrix Argument Error"},
        {"determinant of a number", "determinant(2)", "[Matrix Determinant] Matrix Argument Error"},
        {"triangular of a number", "triangular(2)", "[Matrix Triangular] Matrix Argument Error"},
        {"linear equation of numbers", "linearequation(2,[M3])",
         "[Matrix Linear Equation] Matrix Argument Error"},
        {"inverse of a column", "inverse([M3])", "[Matrix Inverse] Matrix Size Mismatch"},
        {"unknown word", "inverses([M1])", "inverses is not supported."},
    };
    ExpectCases(cases);
}

TEST_F(MatrixEngineTest, TokenLimit) {
    // -[M1] and 34 times +[M1]: 70 tokens.
    const std::string full = "-[M1]" + Repeat("+[M1]", 34);
    // Each bracketed name, sign and function word is one token. The full row adds up to (34 -
    // 1)*[M1], first cell 33; the inverse row has 2 + 68 tokens and first cell -2 + 34 = 32.
    // Blanks are not counted, so 100000 of them are accepted. Leading zeros do count towards the
    // length of a number.
    const Case cases[] = {
        {"70 tokens", full, "33 66; 99 132"},
        {"blanks after the 70th token", full + "   ", "33 66; 99 132"},
        {"71 tokens", full + "+", kLengthLimit},
        {"function after 70 tokens", full + "inverse", kLengthLimit},
        {"unbracketed function in 70 tokens", "inverse [M1]" + Repeat("+[M1]", 34),
         "32 69; 103.5 135.5"},
        {"30-character number", "[M1]*" + Repeat("0", 29) + "2", "2 4; 6 8"},
        {"31-character number", "[M1]*" + Repeat("0", 30) + "2", kLengthLimit},
        {"very long input", "[M1]" + Repeat(" ", 100000) + "+1", "2 3; 4 5"},
    };
    ExpectCases(cases);
}

// Powers by repeated squaring: at most two products for each bit of the exponent.
TEST(MatrixPower, LogarithmicallyManyProducts) {
    // Exponents up to 2147483647 have at most 31 bits, hence the bound 2*31 = 62. For 9, binary
    // 1001, three squarings reach the 8th power and one more product the 9th. A quarter turn
    // repeats after four steps and 2000000003 leaves 3, hence the turn the other way. The decaying
    // matrix must end in 0, not in a range error.
    const struct {
        const char* name;
        std::string matrix;
        int64_t k;
        std::string expected;
        int64_t maxProducts;
    } cases[] = {
        {"permutation, odd power", "0 1; 1 0", 2000000001, "0 1; 1 0", 62},
        {"permutation, even power", "0 1; 1 0", 2000000000, "1 0; 0 1", 62},
        {"quarter turn", "0 -1; 1 0", 2000000003, "0 1; -1 0", 62},
        {"idempotent", "1 0; 0 0", 2147483647, "1 0; 0 0", 62},
        {"decays to 0", "0.5 0; 0 0.5", 2000000000, "0 0; 0 0", 62},
        {"shear", "1 1; 0 1", 2000000000, "1 2000000000; 0 1", 62},
        {"ninth power", "1 2; 3 4", 9, "890461 1297782; 1946673 2837134", 4},
    };
    for (const auto& c : cases) {
        CMatrixEngine engine;
        MatrixValue out;
        ASSERT_TRUE(engine.PowerMatrix(Mat(c.matrix), c.k, out)) << c.name;
        EXPECT_EQ(Show(out), c.expected) << c.name;
        EXPECT_LE(engine.m_powerProducts, c.maxProducts) << c.name;
    }
}

// The evaluation keeps its matrices in memory: no file appears in the working, temporary or
// runtime directory.
TEST_F(MatrixEngineTest, NoFileIsWritten) {
    char tmpl[] = "/tmp/matrix-engine-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl;
    const fs::path oldCwd = fs::current_path();
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* temp = std::getenv("TMPDIR");
    // Copied before setenv runs, because the pointers from getenv may no longer be valid once the
    // environment changes.
    const std::string oldRuntime = runtime ? runtime : "", oldTemp = temp ? temp : "";
    ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    ::setenv("TMPDIR", dir.c_str(), 1);
    // Until the directory and variables are restored, only checks that do not return early are
    // used, so a mismatch cannot skip the restoring.
    fs::current_path(dir);
    EXPECT_EQ(Outcome("inverse([M1])*[M2]+transpose(-[M1])^3"), "-37 -82; -53.5 -117");
    EXPECT_EQ(Outcome("linearequation([M2],[M3])*2+2^[M1]"), kExprError);
    fs::current_path(oldCwd);
    for (const auto& [name, old] :
         {std::pair{"XDG_RUNTIME_DIR", oldRuntime}, {"TMPDIR", oldTemp}}) {
        if (old.empty()) {
            ::unsetenv(name);
        } else {
            ::setenv(name, old.c_str(), 1);
        }
    }
    EXPECT_TRUE(fs::is_empty(dir));
    fs::remove_all(dir);
}

TEST_F(MatrixEngineTest, AnIncompleteMatrixIsAnError) {
    // A cell without text has no number to compute with.
    m_store[0] = Mat("1 _; 3 4");
    // Moving cells needs no arithmetic, yet the empty cell is refused here as well.
    EXPECT_EQ(Outcome("transpose([M1])"), kExprError);
    EXPECT_EQ(Outcome("transpose([M1])*2"), kExprError);
}

TEST_F(MatrixEngineTest, CellTextsOfLoadedFiles) {
    m_store[0] = Mat("1.5E+3 +3; 2 -");
    // The texts are moved as they are: +3 keeps its sign and a lone - stays, neither is rewritten
    // as a number.
    EXPECT_EQ(Outcome("transpose([M1])"), "1.5E+3 2; +3 -");
    m_store[0] = Mat("1.5E+3 +3; -0 --5");
    // Negation keeps the notation 1.5E+3 and changes only the sign, instead of printing -1500.
    // Both -0 and --5 give 0.
    EXPECT_EQ(Outcome("-[M1]"), "-1.5E+3 -3; 0 0");
}

}  // namespace
