// The engine's results against exact rational arithmetic on the same cell texts: the worst
// relative error of any cell, for matrices from well to badly conditioned and far from 1.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "ExactMatrix.h"
#include "MatrixTestUtil.h"
#include "matrix/MatrixEngine.h"
#include "matrix/MatrixFile.h"

namespace {

// The exact value of a decimal text such as -0.123456e150.
mpq_class ExactOf(const std::string& text) {
    const size_t e = text.find_first_of("eE");
    // Without an exponent e is npos, and the mantissa is then the whole text.
    const std::string mantissa = text.substr(0, e);
    const long exponent = e == std::string::npos ? 0 : std::stol(text.substr(e + 1));
    const size_t dot = mantissa.find('.');
    std::string digits = mantissa;
    long decimals = 0;
    if (dot != std::string::npos) {
        digits.erase(dot, 1);
        // For -0.123456e150 the digits become -0123456 with 6 decimals, so shift is 150 - 6 = 144
        // and the value is -123456 times 10^144.
        decimals = static_cast<long>(mantissa.size() - dot - 1);
    }
    // Base 10 is spelled out because GMP's automatic base would read a leading 0 as octal.
    mpq_class q(mpz_class(digits, 10));
    mpz_class ten = 10;
    mpz_class scale;
    const long shift = exponent - decimals;
    // The power takes an unsigned exponent, so the sign of shift is dropped here and decides
    // between multiplying and dividing below.
    mpz_pow_ui(scale.get_mpz_t(), ten.get_mpz_t(), static_cast<unsigned long>(std::labs(shift)));
    if (shift >= 0) {
        q *= scale;
    } else {
        q /= scale;
    }
    q.canonicalize();
    return q;
}

// Reads the cell texts and not the numbers kept beside them, so the reference starts from the same
// decimals that the test put into the matrix.
Exact ExactOf(const MatrixValue& m) {
    Exact e(static_cast<size_t>(m.rows), std::vector<mpq_class>(static_cast<size_t>(m.cols)));
    for (int r = 0; r < m.rows; ++r) {
        for (int c = 0; c < m.cols; ++c) {
            e[static_cast<size_t>(r)][static_cast<size_t>(c)] = ExactOf(m.At(r, c));
        }
    }
    return e;
}

// As the right-hand side of SolveExact it makes the solution the inverse.
Exact IdentityExact(size_t n) {
    Exact e(n, std::vector<mpq_class>(n, 0));
    for (size_t i = 0; i < n; ++i) {
        e[i][i] = 1;
    }
    return e;
}

// The largest relative error of a cell's kept number; an exact 0 must be 0.
double WorstError(const MatrixValue& got, const Exact& want) {
    double worst = 0;
    for (int r = 0; r < got.rows; ++r) {
        for (int c = 0; c < got.cols; ++c) {
            const mpq_class& w = want[static_cast<size_t>(r)][static_cast<size_t>(c)];
            // Every finite double is a rational number, so this conversion adds no error of its
            // own.
            const mpq_class g(got.Number(r, c));
            if (w == 0) {
                // A relative error against 0 has no meaning; infinity exceeds every finite bound,
                // so a stray nonzero cell fails the test.
                worst = std::max(worst, g == 0 ? 0.0 : HUGE_VAL);
                continue;
            }
            const mpq_class e = abs(g - w) / abs(w);
            // The difference and the quotient are exact; rounding enters only here, when the error
            // itself becomes a double.
            worst = std::max(worst, e.get_d());
        }
    }
    return worst;
}

// The cells are the formatted decimals of 1 / (r + c + 1), so 1/3 is already rounded in its text.
// The exact reference reads the same texts, and that rounding therefore does not count as an
// engine error.
MatrixValue Hilbert(int n) {
    MatrixValue m;
    m.rows = n;
    m.cols = n;
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            m.At(r, c) = FormatCellNumber(1.0 / (r + c + 1));
        }
    }
    return m;
}

MatrixValue Ones(int n) {
    MatrixValue m;
    m.rows = n;
    m.cols = 1;
    for (int r = 0; r < n; ++r) {
        m.At(r, 0) = "1";
    }
    return m;
}

