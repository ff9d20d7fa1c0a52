// Every result on random weighted data against the same formulas evaluated with MPFR at 256 bits
// from the exact decimal values of the list texts: each shown result (13 significant digits) must
// be that of the correctly rounded double of the value.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <random>
#include <string>
#include <vector>

#include "StatTestData.h"
#include "format/CellNumber.h"
#include "statistics/Statistics.h"

namespace {

// A 256-bit number; only what the formulas need.
class Big {
public:
    // mpfr_init2 leaves the number as NaN, so it is set to +0 here. The sums below depend on this,
    // since they start from default-constructed values.
    Big() {
        mpfr_init2(m_v, 256);
        mpfr_set_zero(m_v, 1);
    }
    // Left implicit so that counts and literals mix with Big in the formulas, as in n - 1. The 53
    // bits of a double fit into 256, so nothing is rounded.
    Big(double v) : Big() { mpfr_set_d(m_v, v, MPFR_RNDN); }  // NOLINT
    // The text is parsed directly at 256 bits; going through a double would turn 0.1 into its
    // binary neighbour first. The copy is needed because mpfr_set_str wants a terminated string,
    // which a view need not be.
    explicit Big(std::string_view view) : Big() {
        const std::string text(view);
        mpfr_set_str(m_v, text.c_str(), 10, MPFR_RNDN);
    }
    // An mpfr_t points to its digits, so a memberwise copy would leave two destructors clearing
    // the same memory. Each object therefore initializes its own number and copies the value.
    Big(const Big& o) : Big() { mpfr_set(m_v, o.m_v, MPFR_RNDN); }
    Big& operator=(const Big& o) {
        mpfr_set(m_v, o.m_v, MPFR_RNDN);
        return *this;
    }
    ~Big() { mpfr_clear(m_v); }

    // Rounds to the nearest double, so a reference result loses precision just once, at the very
    // end.
    double Double() const { return mpfr_get_d(m_v, MPFR_RNDN); }

