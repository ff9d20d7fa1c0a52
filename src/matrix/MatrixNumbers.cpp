#include "matrix/MatrixNumbers.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

#include "format/CellNumber.h"
#include "matrix/MatrixFile.h"

// The number kernels are built twice on x86-64, with and without the fused multiply-add that
// processors since about 2013 have, and the faster is chosen at load time. Elsewhere (AArch64)
// the fused multiply-add is always there.
#if defined(__x86_64__)
#define TAV_FMA_CLONES __attribute__((target_clones("fma", "default")))
#else
#define TAV_FMA_CLONES
#endif

namespace {

// The rounding unit of one extended operation.
constexpr Extended kUnit = LDBL_EPSILON / 2;
// Refinement steps of the inverse and the solver. With residuals this precise one step takes the
// error from about cond * 5e-20 to its square; its correction is the error estimate of the result.
constexpr int kRefinements = 1;

using Square = Extended[MAX_MATRIX_DIM][MAX_MATRIX_DIM];
// Rows of double work are this wide, a whole number of vector registers, so that a loop over a
// row needs no remainder and the compiler takes several columns at once.
constexpr int kLanes = 12;
using Rows = double[MAX_MATRIX_DIM][kLanes];

// out = x y + z w, rows x inner times inner x kLanes, in double: the bounds of a product.
TAV_FMA_CLONES void ProductRows(int rows, int inner, const Rows& x, const Rows& z, const Rows& y,
                                const Rows& w, Rows& out) {
    for (int i = 0; i < rows; ++i) {
        double sum[kLanes] = {};
        for (int t = 0; t < inner; ++t) {
            const double a = x[i][t];
            const double b = z[i][t];
            for (int c = 0; c < kLanes; ++c) {
                sum[c] += a * y[t][c] + b * w[t][c];
            }
        }
        for (int c = 0; c < kLanes; ++c) {
            out[i][c] = sum[c];
        }
    }
}

// A number of up to 106 bits as a double and a smaller double: an extended value splits
// exactly into two.
void Split(Extended v, double& high, double& low) {
    high = static_cast<double>(v);
    low = static_cast<double>(v - high);
}

// high + low = (ah + al) (bh + bl), rows x inner times inner x kLanes, in twice double
// precision: each product is split exactly by a fused multiply-add and each sum by Knuth's
// two-sum. Vector fused multiply-adds where the processor has them; the results are the same
// either way, as every fused operation here is exact.
TAV_FMA_CLONES void ProductRows(int rows, int inner, const Rows& ah, const Rows& al, const Rows& bh,
                                const Rows& bl, Rows& high, Rows& low) {
    for (int i = 0; i < rows; ++i) {
        double sum[kLanes] = {};
        double tail[kLanes] = {};
        for (int t = 0; t < inner; ++t) {
            const double a = ah[i][t];
            const double b = al[i][t];
            for (int c = 0; c < kLanes; ++c) {
                const double p = a * bh[t][c];
                const double pe = std::fma(a, bh[t][c], -p);  // a bh = p + pe
                const double s = sum[c] + p;                  // sum + p = s + se
                const double z = s - sum[c];
                const double se = (sum[c] - (s - z)) + (p - z);
                sum[c] = s;
                tail[c] += se + pe + (a * bl[t][c] + b * (bh[t][c] + bl[t][c]));
            }
        }
        for (int c = 0; c < kLanes; ++c) {
            high[i][c] = sum[c];
            low[i][c] = tail[c];
        }
    }
}

// a + b = s + e exactly.
void TwoSum(Extended a, Extended b, Extended& s, Extended& e) {
    s = a + b;
    const Extended bb = s - a;
    e = (a - (s - bb)) + (b - bb);
}

// a * b = p + e exactly: Dekker's product with Veltkamp's split of a 64-bit significand.
void TwoProduct(Extended a, Extended b, Extended& p, Extended& e) {
    constexpr Extended kSplit = 4294967297.0L;  // 2^32 + 1
    p = a * b;
    Extended t = kSplit * a;
    const Extended ah = t - (t - a);
    const Extended al = a - ah;
    t = kSplit * b;
    const Extended bh = t - (t - b);
    const Extended bl = b - bh;
    e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}

// start - sum a[t] * x[t * stride], as if computed in twice the extended precision and then
// rounded: the residual of the refinement, whose terms cancel to far below their size.
Extended CompensatedResidual(Extended start, const Quantity* a, const Extended* x, int n,
                             int stride) {
    Extended sum = start;
    Extended compensation = 0;
    for (int t = 0; t < n; ++t) {
        Extended p = 0;
        Extended pe = 0;
        TwoProduct(a[t].value, x[t * stride], p, pe);
        Extended s = 0;
        Extended se = 0;
        TwoSum(sum, -p, s, se);
        sum = s;
        compensation += se - pe;
    }
    return sum + compensation;
}

Extended Larger(Extended a, Extended b) {
    return a < b ? b : a;
}

double Bound(Extended e) {
    return static_cast<double>(e);
}

bool AllInRange(const NumberMatrix& m) {
    for (int r = 0; r < m.rows; ++r) {
        for (int c = 0; c < m.cols; ++c) {
            if (!InRange(m.cell[r][c])) {
                return false;
            }
        }
    }
    return true;
}

void Shape(NumberMatrix& out, int rows, int cols) {
    out.rows = rows;
    out.cols = cols;
}

// Row equilibration then column equilibration by powers of two: the scaled matrix has
// entries of at most 1 in every row and column, so neither a scaled row nor a scaled column
// makes an otherwise sound matrix look ill-conditioned.
void Equilibrate(const NumberMatrix& a, Extended (&row)[MAX_MATRIX_DIM],
                 Extended (&col)[MAX_MATRIX_DIM]) {
    const int n = a.rows;
    for (int i = 0; i < n; ++i) {
        Extended big = 0;
        for (int j = 0; j < n; ++j) {
            big = Larger(big, std::fabs(a.cell[i][j].value));
        }
        row[i] = big > 0 ? std::ldexp(Extended{1}, -std::ilogb(big) - 1) : 1;
    }
    for (int j = 0; j < n; ++j) {
        Extended big = 0;
        for (int i = 0; i < n; ++i) {
            big = Larger(big, std::fabs(row[i] * a.cell[i][j].value));
        }
        col[j] = big > 0 ? std::ldexp(Extended{1}, -std::ilogb(big) - 1) : 1;
    }
}

// Eliminates the first n rows of lu in place with partial pivoting by magnitude: L (unit
// diagonal) below, U on and above, the exchanges in f. A pivot no larger than n·ε times the
// largest scaled magnitude of its column refuses the matrix.
template <typename Rows, typename Scales>
bool EliminatePivoted(Rows& lu, int n, const Scales& rowScale, const Scales& columnMax,
                      Factorization& f) {
    using Value = std::remove_cvref_t<decltype(lu[0][0])>;
    f.sign = 1;
    for (int k = 0; k < n; ++k) {
        int p = k;
        for (int i = k + 1; i < n; ++i) {
            if (std::fabs(lu[i][k]) > std::fabs(lu[p][k])) {
                p = i;
            }
        }
        if (!(std::fabs(lu[p][k] * rowScale[f.order[p]]) > n * DBL_EPSILON * columnMax[k])) {
            f.sign = 0;
            return false;
        }
        if (p != k) {
            std::swap(lu[p], lu[k]);
            std::swap(f.order[p], f.order[k]);
            f.sign = -f.sign;
        }
        for (int i = k + 1; i < n; ++i) {
            const Value l = lu[i][k] / lu[k][k];
            lu[i][k] = l;
            for (int j = k + 1; j < n; ++j) {
                lu[i][j] -= l * lu[k][j];
            }
        }
    }
    return true;
}

// LU of a with partial pivoting by magnitude: lu holds L (unit diagonal, below) and U.
class CPivotedLu {
public:
    explicit CPivotedLu(const NumberMatrix& a) : m_a(a), m_n(a.rows) {}

