/*
 * Checks the sums, deviations, regression fits and estimates computed from a list of weighted
 * rows. Each case builds a list, hands it to CStatistics and compares the results as Shown formats
 * them, so the expected values are the digits a user would read. Many cases are picked for lost
 * precision: values far from zero with small differences, coefficients that should be exactly 0,
 * and roots that nearly coincide. Input for which a result is undefined must give the out-of-range
 * text. Estimates build on a fit, so their tests run the fit first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "StatTestData.h"
#include "statistics/Statistics.h"

namespace {

TEST(OneVariable, FiveThreeTimesAndSevenOnce) {
    const CStatistics s(List1({{"7", 1}, {"5", 3}}));
    EXPECT_EQ(s.N(), 4);
    EXPECT_EQ(Shown(s.Sum(StatColumn::kX)), "22");
    EXPECT_EQ(Shown(s.SumSquares(StatColumn::kX)), "124");
    EXPECT_EQ(Shown(s.Mean(StatColumn::kX)), "5.5");
    EXPECT_EQ(Shown(s.Deviation(StatColumn::kX, true)), "1");
    EXPECT_EQ(Shown(s.Deviation(StatColumn::kX, false)), "0.866025403784");
}

// A count is a weight, so a row with count 3 must act like three separate rows. The repeated rows
// are in mixed order, which also shows that the shown digits do not depend on the order of
// summing.
TEST(OneVariable, WeightedRowsEqualRepeatedRows) {
    const CStatistics weighted(List1({{"2.5", 3}, {"-1.25", 2}, {"10", 1}}));
    const CStatistics repeated(
        List1({{"2.5", 1}, {"-1.25", 1}, {"2.5", 1}, {"10", 1}, {"-1.25", 1}, {"2.5", 1}}));
    for (bool sample : {true, false}) {
        EXPECT_EQ(Shown(weighted.Deviation(StatColumn::kX, sample)),
                  Shown(repeated.Deviation(StatColumn::kX, sample)));
    }
    EXPECT_EQ(Shown(weighted.Sum(StatColumn::kX)), Shown(repeated.Sum(StatColumn::kX)));
    EXPECT_EQ(Shown(weighted.Mean(StatColumn::kX)), Shown(repeated.Mean(StatColumn::kX)));
}

// Deviations taken from the squares about the mean, not from the plain sum of squares.
struct DeviationCase {
    const char* name;
    CStatList list;
    // Divides by N - 1, while the population form divides by N.
    const char* sample;
    const char* population;
};

void PrintTo(const DeviationCase& c, std::ostream* os) {
    *os << c.name;
}

class Deviation : public testing::TestWithParam<DeviationCase> {};

// The second argument of Deviation selects the form: true for the sample, false for the
// population.
TEST_P(Deviation, IsShownExactly) {
    const CStatistics s(GetParam().list);
    EXPECT_EQ(Shown(s.Deviation(StatColumn::kX, true)), GetParam().sample);
    EXPECT_EQ(Shown(s.Deviation(StatColumn::kX, false)), GetParam().population);
}

// In LargeOffset the squares about the mean add up to 0.02, but the plain sum of squares is near
// 3e14, where neighbouring doubles are 0.0625 apart and the difference would be lost. A single row
// with count 2 has N = 2, so its sample deviation is 0; with count 1 the divisor N - 1 is 0 and
// the result is out of range. With no data there is no mean, so both forms fail.
INSTANTIATE_TEST_SUITE_P(
    Statistics, Deviation,
    testing::Values(DeviationCase{"EqualValuesGiveZero",
                                  List1({{"0.1", 1}, {"0.1", 1}, {"0.1", 1}}), "0", "0"},
                    DeviationCase{"LargeOffset",
                                  List1({{"10000000.1", 1}, {"10000000.2", 1}, {"10000000.3", 1}}),
                                  "0.1", "0.081649658093"},
                    DeviationCase{"OneRowHasNoSampleDeviation", List1({{"4", 2}}), "0", "0"},
                    DeviationCase{"SingleValueOnce", List1({{"4", 1}}),
                                  "Out of range(overflow or underflow)", "0"},
                    DeviationCase{"NoData", List1({}), "Out of range(overflow or underflow)",
                                  "Out of range(overflow or underflow)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The middle row counts twice, so N is 4 and the sum of products is 2 + 2 * 8 + 18 = 36. For Y the
// squares about the mean 4 are 4 + 0 + 4 = 8, which gives sqrt(8 / 3) and sqrt(8 / 4).
TEST(TwoVariable, SumsOfBothColumns) {
    const CStatistics s(List2({{"1", "2"}, {"2", "4", 2}, {"3", "6"}}));
    EXPECT_EQ(Shown(s.Sum(StatColumn::kX)), "8");
    EXPECT_EQ(Shown(s.SumSquares(StatColumn::kX)), "18");
    EXPECT_EQ(Shown(s.Sum(StatColumn::kY)), "16");
    EXPECT_EQ(Shown(s.SumSquares(StatColumn::kY)), "72");
    EXPECT_EQ(Shown(s.SumXY()), "36");
    EXPECT_EQ(Shown(s.Mean(StatColumn::kY)), "4");
    EXPECT_EQ(Shown(s.Deviation(StatColumn::kY, true)), "1.632993161855");
    EXPECT_EQ(Shown(s.Deviation(StatColumn::kY, false)), "1.414213562373");
}

// A, B (and C) of a model as shown, and the correlation coefficient r.
struct FitCase {
    const char* name;
    RegressionModel model;
    CStatList list;
    const char* a;
    const char* b;
    const char* c;  // quadratic only
    const char* r;
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

// The instantiated suite is named Statistics/Fit, so the plain TEST(Fit, ...) cases further down
// can share the name without using this class.
class Fit : public testing::TestWithParam<FitCase> {};

TEST_P(Fit, CoefficientsAreShownExactly) {
    const FitCase& c = GetParam();
    const CStatistics s(c.list);
    const RegressionFit fit = s.Fit(c.model);
    EXPECT_EQ(Shown(fit.a), c.a);
    EXPECT_EQ(Shown(fit.b), c.b);
    // The other models have no C, and their cases hold an empty string there.
    if (c.model == RegressionModel::Quadratic) {
        EXPECT_EQ(Shown(fit.c), c.c);
    }
    // The correlation takes no model: it measures how straight the raw X and Y data lie. That is
    // why PowerThreeXSquared fits exactly and still has r = 0.9897.
    EXPECT_EQ(Shown(s.Correlation()), c.r);
}

// What Shown returns for a result that has no value.
constexpr const char* kUndef = "Out of range(overflow or underflow)";
using M = RegressionModel;

// Power and Logarithmic take the logarithm of X, Power and Exponential that of Y, and Inverse
// divides by X, so one unsuitable row makes the whole fit undefined, while r is still given.
// Two-parameter models need two distinct X and the quadratic three: its rows at 1, 2 and 2 have
// just two. When all Y are equal the line is still defined, with slope 0, but r would be 0 / 0.
// LinearLargeOffset has slope 10, so its intercept is 1 - 10 * 10000000.1 = -100000000.
INSTANTIATE_TEST_SUITE_P(
    Statistics, Fit,
    testing::Values(
        FitCase{"LinearThroughOrigin", M::Linear, List2({{"1", "2"}, {"2", "4"}, {"3", "6"}}), "2",
                "0", "", "1"},
        FitCase{"LinearTwoXPlusOne", M::Linear, List2({{"-1", "-1"}, {"0.5", "2"}, {"4", "9"}}),
                "2", "1", "", "1"},
        FitCase{"LinearLargeOffset", M::Linear,
                List2({{"10000000.1", "1"}, {"10000000.2", "2"}, {"10000000.3", "3"}}), "10",
                "-100,000,000", "", "1"},
        FitCase{"LinearAllXEqual", M::Linear, List2({{"3", "1"}, {"3", "2"}, {"3", "7"}}), kUndef,
                kUndef, "", kUndef},
        FitCase{"LinearAllYEqualHasNoR", M::Linear, List2({{"1", "5"}, {"2", "5"}, {"3", "5"}}),
                "0", "5", "", kUndef},
        FitCase{"LinearFallingLine", M::Linear,
                List2({{"1", "3"}, {"2", "1"}, {"3", "-1"}, {"4", "-3"}}), "-2", "5", "", "-1"},
        FitCase{"PowerThreeXSquared", M::Power, List2({{"1", "3"}, {"2", "12"}, {"4", "48"}}), "3",
                "2", "", "0.989743318611"},
        FitCase{"PowerNeedsPositiveX", M::Power, List2({{"0", "3"}, {"2", "12"}, {"4", "48"}}),
                kUndef, kUndef, "", "0.944911182523"},
        FitCase{"PowerNeedsPositiveY", M::Power, List2({{"1", "-3"}, {"2", "12"}}), kUndef, kUndef,
                "", "1"},
        FitCase{"InverseTwoOverXPlusOne", M::Inverse,
                List2({{"1", "3"}, {"2", "2"}, {"4", "1.5"}, {"-2", "0"}}), "2", "1", "", "0.52"},
        FitCase{"InverseNeedsNonZeroX", M::Inverse, List2({{"0", "3"}, {"2", "2"}}), kUndef, kUndef,
                "", "-1"},
        FitCase{"LogarithmicExact", M::Logarithmic,
                List2({{"1", "1"}, {"2.718281828459045", "3"}, {"7.38905609893065", "5"}}), "2",
                "1", "", "0.966202025092"},
        FitCase{"LogarithmicNeedsPositiveX", M::Logarithmic, List2({{"-1", "1"}, {"2", "3"}}),
                kUndef, kUndef, "", "1"},
        FitCase{"ExponentialExact", M::Exponential,
                List2({{"0", "2"}, {"1", "5.43656365691809"}, {"2", "14.7781121978613"}}), "2", "1",
                "", "0.966202025092"},
        FitCase{"ExponentialNeedsPositiveY", M::Exponential, List2({{"0", "0"}, {"1", "5"}}),
                kUndef, kUndef, "", "1"},
        FitCase{"QuadraticExact", M::Quadratic,
                List2({{"0", "1"}, {"1", "2"}, {"2", "5"}, {"3", "10"}}), "1", "0", "1",
                "0.9583148475"},
        FitCase{"QuadraticThreeXSquared", M::Quadratic,
                List2({{"-2", "12"}, {"1", "3"}, {"2", "12"}, {"5", "75"}}), "3", "0", "0",
                "0.780868809443"},
        FitCase{"QuadraticNeedsThreeDistinctX", M::Quadratic,
                List2({{"1", "1"}, {"2", "2"}, {"2", "3"}}), kUndef, kUndef, kUndef,
                "0.866025403784"},
        FitCase{"TwoParameterModelNeedsTwoDistinctX", M::Exponential,
                List2({{"2", "1"}, {"2", "3"}}), kUndef, kUndef, "", kUndef}),
    [](const auto& info) { return std::string(info.param.name); });

// A quadratic far from the origin: y = (x - 20005)^2 + 3 on x = 20000..20010.
TEST(Fit, QuadraticWithLargeOffsetReproducesTheData) {
    CStatList list(2);
    // Expanded, the curve is x^2 - 40010*x + 400200028, which gives the expected A and B.
    for (int x = 20000; x <= 20010; ++x) {
        const int y = (x - 20005) * (x - 20005) + 3;
        list.Append(StatRow{std::to_string(x), std::to_string(y), 1});
    }
    const CStatistics s(list);
    const RegressionFit fit = s.Fit(M::Quadratic);
    EXPECT_EQ(Shown(fit.a), "1");
    EXPECT_EQ(Shown(fit.b), "-40,010");
    for (int x = 20000; x <= 20010; ++x) {
        const double y = (x - 20005) * (x - 20005) + 3;
        // Terms near 4e8 cancel down to values between 3 and 28, so the comparison allows a small
        // absolute error instead of asking for equality.
        EXPECT_NEAR(EstimateY(M::Quadratic, fit, x), y, 1e-5) << x;
    }
    // Y = 3 is the lowest point of the curve, where both roots meet. A slightly negative
    // discriminant from rounding would leave no root at all.
    EXPECT_EQ(Shown(EstimateX1(fit, 3)), "20,005");
}

// Coefficients that the data make exactly 0 show 0, not the rounding of the fit, in the result
// line and in the plot's equation.
TEST(Fit, CoefficientsWithinTheirErrorBoundShowZero) {
    // Three distinct X determine a quadratic completely, and 3*X^2 goes through all three points,
    // so B and C are exactly 0. Any remainder from rounding would show up as a tiny number in
    // exponent form.
    const RegressionFit fit =
        CStatistics(List2({{"1", "3"}, {"2", "12"}, {"4", "48"}})).Fit(M::Quadratic);
    EXPECT_EQ(Shown(fit.a), "3");
    EXPECT_EQ(Shown(fit.b), "0");
    EXPECT_EQ(Shown(fit.c), "0");
    EXPECT_EQ(EquationText(M::Quadratic, fit), "3*X^2+0*X+0");
}

// Nine rows between 10000000 and 10000001: the coefficients and the roots to 13 digits, as
// exact arithmetic gives them.
TEST(Fit, QuadraticRootsFarFromZero) {
    // The X values are multiples of 1/8 and so exact in binary; the difficulty lies in the
    // arithmetic, not in the input.
    CStatList list(2);
    const char* const x[] = {"10000000",     "10000000.125", "10000000.25",
                             "10000000.375", "10000000.5",   "10000000.625",
                             "10000000.75",  "10000000.875", "10000001"};
    const char* const y[] = {"1.0", "1.6", "2.1", "2.5", "2.6", "2.4", "2.2", "1.5", "0.9"};
    for (int i = 0; i < 9; ++i) {
        list.Append(StatRow{x[i], y[i], 1});
    }
    const RegressionFit fit = CStatistics(list).Fit(M::Quadratic);
    // Display type 2 with precision 12 shows one digit before the point and twelve after it, 13 in
    // all.
    EXPECT_EQ(Shown(fit.a, 2, 12), "-6.566233766234e+000");
    EXPECT_EQ(Shown(fit.b, 2, 12), "1.313246818109e+008");
    EXPECT_EQ(Shown(fit.c, 2, 12), "-6.566234414857e+014");
    // The roots are 10000000.00791 and 10000000.9799. B * B is about 1.7e16, where doubles are 2
    // apart, while the discriminant is only about 41, so computing it from rounded coefficients
    // would leave few correct digits.
    EXPECT_EQ(Shown(EstimateX1(fit, 1), 2, 12), "1.000000000791e+007");
    EXPECT_EQ(Shown(EstimateX2(fit, 1), 2, 12), "1.000000097990e+007");
}

TEST(Fit, WeightedRowsEqualRepeatedRowsForEveryModel) {
    // The X and Y values are all positive and there are four distinct X, so each of the models has
    // a defined fit to compare.
    const CStatList weighted = List2({{"1", "2.5", 2}, {"2", "3.9"}, {"3.5", "9", 3}, {"5", "12"}});
    const CStatList repeated = List2({{"1", "2.5"},
                                      {"2", "3.9"},
                                      {"3.5", "9"},
                                      {"1", "2.5"},
                                      {"3.5", "9"},
                                      {"5", "12"},
                                      {"3.5", "9"}});
    const CStatistics w(weighted);
    const CStatistics r(repeated);
    // Runs over the program's own model table, so a model added there is tested here as well.
    for (const RegressionModelInfo& m : RegressionModels()) {
        const RegressionFit fw = w.Fit(m.model);
        const RegressionFit fr = r.Fit(m.model);
        EXPECT_EQ(Shown(fw.a), Shown(fr.a)) << m.menuText;
        EXPECT_EQ(Shown(fw.b), Shown(fr.b)) << m.menuText;
        // C is compared for the two-parameter models too, so they must leave it at a value that
        // does not depend on the data.
        EXPECT_EQ(Shown(fw.c), Shown(fr.c)) << m.menuText;
    }
    EXPECT_EQ(Shown(w.Correlation()), Shown(r.Correlation()));
}

// The estimates of the examples: Y' from X, X' from Y.
struct EstimateCase {
    const char* name;
    RegressionModel model;
    CStatList list;
    // Input for the Y estimate; y below is a separate input for the X estimate, so the two need
    // not lie on the same point.
    double x;
    const char* yEstimate;
    double y;
    const char* xEstimate;
};

void PrintTo(const EstimateCase& c, std::ostream* os) {
    *os << c.name;
}

class Estimate : public testing::TestWithParam<EstimateCase> {};

// EstimateX inverts the model. For 3*X^2, X = 3 gives 27 and Y = 75 gives sqrt(75 / 3) = 5.
TEST_P(Estimate, IsShownExactly) {
    const EstimateCase& c = GetParam();
    const RegressionFit fit = CStatistics(c.list).Fit(c.model);
    EXPECT_EQ(Shown(EstimateY(c.model, fit, c.x)), c.yEstimate);
    EXPECT_EQ(Shown(EstimateX(c.model, fit, c.y)), c.xEstimate);
}

// The two directions can fail separately. A flat line gives Y = 4 for X = 1, but no X leads to Y =
// 1. The logarithm of -1 is undefined, yet Y = 1 still leads back to X = 1. The exponential case
// solves 2 * exp(X) = 5, so X = ln 2.5 = 0.9163.
INSTANTIATE_TEST_SUITE_P(
    Statistics, Estimate,
    testing::Values(
        EstimateCase{"Linear", M::Linear, List2({{"1", "2"}, {"2", "4"}, {"3", "6"}}), 5, "10", 8,
                     "4"},
        EstimateCase{"Power", M::Power, List2({{"1", "3"}, {"2", "12"}, {"4", "48"}}), 3, "27", 75,
                     "5"},
        EstimateCase{"Inverse", M::Inverse, List2({{"1", "3"}, {"2", "2"}, {"4", "1.5"}}), 8,
                     "1.25", 5, "0.5"},
        EstimateCase{"Logarithmic", M::Logarithmic,
                     List2({{"1", "1"}, {"2.718281828459045", "3"}, {"7.38905609893065", "5"}}), 1,
                     "1", 1, "1"},
        EstimateCase{"Exponential", M::Exponential,
                     List2({{"0", "2"}, {"1", "5.43656365691809"}, {"2", "14.7781121978613"}}), 0,
                     "2", 5, "0.916290731874"},
        EstimateCase{"LinearAllXEqual", M::Linear, List2({{"2", "1"}, {"2", "3"}}), 1, kUndef, 1,
                     kUndef},
        EstimateCase{"LinearFlatLineHasNoX", M::Linear, List2({{"1", "4"}, {"2", "4"}}), 1, "4", 1,
                     kUndef},
        EstimateCase{"LogarithmOfNegativeX", M::Logarithmic,
                     List2({{"1", "1"}, {"2.718281828459045", "3"}}), -1, kUndef, 1, "1"}),
    [](const auto& info) { return std::string(info.param.name); });

// The rows lie on X^2 + 1, so Y = 5 gives 2 and -2, and Y = 0 would need X^2 = -1. X1 is the
// larger root here but the smaller one in QuadraticRootsFarFromZero, where A is negative: it takes
// the plus sign in (-B ± sqrt(D)) / (2A).
TEST(Estimate, QuadraticRootsForY) {
    const RegressionFit fit =
        CStatistics(List2({{"0", "1"}, {"1", "2"}, {"2", "5"}, {"3", "10"}})).Fit(M::Quadratic);
    EXPECT_EQ(Shown(EstimateY(M::Quadratic, fit, 4)), "17");
    EXPECT_EQ(Shown(EstimateX1(fit, 5)), "2");
    EXPECT_EQ(Shown(EstimateX2(fit, 5)), "-2");
    EXPECT_EQ(Shown(EstimateX1(fit, 0)), kUndef);  // no real root
    // EstimateX returns a single value and gives none for a quadratic; callers need EstimateX1 and
    // EstimateX2.
    EXPECT_EQ(Shown(EstimateX(M::Quadratic, fit, 5)), kUndef);
}

TEST(Estimate, QuadraticDoubleRootAtZero) {
    // y = A*X^2 + C touches Y = C at X = 0 only.
    struct Case {
        CStatList list;
        // Y at the vertex, which is also the Y passed to the root functions.
        double c;
    };
    // The last two cases hold the same points in a different order, because the order of summing
    // can change how B and C are rounded.
    const Case cases[] = {
        {List2({{"-2", "4"}, {"-1", "1"}, {"1", "1"}, {"2", "4"}}), 0},
        {List2({{"-1", "0.5"}, {"0", "3"}, {"1", "0.5"}}), 3},
        {List2({{"0", "3"}, {"-1", "0.5"}, {"1", "0.5"}}), 3},
    };
    for (const Case& c : cases) {
        const RegressionFit fit = CStatistics(c.list).Fit(M::Quadratic);
        // The discriminant must come out as exactly 0 here. A tiny positive rest would give two
        // small roots of opposite sign, a tiny negative one no root.
        EXPECT_EQ(Shown(EstimateX1(fit, c.c)), "0") << c.c;
        EXPECT_EQ(Shown(EstimateX2(fit, c.c)), "0") << c.c;
    }
}

TEST(Estimate, QuadraticRootsOfANearlyStraightLine) {
    // y = 2x + 1 fitted with a quadratic: A is nearly 0, one root is the line's, not noise.
    const RegressionFit fit =
        CStatistics(List2({{"0", "1"}, {"1", "3"}, {"2", "5"}, {"3", "7"}})).Fit(M::Quadratic);
    // For Y = 5 the line gives X = 2. With A near 0 the usual formula takes -2 + sqrt(4 + 16 * A),
    // a difference of nearly equal numbers, and divides it by 2 * A, which magnifies the rounding
    // error.
    const double x1 = EstimateX1(fit, 5);
    const double x2 = EstimateX2(fit, 5);
    // The second root runs off to about -2 / A, so the test looks for the 2 in either result and
    // asks nothing of the other.
    EXPECT_TRUE(Shown(x1) == "2" || Shown(x2) == "2") << Shown(x1) << " " << Shown(x2);
}

struct EquationCase {
    RegressionModel model;
    // Given directly as A, B and C, so the text is tested apart from the fitting.
    RegressionFit fit;
    const char* text;
};

TEST(Equation, TextOfEveryModel) {
    // The parts are joined without tidying: a negative term gives "+-3", and a factor of 1 is
    // written out. Numbers have the same form as the stored values in the list, with a three-digit
    // exponent and no grouping.
    const EquationCase cases[] = {
        {M::Linear, {2, 1, 0}, "2*X+1"},
        {M::Linear, {-0.5, -3, 0}, "-0.5*X+-3"},
        {M::Power, {3, 2, 0}, "3*X^2"},
        {M::Inverse, {2, 1, 0}, "2/X+1"},
        {M::Logarithmic, {2, 1, 0}, "2*ln(X)+1"},
        {M::Exponential, {2, 1, 0}, "2*exp(1*X)"},
        {M::Quadratic, {1, -2, 1}, "1*X^2+-2*X+1"},
        {M::Linear, {1.5e13, 1e-13, 0}, "1.500000000000e+013*X+1.000000000000e-013"},
    };
    for (const EquationCase& c : cases) {
        EXPECT_EQ(EquationText(c.model, c.fit), c.text);
    }
}

// Joins all entries into one string, so a changed order, a missing model or an extra one fails as
// surely as a changed text.
TEST(ModelMenu, TextsAndCaptionsInMenuOrder) {
    std::string texts;
    for (const RegressionModelInfo& m : RegressionModels()) {
        texts += std::string(m.menuText) + "|" + m.caption + "|" + m.option + "\n";
    }
    EXPECT_EQ(texts,
              "Linear : A*X+B|Lin|lin\nPower : A*X^B|Pow|pow\nInverse : A/X+B|Inv|inv\n"
              "Logarithmic : A*ln(X)+B|Log|log\nExponential : A*exp(B*X)|Exp|exp\n"
              "Quadratic : A*X^2+B*X+C|Quad|quad\n");
}

}  // namespace
