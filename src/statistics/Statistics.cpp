#include "statistics/Statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "format/CellNumber.h"

namespace {

constexpr double kUndefined = std::numeric_limits<double>::quiet_NaN();

// Solves the n x n system g * a = rhs by Gaussian elimination with partial pivoting; false
// when it is singular.
bool Solve(int n, double g[3][3], double rhs[3], double a[3]) {
    for (int k = 0; k < n; ++k) {
        int pivot = k;
        for (int i = k + 1; i < n; ++i) {
            if (std::fabs(g[i][k]) > std::fabs(g[pivot][k])) {
                pivot = i;
            }
        }
        if (!(std::fabs(g[pivot][k]) > 0) || !std::isfinite(g[pivot][k])) {
            return false;
        }
        if (pivot != k) {
            std::swap(g[pivot], g[k]);
            std::swap(rhs[pivot], rhs[k]);
        }
        for (int i = k + 1; i < n; ++i) {
            const double f = g[i][k] / g[k][k];
            for (int j = k; j < n; ++j) {
                g[i][j] -= f * g[k][j];
            }
            rhs[i] -= f * rhs[k];
        }
    }
    for (int k = n - 1; k >= 0; --k) {
        double sum = rhs[k];
        for (int j = k + 1; j < n; ++j) {
            sum -= g[k][j] * a[j];
        }
        a[k] = sum / g[k][k];
    }
    return true;
}

bool InDomain(RegressionModel model, double x, double y) {
    switch (model) {
        case RegressionModel::Power:
            return x > 0 && y > 0;
        case RegressionModel::Logarithmic:
            return x > 0;
        case RegressionModel::Exponential:
            return y > 0;
        case RegressionModel::Inverse:
            return x != 0;
        default:
            return true;
    }
}

// The model's variables: the fit is a polynomial w(u).
double TransformX(RegressionModel model, double x) {
    switch (model) {
        case RegressionModel::Power:
        case RegressionModel::Logarithmic:
            return std::log(x);
        case RegressionModel::Inverse:
            return 1 / x;
        default:
            return x;
    }
}

double TransformY(RegressionModel model, double y) {
    switch (model) {
        case RegressionModel::Power:
        case RegressionModel::Exponential:
            return std::log(y);
        default:
            return y;
    }
}

}  // namespace

const std::vector<RegressionModelInfo>& RegressionModels() {
    static const std::vector<RegressionModelInfo> models = {
        {RegressionModel::Linear, "Linear : A*X+B", "Lin", "lin"},
        {RegressionModel::Power, "Power : A*X^B", "Pow", "pow"},
        {RegressionModel::Inverse, "Inverse : A/X+B", "Inv", "inv"},
        {RegressionModel::Logarithmic, "Logarithmic : A*ln(X)+B", "Log", "log"},
        {RegressionModel::Exponential, "Exponential : A*exp(B*X)", "Exp", "exp"},
        {RegressionModel::Quadratic, "Quadratic : A*X^2+B*X+C", "Quad", "quad"},
    };
    return models;
}

const RegressionModelInfo& ModelInfo(RegressionModel model) {
    return RegressionModels()[static_cast<size_t>(model) - 1];
}

CStatistics::CStatistics(const CStatList& list) : m_n(list.TotalCount()) {
    const bool two = list.Variables() == 2;
    m_v[StatColumn::kX].reserve(list.Size());
    m_c.reserve(list.Size());
    for (const StatRow& row : list.Rows()) {
        m_v[StatColumn::kX].push_back(ParseCellNumber(row.x));
        if (two) {
            m_v[StatColumn::kY].push_back(ParseCellNumber(row.y));
        }
        m_c.push_back(row.count);
    }
    if (!two) {
        m_v[StatColumn::kY].assign(m_v[StatColumn::kX].size(), 0.0);
    }
}

double CStatistics::Sum(int column) const {
    double s = 0;
    for (size_t i = 0; i < m_c.size(); ++i) {
        s += m_c[i] * m_v[column][i];
    }
    return s;
}

double CStatistics::SumSquares(int column) const {
    double s = 0;
    for (size_t i = 0; i < m_c.size(); ++i) {
        const double v = m_v[column][i];
        s += v * v * m_c[i];
    }
    return s;
}

double CStatistics::Mean(int column) const {
    return Sum(column) / static_cast<double>(m_n);
}

double CStatistics::SumXY() const {
    double s = 0;
    for (size_t i = 0; i < m_c.size(); ++i) {
        s += m_c[i] * m_v[StatColumn::kX][i] * m_v[StatColumn::kY][i];
    }
    return s;
}

