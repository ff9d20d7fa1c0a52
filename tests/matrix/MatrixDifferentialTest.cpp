// The engine against exact rational arithmetic on random well-conditioned matrices: every result
// agrees with the exact one within the precision of the storage text.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "ExactMatrix.h"
#include "matrix/MatrixEngine.h"
#include "matrix/MatrixFile.h"

namespace {

Exact Zero(int rows, int cols) {
    return Exact(static_cast<size_t>(rows), std::vector<mpq_class>(static_cast<size_t>(cols), 0));
}

Exact Product(const Exact& a, const Exact& b) {
    Exact c = Zero(static_cast<int>(a.size()), static_cast<int>(b[0].size()));
    for (size_t i = 0; i < a.size(); ++i) {
        for (size_t j = 0; j < b[0].size(); ++j) {
            for (size_t t = 0; t < b.size(); ++t) {
                c[i][j] += a[i][t] * b[t][j];
            }
        }
    }
    return c;
}

// Eliminates below the diagonal without exchanges and without scaling the pivot rows.
Exact TriangularExact(Exact a) {
    const size_t n = a.size();
    for (size_t k = 0; k + 1 < n; ++k) {
        for (size_t i = k + 1; i < n; ++i) {
            const mpq_class f = a[i][k] / a[k][k];
            for (size_t j = k; j < n; ++j) {
                a[i][j] -= f * a[k][j];
            }
        }
    }
    return a;
}

Exact Identity(int n) {
    Exact e = Zero(n, n);
    for (int i = 0; i < n; ++i) {
        e[static_cast<size_t>(i)][static_cast<size_t>(i)] = 1;
    }
    return e;
}

MatrixValue ToMatrix(const Exact& e) {
    MatrixValue m;
    m.rows = static_cast<int>(e.size());
    m.cols = static_cast<int>(e[0].size());
    for (int r = 0; r < m.rows; ++r) {
        for (int c = 0; c < m.cols; ++c) {
            m.At(r, c) = e[static_cast<size_t>(r)][static_cast<size_t>(c)].get_str();
        }
    }
    return m;
}

// Small integers, diagonally dominant: invertible, no zero pivot without exchanges, and well
// conditioned. A positive diagonal above 9 is also the largest value of its column, so the
// solver's pivot order keeps the rows where they are.
Exact RandomDominant(std::mt19937& rng, int n, bool positive) {
    std::uniform_int_distribution<int> cell(-9, 9);
    Exact e = Zero(n, n);
    for (int i = 0; i < n; ++i) {
        int rowSum = 0;
        for (int j = 0; j < n; ++j) {
            if (i != j) {
                const int v = cell(rng);
                e[static_cast<size_t>(i)][static_cast<size_t>(j)] = v;
                rowSum += std::abs(v);
            }
        }
        const int d = rowSum + (positive ? 10 : 1) + std::abs(cell(rng));
        e[static_cast<size_t>(i)][static_cast<size_t>(i)] = !positive && cell(rng) < 0 ? -d : d;
    }
    return e;
}

Exact RandomColumn(std::mt19937& rng, int n) {
    std::uniform_int_distribution<int> cell(-20, 20);
    Exact e = Zero(n, 1);
    for (int i = 0; i < n; ++i) {
        e[static_cast<size_t>(i)][0] = cell(rng);
    }
    return e;
}

// The result texts keep twelve decimals; allow for an elimination of up to 10 x 10.
void ExpectClose(const std::string& expression, const MatrixValue& got, const Exact& want,
                 int trial) {
    ASSERT_EQ(got.rows, static_cast<int>(want.size())) << expression << " trial " << trial;
    ASSERT_EQ(got.cols, static_cast<int>(want[0].size())) << expression << " trial " << trial;
    double scale = 1;
    for (const auto& row : want) {
        for (const auto& x : row) {
            scale = std::max(scale, std::fabs(x.get_d()));
        }
    }
    for (int r = 0; r < got.rows; ++r) {
        for (int c = 0; c < got.cols; ++c) {
            const double w = want[static_cast<size_t>(r)][static_cast<size_t>(c)].get_d();
            EXPECT_NEAR(ParseCellNumber(got.At(r, c)), w, 1e-9 * scale)
                << expression << " cell " << r << "," << c << " trial " << trial;
        }
    }
}

TEST(MatrixDifferential, AgreesWithExactArithmetic) {
    // 5.9090909... must not be stored as 5.91.
    for (int trial = 1; trial <= 60; ++trial) {
        std::mt19937 rng(static_cast<unsigned>(trial));
        const int n = 1 + trial % 10;
        const Exact a = RandomDominant(rng, n, true);
        const Exact b = RandomDominant(rng, n, false);
        const Exact col = RandomColumn(rng, n);
        // Powers of a scaled-down matrix stay well inside the 13 significant digits.
        Exact small = a;
        for (auto& row : small) {
            for (auto& x : row) {
                x /= 64;
            }
        }
        Exact sum = a;
        for (size_t i = 0; i < sum.size(); ++i) {
            for (size_t j = 0; j < sum.size(); ++j) {
                sum[i][j] += b[i][j];
            }
        }
        const Exact cube = Product(small, Product(small, small));
        const struct {
            std::string expression;
            Exact expected;
        } cases[] = {
            {"[M1]*[M2]", Product(a, b)},
            {"[M1]+[M2]", sum},
            {"[M3]^3", cube},
            {"inverse([M1])", SolveExact(a, Identity(n))},
            {"determinant([M1])", Exact{{DeterminantExact(a)}}},
            {"linearequation([M1],[M Ans])", SolveExact(a, col)},
            {"triangular([M2])", TriangularExact(b)},
            {"inverse([M1])*[M2]", Product(SolveExact(a, Identity(n)), b)},
        };
        for (const auto& c : cases) {
            CMatrixEngine engine;
            engine.m_matrices[0] = ToMatrix(a);
            engine.m_matrices[1] = ToMatrix(b);
            engine.m_matrices[2] = ToMatrix(small);
            engine.m_matrices[3] = ToMatrix(col);
            // Cell texts are decimal numbers: the scaled matrix is written in the storage form.
            for (int r = 0; r < n; ++r) {
                for (int k = 0; k < n; ++k) {
                    engine.m_matrices[2].At(r, k) = FormatCellNumber(
                        small[static_cast<size_t>(r)][static_cast<size_t>(k)].get_d());
                }
            }
            engine.Evaluate(c.expression);
            ASSERT_EQ(engine.m_resultText, "") << c.expression << " trial " << trial;
            ExpectClose(c.expression, engine.m_matrices[3], c.expected, trial);
        }
    }
}

}  // namespace