    // False when a pivot is negligible against the largest magnitude of its column.
    bool Factor(Factorization& f) {
        const int n = m_n;
        // Judged on the rows scaled alike, so that a row far from 1 hides no other row's pivot.
        Extended row[MAX_MATRIX_DIM];
        Extended col[MAX_MATRIX_DIM];
        Equilibrate(m_a, row, col);
        Extended columnMax[MAX_MATRIX_DIM] = {};
        for (int i = 0; i < n; ++i) {
            f.order[i] = i;
            for (int j = 0; j < n; ++j) {
                m_lu[i][j] = m_a.cell[i][j].value;
                columnMax[j] = Larger(columnMax[j], std::fabs(m_lu[i][j] * row[i]));
            }
        }
        if (!EliminatePivoted(m_lu, n, row, columnMax, f)) {
            return false;
        }
        m_order = f;
        return true;
    }

    // x = A^-1 b for one column b given in the rows of A.
    void Solve(const Extended* b, Extended* x) const {
        const int n = m_n;
        for (int i = 0; i < n; ++i) {
            Extended s = b[m_order.order[i]];
            for (int j = 0; j < i; ++j) {
                s -= m_lu[i][j] * x[j];
            }
            x[i] = s;
        }
        for (int i = n - 1; i >= 0; --i) {
            Extended s = x[i];
            for (int j = i + 1; j < n; ++j) {
                s -= m_lu[i][j] * x[j];
            }
            x[i] = s / m_lu[i][i];
        }
    }

