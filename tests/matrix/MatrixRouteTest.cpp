/*
 * Presses "=" once for each table row through RunMatrixEquals and checks which path the line took,
 * what it reported and which matrix it changed. A scalar result goes to the target cell, a matrix
 * result to matrix 3, and a refused line changes nothing. Each row starts from fresh matrices, a
 * fresh profile and a fresh formula engine, so no press sees the effects of another.
 */
#include <gtest/gtest.h>

#include "MatrixTestUtil.h"
#include "engine/FormulaEngine.h"
#include "matrix/MatrixRoute.h"
#include "profile/MemoryProfile.h"

namespace {

using Path = MatrixEqualsResult::Path;

// One "=" from the same four matrices: [M1] has an empty cell, [M2] is 2 x 2, [M3] 1 x 1.
TEST(MatrixRoute, EachLineTakesItsPathAndLeavesItsResult) {
    const struct Case {
        const char* line;
        // On tab 3 a scalar line takes Path::None and is not computed, while a matrix line still
        // runs. With row -1 the scalar value is computed but written nowhere.
        int tab, row, col;  // the target; row -1: no current cell
        // With 1, sin 30 is 0.5, so the angle is in degrees; with 2 it is -0.988, in radians.
        int angle;
        Path path;
        const char* message;
        double value;
        // False when a named matrix has an empty cell, because that check comes before the engine.
        // It also covers [m1] in lower case once another name has made the line a matrix line.
        bool ranEngine;
        int changed;         // the matrix the press changes, -1 none
        const char* matrix;  // that matrix afterwards
    } cases[] = {
        {"2+3", 0, 0, 0, 1, Path::Scalar, "", 5, false, 0, "5 _; 3 4"},
        {"   1/3", 1, 1, 0, 1, Path::Scalar, "", 1.0 / 3, false, 1, "1 2; 0.333333333333 4"},
        {"1e300*1e300", 2, 0, 0, 1, Path::Scalar, "Out of range(overflow or underflow)", 0, false,
         -1, ""},
        {"2^0.5", 2, -1, -1, 1, Path::Scalar, "", 1.4142135623730951, false, -1, ""},
        {"sin 30", 2, 0, 0, 1, Path::Scalar, "", 0.5, false, 2, "0.5"},
        {"sin 30", 2, 0, 0, 2, Path::Scalar, "", -0.98803162409286183, false, 2, "-0.988031624093"},
        {"1+M:sq(2)*2", 2, 0, 0, 1, Path::Scalar, "", 9, false, 2, "9"},
        {"M:sq(1/3)", 2, 0, 0, 1, Path::Scalar, "", 1.0 / 9, false, 2, "0.111111111111"},
        {"M:none(1)", 2, 0, 0, 1, Path::Scalar, "Macro Name error", 0, false, -1, ""},
        {"1/0", 0, 0, 0, 1, Path::Scalar, "Division exceeded calculation limit.", 0, false, -1, ""},
        {"  ", 0, 0, 0, 1, Path::Scalar, "Expression is null.", 0, false, -1, ""},
        // Lower-case names are no matrix names for "=": the calculator refuses them.
        {"[m2]*2", 0, 0, 0, 1, Path::Scalar, "[ is not supported.", 0, false, -1, ""},
        {"2+3", 3, 0, 0, 1, Path::None, "", 0, false, -1, ""},
        {"[M2]*2", 3, 0, 0, 1, Path::Matrix, "", 0, true, 3, "2 4; 6 8"},
        {" [M2]*2+[m2]", 0, 0, 0, 1, Path::Matrix, "", 0, true, 3, "3 6; 9 12"},
        {"[M1]+[M2]", 1, 0, 0, 1, Path::Matrix, "Matrix [M1] is invalid", 0, false, -1, ""},
        {"[M2]+[m1]", 1, 0, 0, 1, Path::Matrix, "Matrix [M1] is invalid", 0, false, -1, ""},
        {"[M Ans]*2", 1, 0, 0, 1, Path::Matrix, "Matrix [M Ans] is invalid", 0, false, -1, ""},
        {"[M2]^-1", 0, 0, 0, 1, Path::Matrix,
         "Matrix Power(^) is not supported non-integer and negative integer.", 0, true, -1, ""},
    };
    for (const Case& c : cases) {
        MatrixStore matrices;
        CopyMatrixInUse(Mat("1 _; 3 4"), matrices[0]);
        CopyMatrixInUse(Mat("1 2; 3 4"), matrices[1]);
        CopyMatrixInUse(Mat("7"), matrices[2]);
        CopyMatrixInUse(Mat("_"), matrices[3]);
        // Kept to prove that the matrices a press should not touch are unchanged.
        const MatrixStore before = matrices;
        CMemoryProfile profile;
        // Defines one macro, sq, as x^2. Thus 1+M:sq(2)*2 is 1 + 4*2 = 9, and M:none finds no
        // definition.
        profile.WriteProfileInt("MacroInfo", "TotalNumber", 1);
        profile.WriteProfileString("Macro0", "Name", "sq");
        profile.WriteProfileString("Macro0", "Type", "TYPE1 : F(X)");
        profile.WriteProfileString("Macro0", "Formula", "x^2");
        CFormulaEngine formula;
        const MatrixScalarRecipe recipe{profile, MacroContext{1, c.angle, 1}, formula};
        const MatrixEqualsResult r =
            RunMatrixEquals(c.line, matrices, MatrixEqualsTarget{c.tab, c.row, c.col}, recipe);
        EXPECT_EQ(r.path, c.path) << c.line;
        EXPECT_EQ(r.message, c.message) << c.line;
        EXPECT_EQ(r.ranEngine, c.ranEngine) << c.line;
        // The value is compared only after a success, and with a small tolerance, since rows such
        // as 1/3 are not exact.
        if (c.path == Path::Scalar && r.errorText.empty()) {
            EXPECT_DOUBLE_EQ(r.value, c.value) << c.line;
        }
        for (int k = 0; k < 4; ++k) {
            const MatrixValue& expected = k == c.changed ? Mat(c.matrix) : before[size_t(k)];
            EXPECT_EQ(Show(matrices[size_t(k)]), Show(expected)) << c.line << " matrix " << k;
        }
        // Only matrices 0 to 2 receive a single cell; a result in matrix 3 replaces the whole
        // matrix and does not count.
        EXPECT_EQ(r.cellWritten, c.changed >= 0 && c.changed < 3) << c.line;
    }
}

// The state the dialog keeps for an empty line differs from what it shows.
TEST(MatrixRoute, AnEmptyLineKeepsItsOwnErrorText) {
    MatrixStore matrices;
    CMemoryProfile profile;
    CFormulaEngine formula;
    const MatrixEqualsResult r = RunMatrixEquals("", matrices, MatrixEqualsTarget{0, 0, 0},
                                                 MatrixScalarRecipe{profile, {}, formula});
    EXPECT_EQ(r.errorText, "There is no expression.");
    // The table above expects the same message for a line of blanks.
    EXPECT_EQ(r.message, "Expression is null.");
}

}  // namespace
