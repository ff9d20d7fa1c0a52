/*
 * Runs matrix operations on a CMatrixEngine and compares what they give with expected texts.
 * Matrices are written as strings, with spaces between cells and semicolons between rows; Mat
 * turns them into values and Show turns a result back, so cell texts such as 1.50 can be checked
 * as well as numbers. The large table goes through RunOp, which reduces a success or a failure to
 * one string. The later tests call the engine directly where the table has no room for the
 * arguments or for the engine state they check.
 */
#include <gtest/gtest.h>

#include <array>

#include "MatrixTestUtil.h"
#include "matrix/MatrixEngine.h"

namespace {

enum class Op {
    Add,
    Subtract,
    Multiply,
    Power,
    Negate,
    Invert,
    Transpose,
    Solve,
    Determinant,
    Triangulate
};

struct Case {
    const char* name;
    Op op;
    std::string a;
    std::string b;         // the second matrix, or the exponent of a power
    std::string expected;  // the result, or the message
};

// Returns the shown matrix on success and the engine's message on failure, so one expected string
// covers both outcomes. The engine must be fresh: a message left by an earlier operation would
// upset the check that ties the returned flag to the text.
std::string RunOp(const Case& c, CMatrixEngine& engine) {
    const MatrixValue a = Mat(c.a);
    // The exponent of a power is a plain integer, read by std::stoll below, so it is kept away
    // from the matrix parser.
    const MatrixValue b = c.op == Op::Power ? MatrixValue{} : Mat(c.b);
    MatrixValue out;
    bool ok = false;
    switch (c.op) {
        case Op::Add:
            // The flag picks the sum when false and the difference when true. It also decides
            // which operation the size mismatch message names.
            ok = engine.AddMatrices(a, b, false, out);
            break;
        case Op::Subtract:
            ok = engine.AddMatrices(a, b, true, out);
            break;
        case Op::Multiply:
            ok = engine.MultiplyMatrices(a, b, out);
            break;
        case Op::Power:
            ok = engine.PowerMatrix(a, std::stoll(c.b), out);
            break;
        case Op::Negate:
            ok = engine.NegateMatrix(a, out);
            break;
        case Op::Invert:
            ok = engine.InvertMatrix(a, out);
            break;
        case Op::Transpose:
            ok = engine.TransposeMatrix(a, out);
            break;
        case Op::Solve:
            ok = engine.SolveLinearSystem(a, b, out);
            break;
        case Op::Determinant:
            ok = engine.DeterminantOf(a, out);
            break;
        case Op::Triangulate:
            ok = engine.TriangulateMatrix(a, out);
            break;
    }
    // Success must leave the message empty and failure must set one. This catches a method that
    // returns false silently, or true with a message.
    EXPECT_EQ(ok, engine.m_resultText.empty()) << c.name;
    return ok ? Show(out) : engine.m_resultText;
}

// Expected numbers are in rounded form: 1/3 has twelve digits, and 0.1 times 3 is 0.3 although
// doubles give 0.30000000000000004. Transpose and power 1 move cells without recalculating, so
// 1.50 and 6e1 keep their spelling.
TEST(MatrixOperations, Operations) {
    // Unlike the size and singularity messages, this one carries no operation prefix, so the
    // operations share it. It is expected for an unreadably large cell such as 1e400 and for a
    // result beyond a double, such as 1e200 times 1e200.
    const char* const overflow = "Out of range(overflow or underflow)";
    // Triangulation does not exchange rows: 0 1; 1 0 is an error there, while its determinant is
    // -1. For 2 1 1; 4 3 3; 8 7 9, subtracting 2 and 4 times the first row leaves 0 1 1 and 0 3 5,
    // then 3 times the second leaves 0 0 2. In the singular 1e200 case the zero pivot must settle
    // the answer, since 1e200 times 1e200 alone would already be out of range.
    const Case cases[] = {
        {"inverse", Op::Invert, "1 2; 3 4", "", "-2 1; 1.5 -0.5"},
        {"inverse of 1 x 1", Op::Invert, "4", "", "0.25"},
        {"inverse in the storage form", Op::Invert, "3", "", "0.333333333333"},
        {"inverse exchanges rows", Op::Invert, "0 1; 1 0", "", "0 1; 1 0"},
        {"inverse of a singular matrix", Op::Invert, "1 2; 2 4", "",
         "[Matrix Inverse] Not Invertible(Determinant Equals 0)"},
        {"inverse of 2 x 3", Op::Invert, "1 2 3; 4 5 6", "",
         "[Matrix Inverse] Matrix Size Mismatch"},
        {"inverse overflow", Op::Invert, "1e-320", "", overflow},
        {"inverse of a cell out of range", Op::Invert, "1e400 1; 1 1", "", overflow},
        {"solve with a cell out of range", Op::Solve, "1 1; 2 1", "1e400; 1", overflow},
        {"determinant of a cell out of range", Op::Determinant, "1e400", "", overflow},
        {"determinant", Op::Determinant, "1 2; 3 4", "", "-2"},
        {"determinant with one exchange", Op::Determinant, "0 1; 1 0", "", "-1"},
        {"determinant with two exchanges", Op::Determinant, "0 0 1; 0 1 0; 1 0 0", "", "-1"},
        {"determinant of a zero column", Op::Determinant, "0 1; 0 1", "", "0"},
        {"determinant of zeros", Op::Determinant, "0 0; 0 0", "", "0"},
        {"determinant of 1 x 1", Op::Determinant, "7", "", "7"},
        {"singular determinant never overflows", Op::Determinant, "1e200 0 0; 0 1e200 0; 0 0 0", "",
         "0"},
        {"determinant overflow", Op::Determinant, "1e200 0; 0 1e200", "", overflow},
        {"determinant of 2 x 3", Op::Determinant, "1 2 3; 4 5 6", "",
         "[Matrix Determinant] Matrix Size Mismatch"},
        {"triangular", Op::Triangulate, "1 2; 3 4", "", "1 2; 0 -2"},
        {"triangular, rows combined not scaled", Op::Triangulate, "2 1 1; 4 3 3; 8 7 9", "",
         "2 1 1; 0 1 1; 0 0 2"},
        {"triangular, 0 on the diagonal", Op::Triangulate, "0 1; 1 0", "",
         "[Matrix Triangular] Error(0 in Diagonal)."},
        {"triangular passes a pivot that became 0", Op::Triangulate, "1 1 1; 1 1 1; 1 2 3", "",
         "1 1 1; 0 0 0; 0 1 2"},
        {"triangular of 2 x 3", Op::Triangulate, "1 2 3; 4 5 6", "",
         "[Matrix Triangular] Matrix Size Mismatch"},
        {"solve", Op::Solve, "1 1; 2 1", "3; 4", "1; 2"},
        {"solve 3 x 3", Op::Solve, "2 1 -1; -3 -1 2; -2 1 2", "8; -11; -3", "2; 3; -1"},
        {"solve, zero pivot", Op::Solve, "0 0; 0 0", "1; 1",
         "[Matrix Linear Equation] Not Solvable(Zero Pivot)"},
        {"solve, singular", Op::Solve, "1 2; 2 4", "1; 1",
         "[Matrix Linear Equation] Not Solvable(Zero Pivot)"},
        {"solve, two columns", Op::Solve, "1 1; 2 1", "3 1; 4 1",
         "[Matrix Linear Equation] Matrix Size Mismatch"},
        {"solve, rows differ", Op::Solve, "1 1; 2 1", "3; 4; 5",
         "[Matrix Linear Equation] Matrix Size Mismatch"},
        {"solve, not square", Op::Solve, "1 1 1; 2 1 1", "3; 4",
         "[Matrix Linear Equation] Matrix Size Mismatch"},
        {"power 0 of 3 x 3", Op::Power, "1 2 3; 4 5 6; 7 8 10", "0", "1 0 0; 0 1 0; 0 0 1"},
        {"power 1 keeps the texts", Op::Power, "1.50 2; 3 4", "1", "1.50 2; 3 4"},
        {"power 0 of 2 x 3", Op::Power, "1 2 3; 4 5 6", "0",
         "[Matrix Power(^)] Matrix Size Mismatch"},
        {"power 3 of 2 x 3", Op::Power, "1 2 3; 4 5 6", "3",
         "[Matrix Power(^)] Matrix Size Mismatch"},
        {"transpose keeps the texts", Op::Transpose, "1.50 2 3; 4 5 6e1", "", "1.50 4; 2 5; 3 6e1"},
        {"2 x 3 times 3 x 2", Op::Multiply, "1 2 3; 4 5 6", "1 0; 0 1; 1 1", "4 5; 10 11"},
        {"2 x 3 times 2 x 3", Op::Multiply, "1 2 3; 4 5 6", "1 2 3; 4 5 6",
         "[Matrix Multiplication(*)] Matrix Size Mismatch"},
        {"product overflow", Op::Multiply, "1e200", "1e200", overflow},
        {"product of texts", Op::Multiply, "0.1", "3", "0.3"},
        {"sum", Op::Add, "1 2", "0.5 -2", "1.5 0"},
        {"sum sizes", Op::Add, "1 2", "1; 2", "[Matrix Addition(+)] Matrix Size Mismatch"},
        {"difference sizes", Op::Subtract, "1 2", "1; 2",
         "[Matrix Subtration(-)] Matrix Size Mismatch"},
        {"sum overflow", Op::Add, "1e308", "1e308", overflow},
        {"negate on the text", Op::Negate, "0 -2.5 1e5 3", "", "-0 2.5 -1e5 -3"},
        {"negate texts that do not read back", Op::Negate, "+3 - --5 -+2", "", "-3 0 0 0"},
    };
    for (const Case& c : cases) {
        // A new engine for each case keeps one case's message from reaching the next.
        CMatrixEngine engine;
        EXPECT_EQ(RunOp(c, engine), c.expected) << c.name;
    }
}

// Negation edits the sign in the text: 0 becomes -0, and the second pass drops that minus again.
// Arithmetic on the values could not promise the same spelling back.
TEST(MatrixOperations, NegatingTwiceRestoresTheText) {
    CMatrixEngine engine;
    MatrixValue once;
    MatrixValue twice;
    ASSERT_TRUE(engine.NegateMatrix(Mat("0 -2.5 7"), once));
    ASSERT_TRUE(engine.NegateMatrix(once, twice));
    EXPECT_EQ(Show(twice), "0 -2.5 7");
}

// The side of the number matters just for subtraction: with 2 and the cells 1 -2, the matrix minus
// 2 gives -1 -4, while 2 minus the matrix gives 1 4.
TEST(MatrixOperations, ScalarCellOp) {
    const struct {
        char op;
        bool numberOnLeft;
        const char* expected;
    } cases[] = {
        {'*', false, "2 -4"}, {'*', true, "2 -4"},   {'+', false, "3 0"},
        {'+', true, "3 0"},   {'-', false, "-1 -4"}, {'-', true, "1 4"},
    };
    for (const auto& c : cases) {
        CMatrixEngine engine;
        MatrixValue out;
        ASSERT_TRUE(engine.ScalarCellOp(Mat("1 -2"), 2, c.op, c.numberOnLeft, out));
        EXPECT_EQ(Show(out), c.expected) << c.op << c.numberOnLeft;
    }
    CMatrixEngine engine;
    MatrixValue out;
    EXPECT_FALSE(engine.ScalarCellOp(Mat("1e300"), 1e300, '*', false, out));
    EXPECT_EQ(engine.m_resultText, "Out of range(overflow or underflow)");
}

// Each pivot is the largest magnitude of its column below the diagonal, the first of equal ones.
TEST(MatrixOperations, PivotOrderOfTheSolver) {
    // In the second matrix, rows 0 and 2 tie with 2 in the first column, so row 0 stays.
    // Elimination then leaves 0.5 in row 1 and -1 in row 2, and the larger magnitude brings row 2
    // forward, giving 0, 2, 1. The -5 row shows that the sign is ignored.
    const struct {
        const char* a;
        const char* b;
        std::array<int32_t, 3> order;
    } cases[] = {
        {"1 1 0; 2 1 0; 0 0 1", "3; 4; 1", {1, 0, 2}},
        {"2 1 0; 1 1 1; 2 0 1", "1; 1; 1", {0, 2, 1}},
        {"-5 1 0; 1 1 0; 0 0 1", "1; 1; 1", {0, 1, 2}},
        {"1 0 0; 0 1 1; 3 1 -4", "1; 1; 1", {2, 1, 0}},
    };
    for (const auto& c : cases) {
        CMatrixEngine engine;
        MatrixValue out;
        // The solution is not compared here; the call is made for the row order it leaves in the
        // engine.
        engine.SolveLinearSystem(Mat(c.a), Mat(c.b), out);
        EXPECT_EQ(engine.m_rowOrder[0], c.order[0]) << c.a;
        EXPECT_EQ(engine.m_rowOrder[1], c.order[1]) << c.a;
        EXPECT_EQ(engine.m_rowOrder[2], c.order[2]) << c.a;
    }
}

}  // namespace