    // The columns of A^-1, refined; correction receives the last step's change of each cell.
    void Inverse(Square& x, Square* correction, int refinements) const {
        const int n = m_n;
        Extended unit[MAX_MATRIX_DIM];
        Extended column[MAX_MATRIX_DIM];
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                unit[i] = i == j ? 1 : 0;
            }
            Solve(unit, column);
            for (int i = 0; i < n; ++i) {
                x[i][j] = column[i];
            }
        }
        for (int step = 0; step < refinements; ++step) {
            for (int j = 0; j < n; ++j) {
                Extended residual[MAX_MATRIX_DIM];
                for (int i = 0; i < n; ++i) {
                    residual[i] = CompensatedResidual(i == j ? 1 : 0, m_a.cell[i], &x[0][j], n,
                                                      MAX_MATRIX_DIM);
                }
                Solve(residual, column);
                for (int i = 0; i < n; ++i) {
                    x[i][j] += column[i];
                    if (correction != nullptr) {
                        (*correction)[i][j] = column[i];
                    }
                }
            }
        }
    }

    // 1 / (|S|1 |S^-1|1) of the equilibrated matrix S = R A C, from the inverse of A.
    Extended ReciprocalCondition(const Square& inverse) const {
        const int n = m_n;
        Extended row[MAX_MATRIX_DIM];
        Extended col[MAX_MATRIX_DIM];
        Equilibrate(m_a, row, col);
        Extended normS = 0;
        Extended normInverse = 0;
        for (int j = 0; j < n; ++j) {
            Extended s = 0;
            Extended t = 0;
            for (int i = 0; i < n; ++i) {
                s += std::fabs(row[i] * m_a.cell[i][j].value * col[j]);
                t += std::fabs(inverse[i][j] / (col[i] * row[j]));
            }
            normS = Larger(normS, s);
            normInverse = Larger(normInverse, t);
        }
        return 1 / (normS * normInverse);
    }

    // Singular or too ill-conditioned for double precision.
    bool IllConditioned(const Square& inverse) const {
        const Extended rcond = ReciprocalCondition(inverse);
        return !(rcond >= DBL_EPSILON);
    }

    Extended Determinant() const {
        Extended d = m_order.sign;
        for (int i = 0; i < m_n; ++i) {
            d *= m_lu[i][i];
        }
        return d;
    }

private:
    const NumberMatrix& m_a;
    int m_n;
    Square m_lu = {};
    Factorization m_order;
};

// Whether v is 0 or far enough from the ends of a double's range that the double elimination,
// its scalings and the small halves of split numbers stay normal numbers.
bool WithinDoubleScale(double v) {
    v = std::fabs(v);
    return v == 0 || (v >= 0x1p-500 && v <= 0x1p500);
}

bool WithinDoubleScale(const NumberMatrix& a) {
    for (int i = 0; i < a.rows; ++i) {
        for (int j = 0; j < a.cols; ++j) {
            if (!WithinDoubleScale(static_cast<double>(a.cell[i][j].value))) {
                return false;
            }
        }
    }
    return true;
}

