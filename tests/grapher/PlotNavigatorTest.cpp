/*
 * Checks how plot pixels turn into coordinates and how the navigator changes the shown window. A
 * navigator holds the current window, one earlier window for Undo and a flag for being at the
 * opening window; zooms, moves, rectangles and new options replace the current window and report
 * through a WindowStep whether it changed and, if refused, why. The tables run commands as
 * function pointers on fresh navigators, so a case doesn't depend on the one before. Refusals must
 * keep the shown window, but differ in what they do to the undo window.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "grapher/PlotNavigator.h"

// GoogleTest finds this by argument type, so it has to stand in the namespace of GraphRanges and
// not in the unnamed one below.
void PrintTo(const GraphRanges& r, std::ostream* os) {
    *os << "{" << r.xMin << ", " << r.xMax << ", " << r.yMin << ", " << r.yMax << "}";
}

namespace {

constexpr const char* kOutOfRange = "Out of range(overflow or underflow)";

// The tolerance is absolute, which suits bounds of ordinary size; for bounds near 1e16
// neighbouring doubles are already 2 apart.
void ExpectNear(const GraphRanges& got, const GraphRanges& want) {
    EXPECT_NEAR(got.xMin, want.xMin, 1e-12);
    EXPECT_NEAR(got.xMax, want.xMax, 1e-12);
    EXPECT_NEAR(got.yMin, want.yMin, 1e-12);
    EXPECT_NEAR(got.yMax, want.yMax, 1e-12);
}

// The coordinates count only when inside is true; the other rows fill them with zeros.
struct TapCase {
    const char* name;
    int px, py;
    bool inside;
    double x, y;
};

// With the default window of -10 to 10, column 4 is X min and column 234, 230 further on, is X
// max. Row 261 is Y min and a row is worth 20/171, so Y max falls on row 90. The top line, row 89,
// is 172 rows up and gives about 10.117, slightly above Y max.
TEST(PlotTap, CoordinatesDivideBy230And171) {
    const TapCase kTaps[] = {
        {"top left corner, on the frame's top line", 4, 89, true, -10, -10 + 20.0 / 171 * 172},
        {"bottom right corner, one row under the frame", 234, 261, true, 10, -10},
        {"top right corner", 234, 89, true, 10, -10 + 20.0 / 171 * 172},
        {"bottom left corner", 4, 261, true, -10, -10},
        {"the middle column and row 175", 119, 175, true, 0, -10 + 20.0 / 171 * 86},
        {"left of the plot area", 3, 175, false, 0, 0},
        {"right of the plot area", 235, 175, false, 0, 0},
        {"above the frame", 119, 88, false, 0, 0},
        {"below the frame", 119, 262, false, 0, 0},
    };
    const GraphRanges window;
    for (const TapCase& c : kTaps) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsInsidePlot(c.px, c.py), c.inside);
        if (c.inside) {
            EXPECT_NEAR(PixelToX(window, c.px), c.x, 1e-12);
            EXPECT_NEAR(PixelToY(window, c.py), c.y, 1e-12);
        }
    }
    // The middle row isn't Y = 0: it lies 86 rows above row 261, and -10 + 20 / 171 * 86 is about
    // 0.058.
    EXPECT_NEAR(PixelToY(window, 175), 0.0584795321637, 1e-12);
}

struct StepCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the tables capture nothing.
    WindowStep (*command)(CPlotNavigator&);
    GraphRanges after;
};

// Lets GoogleTest show the case's name where it would otherwise print the bytes of the struct.
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class WindowStepFromDefault : public testing::TestWithParam<StepCase> {};

TEST_P(WindowStepFromDefault, ChangesTheWindowAndSavesTheOldOneForUndo) {
    CPlotNavigator nav;
    const WindowStep step = GetParam().command(nav);
    EXPECT_TRUE(step.changed);
    EXPECT_EQ(step.message, "");
    ExpectNear(nav.m_current, GetParam().after);
    // The saved window must equal the opening one exactly; it is a copy, while the new window is
    // calculated and gets a tolerance.
    EXPECT_EQ(nav.m_undo, GraphRanges{});
    EXPECT_FALSE(nav.m_atInitialWindow);
}

// Starting from a span of 20, zooms and moves shift the bounds by 4, a fifth of the span.
// Rectangles use the pixel formulas above: columns 20 and 50 are 16 and 46 columns from the left
// edge, rows 200 and 150 are 61 and 111 rows from the bottom. That drag runs up and to the left,
// so its corners must be put in order first.
const StepCase kSteps[] = {
    {"ZoomIn", [](CPlotNavigator& n) { return n.ZoomIn(); }, {-6, 6, -6, 6}},
    {"ZoomOut", [](CPlotNavigator& n) { return n.ZoomOut(); }, {-14, 14, -14, 14}},
    {"MoveLeft", [](CPlotNavigator& n) { return n.Move(MoveDirection::Left); }, {-14, 6, -10, 10}},
    {"MoveRight",
     [](CPlotNavigator& n) { return n.Move(MoveDirection::Right); },
     {-6, 14, -10, 10}},
    {"MoveUp", [](CPlotNavigator& n) { return n.Move(MoveDirection::Up); }, {-10, 10, -6, 14}},
    {"MoveDown", [](CPlotNavigator& n) { return n.Move(MoveDirection::Down); }, {-10, 10, -14, 6}},
    {"Rectangle",
     [](CPlotNavigator& n) { return n.ZoomToRectangle(119, 175, 234, 89); },
     {-10 + 20.0 / 230 * 115, 10, -10 + 20.0 / 171 * 86, -10 + 20.0 / 171 * 172}},
    {"RectangleDraggedUpLeft",
     [](CPlotNavigator& n) { return n.ZoomToRectangle(50, 200, 20, 150); },
     {-10 + 20.0 / 230 * 16, -10 + 20.0 / 230 * 46, -10 + 20.0 / 171 * 61, -10 + 20.0 / 171 * 111}},
    {"Options",
     [](CPlotNavigator& n) {
         return n.SetWindow({0, 1, 2, 3});
     },
     {0, 1, 2, 3}},
};

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores. A new row in kSteps needs a name of that kind.
INSTANTIATE_TEST_SUITE_P(Plot, WindowStepFromDefault, testing::ValuesIn(kSteps),
                         [](const auto& info) { return std::string(info.param.name); });

struct DragCase {
    const char* name;
    int x0, y0, x1, y1;
};

// A drag must cover at least 10 pixels both ways: 20 to 25 is too narrow and 100 to 109 too low,
// whatever the other side measures. Row 262 is one below the plot area. Such drags are dropped
// without a message, unlike the refusals in the next test.
TEST(PlotZoom, SmallDragsAndReleasesOutsideChangeNothing) {
    const DragCase kDrags[] = {
        {"released where it started", 100, 100, 100, 100},
        {"under 10 pixels wide", 20, 100, 25, 200},
        {"under 10 pixels high", 20, 100, 200, 109},
        {"released outside", 20, 100, 200, 262},
    };
    for (const DragCase& d : kDrags) {
        CPlotNavigator nav;
        const WindowStep step = nav.ZoomToRectangle(d.x0, d.y0, d.x1, d.y1);
        EXPECT_FALSE(step.changed) << d.name;
        EXPECT_EQ(step.message, "") << d.name;
        EXPECT_EQ(nav.m_current, GraphRanges{}) << d.name;
        EXPECT_TRUE(nav.m_atInitialWindow) << d.name;
    }
    CPlotNavigator nav;
    EXPECT_TRUE(nav.ZoomToRectangle(20, 100, 30, 110).changed) << "10 pixels each way zooms";
}

TEST(PlotZoom, ARectangleOfZeroWidthOrHeightIsRefusedAfterSavingForUndo) {
    struct Case {
        const char* name;
        GraphRanges window;
        const char* message;
    } const kCases[] = {
        {"X bounds that round to one value",
         {1e16, 1e16 + 2, -10, 10},
         "Can not draw graph(X min = X max)"},
        {"Y bounds that round to one value",
         {-10, 10, 1e16, 1e16 + 2},
         "Can not draw graph(Y min = Y max)"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CPlotNavigator nav(c.window);
        ASSERT_TRUE(nav.Move(MoveDirection::Down).changed);
        ASSERT_TRUE(nav.Move(MoveDirection::Left).changed);
        const GraphRanges shown = nav.m_current;
        const WindowStep step = nav.ZoomToRectangle(20, 100, 40, 120);
        EXPECT_FALSE(step.changed);
        EXPECT_EQ(step.message, c.message);
        EXPECT_EQ(nav.m_current, shown);
        EXPECT_EQ(nav.m_undo, shown) << "the undo window was overwritten before the check";
    }
}

// Undo copies the saved window back and doesn't exchange the two, so a second call reports a
// change but shows the same window. There is no redo.
TEST(PlotUndo, OneLevelBackAndResetToTheOpeningWindow) {
    CPlotNavigator nav;
    nav.ZoomIn();
    nav.ZoomIn();
    const GraphRanges second = nav.m_current;
    nav.ZoomIn();
    EXPECT_TRUE(nav.Undo().changed);
    EXPECT_EQ(nav.m_current, second);
    EXPECT_TRUE(nav.Undo().changed);
    EXPECT_EQ(nav.m_current, second) << "a second Undo shows the same window";
    EXPECT_FALSE(nav.m_atInitialWindow);

    EXPECT_TRUE(nav.Reset().changed);
    EXPECT_EQ(nav.m_current, GraphRanges{});
    EXPECT_TRUE(nav.m_atInitialWindow);
    EXPECT_EQ(nav.m_undo, second) << "Reset leaves the undo window";
    // A saved window still exists here; it is the flag for the opening window that stops Undo.
    EXPECT_FALSE(nav.Undo().changed) << "Undo after Reset does nothing";
    EXPECT_FALSE(nav.Reset().changed);
    EXPECT_EQ(nav.m_current, GraphRanges{});
}

TEST(PlotUndo, UndoesEachKindOfChange) {
    for (const StepCase& c : kSteps) {
        CPlotNavigator nav;
        // Zooming out first makes the window to return to differ from the opening one, so an Undo
        // that merely reset the navigator would fail.
        nav.ZoomOut();
        const GraphRanges before = nav.m_current;
        ASSERT_TRUE(c.command(nav).changed) << c.name;
        EXPECT_TRUE(nav.Undo().changed) << c.name;
        EXPECT_EQ(nav.m_current, before) << c.name;
    }
}

TEST(PlotUndo, NothingToDoAtTheOpeningWindow) {
    CPlotNavigator nav({1, 2, 3, 4});
    EXPECT_FALSE(nav.Undo().changed);
    EXPECT_FALSE(nav.Reset().changed);
    EXPECT_EQ(nav.m_current, (GraphRanges{1, 2, 3, 4}));
}

// A move keeps the span, so steps to the right are as long as those to the left. The sums may
// round differently, hence the tolerance.
TEST(PlotMove, TwoStepsLeftAndTwoRightComeBack) {
    CPlotNavigator nav({-3.7, 12.1, -1, 1});
    nav.Move(MoveDirection::Left);
    nav.Move(MoveDirection::Left);
    nav.Move(MoveDirection::Right);
    nav.Move(MoveDirection::Right);
    ExpectNear(nav.m_current, {-3.7, 12.1, -1, 1});
}

struct OverflowCase {
    const char* name;
    GraphRanges window;
    WindowStep (*command)(CPlotNavigator&);
    MoveDirection before;  // a change first, across the one tested, so that there is an undo window
};

TEST(PlotRefusal, AWindowThatCannotBeDrawnKeepsTheShownAndTheUndoWindow) {
    // A fifth of 1.6e308 added to it makes 1.92e308, beyond the largest double of about 1.8e308.
    // Zooming in shrinks the height of 1.2e-306 to 0.72e-306; the bounds are still valid, but 171
    // rows divided by that height give about 2.4e308.
    const OverflowCase kCases[] = {
        {"zoom out past the largest number",
         {0, 1.5e308, -10, 10},
         [](CPlotNavigator& n) { return n.ZoomOut(); },
         MoveDirection::Up},
        {"move right past the largest number",
         {0, 1.6e308, -10, 10},
         [](CPlotNavigator& n) { return n.Move(MoveDirection::Right); },
         MoveDirection::Up},
        {"move down past the lowest number",
         {-10, 10, -1.6e308, 0},
         [](CPlotNavigator& n) { return n.Move(MoveDirection::Down); },
         MoveDirection::Left},
        {"zoom in until the scale overflows",
         {-10, 10, 0, 1.2e-306},
         [](CPlotNavigator& n) { return n.ZoomIn(); },
         MoveDirection::Left},
        {"options with an overflowing span",
         {-10, 10, -10, 10},
         [](CPlotNavigator& n) {
             return n.SetWindow({-1e308, 1e308, -10, 10});
         },
         MoveDirection::Up},
        {"options with a bound not a number",
         {-10, 10, -10, 10},
         [](CPlotNavigator& n) {
             return n.SetWindow({-10, 10, 0.0 / 0.0, 10});
         },
         MoveDirection::Up},
    };
    for (const OverflowCase& c : kCases) {
        SCOPED_TRACE(c.name);
        CPlotNavigator nav(c.window);
        ASSERT_TRUE(nav.Move(c.before).changed);
        const GraphRanges shown = nav.m_current;
        const WindowStep step = c.command(nav);
        EXPECT_FALSE(step.changed);
        EXPECT_EQ(step.message, kOutOfRange);
        EXPECT_EQ(nav.m_current, shown);
        // The preliminary move saved the case's own window. Unlike a rectangle without width,
        // these refusals must leave it saved.
        EXPECT_EQ(nav.m_undo, c.window);
    }
}

TEST(PlotRefusal, ZoomOutRepeatedStopsAtTheLastDrawableWindow) {
    CPlotNavigator nav;
    WindowStep step;
    int steps = 0;
    // Each step makes the span 1.4 times as long, so about 2100 steps lead from 20 to the limit.
    // The bound of 10000 ends the test if the refusal never comes.
    while ((step = nav.ZoomOut()).changed) {
        ++steps;
        ASSERT_LT(steps, 10000);
    }
    EXPECT_EQ(step.message, kOutOfRange);
    EXPECT_EQ(CheckRanges(nav.m_current), RangeCheck::Ok);
    EXPECT_GT(nav.m_current.xMax, 1e307);
}

}  // namespace
