// The matrix operations. Every cell is held as text: each operation reads the cells it needs as
// numbers and writes every value it computes back in the storage form, so each intermediate value
// of an elimination carries only the precision of its text. Zero pivots are compared exactly.
#include <cmath>
#include <utility>

#include "format/NumberFormat.h"
#include "matrix/MatrixEngine.h"
#include "matrix/MatrixFile.h"

namespace {

// A matrix under elimination: its texts and the numbers they read as.
struct WorkMatrix {
    MatrixValue m;
    double v[MAX_MATRIX_DIM][MAX_MATRIX_DIM] = {};

    // The size of from must lie within MAX_MATRIX_DIM, because v is a fixed array and nothing here
    // checks it.
    void Load(const MatrixValue& from) {
        m.rows = from.rows;
        m.cols = from.cols;
        for (int r = 0; r < from.rows; ++r) {
            for (int c = 0; c < from.cols; ++c) {
                m.At(r, c) = from.At(r, c);
                v[r][c] = ParseCellNumber(from.At(r, c));
            }
        }
    }
    void Identity(int n) {
        m.rows = n;
        m.cols = n;
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c) {
                m.At(r, c) = r == c ? "1" : "0";
                v[r][c] = r == c ? 1.0 : 0.0;
            }
        }
    }
    // Text and number move together, so v[r][c] still belongs to m.At(r, c) afterwards. Equal
    // indexes leave the rows as they were, which SolveLinearSystem relies on when a row already
    // stands in its place.
    void SwapRows(int a, int b) {
        for (int c = 0; c < m.cols; ++c) {
            std::swap(m.At(a, c), m.At(b, c));
            std::swap(v[a][c], v[b][c]);
        }
    }
};

// Cells outside the matrix's size are left unset in v, so a caller that passes an uninitialized
// array may read back just the rows and columns in use.
void ParseCells(const MatrixValue& m, double (&v)[MAX_MATRIX_DIM][MAX_MATRIX_DIM]) {
    for (int r = 0; r < m.rows; ++r) {
        for (int c = 0; c < m.cols; ++c) {
            v[r][c] = ParseCellNumber(m.At(r, c));
        }
    }
}

// Wipes out completely, old texts included. The operations that call this before they have
// finished reading their operands need out to be a different object from a and b.
void Shape(MatrixValue& out, int rows, int cols) {
    out = MatrixValue{};
    out.rows = rows;
    out.cols = cols;
}

// Walks the size of a alone, so both matrices must have the same shape. Texts are compared, not
// values: "0" and "-0" count as different.
bool SameTexts(const MatrixValue& a, const MatrixValue& b) {
    for (int r = 0; r < a.rows; ++r) {
        for (int c = 0; c < a.cols; ++c) {
            if (a.At(r, c) != b.At(r, c)) {
                return false;
            }
        }
    }
    return true;
}

// The elimination's "write": the storage form, read back as the number the next step uses.
// A value that is not finite ends the operation with the overflow message.
bool WriteCell(CMatrixEngine& engine, WorkMatrix& work, int r, int c, double value) {
    if (!std::isfinite(value)) {
        engine.SetError(kMatrixMessage, kOutOfRangeText);
        return false;
    }
    work.m.At(r, c) = FormatCellNumber(value);
    work.v[r][c] = ParseCellNumber(work.m.At(r, c));
    return true;
}

}  // namespace

// A size mismatch leaves out untouched, while an overflow part way through leaves it shaped and
// partly filled; the caller has to go by the return value.
bool CMatrixEngine::AddMatrices(const MatrixValue& a, const MatrixValue& b, bool difference,
                                MatrixValue& out) {
    if (a.rows != b.rows || a.cols != b.cols) {
        SetError(kMatrixMessage, difference ? "[Matrix Subtration(-)] Matrix Size Mismatch"
                                            : "[Matrix Addition(+)] Matrix Size Mismatch");
        return false;
    }
    Shape(out, a.rows, a.cols);
    for (int r = 0; r < a.rows; ++r) {
        for (int c = 0; c < a.cols; ++c) {
            const double x = ParseCellNumber(a.At(r, c));
            const double y = ParseCellNumber(b.At(r, c));
            const double sum = difference ? x - y : x + y;
            if (!std::isfinite(sum)) {
                SetError(kMatrixOutOfRange);
                return false;
            }
            out.At(r, c) = FormatCellNumber(sum);
        }
    }
    return true;
}

