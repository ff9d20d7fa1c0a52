// NIST's Statistical Reference Datasets with their certified values, shown in Scientific
// Notation with precision 12 (13 significant digits): univariate Michelso and NumAcc1-4,
// linear regression Norris and quadratic Pontius.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "StatTestData.h"
#include "statistics/Statistics.h"

namespace {

// Comparing shown texts instead of doubles sets the tolerance at the thirteenth significant digit:
// an error in the last bits passes as long as it does not change a printed digit. Exponents have
// three digits, hence expectations such as e+002.
std::string Sci(double v) {
    return Shown(v, 2, 12);
}

// Each text becomes one row of count 1. The numbers are handed over as decimal texts, so the
// conversion done by the list is tested along with the formulas; the second text stays empty
// because the list has one column.
CStatList Values(const std::vector<std::string>& values) {
    CStatList list(1);
    for (const std::string& v : values) {
        list.Append(StatRow{v, "", 1});
    }
    return list;
}

// Michelson's 1879 measurements of the speed of light: 299.85 ... (1000 km/s).
CStatList Michelso() {
    const int speeds[] = {
        850,  740, 900, 1070, 930, 850, 950, 980, 980, 880, 1000, 980, 930, 650, 760, 810, 1000,
        1000, 960, 960, 960,  940, 960, 940, 880, 800, 850, 880,  900, 840, 830, 790, 810, 880,
        880,  830, 800, 790,  760, 800, 880, 880, 880, 860, 720,  720, 620, 860, 970, 950, 880,
        910,  850, 870, 840,  840, 850, 840, 840, 840, 890, 810,  810, 820, 800, 770, 760, 740,
        750,  760, 910, 920,  890, 860, 880, 720, 840, 850, 850,  780, 890, 840, 780, 810, 760,
        810,  790, 810, 820,  850, 870, 870, 810, 740, 810, 940,  950, 800, 810, 870};
    std::vector<std::string> values;
    for (int s : speeds) {
        // The decimal point is set by splitting the text, so no binary division gets into the
        // input: 850 gives 299850 and "299.850", 1070 gives 300070 and "300.070". The split after
        // three characters relies on every sum having six digits.
        const std::string digits = std::to_string(s + 299000);
        values.push_back(digits.substr(0, 3) + "." + digits.substr(3));
    }
    return Values(values);
}

// NumAcc2-4: base.2 once, then base.1 and base.3 500 times each.
CStatList NumAcc(const std::string& base) {
    // The expected values can be checked by hand: 1001 values lie evenly around base.2, and 1000
    // of them are 0.1 away, so the squared deviations add up to 10, and 10 / (n-1) = 0.01 gives a
    // deviation of 0.1.
    std::vector<std::string> values{base + ".2"};
    for (int i = 0; i < 500; ++i) {
        values.push_back(base + ".1");
        values.push_back(base + ".3");
    }
    return Values(values);
}

struct UnivariateCase {
    const char* name;
    CStatList list;
    const char* mean;
    const char* deviation;  // sigma(n-1)
};

// GoogleTest finds this through argument-dependent lookup and prints the name for a parameter;
// without it the output would hold the raw bytes of the struct.
void PrintTo(const UnivariateCase& c, std::ostream* os) {
    *os << c.name;
}

// The parameterized tests are registered as Univariate/Certified, so the plain tests named
// Certified further down form a suite of their own and do not use this fixture.
class Certified : public testing::TestWithParam<UnivariateCase> {};

TEST_P(Certified, MeanAndDeviationToThirteenDigits) {
    const CStatistics s(GetParam().list);
    EXPECT_EQ(Sci(s.Mean(0)), GetParam().mean);
    EXPECT_EQ(Sci(s.Deviation(0, true)), GetParam().deviation);
}

// The larger the base, the harder the deviation: for NumAcc4 the squares add up to about 1e17,
// where neighbouring doubles are 16 apart, while the squared deviations total only 10. The
// lambda's names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Univariate, Certified,
    testing::Values(
        UnivariateCase{"Michelso", Michelso(), "2.998524000000e+002", "7.901054781905e-002"},
        UnivariateCase{"NumAcc1", Values({"10000001", "10000003", "10000002"}),
                       "1.000000200000e+007", "1.000000000000e+000"},
        UnivariateCase{"NumAcc2", NumAcc("1"), "1.200000000000e+000", "1.000000000000e-001"},
        UnivariateCase{"NumAcc3", NumAcc("1000000"), "1.000000200000e+006", "1.000000000000e-001"},
        UnivariateCase{"NumAcc4", NumAcc("10000000"), "1.000000020000e+007",
                       "1.000000000000e-001"}),
    [](const auto& info) { return std::string(info.param.name); });

