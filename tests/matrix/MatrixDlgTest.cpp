/*
 * Drives the real matrix dialog through its buttons, expression line and grid, and checks the
 * shown cells, the stored matrices, the settings and the files. Message boxes, popups, file names
 * and modal dialogs go to a scripted host: a test queues the answers before the press that needs
 * them and reads the recorded requests afterwards. The fixture can destroy and reopen the dialog,
 * which is how settings and kept state are tested. The end-to-end tests use the real frame and
 * settings file instead, and the last group sends keys to whichever widget has the focus.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <csignal>
#include <fstream>
#include <memory>
#include <sstream>

#include "MatrixTestUtil.h"
#include "app/ModeFactory.h"
#include "app/TavMain.h"
#include "converter/ConverterDlg.h"
#include "format/NumberFormat.h"
#include "matrix/MatrixDlg.h"
#include "matrix/MatrixFile.h"
#include "matrix/MatrixSizeDlg.h"
#include "memory/MemVarDlg.h"
#include "modes/Commands.h"
#include "modes/ConfigDlg.h"
#include "modes/Frame.h"
#include "platform/GridCtrl.h"
#include "platform/ScriptedHost.h"
#include "profile/MemoryProfile.h"
#include "profile/SettingsProfile.h"

namespace {

using D = CMatrixDlg;

// Gives fixed answers and ignores requests to switch modes or exit, so the fixture tests the
// dialog alone. Real mode switches are covered by the end-to-end tests with TavMain.
class CFakeFrame : public IFrame {
public:
    int Mode() const override { return 5; }
    void SetMode(int) override {}
    void SwitchMode() override {}
    bool IsClosing() const override { return false; }
    void Exit() override {}
    void EndFrame() override {}
};

// Binary mode keeps the \r\n line ends visible to the comparisons. A file that cannot be opened
// gives an empty string, so the caller's comparison reports it.
std::string ReadBytes(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The state folder of one test: what the matrix mode keeps between visits goes there.
class CStateHome {
public:
    // The old value is saved first; m_dir already exists when the body runs, as all members are
    // built before it. Create this object before any dialog, or that dialog would use the state
    // folder of whoever runs the tests.
    CStateHome() : m_before(qgetenv("XDG_STATE_HOME")) {
        qputenv("XDG_STATE_HOME", m_dir.path().toLocal8Bit());
    }
    // Runs before m_dir is destroyed, so the variable no longer names the folder when that is
    // deleted.
    ~CStateHome() { qputenv("XDG_STATE_HOME", m_before); }
    // Two owners would each reset the variable, the first one while the other still relies on it.
    CStateHome(const CStateHome&) = delete;
    CStateHome& operator=(const CStateHome&) = delete;
    QString StateFile() const { return m_dir.filePath("tav-calculator/matrices"); }
    // Lists plain files in name order; a folder that does not exist yet gives an empty list.
    QStringList Files() const {
        return QDir(m_dir.filePath("tav-calculator")).entryList(QDir::Files, QDir::Name);
    }

private:
    QByteArray m_before;
    QTemporaryDir m_dir;
};

class MatrixDlgTest : public testing::Test {
protected:
    void Open() {
        // The old dialog has to go first, because closing it writes the settings and the state
        // file. With the assignment alone the new dialog would be built, and would read them,
        // before the old one had written.
        m_dlg.reset();
        m_dlg =
            std::make_unique<CMatrixDlg>(ModeContext{m_frame, m_store, m_host, CLogicalScreen(1)});
        m_dlg->show();
    }
    // Closes the dialog while the store, the host and the temporary state folder it uses are all
    // still alive.
    void TearDown() override { m_dlg.reset(); }

    // click() does nothing on a disabled button, so the checks turn a silent miss into a failure.
    // A failed ASSERT leaves only this helper; the calling test runs on.
    void Press(int id) {
        auto* b = m_dlg->ControlAs<QPushButton>(id);
        ASSERT_NE(b, nullptr) << id;
        ASSERT_TRUE(b->isEnabled()) << id;
        b->click();
    }
    void SetLine(const QString& text) { m_dlg->ExpressionLine()->setPlainText(text); }
    QString Line() const { return m_dlg->ExpressionLine()->toPlainText(); }
    void Select(int start, int end) {
        QTextCursor c = m_dlg->ExpressionLine()->textCursor();
        // The first call sets the anchor and the second moves the cursor, so end is exclusive:
        // Select(1, 4) on 1abc2 marks abc.
        c.setPosition(start);
        c.setPosition(end, QTextCursor::KeepAnchor);
        m_dlg->ExpressionLine()->setTextCursor(c);
    }
    CGridCtrl& Grid() const { return *m_dlg->Grid(); }
    // The grid's data cells in the test notation ("1 2; 3 4", "_" an empty cell).
    QString Shown() const {
        QString s;
        // Row 0 and column 0 hold the row and column numbers, so the cells begin at 1.
        for (int r = 1; r < Grid().GetRowCount(); ++r) {
            if (r > 1) {
                s += "; ";
            }
            for (int c = 1; c < Grid().GetColumnCount(); ++c) {
                if (c > 1) {
                    s += ' ';
                }
                const QString t = Grid().GetItemText(r, c);
                s += t.isEmpty() ? "_" : t;
            }
        }
        return s;
    }
    // The texts as kept in the matrix, independent of the display type, the precision and the
    // selected tab; Shown gives what the grid makes of them.
    std::string Stored(int k) const { return Show(m_dlg->m_matrices[static_cast<size_t>(k)]); }
    // Writes straight into matrix k and then redraws the selected tab. Filling a matrix that is
    // not selected leaves the tab as it is, and the grid shows no change.
    void Fill(int k, const std::string& text) {
        CopyMatrixInUse(Mat(text), m_dlg->m_matrices[static_cast<size_t>(k)]);
        m_dlg->ShowMatrix(m_dlg->SelectedTab(), false);
    }
    void ChooseTab(int k) { m_dlg->ControlAs<QTabBar>(D::kTabs)->setCurrentIndex(k); }
    // Popups are numbered from 0 in the order they opened. An item with command 0 is a separator,
    // and at() throws if the popup never came up.
    QStringList PopupTexts(size_t i) const {
        QStringList texts;
        for (const MenuItem& m : m_host.m_popups.at(i).items) {
            texts << (m.command == 0 ? QString("-") : m.text);
        }
        return texts;
    }
    // Returns the grid after the press, whichever tab is then selected: a successful matrix
    // expression moves to [M Ans], a scalar one stays on its matrix.
    QString Evaluate(const QString& text) {
        SetLine(text);
        Press(D::kEquals);
        return Shown();
    }

    // The order matters: the state folder is built first and destroyed last, and the dialog is
    // declared last so that it goes before everything it refers to.
    CStateHome m_state;
    CFakeFrame m_frame;
    CMemoryProfile m_store;
    CScriptedHost m_host;
    std::unique_ptr<CMatrixDlg> m_dlg;
};

TEST_F(MatrixDlgTest, OpensOnAnEmptyM1OfTheDefaultSize) {
    Open();
    auto* tabs = m_dlg->ControlAs<QTabBar>(D::kTabs);
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->tabText(0), "[M1]");
    EXPECT_EQ(tabs->tabText(3), "[M Ans]");
    // Three rows and columns of cells plus the numbering row and column.
    EXPECT_EQ(Grid().GetRowCount(), 4);
    EXPECT_EQ(Grid().GetColumnCount(), 4);
    EXPECT_EQ(Grid().GetItemText(0, 1), "1");
    EXPECT_EQ(Grid().GetItemText(0, 3), "3");
    EXPECT_EQ(Grid().GetItemText(2, 0), "2");
    EXPECT_EQ(Grid().GetItemText(0, 0), "");
    EXPECT_EQ(Shown(), "_ _ _; _ _ _; _ _ _");
    EXPECT_EQ(Grid().GetFocusCell(), QPoint(1, 1));
    EXPECT_EQ(Grid().GetColumnWidth(0), 20);
    EXPECT_EQ(Grid().GetColumnWidth(1), 60);
    EXPECT_TRUE(m_dlg->IsControlEnabled(D::kSize));
    EXPECT_TRUE(m_dlg->IsControlEnabled(D::kClearCells));
    EXPECT_EQ(m_dlg->Caption(D::kAngle), "DEG");
    EXPECT_EQ(m_dlg->windowTitle(), "Tav Calculator");
    EXPECT_FALSE(Grid().editTriggers() & QAbstractItemView::DoubleClicked);
}

TEST_F(MatrixDlgTest, StoredSettingsAreBroughtIntoTheirRanges) {
    // The first five values are stored, the other four are expected. In the first case 0 rows
    // become 1, 99 columns become 10, a history count of -3 becomes 0 and a width of 500 becomes
    // 100. In the second, 12 rows become 10, a count of 25 becomes 20 and a width of 10 becomes
    // 25. The precision is tested only for lying in 0 to 12.
    const struct {
        int rows, cols, count, width, precision;
        int shownRows, shownCols, history, shownWidth;
    } cases[] = {
        {0, 99, -3, 500, 20, 1, 10, 0, 100},
        {12, -5, 25, 10, -1, 10, 1, 20, 25},
        {4, 2, 2, 60, 12, 4, 2, 2, 60},
    };
    for (const auto& c : cases) {
        m_dlg.reset();  // it writes its history count when it goes
        m_store.WriteProfileInt("Config", "Matrix Default Row", c.rows);
        m_store.WriteProfileInt("Config", "Matrix Default Col", c.cols);
        m_store.WriteProfileInt("Config", "Matrix Colum Width", c.width);
        m_store.WriteProfileInt("Config", "Matrix Precision", c.precision);
        m_store.WriteProfileInt("MHistory", "CalMHistoryCount", c.count);
        Open();
        EXPECT_EQ(Grid().GetRowCount(), c.shownRows + 1) << c.rows;
        EXPECT_EQ(Grid().GetColumnCount(), c.shownCols + 1) << c.cols;
        EXPECT_EQ(static_cast<int>(m_dlg->History().size()), c.history) << c.count;
        EXPECT_EQ(Grid().GetColumnWidth(1), c.shownWidth) << c.width;
        EXPECT_GE(m_dlg->m_configDlg->m_matrixPrecision, 0);
        EXPECT_LE(m_dlg->m_configDlg->m_matrixPrecision, 12);
    }
}

TEST_F(MatrixDlgTest, ScalarResultsGoIntoTheCurrentCell) {
    Open();
    // One answer for each message box to come: 1/0, the blank line and the lower-case name.
    m_host.m_messageAnswers = {IDOK, IDOK, IDOK};
    EXPECT_EQ(Evaluate("2+3"), "5 _ _; _ _ _; _ _ _");
    EXPECT_EQ(Stored(0), "5 _ _; _ _ _; _ _ _");
    EXPECT_TRUE(m_dlg->History().empty());
    EXPECT_EQ(m_dlg->m_lastResult, 5);
    // The expression stays in the line and is selected, so the next typing replaces it.
    EXPECT_EQ(m_dlg->ExpressionLine()->textCursor().selectedText(), "2+3");
    // Arguments are row, then column: the next result goes into the last cell of the second row.
    Grid().SelectCell(2, 3);
    EXPECT_EQ(Evaluate("1/3"), "5 _ _; _ _ 0.333333333333; _ _ _");
    // A failure: its message in a box, the last result 0, the cells as they were.
    EXPECT_EQ(Evaluate("1/0"), "5 _ _; _ _ 0.333333333333; _ _ _");
    ASSERT_EQ(m_host.m_messages.size(), 1u);
    EXPECT_EQ(m_host.m_messages[0].text, "Division exceeded calculation limit.");
    EXPECT_EQ(m_host.m_messages[0].icon, MsgIcon::Stop);
    EXPECT_EQ(m_dlg->m_lastResult, 0);
    Evaluate("   ");
    EXPECT_EQ(m_host.m_messages.back().text, "Expression is null.");
    // Lower-case names are no matrix names for "=": the calculator refuses them.
    Evaluate("[m1]*2");
    EXPECT_EQ(m_host.m_messages.back().text, "[ is not supported.");
    // On [M Ans] a scalar "=" does nothing.
    ChooseTab(D::kAnswer);
    // No message may be added by the next "=", which tells doing nothing apart from a refusal that
    // leaves the cells alone.
    const size_t messages = m_host.m_messages.size();
    EXPECT_EQ(Evaluate("2+3"), "_ _ _; _ _ _; _ _ _");
    EXPECT_EQ(m_host.m_messages.size(), messages);
}

// Keys typed while the grid has the focus leave the current cell where the user put it.
TEST_F(MatrixDlgTest, TypingInTheGridKeepsTheCurrentCell) {
    Open();
    Fill(0, "1 2 3; 4 5 6; 7 8 9");
    Grid().setFocus();
    Grid().SelectCell(1, 2);
    QTest::keyClicks(&Grid(), "57");
    EXPECT_EQ(Grid().GetFocusCell(), QPoint(1, 2));
    // The 5 lands in row 1, column 2, where the selection was made, and replaces what was typed
    // there.
    EXPECT_EQ(Evaluate("2+3"), "1 5 3; 4 5 6; 7 8 9");
}

TEST_F(MatrixDlgTest, MatrixExpressionsGoToTheEngine) {
    Open();
    m_host.m_messageAnswers = {IDOK, IDOK, IDOK};
    Evaluate("[M1]*2");
    ASSERT_EQ(m_host.m_messages.size(), 1u);
    EXPECT_EQ(m_host.m_messages[0].text, "Matrix [M1] is invalid");
    // An incomplete matrix is refused before the engine runs, and such an expression is not
    // recorded, unlike the engine failure further down.
    EXPECT_TRUE(m_dlg->History().empty());
    Fill(0, "1 2 3; 4 5 6; 7 8 10");
    EXPECT_EQ(Evaluate("[M1]*2"), "2 4 6; 8 10 12; 14 16 20");
    EXPECT_EQ(m_dlg->SelectedTab(), D::kAnswer);
    EXPECT_FALSE(m_dlg->IsControlEnabled(D::kSize));
    EXPECT_FALSE(m_dlg->IsControlEnabled(D::kClearCells));
    EXPECT_EQ(m_dlg->History(), std::vector<QString>{"[M1]*2"});
    // Repeating the last expression adds no second history entry.
    Evaluate("[M1]*2");
    EXPECT_EQ(m_dlg->History().size(), 1u);
    // Names in any case count for the completeness check.
    Evaluate("[M1]+[m2]");
    EXPECT_EQ(m_host.m_messages.back().text, "Matrix [M2] is invalid");
    // Engine failures: the message, and the history still records the expression.
    Evaluate("[M1]^-1");
    EXPECT_EQ(m_host.m_messages.back().text,
              "Matrix Power(^) is not supported non-integer and negative integer.");
    EXPECT_EQ(m_dlg->History().back(), "[M1]^-1");
    // A failed evaluation leaves the previous answer in place.
    EXPECT_EQ(Stored(D::kAnswer), "2 4 6; 8 10 12; 14 16 20");
    // A tab change enables the buttons again.
    ChooseTab(0);
    EXPECT_TRUE(m_dlg->IsControlEnabled(D::kSize));
    EXPECT_EQ(Shown(), "1 2 3; 4 5 6; 7 8 10");
}

TEST_F(MatrixDlgTest, MatrixEvaluationRunsOffTheWindowAndACancelChangesNothing) {
    Open();
    Fill(0, "1 2; 3 4");
    // The host reports the long work as cancelled, so the answer, the tab and the history must
    // stay as they were, and no message may appear.
    m_host.m_cancelLongWork = true;
    EXPECT_EQ(Evaluate("[M1]*2"), "1 2; 3 4");
    EXPECT_EQ(m_host.m_longWorks, QStringList{"Calculating..."});
    EXPECT_EQ(m_dlg->SelectedTab(), 0);
    EXPECT_TRUE(m_dlg->History().empty());
    EXPECT_TRUE(m_host.m_messages.empty());
    m_host.m_cancelLongWork = false;
    EXPECT_EQ(Evaluate("[M1]*2"), "2 4; 6 8");
    // The scalar path is quick and stays on the window.
    ChooseTab(0);
    Evaluate("1+1");
    // The two entries are the cancelled and the completed matrix evaluation; 1+1 adds none.
    EXPECT_EQ(m_host.m_longWorks.size(), 2);
}

TEST_F(MatrixDlgTest, KeysEditTheExpressionLine) {
    Open();
    SetLine("1abc2");
    // Marks abc. Times puts the selection in parentheses so that it multiplies as a whole; Plus
    // just adds its sign behind it.
    Select(1, 4);
    Press(D::kTimes);
    EXPECT_EQ(Line(), "1(abc)*2");
    SetLine("1abc2");
    Select(1, 4);
    Press(D::kPlus);
    EXPECT_EQ(Line(), "1abc+2");
    SetLine("");
    Press(D::kParens);
    EXPECT_EQ(Line(), "()");
    EXPECT_EQ(m_dlg->ExpressionLine()->textCursor().position(), 1);
    // The cursor stands between the parentheses, so these keys all go inside them; the exponent
    // key gives E and the double zero two digits.
    for (int id : {D::kDigit7, D::kExp, D::kDoubleZero, D::kDot, D::kPower, D::kDivide}) {
        Press(id);
    }
    EXPECT_EQ(Line(), "(7E00.^/)");
    // With the cursor still in front of the closing parenthesis, Backspace takes the / on its left
    // and Delete the ) on its right.
    Press(D::kBackspace);
    EXPECT_EQ(Line(), "(7E00.^)");
    Press(D::kDelete);
    EXPECT_EQ(Line(), "(7E00.^");
    Press(D::kClear);
    EXPECT_EQ(Line(), "");
    Press(D::kAngle);
    EXPECT_EQ(m_dlg->Caption(D::kAngle), "RAD");
    EXPECT_EQ(m_dlg->m_angleMode, 2);
    Press(D::kAngle);
    EXPECT_EQ(m_dlg->Caption(D::kAngle), "DEG");
}

TEST_F(MatrixDlgTest, PopupsAtTheirAnchorsWithTheirItems) {
    Open();
    // One command for each popup, in the order they open. For the functions these are command
    // numbers and not positions: 9 gives ABS although it is the first item, 25 the x-th root, 4
    // the factorial and 1 Pi.
    m_host.m_popupCommands = {4, 3, 9, 25, 4, 1};
    Press(D::kMVar);
    EXPECT_EQ(PopupTexts(0), (QStringList{"[M1]", "[M2]", "[M3]", "[M Ans]"}));
    EXPECT_EQ(m_host.m_popups[0].point, QPoint(155, 198));
    EXPECT_EQ(Line(), "[M Ans]");
    SetLine("");
    Press(D::kOpers);
    EXPECT_EQ(PopupTexts(1), (QStringList{"Inverse", "Transpose", "Linear Equation", "Determinant",
                                          "Triangular"}));
    EXPECT_EQ(m_host.m_popups[1].point, QPoint(55, 198));
    EXPECT_EQ(Line(), "linearequation( , )");
    // linearequation( has 15 characters, so the cursor stands at the first argument.
    EXPECT_EQ(m_dlg->ExpressionLine()->textCursor().position(), 15);
    SetLine("x");
    Select(0, 1);
    Press(D::kFunctions);
    EXPECT_EQ(m_host.m_popups[2].point, QPoint(80, 138));
    EXPECT_EQ(PopupTexts(2).mid(0, 2), (QStringList{"ABS(X)", "ACOS(X)"}));
    EXPECT_EQ(PopupTexts(2).mid(15),
              (QStringList{"TANH(X)", "XthR(X)", "-", "%", "X!", "nPr", "nCr", "-", "Pi"}));
    EXPECT_EQ(Line(), "abs(x)");
    SetLine("8");
    Select(0, 1);
    Press(D::kFunctions);
    EXPECT_EQ(Line(), "(8)^(1/)");
    SetLine("5");
    Select(0, 1);
    Press(D::kFunctions);
    EXPECT_EQ(Line(), "(5)!");
    SetLine("");
    Press(D::kFunctions);
    EXPECT_EQ(Line(), "Pi");
    // 0 means that nothing is chosen. This is the seventh popup of the test, hence index 6 below.
    m_host.m_popupCommands = {0};
    Press(D::kTools);
    EXPECT_EQ(PopupTexts(6), (QStringList{"Macro", "Converter", "Recall MemVar", "Constants"}));
    EXPECT_EQ(m_host.m_popups[6].point, QPoint(90, 87));
}

TEST_F(MatrixDlgTest, HistoryPopupNewestFirst) {
    Open();
    Press(D::kHistory);
    EXPECT_TRUE(m_host.m_popups.empty());  // nothing to list
    Fill(0, "1 2 3; 4 5 6; 7 8 9");
    const QString longest = "[M1]+[M1]+[M1]+[M1]+[M1]+[M1]";  // 30 characters
    Evaluate(longest);
    ChooseTab(0);
    Evaluate("[M1]*2");
    // The commands follow the history and not the popup's order: of two entries the older one has
    // command 1 although it is listed last.
    m_host.m_popupCommands = {1};
    SetLine("");
    Press(D::kHistory);
    // A long entry is shown as its first 20 characters and three dots, but choosing it puts the
    // whole expression into the line.
    EXPECT_EQ(PopupTexts(0), (QStringList{"[M1]*2", "[M1]+[M1]+[M1]+[M1]+..."}));
    EXPECT_EQ(m_host.m_popups[0].items[1].command, 1);
    EXPECT_EQ(m_host.m_popups[0].point, QPoint(35, 198));
    EXPECT_EQ(Line(), longest);
    // 25 more entries push out everything older. Of *0 to *24 the last 20 remain, so the oldest
    // one left is *5.
    for (int i = 0; i < 25; ++i) {
        m_dlg->AddHistory(QString("[M1]*%1").arg(i));
    }
    EXPECT_EQ(m_dlg->History().size(), 20u);
    EXPECT_EQ(m_dlg->History().front(), "[M1]*5");
}

TEST_F(MatrixDlgTest, SizeDialog) {
    Open();
    // Queued before the press, because the dialog runs inside the click. The script works the
    // controls and returns the dialog's result, as a modal run would.
    m_host.m_modalScripts.push_back([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Select Matrix Size");
        auto* rows = static_cast<QComboBox*>(CScriptedHost::FindControl(d, CMatrixSizeDlg::kRows));
        auto* cols = static_cast<QComboBox*>(CScriptedHost::FindControl(d, CMatrixSizeDlg::kCols));
        EXPECT_EQ(rows->count(), 10);
        EXPECT_EQ(rows->itemText(9), "10");
        EXPECT_EQ(rows->currentText(), "3");
        EXPECT_EQ(cols->currentText(), "3");
        // Choices are indexes from 0, so index 9 is the size 10; with the numbering row the grid
        // then has 11 rows.
        CScriptedHost::Choose(d, CMatrixSizeDlg::kRows, 9);
        CScriptedHost::Press(d, CMatrixSizeDlg::kOk);
        return d.result();
    });
    Fill(0, "1 2 3; 4 5 6; 7 8 9");
    Press(D::kSize);
    EXPECT_EQ(Grid().GetRowCount(), 11);
    EXPECT_EQ(m_dlg->m_matrices[0].rows, 10);
    // Reduced and enlarged again, the old cells are back; Cancel changes nothing.
    auto choose = [this](int rows, int cols) {
        m_host.m_modalScripts.push_back([rows, cols](QDialog& d) {
            CScriptedHost::Choose(d, CMatrixSizeDlg::kRows, rows - 1);
            CScriptedHost::Choose(d, CMatrixSizeDlg::kCols, cols - 1);
            CScriptedHost::Press(d, CMatrixSizeDlg::kOk);
            return d.result();
        });
        Press(D::kSize);
    };
    choose(2, 2);
    // Reducing the size hides cells without erasing them, which is why 3, 6 and the third row
    // return at the next size.
    EXPECT_EQ(Shown(), "1 2; 4 5");
    choose(3, 4);
    EXPECT_EQ(Shown(), "1 2 3 _; 4 5 6 _; 7 8 9 _");
    m_host.m_modalScripts.push_back([](QDialog& d) {
        CScriptedHost::Choose(d, CMatrixSizeDlg::kRows, 0);
        CScriptedHost::Press(d, CMatrixSizeDlg::kCancel);
        return d.result();
    });
    Press(D::kSize);
    EXPECT_EQ(m_dlg->m_matrices[0].rows, 3);
}

TEST_F(MatrixDlgTest, CellEditPutsTheShownTextWithoutSeparators) {
    m_store.WriteProfileInt("Config", "Matrix Display Type", 3);
    Open();
    Fill(0, "1234.5 2; 3 4");
    EXPECT_EQ(Grid().GetItemText(1, 1), "1,234.5");
    // Calls the grid's callback directly, with row and column, as the start of an edit would.
    Grid().m_onBeginEdit(1, 1);
    EXPECT_EQ(Line(), "1234.5");
    // The number is selected as well, so typing replaces it.
    EXPECT_EQ(m_dlg->ExpressionLine()->textCursor().selectedText(), "1234.5");
    Grid().m_onBeginEdit(3, 3);  // an empty cell: the line stays
    EXPECT_EQ(Line(), "1234.5");
}

TEST_F(MatrixDlgTest, MToolsClipboard) {
    Open();
    m_host.m_popupCommands = {D::kMPaste};
    Press(D::kMTools);
    // The full menu of an ordinary matrix. On [M Ans], further down, M Cut, M Paste and M Load are
    // left out, since the answer can be read but not changed by hand.
    EXPECT_EQ(PopupTexts(0), (QStringList{"M Cut", "M Copy", "M Paste", "-", "M Save", "M Load",
                                          "-", "Reset Col Width", "Autofit Col Width"}));
    EXPECT_EQ(m_host.m_popups[0].point, QPoint(110, 158));
    EXPECT_EQ(Shown(), "_ _ _; _ _ _; _ _ _");  // nothing to paste yet
    Fill(0, "1 2; 3 4");
    Evaluate("[M1]*[M1]");
    m_host.m_popupCommands = {D::kMCopy};
    Press(D::kMTools);
    EXPECT_EQ(PopupTexts(1),
              (QStringList{"M Copy", "-", "M Save", "-", "Reset Col Width", "Autofit Col Width"}));
    ChooseTab(1);
    m_host.m_popupCommands = {D::kMPaste};
    Press(D::kMTools);
    // The square of 1 2; 3 4, for example 1*1 + 2*3 = 7 in the first cell. The paste also gives
    // [M2] the size 2 x 2 in place of its own 3 x 3.
    EXPECT_EQ(Stored(1), "7 10; 15 22");
    EXPECT_EQ(Shown(), "7 10; 15 22");
    // M Paste brings the copied matrix's column widths along.
    EXPECT_EQ(Grid().GetColumnWidth(1), m_dlg->m_colWidths[D::kAnswer][1]);
    Grid().SetColumnWidth(2, 90);  // as the user drags it
    m_host.m_popupCommands = {D::kMCut};
    Press(D::kMTools);
    EXPECT_EQ(Shown(), "_ _; _ _");
    // M Cut empties the cells but keeps the size and the width the user dragged.
    EXPECT_EQ(Grid().GetColumnWidth(2), 90);
    m_host.m_messageAnswers = {IDOK};
    Evaluate("[M2]+1");
    EXPECT_EQ(m_host.m_messages.back().text, "Matrix [M2] is invalid");
}

TEST_F(MatrixDlgTest, MToolsFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Open();
    // Answers for the three expected messages: the incomplete matrix, the bad file and the failed
    // save.
    m_host.m_messageAnswers = {IDOK, IDOK, IDOK};
    // An incomplete matrix is not saved, and no file dialog opens.
    m_host.m_popupCommands = {D::kMSave};
    Press(D::kMTools);
    EXPECT_EQ(m_host.m_messages.back().text, "Matrix [M1] is invalid");
    EXPECT_TRUE(m_host.m_fileDialogs.empty());

    Fill(0, "1 2; 3 4");
    const QString path = dir.filePath("m.txt");
    m_host.m_fileNames = {path};
    m_host.m_popupCommands = {D::kMSave};
    Press(D::kMTools);
    ASSERT_EQ(m_host.m_fileDialogs.size(), 1u);
    EXPECT_TRUE(m_host.m_fileDialogs[0].save);
    EXPECT_EQ(m_host.m_fileDialogs[0].filter, "TXT(*.txt)");
    EXPECT_EQ(m_host.m_fileDialogs[0].defaultSuffix, "txt");
    // The first line is the size, rows before columns; each row follows with tabs between its
    // cells and \r\n at its end.
    EXPECT_EQ(ReadBytes(path), "[2*2]\r\n1\t2\r\n3\t4\r\n");

    ChooseTab(1);
    m_host.m_fileNames = {dir.filePath("m")};  // ".txt" is added to a name without one
    m_host.m_popupCommands = {D::kMLoad};
    Press(D::kMTools);
    EXPECT_EQ(Stored(1), "1 2; 3 4");
    EXPECT_EQ(Shown(), "1 2; 3 4");
    EXPECT_EQ(Grid().GetColumnWidth(1), 29);  // fitted to the loaded texts

    // 12 rows are more than a matrix can have. The file is refused as a whole and [M2] keeps what
    // the previous load put there.
    std::ofstream(dir.filePath("bad.txt").toStdString(), std::ios::binary) << "[12*2]\r\n";
    m_host.m_fileNames = {dir.filePath("bad.txt")};
    m_host.m_popupCommands = {D::kMLoad};
    Press(D::kMTools);
    EXPECT_EQ(m_host.m_messages.back().text, dir.filePath("bad.txt") + " is invalid.");
    EXPECT_EQ(m_host.m_messages.back().icon, MsgIcon::Stop);
    EXPECT_EQ(Stored(1), "1 2; 3 4");

    // A failed save says so and leaves the old file whole.
    const QString missing = dir.filePath("no-such-dir/m.txt");
    m_host.m_fileNames = {missing};
    m_host.m_popupCommands = {D::kMSave};
    Press(D::kMTools);
    EXPECT_EQ(m_host.m_messages.back().text, missing + " could not be saved.");
    EXPECT_EQ(ReadBytes(path), "[2*2]\r\n1\t2\r\n3\t4\r\n");
}

// Each cell is saved in its full storage form whatever the display type, and loads back to the
// same number; the grid shows it in the configured display.
TEST_F(MatrixDlgTest, SavedTextsLoadBack) {
    QTemporaryDir dir;
    // The shown text depends on type and precision, the saved bytes do not: 1/3 is shown as 0.33
    // with two decimals but saved with twelve.
    const struct {
        int type, precision;
        const char* line;
        const char* bytes;
        const char* shown;
        double value;
    } cases[] = {
        {1, 2, "1/3", "[1*1]\r\n0.333333333333\r\n", "0.33", 0.333333333333},
        {3, 7, "1234.5", "[1*1]\r\n1234.5\r\n", "1,234.5", 1234.5},
        {4, 4, "12345", "[1*1]\r\n12345\r\n", "12.3450E+003", 12345},
        {2, 3, "2^0.5", "[1*1]\r\n1.414213562373\r\n", "1.414e+000", 1.414213562373},
    };
    m_store.WriteProfileInt("Config", "Matrix Default Row", 1);
    m_store.WriteProfileInt("Config", "Matrix Default Col", 1);
    for (const auto& c : cases) {
        // Closed before the settings are written, so the dialog opened next is the first to read
        // them.
        m_dlg.reset();
        m_store.WriteProfileInt("Config", "Matrix Display Type", c.type);
        m_store.WriteProfileInt("Config", "Matrix Precision", c.precision);
        Open();
        ChooseTab(0);
        EXPECT_EQ(Evaluate(c.line), c.shown) << c.line;
        const QString path = dir.filePath(QString("t%1.txt").arg(c.type));
        m_host.m_fileNames = {path};
        m_host.m_popupCommands = {D::kMSave};
        Press(D::kMTools);
        EXPECT_EQ(ReadBytes(path), c.bytes) << c.line;
        m_host.m_fileNames = {path};
        m_host.m_popupCommands = {D::kMLoad};
        // Loads into [M3] and not into the matrix that was saved, so the cell shown can only come
        // from the file.
        ChooseTab(2);
        Press(D::kMTools);
        EXPECT_EQ(Shown(), c.shown) << c.line;
        // The value is that of the twelve-decimal text, so for 1/3 it is 0.333333333333 and not
        // the double nearest to one third.
        EXPECT_DOUBLE_EQ(ParseCellNumber(m_dlg->m_matrices[2].At(0, 0)), c.value) << c.line;
    }
}

TEST_F(MatrixDlgTest, ColumnWidths) {
    Open();
    Grid().SetColumnWidth(2, 90);
    m_host.m_popupCommands = {D::kAutofitColWidth};
    Press(D::kMTools);
    EXPECT_EQ(Grid().GetColumnWidth(0), 20);
    // Autofit replaces a width the user dragged, and it leaves the numbering column at 20.
    EXPECT_EQ(Grid().GetColumnWidth(2), 29);  // an empty column: 25 + 4
    Fill(0, "1 123 -2.5; 1234 0.333333333333 7");
    m_host.m_popupCommands = {D::kAutofitColWidth};
    Press(D::kMTools);
    const int w3 = Grid().TextWidth("123") + 4 + 2;
    // The widest text of a column decides; in column 2 that is the long fraction and not 123.
    EXPECT_EQ(Grid().GetColumnWidth(2), 4 + std::max(Grid().TextWidth("0.333333333333") + 4, w3));
    // In column 1 the fitted width is held to at least 25 before the outer 4 is added, the same
    // minimum that gave the empty column 29.
    EXPECT_EQ(Grid().GetColumnWidth(1), 4 + std::max(25, Grid().TextWidth("1234") + 4 + 2));
    m_host.m_popupCommands = {D::kResetColWidth};
    Press(D::kMTools);
    EXPECT_EQ(Grid().GetColumnWidth(0), 20);
    EXPECT_EQ(Grid().GetColumnWidth(2), 60);
    // A width the user set is kept for the matrix across a tab change.
    Grid().SetColumnWidth(1, 77);
    ChooseTab(1);
    EXPECT_EQ(Grid().GetColumnWidth(1), 60);
    ChooseTab(0);
    EXPECT_EQ(Grid().GetColumnWidth(1), 77);
}

TEST_F(MatrixDlgTest, ClearSelectedCells) {
    Open();
    Fill(0, "1 2 3; 4 5 6; 7 8 9");
    // Rows 1 to 2 and columns 2 to 3, four cells in all.
    Grid().SelectRange(1, 2, 2, 3);
    m_host.m_messageAnswers = {IDNO};
    Press(D::kClearCells);
    EXPECT_EQ(m_host.m_messages.back().text,
              "Are you sure you want to delete the selected cell(s)?");
    EXPECT_EQ(m_host.m_messages.back().icon, MsgIcon::Question);
    EXPECT_EQ(m_host.m_messages.back().buttons, MsgButtons::YesNo);
    // Answering No leaves each cell as it was.
    EXPECT_EQ(Stored(0), "1 2 3; 4 5 6; 7 8 9");
    Grid().SelectRange(1, 2, 2, 3);
    m_host.m_messageAnswers = {IDYES};
    Press(D::kClearCells);
    EXPECT_EQ(Stored(0), "1 _ _; 4 _ _; 7 8 9");
    // Clearing empties cells and does not shrink the matrix.
    EXPECT_EQ(m_dlg->m_matrices[0].rows, 3);
}

TEST_F(MatrixDlgTest, ConfigOpensOnTheMatrixTabAndTheGridFollows) {
    Open();
    Fill(0, "3.14159265359 2; 3 4");
    // Runs inside the configuration dialog: fixed display, two decimals, the second alignment
    // choice and a new default width of 80, confirmed with OK.
    m_host.m_modalScripts.push_back([](QDialog& d) {
        auto& config = static_cast<CConfigDlg&>(d);
        EXPECT_EQ(config.CurrentTab(), CConfigDlg::kMatrixTab);
        CScriptedHost::Press(d, CConfigDlg::kFixedId);
        CScriptedHost::SetText(d, CConfigDlg::kPrecisionId, "2");
        CScriptedHost::Choose(d, CConfigDlg::kTextAlignId, 1);
        CScriptedHost::SetText(d, CConfigDlg::kColumnWidthId, "80");
        CScriptedHost::Press(d, CConfigDlg::kOkId);
        return d.result();
    });
    Grid().SetColumnWidth(2, 90);  // as the user drags it
    m_dlg->OnMenuCommand(Cmd::kConfig);
    EXPECT_EQ(Shown(), "3.14 2.00; 3.00 4.00");
    // A new default width does not touch columns that already have one; it takes effect at the
    // reset below.
    EXPECT_EQ(Grid().GetColumnWidth(2), 90);
    // Precision 2 changes only the display. The stored text keeps its eleven decimals, so a later
    // change of precision can show them again.
    EXPECT_EQ(Stored(0), "3.14159265359 2; 3 4");
    EXPECT_TRUE(Grid().item(0, 0)->textAlignment() & Qt::AlignRight);
    EXPECT_EQ(m_store.GetProfileInt("Config", "Matrix Display Type", 0), 1);
    // The new default width is what "Reset Col Width" gives.
    EXPECT_EQ(Grid().GetColumnWidth(1), 60);
    m_host.m_popupCommands = {D::kResetColWidth};
    Press(D::kMTools);
    EXPECT_EQ(Grid().GetColumnWidth(1), 80);
}

TEST_F(MatrixDlgTest, ClosingWritesHistoryAngleAndConverterPositions) {
    Open();
    Fill(0, "1");
    Evaluate("[M1]*2");
    Evaluate("[M Ans]+1");
    Press(D::kAngle);
    m_dlg->m_classPos = 6;
    // Destroying the dialog is what writes the settings checked next.
    m_dlg.reset();
    EXPECT_EQ(m_store.GetProfileInt("MHistory", "CalMHistoryCount", 0), 2);
    // Entries are numbered from 1, oldest first.
    EXPECT_EQ(m_store.GetProfileString("MHistory", "CalMHistory1", ""), "[M1]*2");
    EXPECT_EQ(m_store.GetProfileString("MHistory", "CalMHistory2", ""), "[M Ans]+1");
    EXPECT_EQ(m_store.GetProfileInt("Config", "Angle Type", 1), 2);
    EXPECT_EQ(m_store.GetProfileInt("Convert", "ClassPos", -1), 6);
    Open();
    EXPECT_EQ(m_dlg->History(), (std::vector<QString>{"[M1]*2", "[M Ans]+1"}));
    EXPECT_EQ(m_dlg->Caption(D::kAngle), "RAD");
    EXPECT_EQ(Shown(), "1");  // and the matrices are kept
}

// What the user made in the four matrices is there again on the next visit: sizes and texts,
// from the state file the closing dialog wrote.
TEST_F(MatrixDlgTest, MatricesAreKeptWhereTheyWereLeft) {
    Open();
    Fill(0, "1 2; 3 4");
    Evaluate("[M1]*2");
    ChooseTab(1);
    Grid().SelectCell(1, 2);
    Evaluate("1/3");
    m_dlg.reset();
    // All four matrices are written in order, including [M3], which was never touched. An empty
    // cell is written as a comma, so 1/3 in row 1, column 2 stands between two commas.
    EXPECT_EQ(ReadBytes(m_state.StateFile()),
              "[2*2]\r\n1\t2\r\n3\t4\r\n"
              "[3*3]\r\n,\t0.333333333333\t,\r\n,\t,\t,\r\n,\t,\t,\r\n"
              "[3*3]\r\n,\t,\t,\r\n,\t,\t,\r\n,\t,\t,\r\n"
              "[2*2]\r\n2\t4\r\n6\t8\r\n");
    // Set between the two visits: the kept texts have full precision, so the next visit can show
    // them in a different display.
    m_store.WriteProfileInt("Config", "Matrix Display Type", 1);
    m_store.WriteProfileInt("Config", "Matrix Precision", 2);
    Open();
    EXPECT_EQ(Shown(), "1.00 2.00; 3.00 4.00");
    ChooseTab(1);
    EXPECT_EQ(Shown(), "_ 0.33 _; _ _ _; _ _ _");
    EXPECT_EQ(Stored(1), "_ 0.333333333333 _; _ _ _; _ _ _");
    ChooseTab(D::kAnswer);
    EXPECT_EQ(Shown(), "2.00 4.00; 6.00 8.00");
    // The kept answer can be used at once in a new expression: 2 + 1 = 3 in the first cell.
    EXPECT_EQ(Evaluate("[M Ans]+[M1]"), "3.00 6.00; 9.00 12.00");
    EXPECT_TRUE(m_host.m_messages.empty());
    // Nothing left in any cell: nothing is kept, and the next visit has the default size.
    for (int k : {0, 1, 3}) {
        m_dlg->m_matrices[static_cast<size_t>(k)] = Mat("_");
    }
    m_dlg.reset();
    EXPECT_FALSE(QFileInfo::exists(m_state.StateFile()));
    Open();
    EXPECT_EQ(Shown(), "_ _ _; _ _ _; _ _ _");
}

// A state file that does not read back whole is moved aside; the mode opens empty, silently.
TEST_F(MatrixDlgTest, ADamagedStateFileIsSetAside) {
    // The first case is well formed but ends after two of the four matrices; the other two fail at
    // the format and at the size.
    const struct {
        const char* what;
        const char* bytes;
    } cases[] = {
        {"cut short", "[2*2]\r\n1\t2\r\n3\t4\r\n[1*1]\r\n7\r\n"},
        {"not the matrix format", "M1 = 1 2; 3 4\n"},
        {"a size beyond 10", "[12*2]\r\n"},
    };
    for (const auto& c : cases) {
        // The dialog must be gone before the folder is emptied, since closing it can write a state
        // file. Removing the file set aside by the previous case lets the test expect exactly one
        // file.
        m_dlg.reset();
        for (const QString& f : m_state.Files()) {
            QFile::remove(QFileInfo(m_state.StateFile()).dir().filePath(f));
        }
        // An output stream creates the file but not its folder.
        QDir().mkpath(QFileInfo(m_state.StateFile()).path());
        std::ofstream(m_state.StateFile().toStdString(), std::ios::binary) << c.bytes;
        Open();
        EXPECT_EQ(Shown(), "_ _ _; _ _ _; _ _ _") << c.what;
        EXPECT_TRUE(m_host.m_messages.empty()) << c.what;
        const QStringList files = m_state.Files();
        ASSERT_EQ(files.size(), 1) << c.what;
        // The rest of the name is not compared; the prefix shows that the file was renamed, and
        // the bytes below show that nothing in it was lost.
        EXPECT_TRUE(files[0].startsWith("matrices.corrupt-")) << files[0].toStdString();
        EXPECT_EQ(ReadBytes(QFileInfo(m_state.StateFile()).dir().filePath(files[0])), c.bytes);
    }
}

// The real settings backend: the history outlives a mode switch and a restart.
TEST(MatrixModeEndToEnd, HistoryAcrossAModeSwitchAndARestart) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Tav Calculator.conf");
    CScriptedHost host;
    {
        // The profile is declared before the frame that refers to it, so it is destroyed after the
        // frame.
        CSettingsProfile profile(path);
        TavMain frame(profile, host, CLogicalScreen(1), CreateModeDialog, [] {});
        frame.show();
        frame.OnFirstPaint();
        frame.SetMode(Mode::kMatrix);
        frame.SwitchMode();
        auto* dlg = dynamic_cast<CMatrixDlg*>(frame.LiveDialog());
        ASSERT_NE(dlg, nullptr);
        CopyMatrixInUse(Mat("1 2; 3 4"), dlg->m_matrices[0]);
        dlg->ExpressionLine()->setPlainText("inverse([M1])");
        dlg->OnEquals();
        EXPECT_EQ(Show(dlg->m_matrices[3]), "-2 1; 1.5 -0.5");
        frame.SetMode(Mode::kCalculator);
        frame.SwitchMode();
        frame.SetMode(Mode::kMatrix);
        frame.SwitchMode();
        // Asked for again, because the switches may have replaced the dialog and the old pointer
        // must not be used.
        dlg = dynamic_cast<CMatrixDlg*>(frame.LiveDialog());
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->History(), std::vector<QString>{"inverse([M1])"});
        frame.SetMode(99);  // any other number is the matrix calculator too
        frame.SwitchMode();
        EXPECT_NE(dynamic_cast<CMatrixDlg*>(frame.LiveDialog()), nullptr);
        frame.Exit();
    }
    // A second profile on the same path, opened after the first run has ended, so the history can
    // only come from the file.
    CSettingsProfile profile(path);
    EXPECT_EQ(profile.GetProfileString("MHistory", "CalMHistory1", ""), "inverse([M1])");
    TavMain frame(profile, host, CLogicalScreen(1), CreateModeDialog, [] {});
    frame.show();
    frame.OnFirstPaint();
    frame.SetMode(Mode::kMatrix);
    frame.SwitchMode();
    auto* dlg = dynamic_cast<CMatrixDlg*>(frame.LiveDialog());
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->History(), std::vector<QString>{"inverse([M1])"});
}

// The real settings and state files: the matrices outlive mode switches and restarts, and are
// on disk once the mode is left, so a kill right after the switch loses nothing.
TEST(MatrixModeEndToEnd, MatricesAcrossModeSwitchesRestartsAndAKill) {
    testing::FLAGS_gtest_death_test_style = "fast";  // the child shares the folders made here
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const CStateHome state;
    const QString path = dir.filePath("Tav Calculator.conf");
    CScriptedHost host;
    // One run of the program on the settings file, started in the calculator.
    struct CRun {
        CRun(const QString& path, CScriptedHost& host)
            : profile(path), frame(profile, host, CLogicalScreen(1), CreateModeDialog, [] {}) {
            frame.show();
            frame.OnFirstPaint();
        }
        // Gives null when the mode that is now live is not the matrix calculator, so callers that
        // want the dialog check for that.
        CMatrixDlg* Switch(int mode) {
            frame.SetMode(mode);
            frame.SwitchMode();
            return dynamic_cast<CMatrixDlg*>(frame.LiveDialog());
        }
        // Must stay before frame, which is constructed with a reference to it.
        CSettingsProfile profile;
        TavMain frame;
    };
    {
        // This run ends in order through Exit and leaves a 7 in the first cell for the next one to
        // find.
        CRun run(path, host);
        CMatrixDlg* dlg = run.Switch(Mode::kMatrix);
        ASSERT_NE(dlg, nullptr);
        dlg->ExpressionLine()->setPlainText("7");
        dlg->OnEquals();
        run.Switch(Mode::kCalculator);
        dlg = run.Switch(Mode::kMatrix);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(Show(dlg->m_matrices[0]), "7 _ _; _ _ _; _ _ _");
        run.frame.Exit();
    }
    // The child process adds 1024 in row 1, column 2, leaves the matrix mode and is killed.
    // SIGKILL allows no destructors and no flushing, so only what the switch itself put on disk
    // can survive.
    EXPECT_EXIT(
        {
            CRun run(path, host);
            CMatrixDlg* dlg = run.Switch(Mode::kMatrix);
            dlg->Grid()->SelectCell(1, 2);
            dlg->ExpressionLine()->setPlainText("2^10");
            dlg->OnEquals();
            run.Switch(Mode::kCalculator);
            std::raise(SIGKILL);
        },
        testing::KilledBySignal(SIGKILL), "");
    CRun run(path, host);
    CMatrixDlg* dlg = run.Switch(Mode::kMatrix);
    ASSERT_NE(dlg, nullptr);
    // The 7 from the first run and the 1024 from the killed one are both there.
    EXPECT_EQ(Show(dlg->m_matrices[0]), "7 1024 _; _ _ _; _ _ _");
    EXPECT_EQ(dlg->Grid()->GetItemText(1, 2), "1024");
}

}  // namespace

namespace {

// Texts handed to the expression line and the converter leave out the thousands separators.
TEST_F(MatrixDlgTest, ToolsHandOverReadableNumbers) {
    m_store.WriteProfileInt("Config", "Matrix Display Type", 3);
    m_store.WriteProfileString("MemoryVar", "Var0", "1234567.5");
    Open();
    Evaluate("1234.5");
    EXPECT_EQ(Grid().GetItemText(1, 1), "1,234.5");
    QString handed;
    // Reads the text the converter was opened with and then rejects the dialog. handed is captured
    // by reference and must live until the press below.
    m_host.m_modalScripts.push_back([&handed](QDialog& d) {
        handed = static_cast<CConverterDlg&>(d).m_valueText;
        return static_cast<int>(QDialog::Rejected);
    });
    m_host.m_popupCommands = {D::kToolConverter};
    Press(D::kTools);
    EXPECT_EQ(handed, "1234.5");
    m_host.m_modalScripts.push_back([](QDialog& d) {
        CScriptedHost::Choose(d, CMemVarDlg::kList, 0);
        CScriptedHost::Press(d, CMemVarDlg::kOk);
        return d.result();
    });
    m_host.m_popupCommands = {D::kToolRecall};
    SetLine("");
    Press(D::kTools);
    // The variable reaches the line as 1234567.5, without the separators this display type puts
    // into the grid.
    EXPECT_EQ(Line(), "1234567.5");
}

// A computed cell is shown from its number: its storage text has fewer digits than the display.
TEST_F(MatrixDlgTest, TheGridShowsComputedCellsFromTheirNumbers) {
    m_store.WriteProfileInt("Config", "Matrix Display Type", DisplayType::kScientific);
    m_store.WriteProfileInt("Config", "Matrix Precision", 4);
    Open();
    Fill(0, "0.000001 0; 0 0.000003333");
    // 1e-6 * 3.333e-6 = 3.333e-12, but the twelve decimals of the text keep only the 3. Shown from
    // that text, the cell would read 3.0000e-012.
    EXPECT_EQ(Evaluate("determinant([M1])"), "3.3330e-012");
    EXPECT_EQ(Stored(3), "0.000000000003");
}

// Tools > Converter opens with the last scalar result, 0 included; only none gives 1.
TEST_F(MatrixDlgTest, ConverterOpensWithTheLastResult) {
    // 2-2 and 1/0 both leave the last result at 0, yet only the first hands over 0. The dialog has
    // to tell a result of zero from none.
    struct Case {
        const char* expression;  // nullptr: none evaluated
        const char* handed;
    } cases[] = {{nullptr, "1"}, {"2-2", "0"}, {"1/0", "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression ? c.expression : "(none)");
        Open();
        if (c.expression != nullptr) {
            // Assigned and not appended, so an answer that 2-2 does not use cannot pile up for the
            // next case.
            m_host.m_messageAnswers = {IDOK};
            Evaluate(c.expression);
        }
        QString handed;
        m_host.m_modalScripts.push_back([&handed](QDialog& d) {
            handed = static_cast<CConverterDlg&>(d).m_valueText;
            return static_cast<int>(QDialog::Rejected);
        });
        m_host.m_popupCommands = {D::kToolConverter};
        Press(D::kTools);
        EXPECT_EQ(handed, c.handed);
    }
}

}  // namespace

namespace {

// The grid typed into as a spreadsheet, with real keys from the focused widget.
class MatrixGridKeysTest : public MatrixDlgTest {
protected:
    void OpenActive() {
        Open();
        m_dlg->activateWindow();
        // Without an active window there is no focus widget to receive the keys.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_dlg.get()));
        Grid().setFocus();
        Grid().SelectCell(1, 1);
    }
    // Each key goes where the focus is now: the first character opens the cell's edit.
    void Keys(const QString& text) {
        for (QChar c : text) {
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        }
    }
    // During an edit the focus is in the cell's editor, so a finishing key such as Return goes
    // there and not to the grid.
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, mods);
    }
    QPoint Current() const { return Grid().GetFocusCell(); }
};

TEST_F(MatrixGridKeysTest, TypedCellsGoTheScalarPathAndReturnAndTabMoveOn) {
    OpenActive();
    // Each step starts in the cell where the one before ended: Return moves down, Tab moves right
    // and, from the last column, on to the start of the next row. Escape drops the 9 and stays.
    const struct {
        const char* keys;
        Qt::Key finish;
        const char* shown;
        QPoint current;  // (row, column)
    } kSteps[] = {
        {"1/4", Qt::Key_Return, "0.25 _ _; _ _ _; _ _ _", {2, 1}},
        {"sqrt 16", Qt::Key_Tab, "0.25 _ _; 4 _ _; _ _ _", {2, 2}},
        {"3*7", Qt::Key_Tab, "0.25 _ _; 4 21 _; _ _ _", {2, 3}},
        {"-2", Qt::Key_Tab, "0.25 _ _; 4 21 -2; _ _ _", {3, 1}},    // the next row
        {"9", Qt::Key_Escape, "0.25 _ _; 4 21 -2; _ _ _", {3, 1}},  // given up
    };
    for (const auto& s : kSteps) {
        SCOPED_TRACE(s.keys);
        Keys(s.keys);
        ASSERT_TRUE(Grid().IsEditingCell());
        EXPECT_EQ(Grid().CellEditor()->text(), s.keys);
        Key(s.finish);
        EXPECT_FALSE(Grid().IsEditingCell());
        EXPECT_EQ(Shown(), s.shown);
        EXPECT_EQ(Current(), s.current);
    }
    EXPECT_EQ(Stored(0), "0.25 _ _; 4 21 -2; _ _ _");
    EXPECT_TRUE(m_dlg->History().empty()) << "cells, like scalar results, are no history";

    // F2 edits the cell's own text; Return at the foot of a column goes to the next one's top,
    // and from the last cell to the first.
    Grid().SelectCell(1, 1);
    Key(Qt::Key_F2);
    EXPECT_EQ(Grid().CellEditor()->text(), "0.25");
    // Takes the 5 off 0.25, and the 7 makes it 0.27: F2 continues the old text, where a plain key
    // would start a new one.
    Key(Qt::Key_Backspace);
    Keys("7");
    Key(Qt::Key_Return);
    EXPECT_EQ(Grid().GetItemText(1, 1), "0.27");
    Grid().SelectCell(3, 1);
    Key(Qt::Key_Return);
    EXPECT_EQ(Current(), QPoint(1, 2));
    Grid().SelectCell(3, 3);
    Key(Qt::Key_Return);
    EXPECT_EQ(Current(), QPoint(1, 1));
    EXPECT_EQ(Line(), "") << "Return in the grid is no \"=\" of the expression line";
}

TEST_F(MatrixGridKeysTest, ARefusedCellStaysInItsEdit) {
    OpenActive();
    const struct {
        const char* keys;
        const char* message;
    } kRefusals[] = {
        {"1/", "Expression error."},
        {"[M2]", "A matrix cell takes a number."},
        {"1/0", "Division exceeded calculation limit."},
    };
    for (const auto& r : kRefusals) {
        SCOPED_TRACE(r.keys);
        m_host.m_messageAnswers.push_back(IDOK);
        Keys(r.keys);
        Key(Qt::Key_Return);
        // value(0) gives an empty text when no message came, so a missing refusal fails the
        // comparison without reading past the list.
        EXPECT_EQ(m_host.MessageTexts().value(0), r.message);
        m_host.m_messages.clear();
        // The text typed stays open for correction and the current cell does not move on; Escape
        // then clears the way for the next case.
        ASSERT_TRUE(Grid().IsEditingCell());
        EXPECT_EQ(Grid().CellEditor()->text(), r.keys);
        EXPECT_EQ(Current(), QPoint(1, 1));
        Key(Qt::Key_Escape);
    }
    EXPECT_EQ(Shown(), "_ _ _; _ _ _; _ _ _");
}

TEST_F(MatrixGridKeysTest, CtrlEGoesToTheLineAndEqualsMovesTheCurrentCellOn) {
    OpenActive();
    Key(Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), m_dlg->ExpressionLine());
    // value, "=", value, "=": the cells fill down the column.
    for (const char* v : {"1", "2", "3", "4"}) {
        Evaluate(v);
    }
    EXPECT_EQ(Shown(), "1 4 _; 2 _ _; 3 _ _");
    EXPECT_EQ(Current(), QPoint(2, 2));
    // The grid's context menu offers both ways.
    m_host.m_popupCommands.push_back(0);
    // Sent to the viewport, the part of the grid that receives its events. The queued 0 closes the
    // menu without a choice.
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(5, 5));
    QApplication::sendEvent(Grid().viewport(), &menu);
    ASSERT_EQ(m_host.m_popups.size(), 1u);
    EXPECT_EQ(PopupTexts(0), QStringList({"Edit Cell\tF2", "Expression Line\tCtrl+E"}));
    // [M Ans] takes no typing.
    ChooseTab(D::kAnswer);
    Grid().setFocus();
    Keys("5");
    EXPECT_FALSE(Grid().IsEditingCell());
}

TEST_F(MatrixGridKeysTest, PasteTakesASpreadsheetsRowsAndRefusesOtherText) {
    OpenActive();
    QGuiApplication::clipboard()->setText("1\t2\r\n3\t4.5\r\n");
    Key(Qt::Key_V, Qt::ControlModifier);
    // The line break after the last row adds no empty row, and the 3 x 3 matrix takes the size of
    // the pasted text.
    EXPECT_EQ(Shown(), "1 2; 3 4.5");
    EXPECT_EQ(Stored(0), "1 2; 3 4.5");
    // A cell that is no number, rows of unequal length, and plain text.
    for (const char* text : {"1\tx\n", "1 2\n3\n", "hello"}) {
        SCOPED_TRACE(text);
        QGuiApplication::clipboard()->setText(text);
        m_host.m_messageAnswers.push_back(IDOK);
        Key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(m_host.MessageTexts(), QStringList({"Clipboard does not hold a matrix."}));
        m_host.m_messages.clear();
        EXPECT_EQ(Shown(), "1 2; 3 4.5") << "nothing changes";
    }
    // Copy gives the rows back, tab-separated; the dialog's own M Copy and M Paste keep
    // their widths and take precedence while the system clipboard still holds their text.
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "1\t2\n3\t4.5\n");
    m_host.m_popupCommands.push_back(D::kMCopy);
    Press(D::kMTools);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "1\t2\n3\t4.5\n");
    ChooseTab(1);
    m_host.m_popupCommands.push_back(D::kMPaste);
    Press(D::kMTools);
    // The same cells arrive in [M2] through the dialog's own copy.
    EXPECT_EQ(Shown(), "1 2; 3 4.5");
}

}  // namespace