// The inverse's elimination in double, refined in twice double precision to extended
// precision. Each refinement step multiplies the error by about cond(A) * 1e-16, so two steps
// from a double solution reach extended precision for any matrix that passes the condition
// test; the residual, in which the terms cancel to far below their size, is computed with
// error-free products and sums. This is several times faster than eliminating in x87
// extended arithmetic, and its result is as accurate.
class CDoubleLu {
public:
    explicit CDoubleLu(const NumberMatrix& a) : m_n(a.rows) {
        for (int i = 0; i < m_n; ++i) {
            for (int j = 0; j < m_n; ++j) {
                Split(a.cell[i][j].value, m_high[i][j], m_low[i][j]);
            }
        }
        Equilibrate();
    }

    // False when a pivot is negligible against the largest magnitude of its column.
    bool Factor(Factorization& f) {
        const int n = m_n;
        // Judged on the rows scaled alike, so that a row far from 1 hides no other row's pivot.
        double columnMax[MAX_MATRIX_DIM] = {};
        for (int i = 0; i < n; ++i) {
            f.order[i] = i;
            for (int j = 0; j < n; ++j) {
                m_lu[i][j] = m_high[i][j];
                columnMax[j] = std::max(columnMax[j], std::fabs(m_lu[i][j] * m_row[i]));
            }
        }
        if (!EliminatePivoted(m_lu, n, m_row, columnMax, f)) {
            return false;
        }
        m_order = f;
        return true;
    }

    // The columns of A^-1, refined; correction receives the last step's change of each cell.
    void Inverse(Square& x, Square& correction) const {
        const int n = m_n;
        Rows unit = {};
        for (int i = 0; i < n; ++i) {
            unit[i][i] = 1;
        }
        Rows high;
        Rows low = {};
        Rows change;
        Solve(unit, high);
        for (int step = 0; step < 2; ++step) {
            Rows residual;
            Residual(high, low, residual);
            Solve(residual, change);
            for (int i = 0; i < n; ++i) {
                for (int j = 0; j < n; ++j) {
                    const Extended v = Extended{high[i][j]} + low[i][j] + change[i][j];
                    x[i][j] = v;
                    correction[i][j] = change[i][j];
                    Split(v, high[i][j], low[i][j]);
                }
            }
        }
    }

    // Singular or too ill-conditioned for double precision: 1 / (|S|1 |S^-1|1) of the
    // equilibrated matrix S = R A C, from the inverse of A, is below the rounding unit.
    bool IllConditioned(const Square& inverse) const {
        const int n = m_n;
        double normS = 0;
        double normInverse = 0;
        for (int j = 0; j < n; ++j) {
            double s = 0;
            double t = 0;
            for (int i = 0; i < n; ++i) {
                s += std::fabs(m_row[i] * m_high[i][j] * m_col[j]);
                t += std::fabs(static_cast<double>(inverse[i][j]) / (m_col[i] * m_row[j]));
            }
            normS = std::max(normS, s);
            normInverse = std::max(normInverse, t);
        }
        return !(1 / (normS * normInverse) >= DBL_EPSILON);
    }

private:
    // Row then column scaling by powers of two, as for the extended elimination.
    void Equilibrate() {
        const int n = m_n;
        for (int i = 0; i < n; ++i) {
            double big = 0;
            for (int j = 0; j < n; ++j) {
                big = std::max(big, std::fabs(m_high[i][j]));
            }
            m_row[i] = big > 0 ? std::ldexp(1.0, -std::ilogb(big) - 1) : 1;
        }
        for (int j = 0; j < n; ++j) {
            double big = 0;
            for (int i = 0; i < n; ++i) {
                big = std::max(big, std::fabs(m_row[i] * m_high[i][j]));
            }
            m_col[j] = big > 0 ? std::ldexp(1.0, -std::ilogb(big) - 1) : 1;
        }
    }

