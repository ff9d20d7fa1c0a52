// The fits against exact rational arithmetic (GMP) on random weighted data: the normal
// equations of the transformed values, solved without any rounding.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "StatTestData.h"
#include "format/CellNumber.h"
#include "statistics/Statistics.h"

namespace {

struct Exact {
    RegressionFit fit;
    double r;
};

double TransformX(RegressionModel m, double x) {
    if (m == RegressionModel::Power || m == RegressionModel::Logarithmic) {
        return std::log(x);
    }
    return m == RegressionModel::Inverse ? 1 / x : x;
}

double TransformY(RegressionModel m, double y) {
    return m == RegressionModel::Power || m == RegressionModel::Exponential ? std::log(y) : y;
}

Exact ExactFit(const CStatList& list, RegressionModel model) {
    const int n = model == RegressionModel::Quadratic ? 3 : 2;
    mpq_class g[3][4];
    mpq_class sx, sy, sxx, syy, sxy, count;
    for (const StatRow& row : list.Rows()) {
        const double x = ParseCellNumber(row.x);
        const double y = ParseCellNumber(row.y);
        const mpq_class c(row.count);
        const mpq_class u(model == RegressionModel::Linear ? x : TransformX(model, x));
        const mpq_class w(model == RegressionModel::Linear ? y : TransformY(model, y));
        const mpq_class p[5] = {1, u, u * u, u * u * u, u * u * u * u};
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                g[i][j] += c * p[i + j];
            }
            g[i][n] += c * w * p[i];
        }
        const mpq_class qx(x), qy(y);
        count += c;
        sx += c * qx;
        sy += c * qy;
        sxx += c * qx * qx;
        syy += c * qy * qy;
        sxy += c * qx * qy;
    }
    // Gauss-Jordan; exact, so any non-zero pivot will do.
    for (int k = 0; k < n; ++k) {
        int p = k;
        while (g[p][k] == 0) {
            ++p;
        }
        for (int j = 0; j <= n; ++j) {
            std::swap(g[k][j], g[p][j]);
        }
        for (int i = 0; i < n; ++i) {
            if (i != k) {
                const mpq_class f = g[i][k] / g[k][k];
                for (int j = k; j <= n; ++j) {
                    g[i][j] -= f * g[k][j];
                }
            }
        }
    }
    double s[3] = {};
    for (int i = 0; i < n; ++i) {
        s[i] = mpq_class(g[i][n] / g[i][i]).get_d();
    }
    Exact e;
    switch (model) {
        case RegressionModel::Linear:
        case RegressionModel::Logarithmic:
        case RegressionModel::Inverse:
            e.fit = {s[1], s[0], 0};
            break;
        case RegressionModel::Power:
        case RegressionModel::Exponential:
            e.fit = {std::exp(s[0]), s[1], 0};
            break;
        case RegressionModel::Quadratic:
            e.fit = {s[2], s[1], s[0]};
            break;
    }
    const mpq_class qxx = sxx - sx * sx / count;
    const mpq_class qyy = syy - sy * sy / count;
    const mpq_class qxy = sxy - sx * sy / count;
    const double r2 = mpq_class(qxy * qxy / (qxx * qyy)).get_d();
    e.r = (qxy < 0 ? -1 : 1) * std::sqrt(r2);
    return e;
}

// A random decimal text with up to three decimals, as a user or a file would give it.
std::string RandomValue(std::mt19937& rng, double lo, double hi) {
    std::uniform_real_distribution<double> d(lo, hi);
    double v = std::round(d(rng) * 1000) / 1000;
    if (v == 0) {
        v = 0.5;
    }
    return CStatList::ValueText(v);
}

void ExpectAgrees(double ours, double exact, const std::string& what) {
    if (!std::isfinite(exact)) {  // e^s0 beyond the range of a double
        EXPECT_EQ(Shown(ours), Shown(exact)) << what;
        return;
    }
    EXPECT_NEAR(ours, exact, 1e-9 * std::max(1.0, std::fabs(exact))) << what;
    EXPECT_EQ(Shown(ours, 2, 6), Shown(exact, 2, 6)) << what;
}

TEST(Differential, EveryModelAgreesWithExactArithmetic) {
    std::mt19937 rng(20261218);
    for (int set = 0; set < 150; ++set) {
        const double offset = set % 3 == 0 ? 1000 : 0;  // some sets far from the origin
        const int rows = 3 + static_cast<int>(rng() % 12);
        CStatList list(2);
        for (int i = 0; i < rows; ++i) {
            list.Append(StatRow{RandomValue(rng, offset + 0.1, offset + 20),
                                RandomValue(rng, 0.1, 50), 1 + static_cast<int>(rng() % 5)});
        }
        const CStatistics stats(list);
        for (const RegressionModelInfo& m : RegressionModels()) {
            const Exact exact = ExactFit(list, m.model);
            const RegressionFit fit = stats.Fit(m.model);
            const std::string what = std::string(m.menuText) + " set " + std::to_string(set);
            ExpectAgrees(fit.a, exact.fit.a, what + " A");
            ExpectAgrees(fit.b, exact.fit.b, what + " B");
            if (m.model == RegressionModel::Quadratic) {
                // C is the value at 0, far outside data that lies around 1000: its rounding
                // is that of the terms it is made of.
                const double scale = std::fabs(exact.fit.a) * offset * offset + 1;
                EXPECT_NEAR(fit.c, exact.fit.c, 1e-9 * scale) << what << " C";
            }
            if (m.model == RegressionModel::Linear) {
                ExpectAgrees(stats.Correlation(), exact.r, what + " r");
            }
        }
    }
}

}  // namespace