    friend Big operator+(const Big& a, const Big& b) { return Op(mpfr_add, a, b); }
    friend Big operator-(const Big& a, const Big& b) { return Op(mpfr_sub, a, b); }
    friend Big operator*(const Big& a, const Big& b) { return Op(mpfr_mul, a, b); }
    friend Big operator/(const Big& a, const Big& b) { return Op(mpfr_div, a, b); }
    friend Big Log(const Big& a) { return Op1(mpfr_log, a); }
    friend Big Exp(const Big& a) { return Op1(mpfr_exp, a); }
    friend Big Sqrt(const Big& a) { return Op1(mpfr_sqrt, a); }

private:
    // Takes the MPFR function as an argument, so each operator only names its function and all of
    // them round to nearest at 256 bits.
    template <typename F>
    static Big Op(F f, const Big& a, const Big& b) {
        Big r;
        f(r.m_v, a.m_v, b.m_v, MPFR_RNDN);
        return r;
    }
    template <typename F>
    static Big Op1(F f, const Big& a) {
        Big r;
        f(r.m_v, a.m_v, MPFR_RNDN);
        return r;
    }
    mpfr_t m_v;
};

// Index 0 is X and index 1 is Y. All members start at zero and serve as accumulators in Summary.
struct Reference {
    Big sum[2], squares[2], mean[2], sample[2], population[2], sumXY, r;
};

// Collects the weighted sums in one pass and derives the rest from them. For X = 5 with count 3
// and X = 7 with count 1, the sum is 22 and the squares 124, so q = 124 - 22 * 22 / 4 = 3, the
// sample deviation is sqrt(3 / 3) = 1 and the population deviation sqrt(3 / 4).
Reference Summary(const CStatList& list) {
    Reference ref;
    Big n, sxy;
    std::vector<Big> v[2];
    for (const StatRowView row : list.Rows()) {
        v[0].emplace_back(row.x);
        v[1].emplace_back(row.y);
    }
    for (size_t i = 0; i < list.Size(); ++i) {
        // The count is a weight: a row with count 3 contributes like three equal rows of count 1.
        // Both loops go through the list in the same order, so v[k][i] belongs to Row(i).
        const Big c = list.Row(i).count;
        n = n + c;
        for (int k = 0; k < 2; ++k) {
            ref.sum[k] = ref.sum[k] + c * v[k][i];
            ref.squares[k] = ref.squares[k] + c * v[k][i] * v[k][i];
        }
        sxy = sxy + c * v[0][i] * v[1][i];
    }
    ref.sumXY = sxy;
    Big q[2];
    for (int k = 0; k < 2; ++k) {
        ref.mean[k] = ref.sum[k] / n;
        // This subtraction cancels heavily for X near 10000000, where each square is about 1e14
        // but each squared deviation is below 400. The 256 bits leave ample digits after the loss.
        q[k] = ref.squares[k] - ref.sum[k] * ref.sum[k] / n;
        ref.sample[k] = Sqrt(q[k] / (n - 1));
        ref.population[k] = Sqrt(q[k] / n);
    }
    ref.r = (sxy - ref.sum[0] * ref.sum[1] / n) / Sqrt(q[0] * q[1]);
    return ref;
}

// Maps X so that the model becomes a polynomial in u. A power curve y = A * x^B, for instance,
// turns into ln y = ln A + B * ln x. The logarithm needs X > 0, which the random data keeps to.
Big U(RegressionModel m, const Big& x) {
    if (m == RegressionModel::Power || m == RegressionModel::Logarithmic) {
        return Log(x);
    }
    return m == RegressionModel::Inverse ? Big(1) / x : x;
}

// The matching map for Y: only the power and exponential models are fitted to ln y, so Y must be
// positive for them.
Big W(RegressionModel m, const Big& y) {
    return m == RegressionModel::Power || m == RegressionModel::Exponential ? Log(y) : y;
}

// The least-squares polynomial w(u): s0, s1 (, s2), from the normal equations.
std::vector<Big> Polynomial(const CStatList& list, RegressionModel model) {
    const int n = model == RegressionModel::Quadratic ? 3 : 2;
    // Holds the augmented matrix, with the right-hand side in column n. Models with two
    // coefficients use only the upper left 2 by 3 part.
    Big g[3][4];
    for (const StatRowView row : list.Rows()) {
        const Big c = row.count;
        const Big u = U(model, Big(row.x));
        const Big w = W(model, Big(row.y));
        // Entry (i, j) of the normal equations is the weighted sum of u^(i+j), so three
        // coefficients need powers up to the fourth.
        Big p[5] = {1, u, u * u, u * u * u, u * u * u * u};
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                g[i][j] = g[i][j] + c * p[i + j];
            }
            g[i][n] = g[i][n] + c * w * p[i];
        }
    }
    // Gauss-Jordan elimination without row exchanges: with at least n different values of u the
    // matrix is positive definite, so each pivot is positive.
    for (int k = 0; k < n; ++k) {
        for (int i = 0; i < n; ++i) {
            if (i != k) {
                // Must be taken before the inner loop, which starts at column k and overwrites
                // g[i][k]. Columns before k are already zero in row k, so they can be skipped.
                const Big f = g[i][k] / g[k][k];
                for (int j = k; j <= n; ++j) {
                    g[i][j] = g[i][j] - f * g[k][j];
                }
            }
        }
    }
    std::vector<Big> s;
    for (int i = 0; i < n; ++i) {
        // Only the diagonal is left, so s[i], the coefficient of u^i, comes from a single
        // division.
        s.push_back(g[i][n] / g[i][i]);
    }
    return s;
}

// A random decimal text with up to three decimals, as a user or a file would give it.
std::string RandomValue(std::mt19937& rng, double lo, double hi) {
    // Draws whole thousandths, so the text has exactly three decimals and no binary rounding shows
    // up in it.
    std::uniform_int_distribution<long> d(static_cast<long>(lo * 1000),
                                          static_cast<long>(hi * 1000));
    long v = d(rng);
    if (v == 0) {
        v = 500;
    }
    std::string digits = std::to_string(v);
    // Padding to four digits guarantees one digit before the point: 100 becomes "0100" and then
    // "0.100". A minus sign would end up behind the zeros, so the bounds must not be negative.
    while (digits.size() < 4) {
        digits.insert(0, "0");
    }
    return digits.substr(0, digits.size() - 3) + "." + digits.substr(digits.size() - 3);
}

std::string Sci(double v) {
    return Shown(v, 2, 12);
}

class Checker {
public:
    explicit Checker(std::string set) : m_set(std::move(set)) {}
    // Reports without stopping the test, so one run lists all deviating results, each labelled
    // with its set and quantity.
    void operator()(const char* what, double ours, const Big& exact) {
        const double best = exact.Double();
        if (Sci(ours) != Sci(best)) {
            ADD_FAILURE() << m_set << " " << what << ": " << Sci(ours) << " where the value is "
                          << Sci(best);
        }
    }

private:
    std::string m_set;
};

