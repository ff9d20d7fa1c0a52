/*
 * Plays taps, drags, key presses, tool clicks and saves against the graph dialog and checks the
 * visible window, labels, results and saved bitmap. The base fixture owns the profile, the host
 * and the view, and its Open builds a new view with formulas and a starting window; derived
 * fixtures add keyboard focus, tool parameters or a temporary directory. Input arrives as Qt
 * events or button clicks, so the dialog's own handlers run. Answers for message boxes, file
 * dialogs and modal dialogs are queued on the host before the action that asks for them, and the
 * host records what was asked.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <ostream>
#include <string>

#include "grapher/GraphBitmap.h"
#include "grapher/GraphViewDlg.h"
#include "grapher/PlotOptionsDlg.h"
#include "platform/ScriptedHost.h"
#include "profile/MemoryProfile.h"

using namespace PlotArea;

namespace {

using Host = CScriptedHost;
using View = CGraphViewDlg;

constexpr const char* kOutOfRange = "Out of range(overflow or underflow)";

QStringList Items(QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) {
        items << combo->itemText(i);
    }
    return items;
}

// Whether a text shows whole in an edit or in a closed combo box.
bool ShowsWhole(QLineEdit* edit, const QString& text) {
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    opt.rect = edit->rect();
    // The frame width must be set by hand, since initFrom fills in only the general widget state;
    // without it the style would report too wide a contents area.
    opt.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit);
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit) -
                           edit->textMargins();
    // Four pixels are held back, so a text that just touches the edges counts as cut.
    return QFontMetrics(edit->font()).horizontalAdvance(text) <= contents.width() - 4;
}

bool ShowsWhole(QComboBox* combo, const QString& text) {
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.rect = combo->rect();
    opt.frame = true;
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt,
                                                       QStyle::SC_ComboBoxEditField, combo);
    return QFontMetrics(combo->font()).horizontalAdvance(text) <= field.width() - 2;
}

// Zoomed and moved ranges come out of floating-point steps, so they are compared within 1e-9.
// Where a window must be kept or restored unchanged, the tests compare with EXPECT_EQ instead.
void ExpectWindow(const GraphRanges& got, const GraphRanges& want) {
    EXPECT_NEAR(got.xMin, want.xMin, 1e-9);
    EXPECT_NEAR(got.xMax, want.xMax, 1e-9);
    EXPECT_NEAR(got.yMin, want.yMin, 1e-9);
    EXPECT_NEAR(got.yMax, want.yMax, 1e-9);
}

class GraphViewInteraction : public testing::Test {
protected:
    // Can be called again within a test: the view is replaced, but the host stays, so recorded
    // messages and queued answers carry over. The default window is -10 to 10 on both axes.
    void Open(std::initializer_list<const char*> formulas, GraphRanges window = {}, int scale = 1) {
        m_view = std::make_unique<View>(m_profile, m_host, CLogicalScreen(scale));
        int k = 0;
        for (const char* text : formulas) {
            CFormulaEngine f;
            f.Parse(text);
            ASSERT_EQ(f.ResultText(), "") << text;
            m_view->m_model.AddEquation(std::string(CGraphModel::TitlePrefix(k++)) + text, f);
        }
        m_view->m_model.SetAngleMode(AngleMode::kRadians);
        m_view->m_model.SetGivenRanges(window);
        // The model is complete before show(), because opening the dialog computes its values and
        // labels from it. processEvents then lets the pending show and paint events run.
        m_view->show();
        QApplication::processEvents();
    }
    // The stylus as the user moves it: mouse events at logical points of the window.
    void Mouse(QEvent::Type type, QPoint logical) {
        const int scale = m_view->Screen().Scale();
        // Aims at the middle of the logical pixel: at scale 2, logical 20 becomes device 41, which
        // the view must map back to 20.
        const QPointF at(logical.x() * scale + scale / 2, logical.y() * scale + scale / 2);
        QMouseEvent event(type, at, m_view->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        // sendEvent delivers at once, so the effects can be checked on the next line without
        // running the event loop.
        QApplication::sendEvent(m_view.get(), &event);
    }
    void Tap(QPoint p) {
        Mouse(QEvent::MouseButtonPress, p);
        Mouse(QEvent::MouseButtonRelease, p);
    }
    void Drag(QPoint from, QPoint to) {
        Mouse(QEvent::MouseButtonPress, from);
        Mouse(QEvent::MouseMove, to);
        Mouse(QEvent::MouseButtonRelease, to);
    }
    void Tool(int command) {
        QToolButton* button = m_view->ToolButton(command);
        ASSERT_NE(button, nullptr);
        button->click();
    }
    std::string XText() const { return m_view->XValueEdit()->text().toStdString(); }
    QStringList Results() const { return Items(m_view->ResultsCombo()); }
    // Returns a reference to the model's live ranges. A test that compares before and after must
    // take a copy.
    const GraphRanges& Shown() const { return m_view->m_model.Ranges(); }
    // Labels are ordered X minimum, X maximum, Y minimum, Y maximum.
    std::string Label(int k) const { return m_view->m_model.RangeLabels()[k]; }

    CMemoryProfile m_profile;
    Host m_host;
    // Declared last and so destroyed first, while the profile and host it was built with still
    // exist.
    std::unique_ptr<View> m_view;
};

struct TapCase {
    const char* name;
    QPoint at;
    const char* x;
    const char* y;
};

TEST_F(GraphViewInteraction, ATapWithTraceOffShowsItsCoordinates) {
    // Columns 4 to 234 span X from -10 to 10. Y is -10 + 20 (261 - row) / 171, so row 175 gives 20
    // * 86 / 171 - 10 = 0.0585, and row 89, one above the row of Y = 10, gives 10.117.
    const TapCase kTaps[] = {
        {"middle column, row 175", {119, 175}, "0", "y = 0.058479532164"},
        {"top left corner", {4, 89}, "-10", "y = 10.116959064327"},
        {"bottom right corner", {234, 261}, "10", "y = -10"},
        {"top right corner", {234, 89}, "10", "y = 10.116959064327"},
        {"bottom left corner", {4, 261}, "-10", "y = -10"},
    };
    Open({"x"});
    // Trace is on when the dialog opens, so one press turns it off.
    Host::Press(*m_view, View::kTrace);
    EXPECT_FALSE(m_view->m_trace);
    for (const TapCase& c : kTaps) {
        SCOPED_TRACE(c.name);
        Tap(c.at);
        EXPECT_EQ(XText(), c.x);
        EXPECT_EQ(Results(), QStringList({c.y}));
        EXPECT_EQ(m_view->ResultsCombo()->currentIndex(), 0);
    }
    const QStringList before = Results();
    // Each point is one pixel out: column 3 is left of the first column, row 262 below the last
    // row.
    Tap({3, 175});
    Tap({119, 262});
    EXPECT_EQ(Results(), before) << "a tap outside the plot area shows nothing";
    EXPECT_EQ(Shown(), GraphRanges{});
}

TEST_F(GraphViewInteraction, ATapWithTraceOnListsEveryEquationAtTheTappedX) {
    Open({"x", "x^2", "1/x"}, {-10, 10, -10, 10}, 2);
    m_view->EquationCombo()->setCurrentIndex(1);
    // The last column is X = 10. x^2 is 100 there, far above the window, and is still listed:
    // values come from the formula, not from the drawn samples.
    Tap({234, 150});
    EXPECT_EQ(XText(), "10");
    EXPECT_EQ(Results(), QStringList({"R:F1(X) = 10", "G:F2(X) = 100", "B:F3(X) = 0.1"}));
    EXPECT_EQ(m_view->ResultsCombo()->currentIndex(), 1) << "the selected equation's line";
    Tap({119, 150});
    EXPECT_EQ(Results(), QStringList({"R:F1(X) = 0", "G:F2(X) = 0", "B:F3(X) = Out of range"}));
}

TEST_F(GraphViewInteraction, ATracedPointShowsWholeInTheXEditAndTheResultsLine) {
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        Open({"x/7", "x^2/10"}, {-10, 10, -10, 10}, scale);
        // Column 20 is X = -10 + 20 * 16 / 230 = -8.6087, a value that needs all twelve decimals
        // and a sign in the edit and in both result lines.
        Tap({20, 100});
        EXPECT_EQ(XText(), "-8.608695652174");
        EXPECT_EQ(Results(),
                  QStringList({"R:F1(X) = -1.229813664596", "G:F2(X) = 7.410964083176"}));
        EXPECT_TRUE(ShowsWhole(m_view->XValueEdit(), m_view->XValueEdit()->text()));
        EXPECT_TRUE(ShowsWhole(m_view->ResultsCombo(), m_view->ResultsCombo()->currentText()));
    }
}

TEST_F(GraphViewInteraction, AnXTooLongForItsEditShowsItsSign) {
    Open({"x"}, {-3e15, 3e15, -10, 10});
    Host::Press(*m_view, View::kTrace);
    // Column 20 is now -3e15 + 6e15 * 16 / 230. With the caret at the end the edit would scroll
    // and hide the minus sign, so the caret has to be at the start.
    Tap({20, 100});
    EXPECT_EQ(XText(), "-2.582608695652e+015");
    EXPECT_EQ(m_view->XValueEdit()->cursorPosition(), 0) << "the edit shows the beginning";
}

TEST_F(GraphViewInteraction, TheCombosFollowEachOtherOnlyWhileTracing) {
    Open({"x", "x^2", "1/x"});
    Host::Choose(*m_view, View::kEquations, 2);
    EXPECT_EQ(m_view->ResultsCombo()->currentIndex(), 2);
    Host::Choose(*m_view, View::kResults, 1);
    EXPECT_EQ(m_view->EquationCombo()->currentIndex(), 1);
    Host::Press(*m_view, View::kTrace);
    // With trace off the results line stays at 1, where the earlier choice left it.
    Host::Choose(*m_view, View::kEquations, 0);
    EXPECT_EQ(m_view->ResultsCombo()->currentIndex(), 1);
}

TEST_F(GraphViewInteraction, GoingToTheXEditEndsADragAndShowsTheInputPanel) {
    Open({"x"});
    // Focus only moves within an active window; otherwise setFocus would not produce the focus
    // event that ends the drag.
    m_view->activateWindow();
    Mouse(QEvent::MouseButtonPress, {20, 100});
    Mouse(QEvent::MouseMove, {60, 150});
    EXPECT_TRUE(m_view->m_rubberBand);
    m_view->XValueEdit()->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(m_view->m_rubberBand);
    EXPECT_EQ(m_host.m_inputPanelShows, 1);
    Mouse(QEvent::MouseButtonRelease, {60, 150});
    EXPECT_EQ(Shown(), GraphRanges{}) << "the drag ended, so the release does not zoom";
}

// The move already updates X and Y for the current corner, and the release turns the two corners
// into the new window. Trace is still on here, yet the result is a single "y =" line instead of
// the equation's value.
TEST_F(GraphViewInteraction, DraggingARectangleZoomsIntoIt) {
    Open({"x"});
    Mouse(QEvent::MouseButtonPress, {20, 100});
    Mouse(QEvent::MouseMove, {60, 150});
    EXPECT_EQ(XText(), "-5.130434782609") << "a drag shows the coordinates whatever the trace";
    EXPECT_EQ(Results(), QStringList({"y = 2.982456140351"}));
    const QImage during = m_view->grab().toImage();
    EXPECT_EQ(during.pixelColor(20, 100), QColor(0, 0, 0)) << "the rectangle inverts white";
    EXPECT_EQ(during.pixelColor(40, 125), QColor(255, 255, 255)) << "and not its inside";
    Mouse(QEvent::MouseButtonRelease, {60, 150});

    // Both corners are converted with the old window, -10 to 10. Rows count downwards, so the
    // lower row, 150, gives the minimum Y.
    ExpectWindow(Shown(),
                 {PixelToX({}, 20), PixelToX({}, 60), PixelToY({}, 150), PixelToY({}, 100)});
    EXPECT_EQ(Label(0), "-8.608695652174");
    EXPECT_EQ(Label(3), "8.830409356725");
    EXPECT_FALSE(m_view->m_navigator.m_atInitialWindow);
    EXPECT_TRUE(m_host.m_messages.empty());
    EXPECT_EQ(m_view->grab().toImage().pixelColor(20, 100), QColor(255, 255, 255))
        << "the rectangle is gone";
    // The samples are those of the new window, which y = x passes below.
    for (const PixelSample& s : m_view->m_model.Samples(0)) {
        ASSERT_FALSE(s.Has());
    }
}

TEST_F(GraphViewInteraction, SmallDragsDoNotZoomAndAZeroWidthIsRefused) {
    Open({"x"});
    // The first drag is only 5 pixels wide, the second only 5 high, and the third is released at
    // row 270, below the plot area.
    Drag({20, 100}, {25, 200});
    Drag({20, 100}, {200, 105});
    Drag({20, 100}, {200, 270});
    EXPECT_EQ(Shown(), GraphRanges{});
    EXPECT_TRUE(m_host.m_messages.empty());

    // Doubles near 1e16 are 2 apart. Columns 20 and 40 stand for offsets of 0.14 and 0.35 at most,
    // and both round to 1e16, so the zoomed window would have no width.
    Open({"x"}, {1e16, 1e16 + 2, -10, 10});
    m_host.m_messageAnswers.push_back(IDOK);
    Drag({20, 100}, {40, 120});
    EXPECT_EQ(m_host.MessageTexts(), QStringList({"Can not draw graph(X min = X max)"}));
    EXPECT_EQ(m_host.m_messages[0].icon, MsgIcon::Stop);
    EXPECT_EQ(Shown(), (GraphRanges{1e16, 1e16 + 2, -10, 10}));
}

// The keyboard of the plot window, as the user types: the window active, keys from the focus.
class GraphViewKeys : public GraphViewInteraction {
protected:
    void OpenActive(std::initializer_list<const char*> formulas) {
        Open(formulas);
        m_view->activateWindow();
        // Key presses go to the focused widget, and a window has one only once it is active. Focus
        // then goes to the trace button, because the X edit would take the arrow keys for its
        // caret.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_view.get()));
        Control(View::kTrace)->setFocus();
    }
    QWidget* Control(int id) const { return m_view->Control(id); }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // Without a focused widget the key goes to the dialog itself.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : m_view.get(), key, mods);
    }
};

TEST_F(GraphViewKeys, LeftAndRightTraceByAColumnAndShiftByTen) {
    // Column c stands for X = -10 + 20 (c - 4) / 230; "X =" 0 lies nearest column 119.
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* x;        // 2/23, 25/23, -10, -10 + 2/23
        const char* results;  // the first equation's line
    };
    // The steps build on each other: the column goes from 119 to 120, 130, 129 and back to 119.
    // Column 130 is X = -10 + 20 * 126 / 230 = 0.9565.
    const Step kSteps[] = {
        {Qt::Key_Right, Qt::NoModifier, "0.086956521739", "R:F1(X) = 0.086956521739"},
        {Qt::Key_Right, Qt::ShiftModifier, "0.95652173913", "R:F1(X) = 0.95652173913"},
        {Qt::Key_Left, Qt::NoModifier, "0.869565217391", "R:F1(X) = 0.869565217391"},
        {Qt::Key_Left, Qt::ShiftModifier, "0", "R:F1(X) = 0"},
    };
    OpenActive({"x", "x^2"});
    for (const Step& s : kSteps) {
        SCOPED_TRACE(s.x);
        Key(s.key, s.mods);
        EXPECT_EQ(XText(), s.x);
        ASSERT_EQ(Results().size(), 2);
        EXPECT_EQ(Results()[0], s.results);
    }
    // Column 119 is 115 columns from the first. Eleven jumps of ten reach column 9, the twelfth is
    // cut short at column 4, and the thirteenth must change nothing.
    for (int k = 0; k < 13; ++k) {
        Key(Qt::Key_Left, Qt::ShiftModifier);
    }
    EXPECT_EQ(XText(), "-10") << "the trace stops at the first column";
    Key(Qt::Key_Right);
    // Cal squares the shown X: 9.913043478261^2 = 98.268431001892945...
    EXPECT_EQ(Results(), QStringList({"R:F1(X) = -9.913043478261", "G:F2(X) = 98.268431001893"}));
    EXPECT_EQ(Shown(), GraphRanges{}) << "tracing leaves the window as it is";

    // In the "X =" edit the arrows move the caret.
    m_view->XValueEdit()->setFocus();
    m_view->XValueEdit()->setCursorPosition(0);
    Key(Qt::Key_Right);
    EXPECT_EQ(m_view->XValueEdit()->cursorPosition(), 1);
    EXPECT_EQ(XText(), "-9.913043478261");
    // and the signs are typed, not zooms.
    m_view->XValueEdit()->clear();
    Key(Qt::Key_Minus);
    Key(Qt::Key_Plus);
    EXPECT_EQ(XText(), "-+");
    EXPECT_EQ(Shown(), GraphRanges{});
}

TEST_F(GraphViewKeys, UpAndDownSwitchTheTracedEquation) {
    OpenActive({"x", "x^2", "1/x"});
    // The third Down and the last Up meet the ends of the list, where the selection stays put
    // instead of wrapping round.
    const int kWant[] = {1, 2, 2, 1, 0, 0};  // Down, Down, Down, Up, Up, Up
    const Qt::Key kKeys[] = {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down,
                             Qt::Key_Up,   Qt::Key_Up,   Qt::Key_Up};
    for (int k = 0; k < 6; ++k) {
        Key(kKeys[k]);
        EXPECT_EQ(m_view->EquationCombo()->currentIndex(), kWant[k]) << k;
        EXPECT_EQ(m_view->ResultsCombo()->currentIndex(), kWant[k]) << k;
    }
}

TEST_F(GraphViewKeys, ZoomMoveResetAndUndoKeysStepTheWindow) {
    struct KeyCase {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        GraphRanges after;
    };
    // A zoom or a move shifts the limits by a fifth of the span: 20 / 5 = 4, so zooming in gives
    // -6 to 6 and moving left gives -14 to 6.
    const KeyCase kCases[] = {
        {"+", Qt::Key_Plus, Qt::NoModifier, {-6, 6, -6, 6}},
        {"= (the + key unshifted)", Qt::Key_Equal, Qt::NoModifier, {-6, 6, -6, 6}},
        {"-", Qt::Key_Minus, Qt::NoModifier, {-14, 14, -14, 14}},
        {"Ctrl+Left", Qt::Key_Left, Qt::ControlModifier, {-14, 6, -10, 10}},
        {"Ctrl+Right", Qt::Key_Right, Qt::ControlModifier, {-6, 14, -10, 10}},
        {"Ctrl+Up", Qt::Key_Up, Qt::ControlModifier, {-10, 10, -6, 14}},
        {"Ctrl+Down", Qt::Key_Down, Qt::ControlModifier, {-10, 10, -14, 6}},
    };
    for (const KeyCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case opens a new view, so its result is one step from the opening window and not
        // from the previous case.
        OpenActive({"x"});
        Key(c.key, c.mods);
        ExpectWindow(Shown(), c.after);
        EXPECT_FALSE(m_view->m_navigator.m_atInitialWindow);
    }
    OpenActive({"x"});
    Key(Qt::Key_Plus);
    Key(Qt::Key_Plus);
    // The second zoom took the window to -3.6 to 3.6; undo must return to the first zoom, not to
    // the opening window.
    Key(Qt::Key_Z, Qt::ControlModifier);
    ExpectWindow(Shown(), {-6, 6, -6, 6});
    Key(Qt::Key_Home);
    EXPECT_EQ(Shown(), GraphRanges{});
    EXPECT_TRUE(m_host.m_messages.empty());
}

TEST_F(GraphViewKeys, CtrlShiftCCopiesTheResultsLinesValue) {
    OpenActive({"x", "x^2"});
    // Right moves to the column after X = 0 and Down selects x^2. The copied text is the bare
    // number, without the "G:F2(X) = " in front of it.
    Key(Qt::Key_Right);
    Key(Qt::Key_Down);
    Key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "0.007561436673");  // 0.086956521739^2
}

TEST_F(GraphViewKeys, CtrlSSavesTheGraphAndEscapeCloses) {
    OpenActive({"x"});
    m_host.m_fileNames.push_back(QString());  // the user cancels the file dialog
    Key(Qt::Key_S, Qt::ControlModifier);
    // The host records the request even though it is cancelled, so the filter can still be
    // checked.
    ASSERT_EQ(m_host.m_fileDialogs.size(), 1u);
    EXPECT_EQ(m_host.m_fileDialogs[0].filter, "BMP(*.bmp)");
    Key(Qt::Key_Escape);
    EXPECT_FALSE(m_view->isVisible());
    EXPECT_EQ(m_view->result(), QDialog::Rejected);
}

TEST(GraphViewDlg, TheToolTipsNameTheKeys) {
    CMemoryProfile profile;
    CScriptedHost host;
    CGraphViewDlg view(profile, host, CLogicalScreen());
    QStringList tips;
    for (const auto& def : CGraphViewDlg::ToolButtons()) {
        tips << view.ToolButton(def.command)->toolTip();
    }
    EXPECT_EQ(tips,
              QStringList({"Graph Options", "Zoom In (+)", "Zoom Out (-)", "Reset (Home)",
                           "Undo (Ctrl+Z)", "Move Left (Ctrl+Left)", "Move Right (Ctrl+Right)",
                           "Move Up (Ctrl+Up)", "Move Down (Ctrl+Down)"}));
    EXPECT_EQ(view.Control(CGraphViewDlg::kSaveGraph)->toolTip(), "Save Graph (Ctrl+S)");
    EXPECT_EQ(view.Control(CGraphViewDlg::kClose)->toolTip(), "Close (Esc)");
}

struct ToolCase {
    const char* name;
    int command;
    GraphRanges after;
    const char* xMinLabel;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ToolCase. Without it, a failing case would be printed as raw bytes.
void PrintTo(const ToolCase& c, std::ostream* os) {
    *os << c.name;
}

// The parameter interface is added separately because the base fixture already derives from
// testing::Test; TestWithParam would bring in a second copy of it.
class GraphViewToolStep : public GraphViewInteraction,
                          public testing::WithParamInterface<ToolCase> {};

TEST_P(GraphViewToolStep, ChangesTheWindowLabelsAndSamples) {
    const ToolCase& c = GetParam();
    Open({"x"}, {-1000, 1000, -1000, 1000});
    Tool(c.command);
    ExpectWindow(Shown(), c.after);
    EXPECT_EQ(Label(0), c.xMinLabel) << "the window's display settings";
    EXPECT_FALSE(m_view->m_navigator.m_atInitialWindow);
    // Index 229 is at the right edge, where y = x is close to the X maximum. If that exceeds the Y
    // maximum there is no point and y is 0: so for MoveRight, 1400 against 1000, but not for
    // ZoomIn, 600 against 600.
    EXPECT_EQ(m_view->m_model.Samples(0)[229].y == 0, c.after.yMax < c.after.xMax);
    Tool(View::kUndo);
    EXPECT_EQ(Shown(), (GraphRanges{-1000, 1000, -1000, 1000}));
    // The label must return together with the window, again with its thousands separator.
    EXPECT_EQ(Label(0), "-1,000");
    EXPECT_GT(m_host.m_inputPanelHides, 0);
}

const ToolCase kTools[] = {
    {"ZoomIn", View::kZoomIn, {-600, 600, -600, 600}, "-600"},
    {"ZoomOut", View::kZoomOut, {-1400, 1400, -1400, 1400}, "-1,400"},
    {"MoveLeft", View::kMoveLeft, {-1400, 600, -1000, 1000}, "-1,400"},
    {"MoveRight", View::kMoveRight, {-600, 1400, -1000, 1000}, "-600"},
    {"MoveUp", View::kMoveUp, {-1000, 1000, -600, 1400}, "-1,000"},
    {"MoveDown", View::kMoveDown, {-1000, 1000, -1400, 600}, "-1,000"},
};

// The case names become part of the test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Toolbar, GraphViewToolStep, testing::ValuesIn(kTools),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GraphViewInteraction, UndoGoesOneStepBackAndResetToTheOpeningWindow) {
    Open({"x"});
    Tool(View::kUndo);
    Tool(View::kReset);
    EXPECT_EQ(Shown(), GraphRanges{}) << "nothing to undo or reset at the opening window";
    Tool(View::kZoomIn);
    Tool(View::kZoomIn);
    // This must be a copy; a reference would follow the third zoom and the undo, and the
    // comparison below would prove nothing.
    const GraphRanges second = Shown();
    Tool(View::kZoomIn);
    Tool(View::kUndo);
    EXPECT_EQ(Shown(), second);
    Tool(View::kReset);
    EXPECT_EQ(Shown(), GraphRanges{});
    EXPECT_EQ(Label(1), "10");
    // Reset leaves no step to go back to, so this must not bring the zoomed window back.
    Tool(View::kUndo);
    EXPECT_EQ(Shown(), GraphRanges{}) << "Undo after Reset does nothing";
    EXPECT_TRUE(m_host.m_messages.empty());
}

TEST_F(GraphViewInteraction, AWindowThatOverflowsIsRefusedAndKept) {
    Open({"x"}, {0, 1.5e308, -10, 10});
    // Gives Undo something to return to. The move changes only Y, so the large X maximum does no
    // harm yet.
    Tool(View::kMoveUp);
    const GraphRanges shown = Shown();
    m_host.m_messageAnswers = {IDOK, IDOK};
    // A fifth of 1.5e308 is 3e307, and the widened maximum of 1.8e308 is beyond the largest
    // double, about 1.797e308.
    Tool(View::kZoomOut);
    Tool(View::kZoomOut);
    EXPECT_EQ(m_host.MessageTexts(), QStringList({kOutOfRange, kOutOfRange}));
    EXPECT_EQ(Shown(), shown);
    // Had a refused zoom replaced the undo window, this would return to the moved window and not
    // to the one before the move.
    Tool(View::kUndo);
    EXPECT_EQ(Shown(), (GraphRanges{0, 1.5e308, -10, 10})) << "the undo window is kept too";
}

TEST_F(GraphViewInteraction, GraphOptionsChangesTheWindowAndFlags) {
    Open({"x"});
    Tool(View::kZoomIn);
    // The script runs inside the Tool call below, while the options dialog is open. The dialog
    // starts from the zoomed window, so the expected limits are -6 and 6 and not the opening ones.
    m_host.m_modalScripts.push_back([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Plotter Options");
        auto& o = static_cast<CPlotOptionsDlg&>(d);
        EXPECT_EQ(o.Caption(CPlotOptionsDlg::kXMin), "-6");
        EXPECT_EQ(o.Caption(CPlotOptionsDlg::kYMax), "6");
        EXPECT_TRUE(o.IsControlChecked(CPlotOptionsDlg::kGrid));
        Host::SetText(d, CPlotOptionsDlg::kXMax, "12345.5");
        Host::Press(d, CPlotOptionsDlg::kGrid);
        Host::Press(d, CPlotOptionsDlg::kOk);
        return d.result();
    });
    Tool(View::kGraphOptions);
    EXPECT_EQ(Shown(), (GraphRanges{-6, 12345.5, -6, 6}));
    EXPECT_FALSE(m_view->m_model.Grid());
    EXPECT_TRUE(m_view->m_model.Line());
    EXPECT_EQ(Label(1), "12345.5") << "after the options, the plain format";
    Tool(View::kMoveLeft);
    // The span is 12351.5 and a fifth of it 2470.3, so the X maximum moves from 12345.5 to 9875.2.
    EXPECT_EQ(Label(1), "9,875.2") << "after a step, the window's display settings again";
    Tool(View::kUndo);
    EXPECT_EQ(Shown(), (GraphRanges{-6, 12345.5, -6, 6}));
    // Also makes the next part start at the opening window, so the cancelled dialog can be shown
    // to leave the initial-window mark set.
    Tool(View::kReset);

    m_host.m_modalScripts.push_back([](QDialog& d) {
        Host::SetText(d, CPlotOptionsDlg::kXMin, "5");
        Host::Press(d, CPlotOptionsDlg::kLine);
        // Both edits are made in the dialog only; Cancel must keep them from reaching the model.
        Host::Press(d, CPlotOptionsDlg::kCancel);
        return d.result();
    });
    Tool(View::kGraphOptions);
    EXPECT_EQ(Shown(), GraphRanges{});
    EXPECT_TRUE(m_view->m_model.Line());
    EXPECT_TRUE(m_view->m_navigator.m_atInitialWindow);
}

TEST_F(GraphViewInteraction, GraphOptionsRefusesABadWindowAndStaysOpen) {
    Open({"x"});
    m_host.m_messageAnswers = {IDOK, IDOK};
    m_host.m_modalScripts.push_back([](QDialog& d) {
        // Each limit fits in a double, but the width of 2e308 does not.
        Host::SetText(d, CPlotOptionsDlg::kXMin, "-1e308");
        Host::SetText(d, CPlotOptionsDlg::kXMax, "1e308");
        Host::Press(d, CPlotOptionsDlg::kOk);
        // A refused OK must leave the dialog open, or the second attempt below would have nothing
        // to act on.
        EXPECT_TRUE(d.isVisible());
        Host::SetText(d, CPlotOptionsDlg::kXMin, "1");
        Host::SetText(d, CPlotOptionsDlg::kXMax, "1");
        Host::Press(d, CPlotOptionsDlg::kOk);
        Host::Press(d, CPlotOptionsDlg::kCancel);
        return d.result();
    });
    Tool(View::kGraphOptions);
    EXPECT_EQ(
        m_host.MessageTexts(),
        QStringList(
            {kOutOfRange, "The maximum value of X should be bigger than the minimum value of X."}));
    EXPECT_EQ(Shown(), GraphRanges{});
}

class GraphViewSave : public GraphViewInteraction {
protected:
    QString Path(const char* name) const { return m_dir.filePath(name); }
    // A file that cannot be opened reads as empty, so a missing file fails the size check of the
    // calling test.
    static QByteArray Content(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The directory and its contents are removed with the fixture, and each test gets a new one.
    QTemporaryDir m_dir;
};

TEST_F(GraphViewSave, WritesThePictureAsThe16ColourBitmap) {
    Open({"x", "0-x", "x*0+5"}, {-10, 10, -10, 10}, 2);
    m_host.m_fileNames.push_back(Path("graph.bmp"));
    Host::Press(*m_view, View::kSaveGraph);
    ASSERT_EQ(m_host.m_fileDialogs.size(), 1u);
    EXPECT_TRUE(m_host.m_fileDialogs[0].save);
    EXPECT_EQ(m_host.m_fileDialogs[0].filter, "BMP(*.bmp)");
    EXPECT_EQ(m_host.m_fileDialogs[0].defaultSuffix, "bmp");
    EXPECT_TRUE(m_host.m_messages.empty());

    const QByteArray bytes = Content(Path("graph.bmp"));
    // 234 pixels at two to a byte take 117 bytes, padded to 120 because bitmap rows are multiples
    // of four. 176 such rows plus 118 bytes of headers and palette make 21238.
    ASSERT_EQ(bytes.size(), 21238);
    // Each curve's colour at its sample of column 150 (clear of the labels), in the file's
    // bottom-up rows.
    const uint8_t kIndex[3] = {5, 9, 13};
    for (int k = 0; k < 3; ++k) {
        const PixelSample s = m_view->m_model.Samples(k)[150];
        const int x = s.x - kImageLeft;
        // The file's first row is the bottom of the picture, so the row is counted from the last
        // line.
        const int row = kImageHeight - 1 - (s.y - kImageTop);
        const uint8_t byte = static_cast<uint8_t>(bytes[118 + row * 120 + x / 2]);
        // The left pixel of each pair is in the high half of the byte. Index 150 is window column
        // 154 and picture column 152, which is even, so byte 76 of the row is read and its high
        // half compared.
        EXPECT_EQ(x % 2 == 0 ? byte >> 4 : byte & 0x0f, kIndex[k]) << k;
    }

    // Qt reads back the painted picture: every pixel painted in a palette colour is unchanged
    // (the smoothed edges of the texts go to their nearest entries).
    const QImage saved(Path("graph.bmp"), "BMP");
    const QImage painted = m_view->GraphImage();
    ASSERT_EQ(saved.size(), QSize(234, 176)) << "the logical picture at every scale";
    int paletteColoured = 0;
    for (int y = 0; y < 176; ++y) {
        for (int x = 0; x < 234; ++x) {
            const QColor c = painted.pixelColor(x, y);
            const PaletteColor& p = kGraphPalette[NearestPaletteIndex(
                static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
                static_cast<uint8_t>(c.blue()))];
            // Colours that are not exactly in the palette are skipped, since they cannot survive
            // 16 colours. The count at the end makes sure the comparison covered more than 80% of
            // the picture and did not pass by skipping.
            if (QColor(p.red, p.green, p.blue) == c) {
                ++paletteColoured;
                ASSERT_EQ(saved.pixelColor(x, y), c) << x << "," << y;
            }
        }
    }
    EXPECT_GT(paletteColoured, 234 * 176 * 8 / 10);
}

TEST_F(GraphViewSave, CancellingTheFileDialogWritesNothing) {
    Open({"x"});
    m_host.m_fileNames.push_back(QString());
    Host::Press(*m_view, View::kSaveGraph);
    EXPECT_TRUE(m_host.m_messages.empty());
    EXPECT_TRUE(QDir(m_dir.path()).isEmpty());
}

TEST_F(GraphViewSave, AFileThatCannotBeWrittenShowsFileErrorAndKeepsWhatWasThere) {
    Open({"x"});
    // A directory with the target's name blocks the first save, and a missing parent directory the
    // second. The file inside shows that the directory was not cleared away to make room.
    QDir(m_dir.path()).mkdir("graph.bmp");
    QFile inside(Path("graph.bmp/earlier.bmp"));
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.write("earlier");
    inside.close();
    m_host.m_fileNames = {Path("graph.bmp"), Path("missing/graph.bmp")};
    m_host.m_messageAnswers = {IDOK, IDOK};
    Host::Press(*m_view, View::kSaveGraph);
    Host::Press(*m_view, View::kSaveGraph);
    EXPECT_EQ(m_host.MessageTexts(), QStringList({"File Error", "File Error"}));
    EXPECT_EQ(m_host.m_messages[0].caption, "");
    EXPECT_EQ(m_host.m_messages[0].icon, MsgIcon::None);
    EXPECT_EQ(m_host.m_messages[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(Content(Path("graph.bmp/earlier.bmp")), "earlier");
    // Neither attempt may leave a partial or temporary file behind.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList({"graph.bmp"}));
}

TEST_F(GraphViewSave, AnEarlierFileIsReplacedWhole) {
    Open({"x"});
    QFile earlier(Path("graph.bmp"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    // Longer than the bitmap, so writing over it without cutting it off would leave a tail and a
    // size of 30000.
    earlier.write(QByteArray(30000, 'x'));
    earlier.close();
    m_host.m_fileNames.push_back(Path("graph.bmp"));
    Host::Press(*m_view, View::kSaveGraph);
    EXPECT_EQ(Content(Path("graph.bmp")).size(), 21238);
}

}  // namespace
