// The matrix operations of CMatrixEngine: their size checks and messages, on numbers inside an
// evaluation and on cell texts for single calls.
#include <cmath>
#include <utility>

#include "format/CellNumber.h"
#include "format/NumberFormat.h"
#include "matrix/MatrixEngine.h"
#include "matrix/MatrixFile.h"

namespace {

const char* const kNotInvertible = "[Matrix Inverse] Not Invertible(Determinant Equals 0)";
const char* const kNotSolvable = "[Matrix Linear Equation] Not Solvable(Zero Pivot)";

}  // namespace

// Turns a numeric outcome into the engine's error state and the bool its callers return: true only
// for kDone. Callers choose the code for a value out of range, while a singular matrix is reported
// as kMatrixMessage. SetError takes a std::string, so a null singularMessage is valid only where
// the outcome cannot be kSingular.
bool CMatrixEngine::Report(NumericOutcome outcome, int outOfRangeCode,
                           const char* singularMessage) {
    if (outcome == NumericOutcome::kOutOfRange) {
        SetError(outOfRangeCode, kOutOfRangeText);
    } else if (outcome == NumericOutcome::kSingular) {
        SetError(kMatrixMessage, singularMessage);
    }
    return outcome == NumericOutcome::kDone;
}

// Publishes the exchanges of an elimination. Positions from n on are filled with their own index,
// so nothing from a larger earlier matrix remains: for n = 2 and order 1, 0 the array becomes 1,
// 0, 2, 3 and so on.
void CMatrixEngine::TakeFactorization(const Factorization& f, int n) {
    m_detSign = f.sign;
    for (int i = 0; i < MAX_MATRIX_DIM; ++i) {
        m_rowOrder[static_cast<size_t>(i)] = i < n ? f.order[i] : i;
    }
}

// Both matrices must have the same shape. The flag difference selects the message here and is also
// passed on to AddNumbers, so one check serves + and -.
bool CMatrixEngine::Add(const NumberMatrix& a, const NumberMatrix& b, bool difference,
                        NumberMatrix& out) {
    if (a.rows != b.rows || a.cols != b.cols) {
        SetError(kMatrixMessage, difference ? "[Matrix Subtration(-)] Matrix Size Mismatch"
                                            : "[Matrix Addition(+)] Matrix Size Mismatch");
        return false;
    }
    return Report(AddNumbers(a, b, difference, out), kMatrixOutOfRange, nullptr);
}

bool CMatrixEngine::Multiply(const NumberMatrix& a, const NumberMatrix& b, NumberMatrix& out) {
    // The inner sizes must agree: 2*3 times 3*4 passes, 2*3 times 2*3 is refused. Operand order
    // therefore matters to the check as well as to the result.
    if (a.cols != b.rows) {
        SetError(kMatrixMessage, "[Matrix Multiplication(*)] Matrix Size Mismatch");
        return false;
    }
    return Report(MultiplyNumbers(a, b, out), kMatrixOutOfRange, nullptr);
}

bool CMatrixEngine::Power(const NumberMatrix& a, int64_t k, NumberMatrix& out) {
    // Cleared before the size check, so a refused power does not leave the count of an earlier
    // one.
    m_powerProducts = 0;
    if (a.rows != a.cols) {
        SetError(kMatrixMessage, "[Matrix Power(^)] Matrix Size Mismatch");
        return false;
    }
    return Report(PowerNumbers(a, k, out, m_powerProducts), kMatrixOutOfRange, nullptr);
}

// Has no size check because a number combines with a matrix of any shape; numberOnLeft matters for
// '-', where s - m and m - s differ.
bool CMatrixEngine::Scalar(const NumberMatrix& m, const Quantity& s, char op, bool numberOnLeft,
                           NumberMatrix& out) {
    return Report(ScalarNumbers(m, s, op, numberOnLeft, out), kMatrixOutOfRange, nullptr);
}