    // x = A^-1 b for all columns of b at once, b given in the rows of A.
    void Solve(const Rows& b, Rows& x) const {
        const int n = m_n;
        // A row is worked in a local array, which the compiler knows no other row to share,
        // so that it takes several columns at once.
        double row[kLanes];
        for (int i = 0; i < n; ++i) {
            for (int c = 0; c < kLanes; ++c) {
                row[c] = b[m_order.order[i]][c];
            }
            for (int j = 0; j < i; ++j) {
                const double l = m_lu[i][j];
                for (int c = 0; c < kLanes; ++c) {
                    row[c] -= l * x[j][c];
                }
            }
            for (int c = 0; c < kLanes; ++c) {
                x[i][c] = row[c];
            }
        }
        for (int i = n - 1; i >= 0; --i) {
            for (int c = 0; c < kLanes; ++c) {
                row[c] = x[i][c];
            }
            for (int j = i + 1; j < n; ++j) {
                const double u = m_lu[i][j];
                for (int c = 0; c < kLanes; ++c) {
                    row[c] -= u * x[j][c];
                }
            }
            const double d = m_lu[i][i];
            for (int c = 0; c < kLanes; ++c) {
                x[i][c] = row[c] / d;
            }
        }
    }

    // I - A X with A and X each a double plus a smaller double, as if computed exactly and
    // then rounded to double.
    void Residual(const Rows& high, const Rows& low, Rows& r) const {
        Rows ph;
        Rows pl;
        ProductRows(m_n, m_n, m_high, m_low, high, low, ph, pl);
        for (int i = 0; i < m_n; ++i) {
            for (int c = 0; c < kLanes; ++c) {
                // Exact where the product is near 1 or the unit is 0; one rounding then.
                r[i][c] = ((i == c ? 1.0 : 0.0) - ph[i][c]) - pl[i][c];
            }
        }
    }

    int m_n;
    Rows m_high = {};
    Rows m_low = {};
    Rows m_lu = {};
    double m_row[MAX_MATRIX_DIM] = {};
    double m_col[MAX_MATRIX_DIM] = {};
    Factorization m_order;
};

// The product in x87 extended arithmetic, for cells near the ends of a double's range.
NumericOutcome MultiplyExtended(const NumberMatrix& a, const NumberMatrix& b, NumberMatrix& out) {
    // out may be a or b.
    NumberMatrix p;
    Shape(p, a.rows, b.cols);
    const Extended gamma = a.cols * kUnit;
    for (int i = 0; i < a.rows; ++i) {
        for (int j = 0; j < b.cols; ++j) {
            Extended sum = 0;
            Extended magnitude = 0;
            Extended error = 0;
            for (int t = 0; t < a.cols; ++t) {
                const Quantity& x = a.cell[i][t];
                const Quantity& y = b.cell[t][j];
                const Extended xy = x.value * y.value;
                sum += xy;
                magnitude += std::fabs(xy);
                error += std::fabs(x.value) * y.error + x.error * std::fabs(y.value) +
                         Extended{x.error} * y.error;
            }
            p.cell[i][j] = Quantity{sum, Bound(error + gamma * magnitude)};
        }
    }
    out = p;
    return AllInRange(out) ? NumericOutcome::kDone : NumericOutcome::kOutOfRange;
}

}  // namespace

Quantity TextQuantity(std::string_view text) {
    const Extended v = ParseCellNumberExtended(text);
    return Quantity{v, Bound(std::fabs(v) * kUnit)};
}

Quantity KeptQuantity(Extended number) {
    return Quantity{number, Bound(std::fabs(number) * kUnit)};
}

Quantity Sum(const Quantity& a, const Quantity& b) {
    const Extended v = a.value + b.value;
    return Quantity{v, a.error + b.error + Bound(std::fabs(v) * kUnit)};
}

Quantity Difference(const Quantity& a, const Quantity& b) {
    return Sum(a, Quantity{-b.value, b.error});
}

Quantity Product(const Quantity& a, const Quantity& b) {
    const Extended v = a.value * b.value;
    return Quantity{v, Bound(std::fabs(a.value) * b.error + a.error * std::fabs(b.value) +
                             Extended{a.error} * b.error + std::fabs(v) * kUnit)};
}