TEST(Differential, EveryResultIsTheCorrectlyRoundedValue) {
    // The fixed seed repeats the same sets on every run with one standard library; the
    // distribution's algorithm is left to the implementation, so another library may draw
    // different values.
    std::mt19937 rng(20261219);
    using M = RegressionModel;
    for (int set = 0; set < 150; ++set) {
        // Some sets far from the origin, where the digits cancel.
        const double offset = set % 3 == 1 ? 1000 : set % 3 == 2 ? 10000000 : 0;
        // Gives 3 to 14 rows; the quadratic fit has three coefficients and needs at least three.
        const int rows = 3 + static_cast<int>(rng() % 12);
        CStatList list(2);
        for (int i = 0; i < rows; ++i) {
            // Initializers in braces are evaluated left to right, which fixes the order of the
            // three random draws; function arguments would not promise that.
            list.Append(StatRow{RandomValue(rng, offset + 0.1, offset + 20),
                                RandomValue(rng, 0.1, 50), 1 + static_cast<int>(rng() % 5)});
        }
        const std::string x = RandomValue(rng, offset + 1, offset + 19);
        const std::string y = RandomValue(rng, 1, 40);
        // The estimates take the entry fields' values, which are doubles.
        const Big bx(ParseCellNumber(x)), by(ParseCellNumber(y));
        Checker check("set " + std::to_string(set));

        const CStatistics s(list);
        const Reference ref = Summary(list);
        for (int k = 0; k < 2; ++k) {
            check("sum", s.Sum(k), ref.sum[k]);
            check("squares", s.SumSquares(k), ref.squares[k]);
            check("mean", s.Mean(k), ref.mean[k]);
            check("sample deviation", s.Deviation(k, true), ref.sample[k]);
            check("population deviation", s.Deviation(k, false), ref.population[k]);
        }
        check("sum XY", s.SumXY(), ref.sumXY);
        check("r", s.Correlation(), ref.r);

        for (const RegressionModelInfo& m : RegressionModels()) {
            const std::vector<Big> p = Polynomial(list, m.model);
            const RegressionFit fit = s.Fit(m.model);
            const std::string name = m.option;
            // Evaluates with the unrounded coefficients p, not with fit, so that the rounding of A
            // and B does not leak into the reference value.
            auto estimateY = [&](const Big& v) {
                const Big w = m.model == M::Quadratic ? p[0] + p[1] * v + p[2] * v * v
                                                      : p[0] + p[1] * U(m.model, v);
                return m.model == M::Power || m.model == M::Exponential ? Exp(w) : w;
            };
            check((name + " Y'").c_str(), EstimateY(m.model, fit, ParseCellNumber(x)),
                  estimateY(bx));
            if (m.model == M::Quadratic) {
                check("quad A", fit.a, p[2]);
                check("quad B", fit.b, p[1]);
                check("quad C", fit.c, p[0]);
                // Solves A*x^2 + B*x + (C - y) = 0. If the parabola does not reach y, the root is
                // NaN and so are both references, and the check then compares against the text of
                // a NaN.
                const Big root = Sqrt(p[1] * p[1] - Big(4) * p[2] * (p[0] - by));
                check("quad X1'", EstimateX1(fit, ParseCellNumber(y)),
                      (Big(0) - p[1] + root) / (Big(2) * p[2]));
                check("quad X2'", EstimateX2(fit, ParseCellNumber(y)),
                      (Big(0) - p[1] - root) / (Big(2) * p[2]));
                continue;
            }
            const bool exponential = m.model == M::Power || m.model == M::Exponential;
            // Fitting ln y yields ln A as the constant term, so A = exp(p[0]) and B is the slope.
            // In the other models A is the slope and B the constant.
            check((name + " A").c_str(), fit.a, exponential ? Exp(p[0]) : p[1]);
            check((name + " B").c_str(), fit.b, exponential ? p[1] : p[0]);
            // X' inverts the fit: u = (w(Y) - s0) / s1, then X from u.
            const Big u = (W(m.model, by) - p[0]) / p[1];
            // Undoes U: u was ln x for the power and logarithmic models and 1/x for the inverse
            // one.
            const Big xEstimate = m.model == M::Power || m.model == M::Logarithmic ? Exp(u)
                                  : m.model == M::Inverse                          ? Big(1) / u
                                                                                   : u;
            check((name + " X'").c_str(), EstimateX(m.model, fit, ParseCellNumber(y)), xEstimate);
        }
    }
}

}  // namespace
