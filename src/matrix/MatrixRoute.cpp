/*
 * Decides which engine evaluates an expression line and puts the result into the caller's
 * matrices. A line that names a matrix is checked for incomplete matrices, then evaluated on a
 * copy of the store, from which just the answer matrix comes back. Any other line goes through the
 * macro recipe to the calculation engine, and its value may be written into one target cell.
 * Failures come back as texts in the result, with the matrices unchanged.
 */
#include "matrix/MatrixRoute.h"

#include <cmath>

#include "engine/CalcEngine.h"
#include "matrix/MatrixEngine.h"
#include "matrix/MatrixFile.h"
#include "modes/ModeText.h"

namespace {

// The order is that of the MatrixStore indices: position 3 must stay kAnswerMatrix, since the
// names are looked up by the same index as the matrices.
constexpr std::string_view kNames[] = {"[M1]", "[M2]", "[M3]", "[M Ans]"};

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool ContainsIgnoringCase(std::string_view text, std::string_view name) {
    if (name.size() > text.size()) {
        return false;
    }
    for (size_t i = 0; i + name.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < name.size() && Lower(text[i + k]) == Lower(name[k])) {
            ++k;
        }
        if (k == name.size()) {
            return true;
        }
    }
    return false;
}

MatrixEqualsResult MatrixPath(std::string_view expression, MatrixStore& matrices) {
    MatrixEqualsResult out;
    out.path = MatrixEqualsResult::Path::Matrix;
    // Checked before the engine is made, so a refused expression returns with ranEngine still
    // false and stays out of the history.
    const int incomplete = FirstIncompleteMatrix(expression, matrices);
    if (incomplete >= 0) {
        out.errorText = out.message = InvalidMatrixMessage(incomplete);
        return out;
    }
    CMatrixEngine engine;
    // The engine works on its own copy; a failed evaluation therefore leaves the caller's
    // matrices, the previous answer included, as they were.
    engine.m_matrices = matrices;
    engine.Evaluate(expression);
    out.ranEngine = true;
    out.errorText = out.message = engine.m_resultText;
    if (out.errorText.empty()) {
        CopyMatrixInUse(engine.m_matrices[kAnswerMatrix], matrices[kAnswerMatrix]);
    }
    return out;
}

MatrixEqualsResult ScalarPath(std::string_view expression, MatrixStore& matrices,
                              const MatrixEqualsTarget& target, const MatrixScalarRecipe& recipe) {
    MatrixEqualsResult out;
    out.path = MatrixEqualsResult::Path::Scalar;
    // The one case where the kept error text and the shown message differ.
    if (expression.empty()) {
        out.errorText = "There is no expression.";
        out.message = "Expression is null.";
        return out;
    }
    CCalcEngine engine;
    out.errorText = out.message = EvaluateWithMacros(std::string(expression), recipe.profile,
                                                     recipe.context, recipe.formula, engine);
    if (!out.errorText.empty()) {
        return out;
    }
    out.value = engine.m_result;
    // The default target of -1 fails this test, and so does the answer matrix; the value is then
    // just handed back with cellWritten false.
    if (target.matrix >= 0 && target.matrix < kAnswerMatrix && target.row >= 0 &&
        target.row < MAX_MATRIX_DIM && target.col >= 0 && target.col < MAX_MATRIX_DIM) {
        MatrixValue& m = matrices[static_cast<size_t>(target.matrix)];
        // Text and kept number must change together: a later evaluation prefers a cell's kept
        // number to its text, so a stale one would bring back the old value.
        m.At(target.row, target.col) = FormatCellNumber(out.value);
        if (std::isfinite(out.value)) {
            m.KeepNumber(target.row, target.col, out.value);  // not an earlier number of the text
        } else {
            m.ForgetNumber(target.row, target.col);
        }
        out.cellWritten = true;
    }
    return out;
}

}  // namespace

MatrixEqualsResult RunMatrixEquals(std::string_view line, MatrixStore& matrices,
                                   const MatrixEqualsTarget& target,
                                   const MatrixScalarRecipe& recipe) {
    // Comes first, so that a line of blanks reaches ScalarPath as empty and gets its message.
    line = WithoutLeadingBlanks(line);
    // The routing test is case-sensitive: "[m1]+1" alone takes the scalar path, while in
    // "[M1]+[m2]" both matrices are checked for completeness.
    if (NamesMatrix(line)) {
        return MatrixPath(line, matrices);
    }
    if (target.matrix == kAnswerMatrix) {
        return {};
    }
    return ScalarPath(line, matrices, target, recipe);
}

MatrixEqualsResult RunMatrixPath(std::string_view expression, MatrixStore& matrices) {
    return MatrixPath(expression, matrices);
}

bool NamesMatrix(std::string_view expression) {
    for (std::string_view name : kNames) {
        if (expression.find(name) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// Goes by store order, not by position in the text: for "[M3]+[M1]" with both incomplete it
// returns 0, so the message names [M1].
int FirstIncompleteMatrix(std::string_view expression, const MatrixStore& matrices) {
    for (int k = 0; k < 4; ++k) {
        if (ContainsIgnoringCase(expression, kNames[k]) &&
            !IsComplete(matrices[static_cast<size_t>(k)])) {
            return k;
        }
    }
    return -1;
}

std::string MatrixName(int index) {
    return index >= 0 && index < 4 ? std::string(kNames[index]) : std::string();
}

std::string InvalidMatrixMessage(int index) {
    return "Matrix " + MatrixName(index) + " is invalid";
}