bool CMatrixEngine::Invert(const NumberMatrix& a, NumberMatrix& out) {
    if (a.rows != a.cols) {
        SetError(kMatrixMessage, "[Matrix Inverse] Matrix Size Mismatch");
        return false;
    }
    Factorization f;
    const NumericOutcome outcome = InvertNumbers(a, out, f);
    // Recorded before the outcome is judged, so m_detSign and m_rowOrder describe this elimination
    // even when Invert returns false. A size mismatch returns earlier and leaves both as they
    // were.
    TakeFactorization(f, a.rows);
    return Report(outcome, kMatrixMessage, kNotInvertible);
}

bool CMatrixEngine::Solve(const NumberMatrix& a, const NumberMatrix& b, NumberMatrix& out) {
    // Needs a square a and a single column b of the same height: 3*3 with 3*1 passes, while a 1*3
    // row is refused.
    if (a.rows != a.cols || b.rows != a.rows || b.cols != 1) {
        SetError(kMatrixMessage, "[Matrix Linear Equation] Matrix Size Mismatch");
        return false;
    }
    Factorization f;
    const NumericOutcome outcome = SolveNumbers(a, b, out, f);
    TakeFactorization(f, a.rows);
    return Report(outcome, kMatrixMessage, kNotSolvable);
}

// Passes no singular message: a zero determinant is a value to return, not an error, so
// DeterminantNumbers must not answer kSingular.
bool CMatrixEngine::Determinant(const NumberMatrix& a, NumberMatrix& out) {
    if (a.rows != a.cols) {
        SetError(kMatrixMessage, "[Matrix Determinant] Matrix Size Mismatch");
        return false;
    }
    Factorization f;
    const NumericOutcome outcome = DeterminantNumbers(a, out, f);
    TakeFactorization(f, a.rows);
    return Report(outcome, kMatrixMessage, nullptr);
}

bool CMatrixEngine::Triangulate(const NumberMatrix& a, NumberMatrix& out) {
    if (a.rows != a.cols) {
        SetError(kMatrixMessage, "[Matrix Triangular] Matrix Size Mismatch");
        return false;
    }
    for (int i = 0; i < a.rows; ++i) {
        // An exact test on the input's diagonal, made before any elimination: the rows 0 1 and 1 0
        // are refused at i = 0. This operation leaves m_detSign and m_rowOrder alone.
        if (a.cell[i][i].value == 0) {
            SetError(kMatrixMessage, "[Matrix Triangular] Error(0 in Diagonal).");
            return false;
        }
    }
    return Report(TriangulateNumbers(a, out), kMatrixMessage, nullptr);
}

// On cell texts: the same operations between reading the cells and writing the result.

namespace {

// Reads the cells into numbers, runs operation on them and writes the texts last. Because out is
// touched only after success, a failed operation leaves it unchanged, and out may be the same
// object as a.
template <typename Operation>
bool OnTexts(const MatrixValue& a, MatrixValue& out, Operation operation) {
    NumberMatrix x;
    NumberMatrix result;
    ReadNumbers(a, x);
    if (!operation(x, result)) {
        return false;
    }
    WriteNumbers(result, out);
    return true;
}

// Reads b here and leaves a and the writing to the overload above. The lambda refers to y and
// operation by reference, which holds because it is called before this function returns.
template <typename Operation>
bool OnTexts(const MatrixValue& a, const MatrixValue& b, MatrixValue& out, Operation operation) {
    NumberMatrix y;
    ReadNumbers(b, y);
    return OnTexts(a, out,
                   [&](const NumberMatrix& x, NumberMatrix& r) { return operation(x, y, r); });
}

}  // namespace

bool CMatrixEngine::AddMatrices(const MatrixValue& a, const MatrixValue& b, bool difference,
                                MatrixValue& out) {
    return OnTexts(a, b, out, [&](const NumberMatrix& x, const NumberMatrix& y, NumberMatrix& r) {
        return Add(x, y, difference, r);
    });
}

bool CMatrixEngine::MultiplyMatrices(const MatrixValue& a, const MatrixValue& b, MatrixValue& out) {
    return OnTexts(a, b, out, [&](const NumberMatrix& x, const NumberMatrix& y, NumberMatrix& r) {
        return Multiply(x, y, r);
    });
}

