/*
 * Builds the main window in each mode and each tool dialog with an in-memory profile and a
 * scripted host, then reads their widgets through Qt's accessibility interfaces as a screen reader
 * would. Two tests sweep whole windows and require a non-blank name on each visible control. The
 * last one checks exact wording, and that the names follow the shift state, the calculated result
 * and the matrix cells. A mode change has to be completed, deferred deletions included, before
 * widgets are looked up.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <functional>
#include <memory>

#include "app/ModeFactory.h"
#include "app/TavMain.h"
#include "calculator/CalcKeypad.h"
#include "converter/ConverterDlg.h"
#include "converter/UserConvertDlg.h"
#include "grapher/GraphViewDlg.h"
#include "grapher/PlotOptionsDlg.h"
#include "macros/MacroEditDlg.h"
#include "macros/MacroListDlg.h"
#include "matrix/MatrixDlg.h"
#include "matrix/MatrixSizeDlg.h"
#include "memory/ConstantsDlg.h"
#include "memory/MemVarDlg.h"
#include "modes/AboutDlg.h"
#include "modes/Commands.h"
#include "modes/ConfigDlg.h"
#include "platform/GridCtrl.h"
#include "platform/ScriptedHost.h"
#include "profile/MemoryProfile.h"

namespace {

// What a screen reader reads for a widget.
QString Spoken(QWidget* w, QAccessible::Text text = QAccessible::Name) {
    // A widget without an accessible interface gives an empty string, so the caller's check fails
    // instead of dereferencing null.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(text) : QString();
}

// The casts match subclasses too, so custom buttons and edits count. Labels and plain containers
// do not match and may stay nameless.
bool IsControl(QWidget* w) {
    return qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
           qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QComboBox*>(w) ||
           qobject_cast<QAbstractItemView*>(w) || qobject_cast<QTabBar*>(w);
}

// Every visible control of the window has a name to be read by.
void ExpectEveryControlNamed(QWidget& window, const char* what) {
    int controls = 0;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        // isVisibleTo asks whether the widget would show once the window does, so controls on
        // hidden pages are skipped. Names starting with "qt_" belong to Qt's own internal
        // children.
        if (!w->isVisibleTo(&window) || !IsControl(w) ||
            w->objectName().startsWith(QLatin1String("qt_"))) {
            continue;
        }
        ++controls;
        EXPECT_FALSE(Spoken(w).trimmed().isEmpty())
            << what << ": " << w->metaObject()->className() << " " << w->objectName().toStdString();
    }
    // Without this, a window in which no control was found would pass with nothing checked.
    EXPECT_GT(controls, 0) << what;
}

TEST(Accessibility, EveryVisibleControlOfEveryModeHasAName) {
    for (int mode :
         {Mode::kCalculator, Mode::kMatrix, Mode::kStat1, Mode::kStat2, Mode::kGrapher}) {
        // A new profile, host and frame for each mode, so no state carries over from the mode
        // before.
        CMemoryProfile profile;
        CScriptedHost host;
        TavMain frame(profile, host, CLogicalScreen(1), CreateModeDialog, [] {});
        frame.OnFirstPaint();
        // The frame already shows the calculator after its first paint; the other modes need
        // SetMode to choose the mode and SwitchMode to carry it out.
        if (mode != Mode::kCalculator) {
            frame.SetMode(mode);
            frame.SwitchMode();
        }
        frame.show();
        // Deferred deletions normally wait for the event loop, which does not run here. Delivering
        // them now keeps widgets already given up from being found among the frame's children.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ExpectEveryControlNamed(frame, QString("mode %1").arg(mode).toLatin1().constData());
    }
}

TEST(Accessibility, EveryVisibleControlOfEveryToolDialogHasAName) {
    CMemoryProfile profile;
    CScriptedHost host;
    const CLogicalScreen screen(1);
    // Factories rather than finished dialogs: each dialog is built in its turn and destroyed
    // before the next, while all share one profile and host. The lambdas capture by reference, so
    // they must not outlive these locals.
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<QDialog>()>>> dialogs = {
        {"converter", [&] { return std::make_unique<CConverterDlg>(profile, host, screen); }},
        {"user conversions",
         [&] { return std::make_unique<CUserConvertDlg>(profile, host, screen); }},
        {"macro editor", [&] { return std::make_unique<CMacroEditDlg>(profile, host, screen); }},
        {"macro list", [&] { return std::make_unique<CMacroListDlg>(profile, host, screen); }},
        {"memory variables", [&] { return std::make_unique<CMemVarDlg>(profile, host, screen); }},
        {"constants",
         [&] {
             host.m_messageAnswers.push_back(IDOK);  // no constants file beside the tests
             return std::make_unique<CConstantsDlg>(host, screen);
         }},
        {"config", [&] { return std::make_unique<CConfigDlg>(profile, host, screen); }},
        {"about", [&] { return std::make_unique<CAboutDlg>(host, screen); }},
        {"matrix size", [&] { return std::make_unique<CMatrixSizeDlg>(host, screen); }},
        {"plot options", [&] { return std::make_unique<CPlotOptionsDlg>(host, screen); }},
        {"plot window", [&] { return std::make_unique<CGraphViewDlg>(profile, host, screen); }},
    };
    for (const auto& [name, make] : dialogs) {
        std::unique_ptr<QDialog> dialog = make();
        dialog->show();
        // Lets the events queued by show() run before the controls are examined.
        QApplication::processEvents();
        ExpectEveryControlNamed(*dialog, name);
    }
}

// The keys read in words from the captions they show, and the result line reads its result.
TEST(Accessibility, KeysReadInWordsAndTheResultLineReadsItsResult) {
    CMemoryProfile profile;
    CScriptedHost host;
    TavMain frame(profile, host, CLogicalScreen(1), CreateModeDialog, [] {});
    frame.OnFirstPaint();
    frame.show();
    CModeDlg* calc = frame.LiveDialog();
    ASSERT_NE(calc, nullptr);
    // Each row holds a key's spoken name with shift off and on. The last two are the same in both
    // states, which checks that shift leaves them alone.
    const struct {
        int id;
        const char* shiftOff;
        const char* shiftOn;
    } kKeys[] = {
        {CalcKeys::kSquare, "x squared", "Reciprocal"},
        {CalcKeys::kSin, "Sine", "Inverse sine"},
        {CalcKeys::kSqrt, "Square root", "x-th root"},
        {CalcKeys::kMemory, "Memory and constants", "Memory and constants"},
        {CalcKeys::kEquals, "Equals", "Equals"},
    };
    for (const auto& k : kKeys) {
        EXPECT_EQ(Spoken(calc->Control(k.id)), k.shiftOff) << k.id;
    }
    // Names are queried afresh after the click, so a name fixed at construction would fail for the
    // first three keys.
    calc->ControlAs<QAbstractButton>(CalcKeys::kShiftOff)->click();
    for (const auto& k : kKeys) {
        EXPECT_EQ(Spoken(calc->Control(k.id)), k.shiftOn) << k.id;
    }
    EXPECT_EQ(Spoken(calc->Control(CalcKeys::kExpression)), "Expression");
    EXPECT_EQ(Spoken(calc->Control(CalcKeys::kResult)), "Result, 0");
    // The spoken name carries the value after the label: "Result, 0" before any calculation, then
    // 2+2.5 makes it "Result, 4.5".
    calc->ControlAs<QPlainTextEdit>(CalcKeys::kExpression)->setPlainText("2+2.5");
    calc->ControlAs<QAbstractButton>(CalcKeys::kEquals)->click();
    EXPECT_EQ(Spoken(calc->Control(CalcKeys::kResult)), "Result, 4.5");

    // A matrix cell reads its matrix, place and value.
    frame.SetMode(Mode::kMatrix);
    frame.SwitchMode();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The live dialog is fetched again because calc belonged to the calculator mode that was just
    // left.
    CModeDlg* matrix = frame.LiveDialog();
    ASSERT_NE(matrix, nullptr);
    matrix->ControlAs<QPlainTextEdit>(CMatrixDlg::kExpression)->setPlainText("9/2");
    // 9/2 is a single value, so 4.5 lands in the first cell of M1 and the others stay empty.
    matrix->ControlAs<QAbstractButton>(CMatrixDlg::kEquals)->click();
    auto* grid = dynamic_cast<CGridCtrl*>(matrix->Control(CMatrixDlg::kGrid));
    ASSERT_NE(grid, nullptr);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    ASSERT_NE(table, nullptr);
    // Cells are reached only through the table interface, so a null one has to end the test here.
    ASSERT_NE(table->tableInterface(), nullptr);
    QAccessibleInterface* cell = table->tableInterface()->cellAt(0, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), "Matrix M1 row 1 column 1, 4.5");
    // cellAt counts from 0 and the spoken place from 1, so (1, 2) reads as row 2 column 3; a cell
    // without a value says "empty".
    EXPECT_EQ(table->tableInterface()->cellAt(1, 2)->text(QAccessible::Name),
              "Matrix M1 row 2 column 3, empty");
}

}  // namespace