bool CMatrixEngine::MultiplyMatrices(const MatrixValue& a, const MatrixValue& b, MatrixValue& out) {
    if (a.cols != b.rows) {
        SetError(kMatrixMessage, "[Matrix Multiplication(*)] Matrix Size Mismatch");
        return false;
    }
    // The operands are parsed once up front, because a cell of a is used again for each column of
    // b and a cell of b for each row of a.
    double x[MAX_MATRIX_DIM][MAX_MATRIX_DIM];
    double y[MAX_MATRIX_DIM][MAX_MATRIX_DIM];
    ParseCells(a, x);
    ParseCells(b, y);
    Shape(out, a.rows, b.cols);
    for (int i = 0; i < a.rows; ++i) {
        for (int j = 0; j < b.cols; ++j) {
            double sum = 0;
            for (int t = 0; t < a.cols; ++t) {
                sum += x[i][t] * y[t][j];
            }
            // One test after the sum is enough: once a term is infinite or not a number, further
            // additions cannot make the sum finite again.
            if (!std::isfinite(sum)) {
                SetError(kMatrixOutOfRange);
                return false;
            }
            out.At(i, j) = FormatCellNumber(sum);
        }
    }
    return true;
}

// Multiplies by A one step at a time, not by squaring: with cells rounded to their texts, another
// grouping of the products could give other digits. The cost is kept down by finding a cycle, and
// m_powerProducts counts the products really made.
bool CMatrixEngine::PowerMatrix(const MatrixValue& a, int64_t k, MatrixValue& out) {
    m_powerProducts = 0;
    if (a.rows != a.cols) {
        SetError(kMatrixMessage, "[Matrix Power(^)] Matrix Size Mismatch");
        return false;
    }
    // Power 0 is the identity of A's size, whatever the cells hold, even for a matrix of zeros.
    if (k == 0) {
        WorkMatrix identity;
        identity.Identity(a.rows);
        out = identity.m;
        return true;
    }
    Shape(out, a.rows, a.cols);
    CopyMatrixInUse(a, out);
    // P(1) = A and P(i+1) = A * P(i): each product depends only on the texts of the one before,
    // so once the texts repeat those of P(j) the sequence is periodic from j on. Brent's method
    // finds the repeat holding one earlier product.
    MatrixValue mark = out;
    // out holds P(index), mark holds P(index - lambda), and power is the number of steps after
    // which mark is moved up. With no repeat, mark stands in turn at P(1), P(2), P(4), P(8).
    int64_t index = 1;
    int64_t power = 1;
    int64_t lambda = 0;
    MatrixValue next;
    while (index < k) {
        if (!MultiplyMatrices(a, out, next)) {
            return false;
        }
        std::swap(out, next);
        ++index;
        ++m_powerProducts;
        ++lambda;
        if (SameTexts(out, mark)) {
            // out equals mark, so lambda steps lead back to the same texts and whole rounds can be
            // dropped from the k - index steps left. For A = 0 1 / 1 0 and k = 101, P(4) repeats
            // P(2) with lambda 2; (101 - 4) % 2 = 1, so one more product gives A, after 4 products
            // instead of 100.
            for (int64_t left = (k - index) % lambda; left > 0; --left) {
                if (!MultiplyMatrices(a, out, next)) {
                    return false;
                }
                std::swap(out, next);
                ++m_powerProducts;
            }
            return true;
        }
        // Doubling the span lets mark get past any lead-in before the cycle and leaves room for a
        // longer period. Moving mark at every step would find cycles of length 1 and no others.
        if (lambda == power) {
            mark = out;
            power *= 2;
            lambda = 0;
        }
    }
    return true;
}

