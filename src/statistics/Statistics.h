#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "statistics/DoubleDouble.h"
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

// A fit as it was solved: w = g(y) as a polynomial in t = (f(x) - f(x0)) * 2^-scale about the
// first row (x0, y0), w - g(y0) = p0 + p1*t (+ p2*t^2). The estimates are taken from it, so
// data far from 0 keeps its digits; for the logarithms t is ln(x / x0), for the reciprocal
// 1/x - 1/x0.
struct CentredFit {
    bool valid = false;
    RegressionModel model = RegressionModel::Linear;
    DoubleDouble x0, y0;
    int scale = 0;
    DoubleDouble p[3];
    double error = 0;  // the error bound of each p
};

// The fitted coefficients; a coefficient that the data does not determine is NaN, which the
// display shows as "Out of range(overflow or underflow)". A coefficient that its error bound
// cannot tell from 0 is 0.
struct RegressionFit {
    double a = 0;
    double b = 0;
    double c = 0;  // quadratic only
    CentredFit centred;
};

// The statistics of a data list, gathered row by row in one pass: the list texts read to
// about 32 digits, every sum formed about the first row in that precision and each result
// rounded to double once. Sums of the fits are gathered only for the models asked for.
class CStatistics {
public:
    explicit CStatistics(int variables, const std::vector<RegressionModel>& models = {});
    // All rows of a list, with every model unless told otherwise.
    explicit CStatistics(const CStatList& list);
    CStatistics(const CStatList& list, const std::vector<RegressionModel>& models);
    ~CStatistics();
    CStatistics(const CStatistics&) = delete;
    CStatistics& operator=(const CStatistics&) = delete;

    // One row; y is ignored for one variable.
    void Add(const DoubleDouble& x, const DoubleDouble& y, int count);
    void AddTexts(std::string_view x, std::string_view y, int count);
    // Texts that are each one number and nothing else, as a data file's tokens.
    void AddNumberTexts(std::string_view x, std::string_view y, int count);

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

    // The fit of a model that was asked for; undefined for any other.
    RegressionFit Fit(RegressionModel model) const;

private:
    struct Column {
        DoubleDouble origin;  // the first row's value
        DoubleDouble inverseOrigin;
        DoubleDouble d1, d2;  // sums of c*d and c*d*d, d = v - origin
        double largest = 0;   // the largest magnitude of a value
        DoubleDouble distinct[3];
        int distinctCount = 0;
    };
    struct FitSums;
    struct PowerSums;
    static constexpr int kMaxTransforms = 3;
    static void AddPowers(PowerSums& p, const DoubleDouble& tx,
                          const DoubleDouble (&zy)[kMaxTransforms], int count);
    void AddToColumn(Column& column, const DoubleDouble& v, const DoubleDouble& d,
                     const DoubleDouble& cd);
    DoubleDouble Squares(int column) const;  // sum of c*d*d about the mean
    double Bound(double magnitude) const;    // the rounding of a sum of this magnitude

    int m_variables;
    int64_t m_n = 0;
    int64_t m_rows = 0;
    Column m_column[2];
    DoubleDouble m_dxy;  // sum of c*dx*dy
    std::vector<std::unique_ptr<FitSums>> m_fits;
    std::vector<std::unique_ptr<PowerSums>> m_powers;
    unsigned m_transforms[2] = {0, 0};  // the transforms of X and of Y the fits use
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