// The squares and products about the means. The first mean carries the rounding of the
// plain sum; the sums of the deviations correct for it.
CStatistics::Centred CStatistics::CentredSums() const {
    const double n = static_cast<double>(m_n);
    const double mx = Mean(StatColumn::kX);
    const double my = Mean(StatColumn::kY);
    double dx = 0, dy = 0, xx = 0, yy = 0, xy = 0;
    for (size_t i = 0; i < m_c.size(); ++i) {
        const double c = m_c[i];
        const double ex = m_v[StatColumn::kX][i] - mx;
        const double ey = m_v[StatColumn::kY][i] - my;
        dx += c * ex;
        dy += c * ey;
        xx += c * ex * ex;
        yy += c * ey * ey;
        xy += c * ex * ey;
    }
    return {std::max(0.0, xx - dx * dx / n), std::max(0.0, yy - dy * dy / n), xy - dx * dy / n};
}

double CStatistics::Deviation(int column, bool sample) const {
    const Centred q = CentredSums();
    const double squares = column == StatColumn::kX ? q.qxx : q.qyy;
    const double n = static_cast<double>(m_n);
    const double divisor = sample ? n - 1 : n;
    // Without data (an empty file) there is no deviation, not 0 / -1.
    return divisor > 0 ? std::sqrt(squares / divisor) : kUndefined;
}

size_t CStatistics::DistinctValues(int column, size_t enough) const {
    std::vector<double> seen;
    for (double v : m_v[column]) {
        if (std::find(seen.begin(), seen.end(), v) == seen.end()) {
            seen.push_back(v);
            if (seen.size() >= enough) {
                break;
            }
        }
    }
    return seen.size();
}

double CStatistics::Correlation() const {
    if (DistinctValues(StatColumn::kX, 2) < 2 || DistinctValues(StatColumn::kY, 2) < 2) {
        return kUndefined;
    }
    const Centred q = CentredSums();
    const double r = q.qxy / (std::sqrt(q.qxx) * std::sqrt(q.qyy));
    return std::isnan(r) ? r : std::clamp(r, -1.0, 1.0);
}

RegressionFit CStatistics::Fit(RegressionModel model) const {
    return model == RegressionModel::Linear ? FitLinear() : FitTransformed(model);
}

RegressionFit CStatistics::FitLinear() const {
    if (DistinctValues(StatColumn::kX, 2) < 2) {
        return {kUndefined, kUndefined, kUndefined};
    }
    const Centred q = CentredSums();
    const double n = static_cast<double>(m_n);
    // The means with the correction of the centred sums.
    double dx = 0, dy = 0;
    const double mx = Mean(StatColumn::kX);
    const double my = Mean(StatColumn::kY);
    for (size_t i = 0; i < m_c.size(); ++i) {
        dx += m_c[i] * (m_v[StatColumn::kX][i] - mx);
        dy += m_c[i] * (m_v[StatColumn::kY][i] - my);
    }
    RegressionFit fit;
    fit.a = q.qxy / q.qxx;
    fit.b = (my + dy / n) - fit.a * (mx + dx / n);
    fit.c = 0;
    return fit;
}

// Weighted least squares of w = g(y) on the powers of u = f(x). The powers are taken of
// t = (u - mean) / s, with s a power of two as large as the largest distance from the mean, so
// the normal equations stay well conditioned; the coefficients are then expanded back to u.
RegressionFit CStatistics::FitTransformed(RegressionModel model) const {
    const RegressionFit undefined{kUndefined, kUndefined, kUndefined};
    const int params = model == RegressionModel::Quadratic ? 3 : 2;
    if (m_c.empty() ||
        DistinctValues(StatColumn::kX, static_cast<size_t>(params)) < static_cast<size_t>(params)) {
        return undefined;
    }
    const size_t rows = m_c.size();
    std::vector<double> u(rows), w(rows);
    double weight = 0, su = 0, sw = 0;
    for (size_t i = 0; i < rows; ++i) {
        if (!InDomain(model, m_v[StatColumn::kX][i], m_v[StatColumn::kY][i])) {
            return undefined;
        }
        u[i] = TransformX(model, m_v[StatColumn::kX][i]);
        w[i] = TransformY(model, m_v[StatColumn::kY][i]);
        weight += m_c[i];
        su += m_c[i] * u[i];
        sw += m_c[i] * w[i];
    }
    double uMean = su / weight;
    double wMean = sw / weight;
    double du = 0, dw = 0;
    for (size_t i = 0; i < rows; ++i) {
        du += m_c[i] * (u[i] - uMean);
        dw += m_c[i] * (w[i] - wMean);
    }
    uMean += du / weight;
    wMean += dw / weight;
    double spread = 0;
    for (size_t i = 0; i < rows; ++i) {
        spread = std::max(spread, std::fabs(u[i] - uMean));
    }
    if (!(spread > 0) || !std::isfinite(spread)) {
        return undefined;
    }
    int exponent = 0;
    std::frexp(spread, &exponent);
    const double s = std::ldexp(1.0, exponent);

    double g[3][3] = {};
    double rhs[3] = {};
    for (size_t i = 0; i < rows; ++i) {
        const double t = (u[i] - uMean) / s;
        const double z = w[i] - wMean;
        const double p[3] = {1, t, t * t};
        for (int j = 0; j < params; ++j) {
            for (int k = 0; k < params; ++k) {
                g[j][k] += m_c[i] * p[j] * p[k];
            }
            rhs[j] += m_c[i] * z * p[j];
        }
    }
    double a[3] = {0, 0, 0};
    if (!Solve(params, g, rhs, a)) {
        return undefined;
    }
    const double q2 = a[2] / (s * s);
    const double s2 = q2;
    const double s1 = a[1] / s - 2 * q2 * uMean;
    const double s0 = wMean + a[0] - a[1] / s * uMean + q2 * uMean * uMean;

    RegressionFit fit;
    switch (model) {
        case RegressionModel::Power:
        case RegressionModel::Exponential:
            fit.a = std::exp(s0);
            fit.b = s1;
            break;
        case RegressionModel::Logarithmic:
        case RegressionModel::Inverse:
            fit.a = s1;
            fit.b = s0;
            break;
        default:
            fit.a = s2;
            fit.b = s1;
            fit.c = s0;
            break;
    }
    return fit;
}