bool CMatrixEngine::PowerMatrix(const MatrixValue& a, int64_t k, MatrixValue& out) {
    // The first power is the matrix itself, so the cells are copied without a round trip through
    // numbers that could rewrite their texts. A matrix that is not square falls through, so that
    // Power reports the mismatch. Here out is cleared before a is read, so the two must be
    // different objects.
    if (k == 1 && a.rows == a.cols) {
        out = MatrixValue{};
        CopyMatrixInUse(a, out);
        return true;
    }
    return OnTexts(a, out, [&](const NumberMatrix& x, NumberMatrix& r) { return Power(x, k, r); });
}

bool CMatrixEngine::ScalarCellOp(const MatrixValue& m, double s, char op, bool numberOnLeft,
                                 MatrixValue& out) {
    return OnTexts(m, out, [&](const NumberMatrix& x, NumberMatrix& r) {
        return Scalar(x, Quantity{s, 0}, op, numberOnLeft, r);
    });
}

bool CMatrixEngine::InvertMatrix(const MatrixValue& a, MatrixValue& out) {
    return OnTexts(a, out, [&](const NumberMatrix& x, NumberMatrix& r) { return Invert(x, r); });
}

bool CMatrixEngine::SolveLinearSystem(const MatrixValue& a, const MatrixValue& b,
                                      MatrixValue& out) {
    return OnTexts(a, b, out, [&](const NumberMatrix& x, const NumberMatrix& y, NumberMatrix& r) {
        return Solve(x, y, r);
    });
}

bool CMatrixEngine::DeterminantOf(const MatrixValue& a, MatrixValue& out) {
    return OnTexts(a, out,
                   [&](const NumberMatrix& x, NumberMatrix& r) { return Determinant(x, r); });
}

bool CMatrixEngine::TriangulateMatrix(const MatrixValue& a, MatrixValue& out) {
    return OnTexts(a, out,
                   [&](const NumberMatrix& x, NumberMatrix& r) { return Triangulate(x, r); });
}

// Works cell by cell on the texts instead of through OnTexts, so a cell keeps its spelling where
// it can. Since out is cleared first it must not be m, and after an error it holds only the cells
// done so far.
bool CMatrixEngine::NegateMatrix(const MatrixValue& m, MatrixValue& out) {
    out = MatrixValue{};
    out.rows = m.rows;
    out.cols = m.cols;
    for (int r = 0; r < m.rows; ++r) {
        for (int c = 0; c < m.cols; ++c) {
            const std::string& text = m.At(r, c);
            // The sign is changed on the text ("0" gives "-0", "-2.5" gives "2.5") as long as
            // the new text reads as the negated number; "+3", "-" or "--5" are written anew.
            std::string negated = !text.empty() && text[0] == '-' ? text.substr(1) : "-" + text;
            const double value = -ParseCellNumber(text);
            // The new text is accepted only if it parses to exactly the negated value. A lone "-"
            // becomes empty and is caught by the first test; a NaN is unequal even to itself, so
            // it goes on to the isfinite test.
            if (negated.empty() || ParseCellNumber(negated) != value) {
                if (!std::isfinite(value)) {
                    SetError(kMatrixMessage, kOutOfRangeText);
                    return false;
                }
                negated = FormatCellNumber(value);
            }
            out.At(r, c) = std::move(negated);
            long double kept = 0;
            // A number kept beside the text is negated too; otherwise the copy would lose it and
            // have only the text to go by.
            if (m.KeptNumber(r, c, kept)) {
                out.KeepNumber(r, c, -kept);
            }
        }
    }
    return true;
}

// Moves texts and kept numbers without parsing them, so no cell can make it fail. The shape is
// swapped: a 2*3 input gives 3*2, and its cell (0, 2) lands at (2, 0). As out is cleared first, it
// must not be a.
bool CMatrixEngine::TransposeMatrix(const MatrixValue& a, MatrixValue& out) {
    out = MatrixValue{};
    out.rows = a.cols;
    out.cols = a.rows;
    for (int r = 0; r < a.rows; ++r) {
        for (int c = 0; c < a.cols; ++c) {
            out.At(c, r) = a.At(r, c);
            long double kept = 0;
            if (a.KeptNumber(r, c, kept)) {
                out.KeepNumber(c, r, kept);
            }
        }
    }
    return true;
}