Quantity Power(const Quantity& a, double k) {
    const Extended v = std::pow(a.value, static_cast<Extended>(k));
    if (a.value == 0 || k == 0) {
        return Quantity{v, 0};
    }
    const Extended relative = a.error / std::fabs(a.value);
    return Quantity{v, Bound(std::fabs(v) * (std::fabs(k) * relative +
                                             (Larger(std::log2(std::fabs(k)), 0) + 1) * kUnit))};
}

bool InRange(const Quantity& q) {
    return std::fabs(q.value) <= DBL_MAX;  // false for not-a-number too
}

Extended ResultNumber(const Quantity& q) {
    return std::fabs(q.value) <= q.error ? 0 : q.value;
}

void ReadNumbers(const MatrixValue& from, NumberMatrix& to) {
    Shape(to, from.rows, from.cols);
    for (int r = 0; r < from.rows; ++r) {
        for (int c = 0; c < from.cols; ++c) {
            Extended kept = 0;
            to.cell[r][c] =
                from.KeptNumber(r, c, kept) ? KeptQuantity(kept) : TextQuantity(from.At(r, c));
        }
    }
}

void WriteNumbers(const NumberMatrix& from, MatrixValue& to) {
    to.rows = from.rows;
    to.cols = from.cols;
    for (int r = 0; r < from.rows; ++r) {
        for (int c = 0; c < from.cols; ++c) {
            to.SetNumber(r, c, ResultNumber(from.cell[r][c]));
        }
    }
}

NumericOutcome AddNumbers(const NumberMatrix& a, const NumberMatrix& b, bool difference,
                          NumberMatrix& out) {
    Shape(out, a.rows, a.cols);
    for (int r = 0; r < a.rows; ++r) {
        for (int c = 0; c < a.cols; ++c) {
            out.cell[r][c] = difference ? Difference(a.cell[r][c], b.cell[r][c])
                                        : Sum(a.cell[r][c], b.cell[r][c]);
        }
    }
    return AllInRange(out) ? NumericOutcome::kDone : NumericOutcome::kOutOfRange;
}

NumericOutcome MultiplyNumbers(const NumberMatrix& a, const NumberMatrix& b, NumberMatrix& out) {
    const int rows = a.rows;
    const int inner = a.cols;
    const int cols = b.cols;
    const double gamma = inner * static_cast<double>(kUnit);
    // The sums in twice double precision, then rounded once to extended. The bounds need no
    // extended precision: |x| e_y + e_x |y| + e_x e_y + gamma |x y| summed in double, as
    // |x| (e_y + gamma |y|) + e_x (|y| + e_y).
    Rows ah;
    Rows al;
    Rows am;
    Rows ae;
    Rows bh = {};
    Rows bl = {};
    Rows bg = {};
    Rows bs = {};
    bool scaled = true;
    for (int i = 0; i < rows; ++i) {
        for (int t = 0; t < inner; ++t) {
            Split(a.cell[i][t].value, ah[i][t], al[i][t]);
            scaled = scaled && WithinDoubleScale(ah[i][t]);
            am[i][t] = std::fabs(ah[i][t]);
            ae[i][t] = a.cell[i][t].error;
        }
    }
    for (int t = 0; t < inner; ++t) {
        for (int j = 0; j < cols; ++j) {
            Split(b.cell[t][j].value, bh[t][j], bl[t][j]);
            scaled = scaled && WithinDoubleScale(bh[t][j]);
            const double m = std::fabs(bh[t][j]);
            const double e = b.cell[t][j].error;
            bg[t][j] = e + gamma * m;
            bs[t][j] = m + e;
        }
    }
    if (!scaled) {
        return MultiplyExtended(a, b, out);
    }
    Rows high;
    Rows low;
    Rows bound;
    ProductRows(rows, inner, ah, al, bh, bl, high, low);
    ProductRows(rows, inner, am, ae, bg, bs, bound);
    // out may be a or b: neither is read from here on.
    Shape(out, rows, cols);
    bool inRange = true;
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) {
            out.cell[i][j] = Quantity{Extended{high[i][j]} + low[i][j], bound[i][j]};
            inRange = inRange && InRange(out.cell[i][j]);
        }
    }
    return inRange ? NumericOutcome::kDone : NumericOutcome::kOutOfRange;
}

