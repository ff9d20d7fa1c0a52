/*
 * Checks the path from a formula to the pixels of a graph. The first tests cover the free geometry
 * functions, which refuse unusable ranges and map between plane coordinates and pixel columns and
 * rows. The Resample tests then set equations, angle mode and ranges on a CGraphModel and inspect
 * the samples it stores for each column, with edge samples where a curve leaves the window. The
 * last tests cover opening a model with formatted range labels and the filtering of data points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "format/NumberFormat.h"
#include "grapher/GraphModel.h"

using namespace PlotArea;

namespace {

// The argument type is set before parsing, so that the formula is read as one in x. EXPECT is used
// because ASSERT cannot return from a function with a result; a bad formula is reported by its
// text and the test goes on.
CFormulaEngine Parsed(const char* text) {
    CFormulaEngine f;
    f.SetArgType(FormulaArgs::kX);
    f.Parse(text);
    EXPECT_EQ(f.ResultText(), "") << text;
    return f;
}

// Resample comes last because it works from the equations, angle mode and ranges set before it.
// Angle mode 2 means radians and 1 degrees.
CGraphModel Sampled(std::initializer_list<const char*> formulas, GraphRanges ranges = {},
                    int angleMode = 2) {
    CGraphModel m;
    int k = 0;
    for (const char* f : formulas) {
        m.AddEquation(std::string(CGraphModel::TitlePrefix(k++)) + f, Parsed(f));
    }
    m.SetAngleMode(angleMode);
    m.SetRanges(ranges);
    m.Resample();
    return m;
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Finite bounds are not enough: 1e308 - (-1e308) overflows to infinity, and a subnormal span such
// as 1e-310 is refused too. The size of the bounds does not matter by itself, so a span of 1e-300
// is still accepted. If both pairs are reversed, X is reported.
TEST(GraphRanges, OnlyFiniteOrderedWindowsWithUsableScalesAreDrawable) {
    struct Case {
        const char* name;
        GraphRanges r;
        RangeCheck expected;
    } cases[] = {
        {"default", {-10, 10, -10, 10}, RangeCheck::Ok},
        {"X min = X max", {5, 5, -10, 10}, RangeCheck::XNotBigger},
        {"X min > X max", {1, 0, -10, 10}, RangeCheck::XNotBigger},
        {"Y min = Y max", {-10, 10, 3, 3}, RangeCheck::YNotBigger},
        {"both reversed: X first", {1, 0, 1, 0}, RangeCheck::XNotBigger},
        {"infinite X span", {-1e308, 1e308, -10, 10}, RangeCheck::OutOfRange},
        {"infinite Y span", {-10, 10, -1e308, 1e308}, RangeCheck::OutOfRange},
        {"NaN bound", {kNaN, 10, -10, 10}, RangeCheck::OutOfRange},
        {"infinite bound", {-10, 10, -10, kInf}, RangeCheck::OutOfRange},
        {"subnormal Y span", {-10, 10, 0, 1e-310}, RangeCheck::OutOfRange},
        {"subnormal X span", {0, 1e-310, -10, 10}, RangeCheck::OutOfRange},
        {"smallest X span", {0, 5e-324, -10, 10}, RangeCheck::OutOfRange},
        {"tiny but normal spans", {1, 1 + 1e-12, 0, 1e-300}, RangeCheck::Ok},
        {"large finite", {-1e307, 1e307, -1e307, 1e307}, RangeCheck::Ok},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckRanges(c.r), c.expected) << c.name;
    }
    EXPECT_STREQ(RangeCheckMessage(RangeCheck::XNotBigger),
                 "The maximum value of X should be bigger than the minimum value of X.");
    EXPECT_STREQ(RangeCheckMessage(RangeCheck::YNotBigger),
                 "The maximum value of Y should be bigger than the minimum value of Y.");
    EXPECT_STREQ(RangeCheckMessage(RangeCheck::OutOfRange), "Out of range(overflow or underflow)");
    EXPECT_STREQ(RangeCheckMessage(RangeCheck::Ok), "");
}

// There are 230 columns, so 229 steps between the two ends; the factor in the third check is
// 1/229. Dividing by 230 would leave the last column short of X max.
TEST(GraphGeometry, ColumnsRunFromXMinToXMax) {
    const GraphRanges r;
    EXPECT_EQ(ColumnX(r, 0), -10.0);
    EXPECT_DOUBLE_EQ(ColumnX(r, 229), 10.0);
    EXPECT_DOUBLE_EQ(ColumnX(r, 1), -10.0 + 20 * 0.004366812227074236);
    EXPECT_EQ(ColumnX({2, 3, 0, 1}, 0), 2.0);
}

// Rows grow downward from 90 at Y max to 260 at Y min: y = 0 gives 260 - 10 * 8.5 = 175. Huge
// values must be sorted out while still doubles, as converting one that does not fit an int is
// undefined. NaN has a kind of its own, so that a failed value is not taken for a curve leaving
// the window.
TEST(GraphGeometry, RowsAreClassifiedInDoubleBeforeAnyConversion) {
    const GraphRanges r;  // 8.5 pixels per unit
    struct Case {
        double y;
        RowPosition::Kind kind;
        int row;
    } cases[] = {
        {10, RowPosition::Inside, 90},    // top edge
        {-10, RowPosition::Inside, 260},  // bottom edge
        {0, RowPosition::Inside, 175},
        {10.05, RowPosition::Above, 0},     // row 89.6 truncates to 89
        {-10.1, RowPosition::Inside, 260},  // row 260.85 truncates to 260
        {-10.12, RowPosition::Below, 0},    // row 261.02
        {1e300, RowPosition::Above, 0},     // far beyond any 32-bit row
        {-1e300, RowPosition::Below, 0},
        {-3e9, RowPosition::Below, 0},
        {kInf, RowPosition::Above, 0},
        {-kInf, RowPosition::Below, 0},
        {kNaN, RowPosition::Failed, 0},
    };
    for (const Case& c : cases) {
        const RowPosition p = ClassifyRow(r, c.y);
        EXPECT_EQ(p.kind, c.kind) << c.y;
        // The row has a meaning only for Inside.
        if (c.kind == RowPosition::Inside) {
            EXPECT_EQ(p.row, c.row) << c.y;
        }
    }
}

// Points scale X by 230 where curves use 229: x = 10 lands on 4 + 230 = 234, while the last curve
// column is 233. A point that falls outside in either direction is dropped, not moved to the
// frame.
TEST(GraphGeometry, DataPointsUseTheFactor230AndTheSameClassification) {
    const GraphRanges r;
    struct Case {
        double x, y;
        bool inside;
        int px, py;
    } cases[] = {
        {0, 0, true, 119, 175},   {-10, -10, true, 4, 260}, {10, 10, true, 234, 90},
        {10.1, 0, false, 0, 0},   {0, 10.2, false, 0, 0},   {1e300, 0, false, 0, 0},
        {-1e300, 0, false, 0, 0}, {0, -1e300, false, 0, 0}, {kNaN, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        const PointPosition p = ClassifyPoint(r, c.x, c.y);
        EXPECT_EQ(p.inside, c.inside) << c.x << "," << c.y;
        if (c.inside) {
            EXPECT_EQ(p.x, c.px) << c.x;
            EXPECT_EQ(p.y, c.py) << c.y;
        }
    }
}

TEST(GraphGeometry, AxesOnlyWhenZeroLiesStrictlyInsideTheRange) {
    struct Case {
        GraphRanges r;
        int vertical, horizontal;
    } cases[] = {
        {{-10, 10, -10, 10}, 118, 175}, {{0, 10, -10, 10}, 0, 175},  // touching 0
        {{-10, 0, 0, 10}, 0, 0},        {{-10, -1, 1, 10}, 0, 0},
        {{-1, 3, -2, 10}, 61, 231},  // 4 + trunc(0.25 * 229); 260 - 170/12*2
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VerticalAxisX(c.r), c.vertical);
        EXPECT_EQ(HorizontalAxisY(c.r), c.horizontal);
    }
}

TEST(GraphGeometry, LabelPositions) {
    EXPECT_EQ(VerticalAxisLabelOrigin(118).x, 93);  // right of the middle: text to its left
    EXPECT_EQ(VerticalAxisLabelOrigin(118).y, 90);
    EXPECT_EQ(VerticalAxisLabelOrigin(61).x, 64);
    EXPECT_EQ(HorizontalAxisLabelOrigin(175).x, 6);
    EXPECT_EQ(HorizontalAxisLabelOrigin(175).y, 160);  // lower half: text above the axis
    EXPECT_EQ(HorizontalAxisLabelOrigin(120).y, 122);

    // The four labels are 15 pixels apart and keep clear of the axis: one at 185 or above leaves
    // room for them from 196 down, and from 186 on they move up to 105. With no axis they also
    // start at 105.
    struct Case {
        int axis;
        int firstY;
    } cases[] = {{175, 196}, {185, 196}, {186, 105}, {231, 105}, {0, 105}};
    for (const Case& c : cases) {
        const auto o = CoordinateLabelOrigins(c.axis);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(o[k].x, 9);
            EXPECT_EQ(o[k].y, c.firstY + 15 * k) << c.axis;
        }
    }
}

TEST(GraphGeometry, TappedPixelsBackToThePlane) {
    const GraphRanges r;
    EXPECT_DOUBLE_EQ(PixelToX(r, 119), 0.0);
    // The row is measured from the top at 90: 10 - 85 * 20 / 171 = 0.0585. Turning y into a row
    // and back therefore does not give exactly the same y.
    EXPECT_NEAR(PixelToY(r, 175), 0.0585, 1e-4);  // the Y divisor is 171
    EXPECT_DOUBLE_EQ(PixelToX(r, 4), -10.0);
}

TEST(Resample, StraightLineFromCornerToCorner) {
    const CGraphModel m = Sampled({"x"});
    EXPECT_EQ(m.Samples(0)[0], (PixelSample{4, 260}));
    EXPECT_EQ(m.Samples(0)[229], (PixelSample{233, 90}));
    for (int i = 0; i < kColumns; ++i) {
        ASSERT_TRUE(m.Samples(0)[i].Has()) << i;
        EXPECT_EQ(m.Samples(0)[i].x, kLeft + i);
    }
    EXPECT_EQ(m.VerticalAxis(), 118);
    EXPECT_EQ(m.HorizontalAxis(), 175);
    EXPECT_FALSE(m.Samples(1)[0].Has());  // unused curves stay empty
}

// Columns 114 and 115 lie at x = -0.0437 and 0.0437, where 1/x is about -22.9 and 22.9, both
// outside the window. Each has an inside neighbour on its other side, so each gets a sample on the
// frame and the branches reach the edge.
TEST(Resample, PoleBetweenColumnsGetsEdgeSamplesOnBothFrames) {
    const CGraphModel m = Sampled({"1/x"});
    const CurveSamples& s = m.Samples(0);
    EXPECT_TRUE(s[113].Has());
    EXPECT_EQ(s[114], (PixelSample{118, 260}));  // below: edge sample at the bottom
    EXPECT_EQ(s[115], (PixelSample{119, 90}));   // above, before an inside column
    EXPECT_EQ(s[116], (PixelSample{120, 110}));
}

TEST(Resample, CurveLeavingAtTheTopGetsOneEdgeSampleOnEachSide) {
    const CGraphModel m = Sampled({"12-x^2"});
    const CurveSamples& s = m.Samples(0);
    std::vector<int> empty;  // the columns around x = 0, where 12 - x^2 > 10
    for (int i = 0; i < kColumns; ++i) {
        const double x = ColumnX(m.Ranges(), i);
        if (!s[i].Has() && x > -2 && x < 2) {
            empty.push_back(i);
        }
    }
    ASSERT_GE(empty.size(), 2u);
    // Last minus first plus one equals the count only if the empty columns form one unbroken
    // stretch.
    EXPECT_EQ(empty.back() - empty.front() + 1, static_cast<int>(empty.size()));
    // Both columns bordering the stretch lie above the window too, and carry the edge samples.
    for (int edge : {empty.front() - 1, empty.back() + 1}) {
        const double x = ColumnX(m.Ranges(), edge);
        EXPECT_EQ(ClassifyRow(m.Ranges(), 12 - x * x).kind, RowPosition::Above);
        EXPECT_EQ(s[edge], (PixelSample{kLeft + edge, kTop}));
    }
    EXPECT_GE(s[empty.front() - 2].y, kTop);
    EXPECT_GE(s[empty.back() + 2].y, kTop);
}

// A failed column next to a good one stays empty, unlike a column above or below the window.
// Otherwise a line would run from the frame to the start of the root curve.
TEST(Resample, FailedColumnsGetNoEdgeSample) {
    const CGraphModel m = Sampled({"sqrt x"});
    const CurveSamples& s = m.Samples(0);
    for (int i = 0; i <= 114; ++i) {
        EXPECT_FALSE(s[i].Has()) << i;  // x < 0: a domain error
    }
    EXPECT_EQ(s[115], (PixelSample{119, 173}));  // sqrt(0.0437) = 0.209
}

TEST(Resample, HugeValuesLeaveAtTheBottom) {
    // 10^(x*2000) overflows for most columns and is far beyond any pixel row for the others.
    const CGraphModel m = Sampled({"0-10^(x*2000)"});
    // Just right of zero, at x = 0.0437, the value is about -10^87: below the window but still a
    // number, so it gets the edge sample that ends the curve.
    const CurveSamples& s = m.Samples(0);
    int last = -1;
    for (int i = 0; i < kColumns; ++i) {
        if (s[i].Has()) {
            last = i;
        }
    }
    ASSERT_GE(last, 0);
    EXPECT_EQ(s[last].y, kBottom);
    EXPECT_EQ(s[last].x, kLeft + last);
}

TEST(Resample, AngleModeOfTheWindow) {
    EXPECT_EQ(Sampled({"sin x"}, {}, 2).Samples(0)[0].y, 170);  // sin(-10 rad) = 0.544
    EXPECT_EQ(Sampled({"sin x"}, {}, 1).Samples(0)[0].y, 176);  // sin(-10 deg) = -0.174
}

TEST(Resample, ThreeCurvesAndARefusedWindow) {
    CGraphModel m = Sampled({"x", "x^2/10", "1/x"});
    // The row is cut, not rounded: 174.998 gives 174.
    EXPECT_EQ(m.Samples(1)[115].y, 174);  // x = 0.044: row 174.998
    EXPECT_TRUE(m.Samples(2)[116].Has());
    // The span overflows, so the range is refused. Resample then has to clear the samples and axes
    // of the previous window, or the old curves would be shown for the new range.
    m.SetRanges({-1e308, 1e308, -10, 10});
    m.Resample();
    for (int k = 0; k < CGraphModel::kMaxEquations; ++k) {
        for (const PixelSample& p : m.Samples(k)) {
            ASSERT_FALSE(p.Has()) << k;
        }
    }
    EXPECT_EQ(m.VerticalAxis(), 0);
    EXPECT_EQ(m.HorizontalAxis(), 0);
}

// The model keeps each equation's compiled form between passes; an equation replaced in place,
// or the angle mode changed, must show in the next pass.
TEST(Resample, AChangedEquationOrAngleModeIsSampledAnew) {
    CGraphModel m = Sampled({"x"});
    // Writes the field directly, without telling the model, so Resample itself has to notice that
    // the formula is a different one.
    m.m_equations[0].formula = Parsed("-x");
    m.Resample();
    EXPECT_EQ(m.m_samples[0], Sampled({"-x"}).m_samples[0]);
    m.m_equations[0].formula = Parsed("sin x");
    // This pass compiles the sine in radians first. Without it the change of mode below would meet
    // no kept form, and the test would show nothing.
    m.Resample();
    m.m_angleMode = 1;
    m.Resample();
    EXPECT_EQ(m.m_samples[0][0].y, 176);  // sin(-10 deg) = -0.174
}

// Open copies the given ranges to the current ones, formats the four labels in the order X min, X
// max, Y min, Y max, and samples the curves. There is no horizontal axis because Y starts at
// exactly 0.
TEST(GraphModel, OpeningFormatsTheLabelsAndSamples) {
    CGraphModel m;
    m.AddEquation("R:F1(X)=x", Parsed("x"));
    m.SetGivenRanges({-2.5, 1000, 0, 10});
    CNumberFormat format(FormatVariants::GraphFull());
    format.m_displayType = 3;
    format.m_precision = 5;
    m.Open(format);
    EXPECT_EQ(m.Ranges(), m.GivenRanges());
    EXPECT_EQ(m.RangeLabels()[0], "-2.5");
    EXPECT_EQ(m.RangeLabels()[1], "1,000");
    EXPECT_EQ(m.RangeLabels()[3], "10");
    EXPECT_TRUE(m.Samples(0)[0].Has());
    EXPECT_EQ(m.HorizontalAxis(), 0);

    double y = 0;
    // The return value is the error text, empty on success, and the result goes to y. Starting y
    // at 0 shows that the call wrote the 4.
    EXPECT_EQ(m.EvaluateEquation(0, 4, y), "");
    EXPECT_EQ(y, 4);
}

TEST(GraphModel, EquationsBeyondThreeAreIgnoredAndDataPointsInsideOnly) {
    CGraphModel m;
    for (int k = 0; k < 4; ++k) {
        m.AddEquation("e", Parsed("x"));
    }
    EXPECT_EQ(m.EquationCount(), 3);

    // The second point lies outside in X and the third in Y; the other two remain in their order,
    // at pixel column 119 and pixel row 90.
    m.SetDataPoints({{0, 0}, {20, 0}, {1, -1e300}, {10, 10}});
    EXPECT_TRUE(m.DataPointPixels().empty());  // points are off
    m.ShowDataPoints(true);
    const auto pixels = m.DataPointPixels();
    ASSERT_EQ(pixels.size(), 2u);
    EXPECT_EQ(pixels[0].x, 119);
    EXPECT_EQ(pixels[1].y, 90);
}

}  // namespace