// Any op other than '*' and '+' subtracts, and numberOnLeft matters for that case alone: a cell of
// 2 with s = 5 gives 3 when the number is on the left, -3 otherwise.
bool CMatrixEngine::ScalarCellOp(const MatrixValue& m, double s, char op, bool numberOnLeft,
                                 MatrixValue& out) {
    Shape(out, m.rows, m.cols);
    for (int r = 0; r < m.rows; ++r) {
        for (int c = 0; c < m.cols; ++c) {
            const double x = ParseCellNumber(m.At(r, c));
            double y = 0;
            if (op == '*') {
                y = x * s;
            } else if (op == '+') {
                y = x + s;
            } else {
                y = numberOnLeft ? s - x : x - s;
            }
            if (!std::isfinite(y)) {
                SetError(kMatrixOutOfRange);
                return false;
            }
            out.At(r, c) = FormatCellNumber(y);
        }
    }
    return true;
}

bool CMatrixEngine::NegateMatrix(const MatrixValue& m, MatrixValue& out) {
    Shape(out, m.rows, m.cols);
    for (int r = 0; r < m.rows; ++r) {
        for (int c = 0; c < m.cols; ++c) {
            const std::string& text = m.At(r, c);
            // The sign is changed on the text ("0" gives "-0", "-2.5" gives "2.5") as long as
            // the new text reads as the negated number; "+3", "-" or "--5" are written anew.
            std::string negated = !text.empty() && text[0] == '-' ? text.substr(1) : "-" + text;
            const double value = -ParseCellNumber(text);
            // A changed text that passes this test keeps the digits as they were typed. Since 0
            // and -0 compare equal, "-0" passes and becomes "0". A lone "-" leaves an empty text,
            // which is caught here and replaced by a formatted number.
            if (negated.empty() || ParseCellNumber(negated) != value) {
                if (!std::isfinite(value)) {
                    SetError(kMatrixMessage, kOutOfRangeText);
                    return false;
                }
                negated = FormatCellNumber(value);
            }
            out.At(r, c) = std::move(negated);
        }
    }
    return true;
}

// Texts are copied without being parsed, so nothing is rounded and there is no failure to report.
bool CMatrixEngine::TransposeMatrix(const MatrixValue& a, MatrixValue& out) {
    Shape(out, a.cols, a.rows);
    for (int r = 0; r < a.rows; ++r) {
        for (int c = 0; c < a.cols; ++c) {
            out.At(c, r) = a.At(r, c);
        }
    }
    return true;
}

// Gauss-Jordan elimination: the steps that turn w into the identity are applied to r as well,
// which starts as the identity and ends as the inverse. For 2 0 / 4 1, step 0 halves the first row
// (r: 0.5 0) and takes 4 times it from the second (r: -2 1); the result is 0.5 0 / -2 1. out is
// assigned at the very end, so a failure leaves it alone.
bool CMatrixEngine::InvertMatrix(const MatrixValue& a, MatrixValue& out) {
    if (a.rows != a.cols) {
        SetError(kMatrixMessage, "[Matrix Inverse] Matrix Size Mismatch");
        return false;
    }
    const int n = a.rows;
    WorkMatrix w;
    WorkMatrix r;
    w.Load(a);
    r.Identity(n);
    for (int k = 0; k < n; ++k) {
        const double p = w.v[k][k];
        if (p == 0) {
            SetError(kMatrixMessage, "[Matrix Inverse] Not Invertible(Determinant Equals 0)");
            return false;
        }
        // Taken before the row is scaled, because the first write of the loop below replaces the
        // pivot itself.
        const double y = 1 / p;
        // In w the columns left of k were dealt with by earlier steps, so the work starts at k.
        // The rows of r fill up from the left, so there all n columns are needed.
        for (int j = k; j < n; ++j) {
            if (!WriteCell(*this, w, k, j, w.v[k][j] * y)) {
                return false;
            }
        }
        for (int j = 0; j < n; ++j) {
            if (!WriteCell(*this, r, k, j, r.v[k][j] * y)) {
                return false;
            }
        }
        for (int i = 0; i < n; ++i) {
            if (i == k) {
                continue;
            }
            // Saved first: the pass with j = k overwrites w.v[i][k], and the remaining columns and
            // those of r still need the old value.
            const double f = w.v[i][k];
            for (int j = k; j < n; ++j) {
                if (!WriteCell(*this, w, i, j, w.v[i][j] - w.v[k][j] * f)) {
                    return false;
                }
            }
            for (int j = 0; j < n; ++j) {
                if (!WriteCell(*this, r, i, j, r.v[i][j] - r.v[k][j] * f)) {
                    return false;
                }
            }
        }
    }
    out = r.m;
    return true;
}