NumericOutcome PowerNumbers(const NumberMatrix& a, int64_t k, NumberMatrix& out,
                            int64_t& products) {
    products = 0;
    const int n = a.rows;
    NumberMatrix result;
    Shape(result, n, n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            result.cell[i][j] = Quantity{i == j ? Extended{1} : Extended{0}, 0};
        }
    }
    NumberMatrix square = a;
    bool first = true;
    while (k > 0) {
        if ((k & 1) != 0) {
            if (first) {
                result = square;
                first = false;
            } else {
                ++products;
                if (MultiplyNumbers(result, square, result) != NumericOutcome::kDone) {
                    return NumericOutcome::kOutOfRange;
                }
            }
        }
        k >>= 1;
        if (k > 0) {
            ++products;
            if (MultiplyNumbers(square, square, square) != NumericOutcome::kDone) {
                return NumericOutcome::kOutOfRange;
            }
        }
    }
    out = result;
    return NumericOutcome::kDone;
}

NumericOutcome ScalarNumbers(const NumberMatrix& m, const Quantity& s, char op, bool numberOnLeft,
                             NumberMatrix& out) {
    Shape(out, m.rows, m.cols);
    for (int r = 0; r < m.rows; ++r) {
        for (int c = 0; c < m.cols; ++c) {
            const Quantity& x = m.cell[r][c];
            Quantity y;
            if (op == '*') {
                y = Product(x, s);
            } else if (op == '+') {
                y = Sum(x, s);
            } else {
                y = numberOnLeft ? Difference(s, x) : Difference(x, s);
            }
            out.cell[r][c] = y;
        }
    }
    return AllInRange(out) ? NumericOutcome::kDone : NumericOutcome::kOutOfRange;
}

void NegateNumbers(const NumberMatrix& m, NumberMatrix& out) {
    Shape(out, m.rows, m.cols);
    for (int r = 0; r < m.rows; ++r) {
        for (int c = 0; c < m.cols; ++c) {
            out.cell[r][c] = Quantity{-m.cell[r][c].value, m.cell[r][c].error};
        }
    }
}

void TransposeNumbers(const NumberMatrix& m, NumberMatrix& out) {
    NumberMatrix t;
    Shape(t, m.cols, m.rows);
    for (int r = 0; r < m.rows; ++r) {
        for (int c = 0; c < m.cols; ++c) {
            t.cell[c][r] = m.cell[r][c];
        }
    }
    out = t;
}

NumericOutcome InvertNumbers(const NumberMatrix& a, NumberMatrix& out, Factorization& f) {
    const int n = a.rows;
    if (!AllInRange(a)) {
        return NumericOutcome::kOutOfRange;
    }
    Square x;
    Square correction = {};
    if (WithinDoubleScale(a)) {
        CDoubleLu lu(a);
        if (!lu.Factor(f)) {
            return NumericOutcome::kSingular;
        }
        lu.Inverse(x, correction);
        if (lu.IllConditioned(x)) {
            return NumericOutcome::kSingular;
        }
    } else {
        CPivotedLu lu(a);
        if (!lu.Factor(f)) {
            return NumericOutcome::kSingular;
        }
        lu.Inverse(x, &correction, kRefinements);
        if (lu.IllConditioned(x)) {
            return NumericOutcome::kSingular;
        }
    }
    // First order, the error of the input E moves the inverse by X E X; with the last
    // correction this is the estimate each cell is judged by.
    // Bounds need no extended precision.
    Rows magnitude = {};
    Rows error = {};
    const Rows none = {};
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            magnitude[i][j] = Bound(std::fabs(x[i][j]));
            error[i][j] = a.cell[i][j].error;
        }
    }
    Rows xe;
    Rows spread;
    ProductRows(n, n, magnitude, none, error, none, xe);
    ProductRows(n, n, xe, none, magnitude, none, spread);
    Shape(out, n, n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            out.cell[i][j] =
                Quantity{x[i][j], Bound(std::fabs(correction[i][j]) + std::fabs(x[i][j]) * kUnit) +
                                      spread[i][j]};
        }
    }
    return AllInRange(out) ? NumericOutcome::kDone : NumericOutcome::kOutOfRange;
}