// Cells of six decimals between -1 and 1; an exponent scales them all.
MatrixValue RandomDecimals(unsigned start, int rows, int cols, const std::string& exponent) {
    // A fixed start value makes the matrix repeatable, and calls that differ only in the exponent
    // get the same digits. The distribution's algorithm is left to the standard library, so
    // another library may give other cells.
    std::mt19937 rng(start);
    std::uniform_int_distribution<int> cell(-999999, 999999);
    MatrixValue m;
    m.rows = rows;
    m.cols = cols;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const int v = cell(rng);
            char text[32];
            // The sign is written apart from the padded digits: v = -42 gives -0.000042, whereas
            // padding the negative number itself would put the minus sign behind the decimal
            // point.
            std::snprintf(text, sizeof text, "%s0.%06d%s", v < 0 ? "-" : "", std::abs(v),
                          exponent.c_str());
            m.At(r, c) = text;
        }
    }
    return m;
}

struct AccuracyCase {
    const char* name;
    MatrixValue a;
    MatrixValue b;  // the right-hand side of the solve
    // The largest relative error allowed in any cell of any of the three results.
    double bound;
    bool determinant;  // false where the determinant is beyond a double's range
};

TEST(MatrixAccuracy, WorstRelativeErrorOfEveryCell) {
    const AccuracyCase cases[] = {
        {"Hilbert 5", Hilbert(5), Ones(5), 1e-12, true},
        {"Hilbert 8", Hilbert(8), Ones(8), 1e-10, true},
        {"random 10 x 10", RandomDecimals(1, 10, 10, ""), RandomDecimals(2, 10, 1, ""), 1e-14,
         true},
        {"random 10 x 10 scaled by 1e150", RandomDecimals(1, 10, 10, "e150"),
         RandomDecimals(2, 10, 1, "e150"), 1e-14, false},
        {"random 10 x 10 scaled by 1e-150", RandomDecimals(1, 10, 10, "e-150"),
         RandomDecimals(2, 10, 1, "e-150"), 1e-14, false},
        {"random 6 x 6", RandomDecimals(3, 6, 6, ""), RandomDecimals(4, 6, 1, ""), 1e-14, true},
    };
    for (const AccuracyCase& c : cases) {
        const Exact a = ExactOf(c.a);
        // The expected values come from the cell texts alone; the engine takes no part in them.
        const struct {
            const char* expression;
            Exact exact;
        } operations[] = {
            {"inverse([M1])", SolveExact(a, IdentityExact(a.size()))},
            {"linearequation([M1],[M2])", SolveExact(a, ExactOf(c.b))},
            {"determinant([M1])", Exact{{DeterminantExact(a)}}},
        };
        for (const auto& op : operations) {
            // Picks out the determinant by its shape: the inverse and the solution of a 10 x 10
            // matrix have 10 rows, the determinant has 1. Scaling all ten rows by 1e150 scales the
            // determinant by 1e1500, which no double can hold.
            if (!c.determinant && op.exact.size() == 1 && a.size() > 1) {
                continue;
            }
            // A new engine for each expression, so no answer or message is left over from the one
            // before.
            CMatrixEngine engine;
            engine.m_matrices[0] = c.a;
            engine.m_matrices[1] = c.b;
            engine.Evaluate(op.expression);
            // A failure puts its message here; when the text is empty, the result is in matrix 3,
            // the answer.
            ASSERT_EQ(engine.m_resultText, "") << c.name << ": " << op.expression;
            EXPECT_LE(WorstError(engine.m_matrices[3], op.exact), c.bound)
                << c.name << ": " << op.expression;
        }
    }
}

// The determinant of a matrix far from 1: one row scaled keeps it in a double's range.
TEST(MatrixAccuracy, DeterminantOfAScaledRow) {
    for (const char* exponent : {"e150", "e-150"}) {
        MatrixValue m = RandomDecimals(1, 10, 10, "");
        const MatrixValue row = RandomDecimals(5, 1, 10, exponent);
        // The determinant is linear in each row, so replacing row 0 alone moves it by about 1e150
        // and not by 1e1500.
        for (int c = 0; c < 10; ++c) {
            m.At(0, c) = row.At(0, c);
        }
        CMatrixEngine engine;
        engine.m_matrices[0] = m;
        engine.Evaluate("determinant([M1])");
        ASSERT_EQ(engine.m_resultText, "") << exponent;
        EXPECT_LE(WorstError(engine.m_matrices[3], Exact{{DeterminantExact(ExactOf(m))}}), 1e-14)
            << exponent;
    }
}

