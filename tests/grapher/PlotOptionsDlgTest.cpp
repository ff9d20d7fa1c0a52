/*
 * Drives the plotter's options dialog through its controls, with a scripted host that records
 * message boxes and supplies their answers. The dialog takes its window and flags from public
 * members when shown and writes them back only when OK accepts the input; Cancel or a refused OK
 * leaves the members as they were. The tests follow that path from formatting and typing through
 * checking to the result, and end with the clipboard buttons.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <string>

#include "grapher/PlotOptionsDlg.h"
#include "platform/ScriptedHost.h"

namespace {

using Dlg = CPlotOptionsDlg;

constexpr const char* kXMessage =
    "The maximum value of X should be bigger than the minimum value of X.";
constexpr const char* kYMessage =
    "The maximum value of Y should be bigger than the minimum value of Y.";

class PlotOptionsDlgTest : public testing::Test {
protected:
    void Open() { m_dlg.show(); }
    std::string Text(int id) const { return m_dlg.Caption(id).toStdString(); }
    void Enter(const char* xMin, const char* xMax, const char* yMin, const char* yMax) {
        CScriptedHost::SetText(m_dlg, Dlg::kXMin, xMin);
        CScriptedHost::SetText(m_dlg, Dlg::kXMax, xMax);
        CScriptedHost::SetText(m_dlg, Dlg::kYMin, yMin);
        CScriptedHost::SetText(m_dlg, Dlg::kYMax, yMax);
    }
    void Press(int id) { CScriptedHost::Press(m_dlg, id); }

    // The dialog is built with the host, so the host has to be declared first; it is then also
    // destroyed last.
    CScriptedHost m_host;
    CPlotOptionsDlg m_dlg{m_host, CLogicalScreen(1)};
};

TEST_F(PlotOptionsDlgTest, ShowsTheWindowAndFlagsItWasGiven) {
    // The members have to be set before Open, which is when the controls are filled from them.
    m_dlg.m_xMin = -2.5;
    m_dlg.m_xMax = 1e20;
    m_dlg.m_yMin = 0;
    m_dlg.m_yMax = 0.125;
    m_dlg.m_grid = false;
    m_dlg.m_line = true;
    m_dlg.m_coordinates = false;
    Open();
    EXPECT_EQ(m_dlg.windowTitle(), "Plotter Options");
    EXPECT_EQ(Text(Dlg::kXMin), "-2.5");
    // The exponent is shown with three digits, where printf on Linux would write 1e+20.
    EXPECT_EQ(Text(Dlg::kXMax), "1e+020");
    EXPECT_EQ(Text(Dlg::kYMin), "0");
    EXPECT_EQ(Text(Dlg::kYMax), "0.125");
    EXPECT_FALSE(m_dlg.IsControlChecked(Dlg::kGrid));
    EXPECT_TRUE(m_dlg.IsControlChecked(Dlg::kLine));
    EXPECT_FALSE(m_dlg.IsControlChecked(Dlg::kCoordinates));
    EXPECT_EQ(m_dlg.InputTarget(), Dlg::kXMin);
}

TEST_F(PlotOptionsDlgTest, SignsPointsAndExponentsCanBeTyped) {
    Open();
    CScriptedHost::Type(m_dlg, Dlg::kXMin, "-6.28");
    CScriptedHost::Type(m_dlg, Dlg::kXMax, "+6.28");
    CScriptedHost::Type(m_dlg, Dlg::kYMin, "-1.5e-3");
    CScriptedHost::Type(m_dlg, Dlg::kYMax, "2E+2");
    Press(Dlg::kOk);
    EXPECT_EQ(m_dlg.result(), QDialog::Accepted);
    EXPECT_EQ(m_dlg.Ranges(), (GraphRanges{-6.28, 6.28, -1.5e-3, 200}));
}

TEST_F(PlotOptionsDlgTest, OkHandsBackTheTypedWindowAndFlags) {
    Open();
    // The blank before -1.5 must be accepted. Grid and coordinates start checked, so one press
    // clears each, while the untouched line flag stays true.
    Enter("0", "6.28", " -1.5", "1.5");
    Press(Dlg::kGrid);
    Press(Dlg::kCoordinates);
    Press(Dlg::kOk);
    EXPECT_EQ(m_dlg.result(), QDialog::Accepted);
    EXPECT_EQ(m_dlg.Ranges(), (GraphRanges{0, 6.28, -1.5, 1.5}));
    EXPECT_FALSE(m_dlg.m_grid);
    EXPECT_TRUE(m_dlg.m_line);
    EXPECT_FALSE(m_dlg.m_coordinates);
    EXPECT_TRUE(m_host.m_messages.empty());
}

TEST_F(PlotOptionsDlgTest, CancelHandsBackNothing) {
    Open();
    Enter("1", "2", "3", "4");
    Press(Dlg::kLine);
    Press(Dlg::kCancel);
    EXPECT_EQ(m_dlg.result(), QDialog::Rejected);
    // Both the edits and the line box were changed on screen, yet the members still hold the
    // defaults.
    EXPECT_EQ(m_dlg.Ranges(), GraphRanges{});
    EXPECT_TRUE(m_dlg.m_line);
}

struct RefusedCase {
    const char* name;
    const char* xMin;
    const char* xMax;
    const char* yMin;
    const char* yMax;
    const char* message;
    MsgIcon icon;
};

TEST_F(PlotOptionsDlgTest, ABadWindowIsRefusedAndTheDialogStaysOpen) {
    // X is checked before Y, so a window wrong in both gets the X message. The span from -1e308 to
    // 1e308 is too large for a double, and 1e-310 is too small to divide the plot's height by.
    // 1e999 is no double at all and counts as a failure to read the number, with the milder icon.
    const RefusedCase kCases[] = {
        {"X min equal to X max", "0", "0", "-10", "10", kXMessage, MsgIcon::Stop},
        {"X min above X max", "1", "0", "-10", "10", kXMessage, MsgIcon::Stop},
        {"Y min equal to Y max", "-10", "10", "2", "2", kYMessage, MsgIcon::Stop},
        {"X checked before Y", "5", "5", "2", "2", kXMessage, MsgIcon::Stop},
        {"a span too large for a number", "-1e308", "1e308", "-10", "10",
         "Out of range(overflow or underflow)", MsgIcon::Stop},
        {"a span too small for its scale", "-10", "10", "0", "1e-310",
         "Out of range(overflow or underflow)", MsgIcon::Stop},
        {"not a number", "-10", "ten", "-10", "10", "Please enter a number.", MsgIcon::Exclamation},
        {"a number beyond doubles", "-10", "10", "-10", "1e999", "Please enter a number.",
         MsgIcon::Exclamation},
    };
    Open();
    for (const RefusedCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // The same open dialog serves all cases, so old messages are cleared to let the count of
        // one speak for this case alone.
        m_host.m_messages.clear();
        m_host.m_messageAnswers.push_back(IDOK);
        Enter(c.xMin, c.xMax, c.yMin, c.yMax);
        Press(Dlg::kOk);
        ASSERT_EQ(m_host.m_messages.size(), 1u);
        EXPECT_EQ(m_host.m_messages[0].text.toStdString(), c.message);
        EXPECT_EQ(m_host.m_messages[0].icon, c.icon);
        EXPECT_TRUE(m_dlg.isVisible());
        EXPECT_EQ(m_dlg.Ranges(), GraphRanges{}) << "nothing is handed back";
        EXPECT_EQ(Text(Dlg::kXMin), c.xMin) << "the typed values stay";
    }
}

TEST_F(PlotOptionsDlgTest, ClipboardActsOnTheEditThatLastHadTheFocus) {
    Open();
    // Qt moves the focus only inside the active window, and the events that tell the dialog about
    // it have to be processed before the check.
    m_dlg.activateWindow();
    auto* yMax = m_dlg.ControlAs<QLineEdit>(Dlg::kYMax);
    yMax->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(m_dlg.InputTarget(), Dlg::kYMax);
    EXPECT_GT(m_host.m_inputPanelShows, 0);
    yMax->selectAll();
    Press(Dlg::kCut);
    EXPECT_EQ(Text(Dlg::kYMax), "");
    EXPECT_EQ(QApplication::clipboard()->text(), "10");
    Press(Dlg::kPaste);
    // The second paste adds to the first because nothing is selected any more. Pressing the
    // buttons must not change the target: X min keeps its -10.
    Press(Dlg::kPaste);
    EXPECT_EQ(Text(Dlg::kYMax), "1010");
    EXPECT_EQ(Text(Dlg::kXMin), "-10");
}

}  // namespace
