#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "statistics/StatList.h"

// The regression models in the order of the model menu.
enum class RegressionModel {
    Linear = 1,       // A*X+B
    Power = 2,        // A*X^B
    Inverse = 3,      // A/X+B
    Logarithmic = 4,  // A*ln(X)+B
    Exponential = 5,  // A*exp(B*X)
    Quadratic = 6,    // A*X^2+B*X+C
};

struct RegressionModelInfo {
    RegressionModel model;
    const char* menuText;  // "Linear : A*X+B"
    const char* caption;   // "Lin", the model button's caption
    const char* option;    // "lin", tavcalc's name
};
const std::vector<RegressionModelInfo>& RegressionModels();
const RegressionModelInfo& ModelInfo(RegressionModel model);

// The fitted coefficients; a coefficient that the data does not determine is NaN, which the
// display shows as "Out of range(overflow or underflow)".
struct RegressionFit {
    double a = 0;
    double b = 0;
    double c = 0;  // quadratic only
};

// The values of a data list, read back from its texts once, and everything computed from them.
class CStatistics {
public:
    explicit CStatistics(const CStatList& list);

    int64_t N() const { return m_n; }

    // column is a StatColumn.
    double Sum(int column) const;         // sum of c*v
    double SumSquares(int column) const;  // sum of c*v*v
    double Mean(int column) const;        // Sum / N
    // Standard deviation from the squares about the mean: sample (N-1) or population (N).
    double Deviation(int column, bool sample) const;
    double SumXY() const;
    // The linear correlation coefficient within [-1, 1]; NaN when all X or all Y are equal.
    double Correlation() const;

    RegressionFit Fit(RegressionModel model) const;

private:
    struct Centred {
        double qxx, qyy, qxy;
    };
    Centred CentredSums() const;
    size_t DistinctValues(int column, size_t enough) const;
    RegressionFit FitLinear() const;
    RegressionFit FitTransformed(RegressionModel model) const;

    std::vector<double> m_v[2];
    std::vector<double> m_c;
    int64_t m_n = 0;
};

// The estimates of a fitted model; NaN or infinite where they do not exist.
double EstimateY(RegressionModel model, const RegressionFit& fit, double x);  // Y'
double EstimateX(RegressionModel model, const RegressionFit& fit, double y);  // X'
// X1' and X2' of the quadratic A*X^2+B*X+C = Y: (-B + root) / 2A and (-B - root) / 2A.
double EstimateX1(const RegressionFit& fit, double y);
double EstimateX2(const RegressionFit& fit, double y);

// The fitted equation in X for the plot, each coefficient in its stored-text form:
// "2*X+1", "3*X^2", "1*X^2+-2*X+1".
std::string EquationText(RegressionModel model, const RegressionFit& fit);