double EstimateY(RegressionModel model, const RegressionFit& f, double x) {
    switch (model) {
        case RegressionModel::Linear:
            return f.a * x + f.b;
        case RegressionModel::Power:
            return f.a * std::pow(x, f.b);
        case RegressionModel::Inverse:
            return f.a / x + f.b;
        case RegressionModel::Logarithmic:
            return f.a * std::log(x) + f.b;
        case RegressionModel::Exponential:
            return f.a * std::exp(f.b * x);
        case RegressionModel::Quadratic:
            return f.a * x * x + f.b * x + f.c;
    }
    return kUndefined;
}

double EstimateX(RegressionModel model, const RegressionFit& f, double y) {
    switch (model) {
        case RegressionModel::Linear:
            return (y - f.b) / f.a;
        case RegressionModel::Power:
            return std::pow(y / f.a, 1 / f.b);
        case RegressionModel::Inverse:
            return f.a / (y - f.b);
        case RegressionModel::Logarithmic:
            return std::exp((y - f.b) / f.a);
        case RegressionModel::Exponential:
            return (std::log(y) - std::log(f.a)) / f.b;
        case RegressionModel::Quadratic:
            break;
    }
    return kUndefined;
}

namespace {

// The roots (-B + root) / 2A and (-B - root) / 2A, the one that would cancel computed from
// the product of the roots instead.
void QuadraticRoots(const RegressionFit& f, double y, double& x1, double& x2) {
    const double d = f.b * f.b - 4 * f.a * (f.c - y);
    if (!(d >= 0)) {
        x1 = x2 = kUndefined;
        return;
    }
    const double root = std::sqrt(d);
    if (f.b == 0 && root == 0) {
        // A double root at 0, where the product of the roots has nothing to divide by.
        x1 = x2 = -f.b / (2 * f.a);
        return;
    }
    if (f.b >= 0) {
        const double q = -(f.b + root) / 2;
        x1 = (f.c - y) / q;
        x2 = q / f.a;
    } else {
        const double q = (root - f.b) / 2;
        x1 = q / f.a;
        x2 = (f.c - y) / q;
    }
}

}  // namespace

double EstimateX1(const RegressionFit& fit, double y) {
    double x1 = 0, x2 = 0;
    QuadraticRoots(fit, y, x1, x2);
    return x1;
}

double EstimateX2(const RegressionFit& fit, double y) {
    double x1 = 0, x2 = 0;
    QuadraticRoots(fit, y, x1, x2);
    return x2;
}

std::string EquationText(RegressionModel model, const RegressionFit& f) {
    const std::string a = CStatList::ValueText(f.a);
    const std::string b = CStatList::ValueText(f.b);
    switch (model) {
        case RegressionModel::Linear:
            return a + "*X+" + b;
        case RegressionModel::Power:
            return a + "*X^" + b;
        case RegressionModel::Inverse:
            return a + "/X+" + b;
        case RegressionModel::Logarithmic:
            return a + "*ln(X)+" + b;
        case RegressionModel::Exponential:
            return a + "*exp(" + b + "*X)";
        case RegressionModel::Quadratic:
            return a + "*X^2+" + b + "*X+" + CStatList::ValueText(f.c);
    }
    return {};
}