// The faults of text-rounded elimination without pivoting, and what the numbers give instead.
TEST(MatrixAccuracy, SoundResults) {
    // The expectations can be checked by hand. In the system without a solution the third row is
    // the sum of the first two, but its right-hand side is 3 and not 1 + 1. In 1 2 3; 4 5 6; 7 8 9
    // the first and third rows add up to twice the second, so the determinant is 0.
    const struct {
        const char* name;
        const char* m1;
        const char* m2;
        const char* expression;
        const char* expected;
    } cases[] = {
        {"inverse needs a row exchange", "0 1; 1 0", "1", "inverse([M1])", "0 1; 1 0"},
        {"no solution is refused", "2 4 6; 1 3 5; 3 7 11", "1; 1; 3", "linearequation([M1],[M2])",
         "[Matrix Linear Equation] Not Solvable(Zero Pivot)"},
        {"nearly singular inverse is refused", "1 2 3; 4 5 6; 7 8 9", "1", "inverse([M1])",
         "[Matrix Inverse] Not Invertible(Determinant Equals 0)"},
        {"singular determinant is 0", "1 2 3; 4 5 6; 7 8 9", "1", "determinant([M1])", "0"},
        {"power in logarithmic time", "1 1; 0 1", "1", "[M1]^2000000000", "1 2000000000; 0 1"},
        {"power overflows", "1 2 3; 4 5 6; 7 8 10", "1", "[M1]^2000000000",
         "Out of range(overflow or underflow)"},
        {"noise is 0", "2 1 1; 1 3 2; 1 0 0", "1", "inverse([M1])", "0 0 1; -2 1 3; 3 -1 -5"},
        {"a small known value is kept", "1 1e-20; 0 1", "1", "inverse([M1])",
         "1 -1.000000000000e-020; 0 1"},
        {"sums of decimals", "0.1 0.7", "0.2 0.1", "[M1]+[M2]-0.3", "0 0.5"},
        {"scaled determinant", "1e200 0; 0 1e-200", "1", "determinant([M1])", "1"},
        {"well conditioned is never refused", "1e-300 0; 0 1e300", "1", "inverse([M1])",
         "1.000000000000e+300 0; 0 1.000000000000e-300"},
    };
    for (const auto& c : cases) {
        CMatrixEngine engine;
        engine.m_matrices[0] = Mat(c.m1);
        engine.m_matrices[1] = Mat(c.m2);
        engine.Evaluate(c.expression);
        // One column serves both outcomes: the message when there is one, otherwise the answer
        // matrix in the test notation.
        EXPECT_EQ(engine.m_resultText.empty() ? Show(engine.m_matrices[3]) : engine.m_resultText,
                  c.expected)
            << c.name;
    }
}

// [M Ans] keeps the numbers behind its texts: the inverse times the matrix is the identity.
TEST(MatrixAccuracy, AnswerKeepsItsNumbers) {
    CMatrixEngine first;
    first.m_matrices[0] = Hilbert(4);
    first.Evaluate("inverse([M1])");
    ASSERT_EQ(first.m_resultText, "");
    CMatrixEngine second;
    // Copies all four matrices, so [M Ans] in the second engine is the first engine's inverse with
    // the numbers it carries, and [M1] is still the Hilbert matrix.
    second.m_matrices = first.m_matrices;
    second.Evaluate("[M Ans]*[M1]");
    ASSERT_EQ(second.m_resultText, "");
    EXPECT_EQ(Show(second.m_matrices[3]), "1 0 0 0; 0 1 0 0; 0 0 1 0; 0 0 0 1");
    // An edited cell is read from its new text.
    MatrixValue edited = first.m_matrices[3];
    edited.At(0, 0) = "2";
    EXPECT_EQ(edited.Number(0, 0), 2.0);
}

}  // namespace
