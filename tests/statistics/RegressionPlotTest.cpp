/*
 * Checks the step from a data list and a fitted model to a graph window: its ranges, the equation
 * text and the data points, or else a message saying why there is no plot. Each test fits the list
 * first and passes the coefficients on. The equation is then evaluated through the graph model, so
 * its text has to parse as well as look right.
 */
#include <gtest/gtest.h>
#include <cmath>

#include "StatTestData.h"
#include "statistics/RegressionPlot.h"

namespace {

RegressionPlot Prepare(const CStatList& list, RegressionModel model) {
    return PrepareRegressionPlot(list, model, CStatistics(list).Fit(model));
}

TEST(RegressionPlot, WindowEquationAndPoints) {
    const CStatList list = List2({{"1", "2"}, {"3", "6"}, {"2", "4", 5}});
    const RegressionPlot plot = Prepare(list, RegressionModel::Linear);
    ASSERT_EQ(plot.message, "");
    EXPECT_EQ(plot.equation, "2*X+0");
    const CGraphModel& m = plot.model;
    ASSERT_EQ(m.EquationCount(), 1);
    EXPECT_EQ(m.Equation(0).title, "R:F1(X)=2*X+0");
    EXPECT_EQ(m.Angle(), AngleMode::kDegrees);
    EXPECT_FALSE(m.Grid());
    EXPECT_FALSE(m.Coordinates());
    EXPECT_TRUE(m.Line());
    EXPECT_TRUE(m.DataPointsShown());
    // Each side is widened by 0.3 of the data's span: X runs from 1 to 3, so 0.6 is added at both
    // ends, and Y from 2 to 6, so 1.2 is added.
    EXPECT_EQ(m.GivenRanges(), (GraphRanges{0.4, 3.6, 0.8, 7.2}));
    // The row with count 5 is still one point; counts weight the fit but do not repeat points.
    ASSERT_EQ(m.DataPoints().size(), 3u);
    EXPECT_EQ(m.DataPoints()[2].x, 2);
    EXPECT_EQ(m.DataPoints()[2].y, 4);
    double y = 0;
    EXPECT_EQ(m.EvaluateEquation(0, 1.5, y), "");
    EXPECT_DOUBLE_EQ(y, 3);
}

TEST(RegressionPlot, EveryModelsEquationParses) {
    const CStatList list = List2({{"1", "3"}, {"2", "12"}, {"4", "48"}, {"5", "70"}});
    for (const RegressionModelInfo& m : RegressionModels()) {
        const RegressionPlot plot = Prepare(list, m.model);
        EXPECT_EQ(plot.message, "") << m.menuText;
        double y = 0;
        EXPECT_EQ(plot.model.EvaluateEquation(0, 2, y), "") << plot.equation;
        // The tolerance is relative and fairly wide because the plotted value comes from
        // coefficients written into the equation text, while EstimateY uses the doubles
        // themselves.
        EXPECT_NEAR(y, EstimateY(m.model, CStatistics(list).Fit(m.model), 2), 1e-6 * std::fabs(y))
            << plot.equation;
    }
}

TEST(RegressionPlot, MessagesStopIt) {
    const struct {
        CStatList list;
        RegressionModel model;
        const char* message;
    } cases[] = {
        // The ranges come before the coefficients, which are undefined for equal X.
        {List2({{"2", "1"}, {"2", "5"}}), RegressionModel::Linear,
         "The maximum value of X should be bigger than the minimum value of X."},
        {List2({{"2", "1"}, {"2", "1"}}), RegressionModel::Linear,
         "The maximum value of X should be bigger than the minimum value of X."},
        {List2({{"1", "4"}, {"2", "4"}}), RegressionModel::Linear,
         "The maximum value of Y should be bigger than the minimum value of Y."},
        {List2({{"-1", "4"}, {"2", "5"}}), RegressionModel::Power,
         "Out of range(overflow or underflow)"},
    };
    // In the second case neither X nor Y has any extent, and the X message wins. The last case
    // fails because the power model takes the logarithm of X, which is undefined at -1.
    for (const auto& c : cases) {
        EXPECT_EQ(Prepare(c.list, c.model).message, c.message);
    }
}

}  // namespace
