/*
 * Runs one sequence of keys against an input line in each of the five modes. A table row names the
 * mode and line, prepares a history and a result where the mode has them, and lists the text
 * expected from the Up key and from the copy shortcut. The fixture opens the frame in the row's
 * mode and waits for an active window before any key is sent.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "app/ModeFactory.h"
#include "app/TavMain.h"
#include "calculator/CalcKeypad.h"
#include "grapher/GrapherDlg.h"
#include "grapher/GrapherKeypad.h"
#include "matrix/MatrixDlg.h"
#include "modes/Commands.h"
#include "platform/ScriptedHost.h"
#include "profile/MemoryProfile.h"
#include "statistics/Stat1Dlg.h"
#include "statistics/Stat2Dlg.h"
#include "statistics/StatDataList.h"

namespace {

// An input line is either a QLineEdit or a QPlainTextEdit. Anything else would make the
// static_cast invalid, so a new row must name a control of one of these types.
QString Text(QWidget* line) {
    if (auto* edit = qobject_cast<QLineEdit*>(line)) {
        return edit->text();
    }
    return static_cast<QPlainTextEdit*>(line)->toPlainText();
}

void SetText(QWidget* line, const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(line)) {
        edit->setText(text);
    } else {
        static_cast<QPlainTextEdit*>(line)->setPlainText(text);
    }
}

void Press(CModeDlg& dlg, int id) {
    dlg.ControlAs<QPushButton>(id)->click();
}

// One line of a mode: how to give the mode a history and a result, and what the keys then show.
struct LineCase {
    const char* name;
    int mode;
    int line;
    std::function<void(CModeDlg&)> prepare;  // two history entries and a shown result
    // Holds only what is added behind the typed "12". Empty strings mean that Up leaves the line
    // alone.
    QStringList upUp;                        // the line after Up, and after Up again
    const char* copied;                      // Ctrl+Shift+C
};

class LineKeysTest : public testing::TestWithParam<LineCase> {
protected:
    void SetUp() override {
        m_frame = std::make_unique<TavMain>(m_profile, m_host, CLogicalScreen(1), CreateModeDialog,
                                            [] {});
        m_frame->SetAvailableSize(QSize(1920, 1040));
        m_frame->OnFirstPaint();
        // The first paint already opens the calculator, so only the other modes need a switch.
        if (GetParam().mode != Mode::kCalculator) {
            m_frame->SetMode(GetParam().mode);
            m_frame->SwitchMode();
        }
        m_frame->show();
        m_frame->activateWindow();
        // Key handling depends on focus, which needs an active window. A failure here in SetUp
        // keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    CMemoryProfile m_profile;
    CScriptedHost m_host;
    std::unique_ptr<TavMain> m_frame;
};

TEST_P(LineKeysTest, EscapeClearsUpAndDownStepTheHistoryAndCtrlShiftCCopiesTheResult) {
    const LineCase& c = GetParam();
    CModeDlg& dlg = *m_frame->LiveDialog();
    c.prepare(dlg);
    QWidget* line = dlg.Control(c.line);
    line->setFocus();
    // Preparation can leave text in the line, which would come before the typed "12".
    SetText(line, "");
    QTest::keyClicks(line, "12");
    // A step puts the entry behind the typed text, and the next step exchanges that entry. For the
    // calculator the line goes from "12" to "121000*1.5", then "121500", and back the same way
    // with Down.
    QTest::keyClick(line, Qt::Key_Up);
    EXPECT_EQ(Text(line), "12" + c.upUp.value(0));
    QTest::keyClick(line, Qt::Key_Up);
    EXPECT_EQ(Text(line), "12" + c.upUp.value(1));
    QTest::keyClick(line, Qt::Key_Down);
    EXPECT_EQ(Text(line), "12" + c.upUp.value(0));
    QTest::keyClick(line, Qt::Key_Down);
    EXPECT_EQ(Text(line), "12") << "Down past the newest gives back the line";
    QTest::keyClick(line, Qt::Key_Escape);
    EXPECT_EQ(Text(line), "");
    EXPECT_EQ(m_frame->LiveDialog(), &dlg) << "Esc leaves the mode in place";

    // A marker text: if the shortcut copies nothing, "before" is still there, which is what the
    // grapher row expects.
    QGuiApplication::clipboard()->setText("before");
    QTest::keyClick(line, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), c.copied);
}

const LineCase kLines[] = {
    {"calculator",
     Mode::kCalculator,
     CalcKeys::kExpression,
     [](CModeDlg& d) {
         auto* line = d.ControlAs<QPlainTextEdit>(CalcKeys::kExpression);
         // The second expression gives 1500. The second Up is expected to reach that result before
         // the older "2*3".
         for (const char* e : {"2*3", "1000*1.5"}) {
             line->setPlainText(e);
             Press(d, CalcKeys::kEquals);
         }
     },
     {"1000*1.5", "1500"},
     "1500"},
    {"matrix",
     Mode::kMatrix,
     CMatrixDlg::kExpression,
     [](CModeDlg& d) {
         auto& m = static_cast<CMatrixDlg&>(d);
         m.AddHistory("[M1]+[M2]");
         m.AddHistory("transpose([M3])");
         // The result fills the first cell of a 3 x 3 grid, so the copy has two tabs and a newline
         // per row with only "4.5" in it. The expected Up steps show the two entries added above,
         // not this number.
         m.ExpressionLine()->setPlainText("4.5");
         Press(d, CMatrixDlg::kEquals);
     },
     {"transpose([M3])", "[M1]+[M2]"},
     "4.5\t\t\n\t\t\n\t\t\n"},
    {"grapher",
     Mode::kGrapher,
     GrapherKeys::kFormula,
     [](CModeDlg& d) {
         auto& g = static_cast<CGrapherDlg&>(d);
         for (const char* e : {"x^2", "sin x"}) {
             g.FormulaField()->setText(e);
             g.OnAdd();
         }
     },
     {"sin x", "x^2"},
     "before"},  // the grapher shows no result
    {"1-var statistics X",
     Mode::kStat1,
     CStatDataList::kX,
     [](CModeDlg& d) {
         // 1000 + 234.5 = 1234.5 is the sum that the last button press shows and the shortcut
         // copies.
         for (const char* v : {"1000", "234.5"}) {
             d.ControlAs<QLineEdit>(CStatDataList::kX)->setText(v);
             Press(d, CStatDataList::kAdd);
         }
         Press(d, CStat1Dlg::kSumX);
     },
     {"", ""},  // no history
     "1234.5"},
    {"2-var statistics Y",
     Mode::kStat2,
     CStatDataList::kY,
     [](CModeDlg& d) {
         // The sum of X is 2000 + 500 = 2500, while the Y values add up to 2. The keys go to the Y
         // line, so the copy must take the shown result and not depend on the focused field.
         for (const char* x : {"2000", "500"}) {
             d.ControlAs<QLineEdit>(CStatDataList::kX)->setText(x);
             d.ControlAs<QLineEdit>(CStatDataList::kY)->setText("1");
             Press(d, CStatDataList::kAdd);
         }
         Press(d, CStat2Dlg::kSumX);
     },
     {"", ""},
     "2500"},
};

INSTANTIATE_TEST_SUITE_P(
    EveryMode, LineKeysTest, testing::ValuesIn(kLines),
    [](const testing::TestParamInfo<LineCase>& info) {
        QString name = info.param.name;
        // GoogleTest accepts only letters, digits and underscores here, and the names must differ.
        // "1-var statistics X" becomes "1_var_statistics_X".
        return name.replace(QRegularExpression("[^A-Za-z0-9]"), "_").toStdString();
    });

}  // namespace
