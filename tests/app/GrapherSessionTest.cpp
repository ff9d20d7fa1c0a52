/*
 * Runs the grapher inside the session fixture's frame, backed by a real settings file, and checks
 * what is still there after leaving and returning. The helpers read the equation list, the history
 * and the window fields from whichever grapher is live, and add equations through the formula
 * field and its button. One test leaves with a valid window, the other with windows that cannot be
 * used.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "SessionFixture.h"
#include "grapher/GraphGeometry.h"
#include "grapher/GrapherDlg.h"
#include "grapher/GrapherKeypad.h"

using namespace GrapherKeys;

namespace {

class GrapherSessionTest : public CSessionTest {
protected:
    // Looked up on every call because a switch or restart destroys the dialog; gives null while
    // another mode is live.
    CGrapherDlg* Grapher() const { return dynamic_cast<CGrapherDlg*>(m_frame->LiveDialog()); }
    QLineEdit* Edit(int id) const { return Grapher()->ControlAs<QLineEdit>(id); }
    QStringList Equations() const {
        QStringList items;
        for (int i = 0; i < Grapher()->EquationList()->count(); ++i) {
            items << Grapher()->EquationList()->itemText(i);
        }
        return items;
    }
    QStringList History() const {
        QStringList items;
        for (const std::string& e : Grapher()->History().Entries()) {
            items << QString::fromStdString(e);
        }
        return items;
    }
    void Add(const QString& text) {
        Grapher()->FormulaField()->setText(text);
        Grapher()->ControlAs<QPushButton>(kAdd)->click();
    }
};

// What the grapher holds comes back after another mode and after a restart, through the real
// settings file: the new dialog reads the store before the old one writes.
TEST_F(GrapherSessionTest, EquationsWindowAngleAndHistorySurviveAModeSwitchAndARestart) {
    Start();
    Choose(Cmd::kModeGrapher);
    ASSERT_NE(Grapher(), nullptr);
    // The trailing blanks are part of the check: the texts must come back character for character,
    // not trimmed.
    const QStringList equations = {"sin x ", "x^2/10", "1/x  "};
    for (const QString& e : equations) {
        Add(e);
    }
    Grapher()->ControlAs<QPushButton>(kAngle)->click();
    // These are compared as text, not as numbers, so "1e1" may not return as "10" or "-0" as "0".
    const char* const window[4] = {" -2.50 ", "1e1", "-0", "+20"};
    const int edits[4] = {kXMin, kXMax, kYMin, kYMax};
    for (int i = 0; i < 4; ++i) {
        Edit(edits[i])->setText(window[i]);
    }
    // Returns nothing so that ASSERT_NE can be used inside; a failure leaves the lambda, not the
    // test.
    auto expectAsLeft = [&](const char* when) {
        ASSERT_NE(Grapher(), nullptr) << when;
        EXPECT_EQ(Equations(), equations) << when;
        EXPECT_EQ(History(), equations) << when;
        EXPECT_EQ(Grapher()->Caption(kAngle), "RAD") << when;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Edit(edits[i])->text(), window[i]) << when;
        }
    };

    Choose(Cmd::kModeCalculator);
    Choose(Cmd::kModeGrapher);
    expectAsLeft("after the calculator");
    Restart();
    Choose(Cmd::kModeGrapher);
    expectAsLeft("after a restart");
    // Both ranges are in order, -2.5 to 10 and 0 to 20, so leaving gives no cause for a message.
    EXPECT_TRUE(m_host.m_messages.empty());
}

// Leaving with a window the store cannot take whole: the rest of the session is kept, the
// field keeps what was stored, and the message Plot would give is shown once on the way out.
TEST_F(GrapherSessionTest, EditsSurviveLeavingWithABadWindow) {
    struct Case {
        const char* name;
        int leaveBy;
        const char* xMin;
        const char* xMax;
        const char* message;
        const char* storedXMin;  // after coming back
        const char* storedXMax;
    };
    // Text that is no number leaves the stored "-4" in place, while two numbers in the wrong
    // order, 5 and 1, are reported but stored as typed.
    const Case cases[] = {
        {"not a number, mode switch", Cmd::kModeCalculator, "abc", "10", "Please enter a number.",
         "-4", "10"},
        {"not a number, Exit", Cmd::kExit, "1e", "10", "Please enter a number.", "-4", "10"},
        {"wrong order, mode switch", Cmd::kModeStat1, "5", "1", kXOrderMessage, "5", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The frame goes before the profile it uses, and the file is removed last so that nothing
        // either of them saves can reach the next round.
        m_frame.reset();
        m_profile.reset();
        QFile::remove(m_dir.filePath("Tav Calculator.conf"));
        m_host.m_messages.clear();
        Start();
        Choose(Cmd::kModeGrapher);
        Add("x^2");
        Add("sin x");
        // The switch away and back stores "-4", which gives the bad input below a known value to
        // fall back to.
        Edit(kXMin)->setText("-4");
        Choose(Cmd::kModeCalculator);
        Choose(Cmd::kModeGrapher);
        // Delete "x^2", add "1/x", spoil the window, leave.
        m_host.m_messageAnswers.push_back(IDYES);
        Grapher()->EquationList()->setCurrentIndex(0);
        Grapher()->ControlAs<QPushButton>(kDeleteEquation)->click();
        Add("1/x");
        Edit(kXMin)->setText(c.xMin);
        Edit(kXMax)->setText(c.xMax);
        // Drops the question asked by the deletion, so the count below covers only the message
        // from leaving.
        m_host.m_messages.clear();
        m_host.m_messageAnswers.push_back(IDOK);
        if (c.leaveBy == Cmd::kExit) {
            Restart();
        } else {
            Choose(c.leaveBy);
        }
        ASSERT_EQ(m_host.m_messages.size(), 1u);
        EXPECT_EQ(m_host.m_messages[0].text, c.message);
        Choose(Cmd::kModeGrapher);
        EXPECT_EQ(Equations(), QStringList({"sin x", "1/x"}));
        // Deleting "x^2" took it from the equation list only; the history still holds it.
        EXPECT_EQ(History(), QStringList({"x^2", "sin x", "1/x"}));
        EXPECT_EQ(Edit(kXMin)->text(), c.storedXMin);
        EXPECT_EQ(Edit(kXMax)->text(), c.storedXMax);
    }
}

}  // namespace