// Reduces a copy to upper triangular form and multiplies the diagonal. m_detSign carries the sign
// of the row exchanges, or 0 once a column has no pivot.
bool CMatrixEngine::DeterminantOf(const MatrixValue& a, MatrixValue& out) {
    if (a.rows != a.cols) {
        SetError(kMatrixMessage, "[Matrix Determinant] Matrix Size Mismatch");
        return false;
    }
    const int n = a.rows;
    WorkMatrix u;
    u.Load(a);
    m_detSign = 1;
    for (int k = 0; k + 1 < n && m_detSign != 0; ++k) {
        // Moves forward only, so a lower row is tried at most once for this column. For 0 1 / 1 0
        // the single exchange gives 1 0 / 0 1 with sign -1, hence the determinant -1.
        int candidate = k + 1;
        for (int i = k + 1; i < n; ++i) {
            // Does its work on the first row of the column. Row k is not written while the rows
            // below are reduced, so a pivot found once stays nonzero for the other values of i.
            while (u.v[k][k] == 0) {
                if (candidate >= n) {
                    m_detSign = 0;  // no usable pivot in this column
                    break;
                }
                u.SwapRows(k, candidate++);
                m_detSign = -m_detSign;
            }
            // The break above leaves just the while loop; this one leaves the row loop before the
            // division by a zero pivot.
            if (m_detSign == 0) {
                break;
            }
            // Must be computed before the next write clears u.v[i][k]. The 0 is then written
            // outright, so rounding cannot leave a small remainder below the diagonal.
            const double factor = (-1 / u.v[k][k]) * u.v[i][k];
            if (!WriteCell(*this, u, i, k, 0.0)) {
                return false;
            }
            for (int j = k + 1; j < n; ++j) {
                if (!WriteCell(*this, u, i, j, u.v[k][j] * factor + u.v[i][j])) {
                    return false;
                }
            }
        }
    }
    // A zero sign or a zero on the diagonal makes the determinant 0 whatever the other factors
    // are: their product could overflow and turn 0 into an error.
    double det = m_detSign;
    for (int i = 0; i < n && det != 0; ++i) {
        if (u.v[i][i] == 0) {
            det = 0;
        }
    }
    if (det != 0) {
        double product = 1;
        for (int i = 0; i < n; ++i) {
            product *= u.v[i][i];
        }
        det = m_detSign * product;
    }
    // The result is a 1 x 1 matrix written through WriteCell, so a product that overflowed is
    // reported there as an error.
    WorkMatrix result;
    result.m.rows = 1;
    result.m.cols = 1;
    if (!WriteCell(*this, result, 0, 0, det)) {
        return false;
    }
    out = result.m;
    return true;
}