NumericOutcome SolveNumbers(const NumberMatrix& a, const NumberMatrix& b, NumberMatrix& out,
                            Factorization& f) {
    const int n = a.rows;
    if (!AllInRange(a) || !AllInRange(b)) {
        return NumericOutcome::kOutOfRange;
    }
    CPivotedLu lu(a);
    if (!lu.Factor(f)) {
        return NumericOutcome::kSingular;
    }
    Square inverse;
    lu.Inverse(inverse, nullptr, 0);
    if (lu.IllConditioned(inverse)) {
        return NumericOutcome::kSingular;
    }
    Extended rhs[MAX_MATRIX_DIM];
    Extended x[MAX_MATRIX_DIM];
    Extended d[MAX_MATRIX_DIM] = {};
    for (int i = 0; i < n; ++i) {
        rhs[i] = b.cell[i][0].value;
    }
    lu.Solve(rhs, x);
    for (int step = 0; step < kRefinements; ++step) {
        Extended residual[MAX_MATRIX_DIM];
        for (int i = 0; i < n; ++i) {
            residual[i] = CompensatedResidual(rhs[i], a.cell[i], x, n, 1);
        }
        lu.Solve(residual, d);
        for (int i = 0; i < n; ++i) {
            x[i] += d[i];
        }
    }
    // First order, errors of A and b move x by A^-1 (Eb + EA |x|).
    Extended spread[MAX_MATRIX_DIM];
    for (int i = 0; i < n; ++i) {
        Extended s = b.cell[i][0].error;
        for (int t = 0; t < n; ++t) {
            s += a.cell[i][t].error * std::fabs(x[t]);
        }
        spread[i] = s;
    }
    Shape(out, n, 1);
    for (int i = 0; i < n; ++i) {
        Extended e = std::fabs(d[i]) + std::fabs(x[i]) * kUnit;
        for (int t = 0; t < n; ++t) {
            e += std::fabs(inverse[i][t]) * spread[t];
        }
        out.cell[i][0] = Quantity{x[i], Bound(e)};
    }
    return AllInRange(out) ? NumericOutcome::kDone : NumericOutcome::kOutOfRange;
}

NumericOutcome DeterminantNumbers(const NumberMatrix& a, NumberMatrix& out, Factorization& f) {
    Shape(out, 1, 1);
    if (!AllInRange(a)) {
        return NumericOutcome::kOutOfRange;
    }
    CPivotedLu lu(a);
    out.cell[0][0] = Quantity{};
    if (!lu.Factor(f)) {
        return NumericOutcome::kDone;
    }
    Square inverse;
    lu.Inverse(inverse, nullptr, 0);
    if (lu.IllConditioned(inverse)) {
        f.sign = 0;
        return NumericOutcome::kDone;
    }
    const Extended d = lu.Determinant();
    out.cell[0][0] = Quantity{d, Bound(std::fabs(d) * a.rows * 4 * kUnit)};
    return InRange(out.cell[0][0]) ? NumericOutcome::kDone : NumericOutcome::kOutOfRange;
}

NumericOutcome TriangulateNumbers(const NumberMatrix& a, NumberMatrix& out) {
    if (!AllInRange(a)) {
        return NumericOutcome::kOutOfRange;
    }
    NumberMatrix u = a;
    const int n = a.rows;
    for (int k = 0; k + 1 < n; ++k) {
        const Quantity pivot = u.cell[k][k];
        if (std::fabs(pivot.value) <= pivot.error) {
            continue;  // a pivot that became 0 is passed over
        }
        const Extended inverse = -1 / pivot.value;
        const Quantity minusInverse{
            inverse, Bound(std::fabs(inverse) * (pivot.error / std::fabs(pivot.value) + kUnit))};
        for (int i = k + 1; i < n; ++i) {
            const Quantity factor = Product(minusInverse, u.cell[i][k]);
            u.cell[i][k] = Quantity{};
            for (int j = k + 1; j < n; ++j) {
                u.cell[i][j] = Sum(Product(u.cell[k][j], factor), u.cell[i][j]);
            }
        }
        if (!AllInRange(u)) {
            return NumericOutcome::kOutOfRange;
        }
    }
    out = u;
    return NumericOutcome::kDone;
}