CStatList Pairs(const std::vector<std::pair<const char*, const char*>>& xy) {
    CStatList list(2);
    for (const auto& [x, y] : xy) {
        list.Append(StatRow{x, y, 1});
    }
    return list;
}

TEST(Certified, NorrisLinearRegression) {
    // Each pair is X first, then Y; swapping them would fit the inverse relation.
    const CStatList norris = Pairs({
        {"0.2", "0.1"},     {"337.4", "338.8"}, {"118.2", "118.1"}, {"884.6", "888.0"},
        {"10.1", "9.2"},    {"226.5", "228.1"}, {"666.3", "668.5"}, {"996.3", "998.5"},
        {"448.6", "449.1"}, {"777.0", "778.9"}, {"558.2", "559.2"}, {"0.4", "0.3"},
        {"0.6", "0.1"},     {"775.5", "778.1"}, {"666.9", "668.8"}, {"338.0", "339.3"},
        {"447.5", "448.9"}, {"11.6", "10.8"},   {"556.0", "557.7"}, {"228.1", "228.3"},
        {"995.8", "998.0"}, {"887.6", "888.8"}, {"120.2", "119.6"}, {"0.3", "0.3"},
        {"0.3", "0.6"},     {"556.8", "557.6"}, {"339.1", "339.3"}, {"887.2", "888.0"},
        {"999.0", "998.5"}, {"779.0", "778.9"}, {"11.1", "10.2"},   {"118.3", "117.6"},
        {"229.2", "228.9"}, {"669.1", "668.4"}, {"448.9", "449.2"}, {"0.5", "0.2"},
    });
    const CStatistics s(norris, {RegressionModel::Linear});
    const RegressionFit fit = s.Fit(RegressionModel::Linear);
    // For a straight line, a is the slope and b the intercept.
    EXPECT_EQ(Sci(fit.a), "1.002116818020e+000");
    EXPECT_EQ(Sci(fit.b), "-2.623230737740e-001");
    const double r = s.Correlation();
    // The certified figure is R squared, so r is squared before it is compared.
    EXPECT_EQ(Sci(r * r), "9.999937458837e-001");
}

TEST(Certified, PontiusQuadraticRegression) {
    const char* const y[] = {
        ".11019",  ".21956",  ".32949",  ".43899",  ".54803",  ".65694",  ".76562",  ".87487",
        ".98292",  "1.09146", "1.20001", "1.30822", "1.41599", "1.52399", "1.63194", "1.73947",
        "1.84646", "1.95392", "2.06128", "2.16844", ".11052",  ".22018",  ".32939",  ".43886",
        ".54798",  ".65739",  ".76596",  ".87474",  ".98300",  "1.09150", "1.20004", "1.30818",
        "1.41613", "1.52408", "1.63159", "1.73965", "1.84696", "1.95445", "2.06177", "2.16829"};
    CStatList pontius(2);
    // The Y values are two runs over the same twenty loads, so X starts again at i = 20: both i =
    // 0 and i = 20 give 150000, and 19 and 39 give 3000000.
    for (int i = 0; i < 40; ++i) {
        pontius.Append(StatRow{std::to_string(150000 * (i % 20 + 1)), y[i], 1});
    }
    const RegressionFit fit =
        CStatistics(pontius, {RegressionModel::Quadratic}).Fit(RegressionModel::Quadratic);
    // Here a belongs to the square of X and c is the constant. With X up to 3000000 the fourth
    // powers reach 8.1e25, which makes this fit very sensitive to rounding.
    EXPECT_EQ(Sci(fit.a), "-3.160818713450e-015");
    EXPECT_EQ(Sci(fit.b), "7.320591604010e-007");
    EXPECT_EQ(Sci(fit.c), "6.735657894737e-004");
}

}  // namespace