// Clears the cells below the diagonal without exchanging rows, so the rows of the result keep the
// order of a. For 2 1 / 4 5 the factor is (-1 / 2) * 4 = -2, the second row becomes 0 and 1 * -2 +
// 5 = 3, and the result is 2 1 / 0 3.
bool CMatrixEngine::TriangulateMatrix(const MatrixValue& a, MatrixValue& out) {
    if (a.rows != a.cols) {
        SetError(kMatrixMessage, "[Matrix Triangular] Matrix Size Mismatch");
        return false;
    }
    const int n = a.rows;
    WorkMatrix u;
    u.Load(a);
    // This looks at the diagonal as entered. Zeros that arise during the elimination are handled
    // in the loop below.
    for (int i = 0; i < n; ++i) {
        if (u.v[i][i] == 0) {
            SetError(kMatrixMessage, "[Matrix Triangular] Error(0 in Diagonal).");
            return false;
        }
    }
    for (int k = 0; k + 1 < n; ++k) {
        for (int i = k + 1; i < n; ++i) {
            if (u.v[k][k] == 0) {
                continue;  // a pivot that became 0 is passed over
            }
            const double factor = (-1 / u.v[k][k]) * u.v[i][k];
            if (!WriteCell(*this, u, i, k, 0.0)) {
                return false;
            }
            for (int j = k + 1; j < n; ++j) {
                if (!WriteCell(*this, u, i, j, u.v[k][j] * factor + u.v[i][j])) {
                    return false;
                }
            }
        }
    }
    out = u.m;
    return true;
}

// Orders the rows, then runs the elimination of InvertMatrix with the single column b on the right
// side, which ends as the solution. For rows 1 1 and 2 0 with b = 3, 4 the rows change places, x
// starts as 4, 3 and ends as 2, 1.
bool CMatrixEngine::SolveLinearSystem(const MatrixValue& a, const MatrixValue& b,
                                      MatrixValue& out) {
    if (a.rows != a.cols || b.rows != a.rows || b.cols != 1) {
        SetError(kMatrixMessage, "[Matrix Linear Equation] Matrix Size Mismatch");
        return false;
    }
    const int n = a.rows;
    WorkMatrix w;
    w.Load(a);
    for (int i = 0; i < MAX_MATRIX_DIM; ++i) {
        m_rowOrder[static_cast<size_t>(i)] = i;
    }
    // Rows ordered by the largest signed value of each column; of equal largest values the last
    // row wins when it is one of them, else the first.
    for (int k = 0; k + 1 < a.cols; ++k) {
        // All exchanges are made before any elimination, so the values compared are those of a and
        // not reduced ones. A pivot can still turn out 0 later and is tested again there.
        int p = k;
        for (int i = k + 1; i < n; ++i) {
            if (w.v[i][k] > w.v[p][k]) {
                p = i;
            }
        }
        if (w.v[n - 1][k] == w.v[p][k]) {
            p = n - 1;
        }
        // b is not exchanged here. m_rowOrder[i] records which original row now stands at i, and
        // the loop that fills x reads b through it; without that the right sides would belong to
        // other equations.
        w.SwapRows(k, p);
        std::swap(m_rowOrder[static_cast<size_t>(k)], m_rowOrder[static_cast<size_t>(p)]);
    }
    WorkMatrix x;
    x.m.rows = n;
    x.m.cols = 1;
    for (int i = 0; i < n; ++i) {
        const std::string& text = b.At(m_rowOrder[static_cast<size_t>(i)], 0);
        x.m.At(i, 0) = text;
        x.v[i][0] = ParseCellNumber(text);
    }
    for (int k = 0; k < n; ++k) {
        const double p = w.v[k][k];
        if (p == 0) {
            SetError(kMatrixMessage, "[Matrix Linear Equation] Not Solvable(Zero Pivot)");
            return false;
        }
        const double y = 1 / p;
        for (int j = k; j < n; ++j) {
            if (!WriteCell(*this, w, k, j, w.v[k][j] * y)) {
                return false;
            }
        }
        if (!WriteCell(*this, x, k, 0, x.v[k][0] * y)) {
            return false;
        }
        for (int i = 0; i < n; ++i) {
            if (i == k) {
                continue;
            }
            const double f = w.v[i][k];
            for (int j = k; j < n; ++j) {
                if (!WriteCell(*this, w, i, j, w.v[i][j] - w.v[k][j] * f)) {
                    return false;
                }
            }
            if (!WriteCell(*this, x, i, 0, x.v[i][0] - x.v[k][0] * f)) {
                return false;
            }
        }
    }
    out = x.m;
    return true;
}
