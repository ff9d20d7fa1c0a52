/*
 * Drives the grapher dialog through its own buttons, edits and key events, and checks the lists,
 * texts, messages and stored settings that result. The fixture supplies a frame that does nothing,
 * an in-memory settings store and a scripted host. Popup commands, message answers and modal
 * scripts are queued on the host before the action that consumes them, and what was shown is read
 * back from it afterwards. Destroying the dialog writes its settings, so opening it again on the
 * same store tests saving and loading together.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "grapher/GraphViewDlg.h"
#include "grapher/GrapherDlg.h"
#include "grapher/GrapherKeypad.h"
#include "memory/MemVarDlg.h"
#include "modes/Commands.h"
#include "modes/Frame.h"
#include "platform/ScriptedHost.h"
#include "profile/MemoryProfile.h"

using namespace GrapherKeys;

namespace {

// Reports one fixed mode and ignores every request to switch, exit or end a frame, so a dialog
// under test can't leave its mode or close anything through it.
class CFakeFrame : public IFrame {
public:
    int Mode() const override { return 2; }
    void SetMode(int) override {}
    void SwitchMode() override {}
    bool IsClosing() const override { return false; }
    void Exit() override {}
    void EndFrame() override {}
};

// Holds one dialog at a time over a store and host that last for the whole test, so what one
// dialog saves or queues is still there for the next.
class GrapherDlgTest : public testing::Test {
protected:
    void Open() {
        // The old dialog has to be gone before the new one is built, because its destruction
        // writes the store. With the assignment alone, the new dialog would be constructed first
        // and read the settings from before that save.
        m_dlg.reset();
        m_dlg =
            std::make_unique<CGrapherDlg>(ModeContext{m_frame, m_store, m_host, CLogicalScreen(1)});
        m_dlg->show();
    }
    // Destruction is what saves the settings; the tests read the store after this call.
    void Close() { m_dlg.reset(); }
    void TearDown() override { m_dlg.reset(); }

    // Clicking a disabled button does nothing in Qt, so the state is asserted first and a wrongly
    // disabled key fails here instead of looking like a key without effect. The assertions leave
    // only this helper on failure; the calling test runs on.
    void Press(int id) {
        auto* b = m_dlg->ControlAs<QPushButton>(id);
        ASSERT_NE(b, nullptr) << id;
        ASSERT_TRUE(b->isEnabled()) << id;
        ASSERT_FALSE(b->isHidden()) << id;
        b->click();
    }
    QLineEdit* Field() const { return m_dlg->FormulaField(); }
    QLineEdit* Edit(int id) const { return m_dlg->ControlAs<QLineEdit>(id); }
    void SetField(const QString& text) { Field()->setText(text); }
    // Goes through the Add button, so it fails once the list is full and the button is disabled.
    // Tests that need to go past that limit call OnAdd directly.
    void Add(const QString& text) {
        SetField(text);
        Press(kAdd);
    }
    QStringList Equations() const {
        QStringList items;
        for (int i = 0; i < m_dlg->EquationList()->count(); ++i) {
            items << m_dlg->EquationList()->itemText(i);
        }
        return items;
    }
    // Entries come oldest first, so back() is the latest one recorded.
    QStringList History() const {
        QStringList items;
        for (const std::string& e : m_dlg->History().Entries()) {
            items << QString::fromStdString(e);
        }
        return items;
    }
    bool Enabled(int id) const { return m_dlg->IsControlEnabled(id); }
    // Delivers the focus event straight to the widget, which works without an active window. Only
    // the dialog's reaction to the event is tested this way; Qt's own focus widget does not move.
    void Focus(QWidget* edit) {
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(edit, &in);
    }
    // Runs Plot and hands the plot window, as it opens, to examine.
    void PlotAndLook(std::function<void(CGraphViewDlg&)> look) {
        // The script must be queued before the press, since the plot window opens and finishes
        // inside it. The cast is unchecked, so the next modal dialog has to be the plot window.
        // Returning Rejected ends it.
        m_host.m_modalScripts.push_back([look](QDialog& d) {
            look(static_cast<CGraphViewDlg&>(d));
            return static_cast<int>(QDialog::Rejected);
        });
        Press(kPlot);
        // A script still in the queue was never run, which means the checks in look were never
        // made.
        EXPECT_TRUE(m_host.m_modalScripts.empty()) << "the plot window did not open";
    }
    // Compares the texts in the order shown, then clears them, so each call covers only the
    // messages since the previous clear.
    void ExpectMessages(const QStringList& texts) {
        EXPECT_EQ(m_host.MessageTexts(), texts);
        for (const auto& m : m_host.m_messages) {
            EXPECT_EQ(m.caption, "Tav Calculator");
        }
        m_host.m_messages.clear();
    }
    // Queues one answer for each message box expected, in the order they will appear.
    void Answer(int answer, int times = 1) {
        for (int i = 0; i < times; ++i) {
            m_host.m_messageAnswers.push_back(answer);
        }
    }

    // Members are destroyed in reverse order, so the dialog goes first, while the store it writes
    // to and the host and frame it was given still exist.
    CFakeFrame m_frame;
    CMemoryProfile m_store;
    CScriptedHost m_host;
    std::unique_ptr<CGrapherDlg> m_dlg;
};

// Nothing has been written to the store, so these are the values the dialog falls back on when it
// finds no entry.
TEST_F(GrapherDlgTest, FirstStart) {
    Open();
    EXPECT_EQ(m_dlg->windowTitle(), "Tav Calculator");
    EXPECT_EQ(m_dlg->Caption(kAngle), "DEG");
    EXPECT_EQ(Edit(kXMin)->text(), "-10");
    EXPECT_EQ(Edit(kXMax)->text(), "10");
    EXPECT_EQ(Edit(kYMin)->text(), "-10");
    EXPECT_EQ(Edit(kYMax)->text(), "10");
    EXPECT_TRUE(Equations().isEmpty());
    EXPECT_TRUE(Enabled(kAdd));
    EXPECT_FALSE(Enabled(kDeleteEquation));
    EXPECT_FALSE(Enabled(kHistory));
    for (int id : {kGrid, kLine, kCoordinates}) {
        EXPECT_TRUE(m_dlg->IsControlChecked(id)) << id;
    }
    EXPECT_EQ(m_dlg->InputTarget(), Field());
}

// A key either wraps the selection or inserts at the caret. With x selected, sin gives sin(x) with
// the caret behind it at 6; with nothing selected it gives sin() with the caret at 4, between the
// parentheses. Operators that follow their operand put the selection in parentheses first, so
// square makes (x)^2, but an unselected x becomes x^2. Pi and the delete keys replace or remove
// the selection.
TEST_F(GrapherDlgTest, KeypadEditsTheFormulaField) {
    struct Case {
        int key;
        bool shift;
        const char* before;
        int selStart, selEnd;  // -1: caret at the end, nothing selected
        const char* after;
        int caret;
    } cases[] = {
        {kSin, false, "", -1, -1, "sin()", 4},       {kSin, false, "x", 0, 1, "sin(x)", 6},
        {kSin, true, "", -1, -1, "asin()", 5},       {kSquare, false, "x", -1, -1, "x^2", 3},
        {kSquare, false, "x", 0, 1, "(x)^2", 5},     {kSquare, true, "", -1, -1, "1/", 2},
        {kSquare, true, "x", 0, 1, "1/(x)", 5},      {kSqrt, true, "", -1, -1, "^(1/)", 4},
        {kSqrt, true, "8", 0, 1, "(8)^(1/)", 7},     {kLog, true, "", -1, -1, "10^", 3},
        {kLog, true, "2", 0, 1, "10^(2)", 6},        {kLn, true, "", -1, -1, "exp()", 4},
        {kTanh, true, "x", 0, 1, "(x)<<", 5},        {kPower, true, "", -1, -1, ">>", 2},
        {kPercent, true, "", -1, -1, "frac()", 5},   {kPercent, false, "x", 0, 1, "(x)%", 4},
        {kAbs, true, "", -1, -1, "int()", 4},        {kCombination, false, "x", 0, 1, "(x)C", 4},
        {kCombination, true, "5", -1, -1, "5P", 2},  {kFactorial, false, "x", 0, 1, "(x)!", 4},
        {kParens, false, "", -1, -1, "()", 1},       {kPi, false, "2", 0, 1, "Pi", 2},
        {kPlus, false, "x", 0, 1, "(x)+", 4},        {kDivide, false, "1", -1, -1, "1/", 2},
        {kExp, false, "1", -1, -1, "1E", 2},         {kDot, false, "1", -1, -1, "1.", 2},
        {kDigit9, false, "", -1, -1, "9", 1},        {kXVar, false, "2*", -1, -1, "2*x", 3},
        {kBackspace, false, "abc", -1, -1, "ab", 2}, {kBackspace, false, "abc", 0, 2, "c", 0},
        {kDelete, false, "abc", 1, 2, "ac", 1},      {kClear, false, "abc", -1, -1, "", 0},
    };
    Open();
    for (const Case& c : cases) {
        // Only one of the two shift buttons is shown at a time: kShiftOff while shift is off,
        // kShiftOn while it is on. Each is pressed to leave its own state, and Press would fail on
        // the hidden one.
        if (c.shift) {
            Press(kShiftOff);
        }
        // setText leaves the caret at the end with nothing selected, which is the state the -1
        // rows rely on.
        SetField(c.before);
        if (c.selStart >= 0) {
            // setSelection takes a start and a length, so the end is converted: the row with 1 and
            // 2 selects one character, the b of abc.
            Field()->setSelection(c.selStart, c.selEnd - c.selStart);
        }
        Focus(Edit(kYMax));  // the keys write to the formula field whatever the input target
        Press(c.key);
        EXPECT_EQ(Field()->text(), c.after) << c.key << " on " << c.before;
        EXPECT_EQ(Field()->cursorPosition(), c.caret) << c.key << " on " << c.before;
        if (c.shift) {
            Press(kShiftOn);
        }
    }
}

// Tapped with the mouse, as the user does: the field keeps its selection for the key.
TEST_F(GrapherDlgTest, ATappedKeyActsOnTheSelection) {
    struct Case {
        int key;
        const char* after;
    } cases[] = {{kSin, "sin(x+1)"}, {kSquare, "(x+1)^2"}, {kBackspace, ""}};
    Open();
    // Keyboard focus needs an active window; without the wait, setFocus might not have taken
    // effect when the key is tapped and the focus check would fail.
    m_dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_dlg.get()));
    for (const Case& c : cases) {
        SetField("x+1");
        Field()->setFocus();
        Field()->selectAll();
        // Unlike click(), this sends real press and release events, so a button that accepted
        // focus on a click would take it from the field here.
        QTest::mouseClick(m_dlg->ControlAs<QPushButton>(c.key), Qt::LeftButton);
        EXPECT_EQ(Field()->text(), c.after) << c.key;
        EXPECT_EQ(QApplication::focusWidget(), Field()) << c.key;
    }
}

TEST_F(GrapherDlgTest, ShiftSwapsTwelveCaptions) {
    Open();
    Press(kShiftOff);
    EXPECT_TRUE(m_dlg->IsControlShown(kShiftOn));
    EXPECT_FALSE(m_dlg->IsControlShown(kShiftOff));
    QStringList captions;
    // Fourteen keys are read to find twelve changed captions: kSinh and kFactorial, at the end,
    // must keep their plain names under shift.
    for (int id : {kSin, kCos, kTan, kTanh, kLog, kLn, kSqrt, kSquare, kPower, kPercent, kAbs,
                   kCombination, kSinh, kFactorial}) {
        captions << m_dlg->Caption(id);
    }
    EXPECT_EQ(captions, QStringList({"ASIN", "ACOS", "ATAN", "<<", "10^X", "e^X", "XthR", "1/X",
                                     ">>", "FRAC", "INT()", "nPr", "SINH", "X!"}));
    Press(kShiftOn);
    EXPECT_EQ(m_dlg->Caption(kSin), "SIN");
    EXPECT_TRUE(m_dlg->IsControlShown(kShiftOff));
}

TEST_F(GrapherDlgTest, AddRecordsHistoryAndKeepsItsLimits) {
    Open();
    // An empty field and one holding only spaces are both refused, with one message each, and
    // neither enters the history checked below.
    Answer(IDOK, 2);
    Press(kAdd);
    Add("   ");
    ExpectMessages({"Equation is null.", "Equation is null."});

    // Leading spaces are dropped before the text is listed, and the field is emptied once the
    // equation has been accepted.
    Add("  sin x");
    EXPECT_EQ(Equations(), QStringList({"sin x"}));
    EXPECT_EQ(m_dlg->EquationList()->currentIndex(), 0);
    EXPECT_EQ(Field()->text(), "");
    EXPECT_TRUE(Enabled(kDeleteEquation));
    EXPECT_TRUE(Enabled(kHistory));

    // Three answers for two duplicates and one parse error. The first add of the long equation
    // succeeds without a message; its second is reported with the text cut to 14 characters and
    // three dots.
    Answer(IDOK, 3);
    Add("sin x");
    Add("x+1+2+3+4+5+6+7+89");
    Add("x+1+2+3+4+5+6+7+89");
    Add("x+");
    ExpectMessages(
        {"sin x is added already.", "x+1+2+3+4+5+6+... is added already.", "Expression error."});
    // Each text is recorded once, however often it is added, and x+ is recorded although it does
    // not parse. The list takes only the equations that were accepted.
    EXPECT_EQ(History(), QStringList({"sin x", "x+1+2+3+4+5+6+7+89", "x+"}));
    EXPECT_EQ(Equations(), QStringList({"sin x", "x+1+2+3+4+5+6+7+89"}));

    // The third equation fills the list, which disables the button. OnAdd is therefore called
    // directly below to reach the refusal, since Press would stop at the disabled button.
    Add("1/x");
    EXPECT_FALSE(Enabled(kAdd));
    EXPECT_EQ(m_dlg->EquationList()->currentIndex(), 2);
    SetField("x^3");
    Answer(IDOK);
    EXPECT_FALSE(m_dlg->OnAdd());
    ExpectMessages({"Maximum of graph equation is 3"});
    EXPECT_EQ(History().back(), "x^3");  // recorded all the same
}

TEST_F(GrapherDlgTest, HistoryKeepsTheNewestTwenty) {
    Open();
    // Of the 22 adds, the first three fill the list and the other 19 each raise the maximum
    // message, so 19 answers are needed.
    Answer(IDOK, 19);
    for (int i = 1; i <= 22; ++i) {
        SetField(QString("x+%1").arg(i));
        // OnAdd stands first so that it runs on every pass; the other way round, the short circuit
        // would skip it from the fourth on. Its result matters only for the first three.
        EXPECT_TRUE(m_dlg->OnAdd() || i > 3);
    }
    m_host.m_messages.clear();
    EXPECT_EQ(m_dlg->History().Count(), 20);
    // 22 texts into 20 places push out the two oldest, x+1 and x+2.
    EXPECT_EQ(History().front(), "x+3");
    EXPECT_EQ(History().back(), "x+22");
}

TEST_F(GrapherDlgTest, DeleteAsksAndSelectsThePreviousEquation) {
    Open();
    Add("x");
    Add("x^2");
    Add("x^3");
    // Adding selects the new equation, so the middle one is chosen explicitly to show that the
    // selection, not the last entry, is deleted.
    m_dlg->EquationList()->setCurrentIndex(1);
    Answer(IDNO);
    Press(kDeleteEquation);
    EXPECT_EQ(m_host.m_messages.back().text,
              "Are you sure you want to delete the selected graph equation?");
    EXPECT_EQ(m_host.m_messages.back().icon, MsgIcon::Question);
    EXPECT_EQ(m_host.m_messages.back().buttons, MsgButtons::YesNo);
    EXPECT_EQ(Equations().size(), 3);

    // Deleting entry 1 moves the selection to entry 0 and, with the list below its limit of three,
    // enables Add again.
    Answer(IDYES);
    Press(kDeleteEquation);
    EXPECT_EQ(Equations(), QStringList({"x", "x^3"}));
    EXPECT_EQ(m_dlg->EquationList()->currentIndex(), 0);
    EXPECT_TRUE(Enabled(kAdd));
    // The selection is already at the top for these two. The second press works only if the
    // remaining equation was selected and the button stayed enabled after the first.
    Answer(IDYES, 2);
    Press(kDeleteEquation);
    Press(kDeleteEquation);
    EXPECT_TRUE(Equations().isEmpty());
    EXPECT_FALSE(Enabled(kDeleteEquation));
}

TEST_F(GrapherDlgTest, ChoosingAnEquationCopiesIt) {
    Open();
    Add("x");
    Add("cos x");
    // The field is empty after an add, so the x found there afterwards can only come from the
    // list.
    CScriptedHost::Choose(*m_dlg, kEquations, 0);
    EXPECT_EQ(Field()->text(), "x");
}

TEST_F(GrapherDlgTest, HistoryPopup) {
    Open();
    EXPECT_FALSE(Enabled(kHistory));
    m_dlg->OnHistory();  // no history: nothing opens
    EXPECT_TRUE(m_host.m_popups.empty());
    Add("x");
    Add("x+1+2+3+4+5+6+7+8+9+10");
    // The repeated equation raises a message but no second history entry, which is why the popup
    // below has two items and not three.
    Answer(IDOK);
    Add("x+1+2+3+4+5+6+7+8+9+10");
    m_host.m_messages.clear();
    // Commands number the history from 1, oldest first, while the menu shows the newest on top.
    // Command 2 is therefore the top row here, the long equation, and 1 would be x.
    m_host.m_popupCommands.push_back(2);
    SetField("2*");
    Press(kHistory);
    ASSERT_EQ(m_host.m_popups.size(), 1u);
    const auto& popup = m_host.m_popups[0];
    ASSERT_EQ(popup.items.size(), 2u);
    // The menu text is cut to 17 characters and three dots, but choosing the item inserts the full
    // 22-character equation at the caret, behind the 2* already in the field.
    EXPECT_EQ(popup.items[0].text, "x+1+2+3+4+5+6+7+8...");
    EXPECT_EQ(popup.items[1].text, "x");
    EXPECT_EQ(popup.point, QPoint(147, 175));
    EXPECT_EQ(popup.align, PopupAlign::Right);
    EXPECT_EQ(Field()->text(), "2*x+1+2+3+4+5+6+7+8+9+10");
}

TEST_F(GrapherDlgTest, InputTargetAndRecalledMemoryVariables) {
    m_store.WriteProfileString("MemoryVar", "Var1", "2.5");
    Open();
    // Stands in for the user in the variable list: row 1 holds Var1, and OK must be pressed before
    // result() is read, because the returned value decides whether the variable is taken over.
    auto recallSecond = [](QDialog& d) {
        CScriptedHost::Choose(d, CMemVarDlg::kList, 1);
        CScriptedHost::Press(d, CMemVarDlg::kOk);
        return static_cast<int>(d.result());
    };
    SetField("x*");
    // Recalling takes two steps, the popup command and then the modal list it opens, so both are
    // queued before the single press.
    m_host.m_popupCommands.push_back(CGrapherDlg::kRecallMemVar);
    m_host.m_modalScripts.push_back(recallSecond);
    Press(kMemory);
    EXPECT_EQ(m_host.m_popups[0].point, QPoint(210, 56));
    ASSERT_EQ(m_host.m_popups[0].items.size(), 3u);
    EXPECT_EQ(m_host.m_popups[0].items[0].text, "ReCall MemVar");
    EXPECT_EQ(m_host.m_popups[0].items[2].text, "Constants");
    EXPECT_EQ(Field()->text(), "x*2.5");

    // From here recalled values go to the X maximum, not the formula. The recalled 2.5 replaces
    // the whole 10 and is left selected, while the formula stays as it was.
    Focus(Edit(kXMax));
    EXPECT_EQ(m_dlg->InputTarget(), Edit(kXMax));
    EXPECT_EQ(m_host.m_inputPanelShows, 1);
    m_host.m_popupCommands.push_back(CGrapherDlg::kRecallMemVar);
    m_host.m_modalScripts.push_back(recallSecond);
    Press(kMemory);
    EXPECT_EQ(Edit(kXMax)->text(), "2.5");
    EXPECT_EQ(Edit(kXMax)->selectedText(), "2.5");
    EXPECT_EQ(Field()->text(), "x*2.5");

    // Paste goes to the input target too.
    QApplication::clipboard()->setText("-7");
    // Paste replaces just the selection, so all of it is selected to have -7 stand alone. In the
    // formula field further down nothing is selected, and -7 is appended to x*2.5.
    Edit(kXMax)->selectAll();
    m_dlg->OnMenuCommand(Cmd::kPaste);
    EXPECT_EQ(Edit(kXMax)->text(), "-7");
    EXPECT_EQ(Field()->text(), "x*2.5");

    Focus(Field());
    EXPECT_EQ(m_dlg->InputTarget(), Field());
    EXPECT_GE(m_host.m_inputPanelHides, 1);
    m_dlg->OnMenuCommand(Cmd::kPaste);
    EXPECT_EQ(Field()->text(), "x*2.5-7");
}

TEST_F(GrapherDlgTest, MacWithoutMacrosOpensTheEditor) {
    Open();
    Answer(IDOK);
    // The message comes first, then the editor opens as a modal dialog; this script dismisses it
    // at once so the press can return.
    m_host.m_modalScripts.push_back([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
    Press(kMac);
    ExpectMessages({"Not exist saved macro"});
    ASSERT_EQ(m_host.m_modals.size(), 1u);
}

// The list starts empty: the field is added as A adds it before the window is checked.
TEST_F(GrapherDlgTest, PlotRefusals) {
    // The expected list size shows how far Plot got. Window texts that are not numbers, an empty
    // field and a formula that does not parse all stop it before the add and leave 0; a bad range
    // is found after the add and leaves 1. From -1e308 to 1e308 the width would be 2e308, more
    // than a double can hold, and 1e-310 is below the smallest normal double.
    struct Case {
        const char* xMin;
        const char* xMax;
        const char* yMin;
        const char* yMax;
        const char* field;
        const char* message;
        int listed;  // equations afterwards
    } cases[] = {
        {"abc", "10", "-10", "10", "x", "Please enter a number.", 0},
        {"-10", "10", "-10", "10", "", "Please, Add a graph equation.", 0},
        {"-10", "10", "-10", "10", "x+", "Expression error.", 0},
        {"-10", "10", "-10", "10", "2\u00d7x", "\u00d7 is not supported.", 0},
        {"5", "5", "-10", "10", "x",
         "The maximum value of X should be bigger than the minimum value of X.", 1},
        {"-10", "10", "3", "-3", "x",
         "The maximum value of Y should be bigger than the minimum value of Y.", 1},
        {"-1e308", "1e308", "-10", "10", "x", "Out of range(overflow or underflow)", 1},
        {"-10", "10", "0", "1e-310", "x", "Out of range(overflow or underflow)", 1},
    };
    for (const Case& c : cases) {
        // Each Open first saves the previous dialog, so an equation listed by one row is loaded
        // again in the next. Rows expecting 0 must therefore stay ahead of those expecting 1, and
        // all four window edits are set anew each time.
        Open();
        Edit(kXMin)->setText(c.xMin);
        Edit(kXMax)->setText(c.xMax);
        Edit(kYMin)->setText(c.yMin);
        Edit(kYMax)->setText(c.yMax);
        SetField(c.field);
        Answer(IDOK);
        Press(kPlot);
        ASSERT_EQ(m_host.m_messages.size(), 1u) << c.message;
        EXPECT_EQ(m_host.m_messages[0].text, c.message);
        m_host.m_messages.clear();
        EXPECT_TRUE(m_host.m_modals.empty()) << c.message;
        EXPECT_EQ(Equations().size(), c.listed) << c.message;
    }
}

TEST_F(GrapherDlgTest, PlotWithAnEmptyListAddsTheField) {
    Open();
    SetField("x^2");
    PlotAndLook([](CGraphViewDlg& view) {
        EXPECT_EQ(view.m_model.EquationCount(), 1);
        EXPECT_EQ(view.m_model.Equation(0).title, "R:F1(X)=x^2");
        EXPECT_FALSE(view.m_model.Samples(0)[0].Has());  // x = -10: 100, above the window
        EXPECT_EQ(view.m_model.Samples(0)[115].y, 174);
    });
    // The field was never added by hand: Plot listed it and recorded it in the history, just as
    // Add does.
    EXPECT_EQ(Equations(), QStringList({"x^2"}));
    EXPECT_EQ(History(), QStringList({"x^2"}));
}

TEST_F(GrapherDlgTest, PlotHandsEverythingToThePlotWindow) {
    Open();
    Add("sin x");
    Add("x^2/10");
    Add("1/x");
    Press(kAngle);
    // Only these two edits are changed, so the other two limits keep their defaults and the window
    // becomes -5 to 10 by -10 to 20. The leading space in the second text must not prevent it from
    // being read as a number.
    Edit(kXMin)->setText("-5");
    Edit(kYMax)->setText(" 20");
    m_dlg->CheckControl(kGrid, false);
    PlotAndLook([](CGraphViewDlg& view) {
        const CGraphModel& m = view.m_model;
        // Stops the lambda when the count is wrong, before the equations are indexed below.
        ASSERT_EQ(m.EquationCount(), 3);
        EXPECT_EQ(m.Equation(0).title, "R:F1(X)=sin x");
        EXPECT_EQ(m.Equation(1).title, "G:F2(x)=x^2/10");
        EXPECT_EQ(m.Equation(2).title, "B:F3(X)=1/x");
        EXPECT_EQ(m.Angle(), AngleMode::kRadians);
        EXPECT_EQ(m.GivenRanges(), (GraphRanges{-5, 10, -10, 20}));
        EXPECT_EQ(m.Ranges(), m.GivenRanges());
        EXPECT_FALSE(m.Grid());
        EXPECT_TRUE(m.Line());
        EXPECT_TRUE(m.Coordinates());
        EXPECT_FALSE(m.DataPointsShown());
        EXPECT_EQ(view.Caption(CGraphViewDlg::kAngle), "RAD");
    });
}

TEST_F(GrapherDlgTest, ReturnInTheFormulaFieldAddsAndCtrlReturnPlots) {
    Open();
    QTest::keyClicks(Field(), "x^2");
    QTest::keyClick(Field(), Qt::Key_Return);
    EXPECT_EQ(Equations(), QStringList({"x^2"}));
    EXPECT_EQ(Field()->text(), "");
    Answer(IDOK, 2);
    // Enter on the keypad adds as Return does. The field was just emptied by the first add, so
    // this one is refused as null.
    QTest::keyClick(Field(), Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClicks(Field(), "x+");
    QTest::keyClick(Field(), Qt::Key_Return);
    ExpectMessages({"Equation is null.", "Expression error."});
    EXPECT_EQ(Equations(), QStringList({"x^2"}));

    Field()->setText("sin x");
    m_host.m_modalScripts.push_back([](QDialog& d) {
        const CGraphModel& m = static_cast<CGraphViewDlg&>(d).m_model;
        // The list already holds x^2, so sin x in the field is neither added nor drawn, and it is
        // still in the field afterwards. Only an empty list makes Plot take the field.
        EXPECT_EQ(m.EquationCount(), 1) << "Plot draws the list, as the key does";
        return static_cast<int>(QDialog::Rejected);
    });
    QTest::keyClick(Field(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(m_host.m_modalScripts.empty()) << "the plot window did not open";
    EXPECT_EQ(Field()->text(), "sin x");
}

TEST_F(GrapherDlgTest, PlotStopsAtAStoredEquationThatNoLongerParses) {
    // Written straight to the store because Add would refuse the second equation; loading lists it
    // without a parse.
    m_store.WriteProfileInt("Grapher", "Grapher FunTotalNumber", 2);
    m_store.WriteProfileString("Grapher", "Fun0", "x");
    m_store.WriteProfileString("Grapher", "Fun1", "sin(x)+(");
    Open();
    Answer(IDOK);
    Press(kPlot);
    // The expected reason is taken from the engine itself, so the test does not depend on its
    // wording. Only the shortened equation, its first five characters, is spelled out.
    CFormulaEngine parse;
    parse.Parse("sin(x)+(");
    ExpectMessages({"sin(x... : " + QString::fromStdString(parse.ResultText())});
    // The failing equation is selected and copied to the field, ready to be corrected, and no plot
    // window opens although the first equation is valid.
    EXPECT_EQ(m_dlg->EquationList()->currentIndex(), 1);
    EXPECT_EQ(Field()->text(), "sin(x)+(");
    EXPECT_TRUE(m_host.m_modals.empty());
}

TEST_F(GrapherDlgTest, ClosingWritesTheStoreAndOpeningReadsIt) {
    Open();
    Add("sin x");
    Add("x^2/10");
    Press(kAngle);
    // Both texts are valid numbers in an unusual form, which shows that the store gets them as
    // typed: neither is rewritten as -2.5 or 1000.
    Edit(kXMin)->setText("-2.50");
    Edit(kYMax)->setText("1e3");
    Close();
    EXPECT_EQ(m_store.GetProfileInt("Config", "Angle Type", 0), 2);
    EXPECT_EQ(m_store.GetProfileInt("Grapher", "Grapher FunTotalNumber", 0), 2);
    // Equations are numbered from 0 in the store, history entries from 1.
    EXPECT_EQ(m_store.GetProfileString("Grapher", "Fun0", ""), "sin x");
    EXPECT_EQ(m_store.GetProfileString("Grapher", "Fun1", ""), "x^2/10");
    EXPECT_EQ(m_store.GetProfileString("Grapher", "X Min", ""), "-2.50");
    EXPECT_EQ(m_store.GetProfileString("Grapher", "Y Max", ""), "1e3");
    EXPECT_EQ(m_store.GetProfileInt("History", "GrapHistoryCount", 0), 2);
    EXPECT_EQ(m_store.GetProfileString("History", "GrapHistory1", ""), "sin x");
    EXPECT_EQ(m_store.GetProfileString("History", "GrapHistory2", ""), "x^2/10");

    Open();
    EXPECT_EQ(m_dlg->Caption(kAngle), "RAD");
    EXPECT_EQ(Equations(), QStringList({"sin x", "x^2/10"}));
    // The second equation was selected when the dialog closed; the selection is not kept, and a
    // new dialog starts at the first.
    EXPECT_EQ(m_dlg->EquationList()->currentIndex(), 0);
    EXPECT_EQ(Edit(kXMin)->text(), "-2.50");
    EXPECT_EQ(History(), QStringList({"sin x", "x^2/10"}));
    EXPECT_TRUE(Enabled(kHistory));
}

// No equation or history texts are written beforehand, so the count alone sets how many entries
// are loaded. 7 and 25 are cut to the limits of 3 and 20, negative counts become 0, and the limits
// themselves pass unchanged.
TEST_F(GrapherDlgTest, CountsFromTheStoreAreClamped) {
    struct Case {
        int equations, history;
        int listed, recalled;
    } cases[] = {{7, 25, 3, 20}, {-2, -1, 0, 0}, {3, 20, 3, 20}};
    for (const Case& c : cases) {
        m_store.WriteProfileInt("Grapher", "Grapher FunTotalNumber", c.equations);
        m_store.WriteProfileInt("History", "GrapHistoryCount", c.history);
        Open();
        EXPECT_EQ(Equations().size(), c.listed);
        EXPECT_EQ(m_dlg->History().Count(), c.recalled);
        EXPECT_EQ(Enabled(kAdd), c.listed < 3);
        EXPECT_EQ(Enabled(kDeleteEquation), c.listed > 0);
        Close();
        // Closing writes the clamped count back. The fallback of -9 matches no expected value, so
        // a missing entry fails too.
        EXPECT_EQ(m_store.GetProfileInt("Grapher", "Grapher FunTotalNumber", -9), c.listed);
    }
}

TEST_F(GrapherDlgTest, ABadWindowTextKeepsItsStoredValueAndEverythingElseIsSaved) {
    m_store.WriteProfileString("Grapher", "X Min", "-3");
    Open();
    Add("x");
    Press(kAngle);
    // Not a number, so closing skips this one value and -3 stays in the store; the valid Y maximum
    // beside it is still written.
    Edit(kXMin)->setText("abc");
    Edit(kYMax)->setText("7");
    Close();  // no prompt while the dialog goes
    EXPECT_TRUE(m_host.m_messages.empty());
    EXPECT_EQ(m_store.GetProfileString("Grapher", "X Min", ""), "-3");
    EXPECT_EQ(m_store.GetProfileString("Grapher", "Y Max", ""), "7");
    EXPECT_EQ(m_store.GetProfileInt("Grapher", "Grapher FunTotalNumber", 0), 1);
    EXPECT_EQ(m_store.GetProfileString("Grapher", "Fun0", ""), "x");
    EXPECT_EQ(m_store.GetProfileInt("History", "GrapHistoryCount", 0), 1);
    // The fallback differs from the expected 2, so the check fails if the angle was not saved.
    EXPECT_EQ(m_store.GetProfileInt("Config", "Angle Type", 1), 2);
}

}  // namespace
