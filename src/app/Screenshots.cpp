// Renders every window and dialog of the application to PNG files for review:
//   tav-screenshots <output directory>
// and draws the program icon's bitmap for data/icons:
//   tav-screenshots --icon <file.png> <size>
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise; each window is built
// with an in-memory store.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTreeView>
#include <QTreeWidget>
#include <cstdio>

#include "app/ModeFactory.h"
#include "app/TavMain.h"
#include "calculator/CalcDlg.h"
#include "calculator/CalcKeypad.h"
#include "converter/ConverterDlg.h"
#include "converter/UserConversions.h"
#include "converter/UserConvertDlg.h"
#include "grapher/GraphViewDlg.h"
#include "grapher/GrapherDlg.h"
#include "grapher/GrapherKeypad.h"
#include "grapher/PlotOptionsDlg.h"
#include "macros/MacroEditDlg.h"
#include "macros/MacroListDlg.h"
#include "macros/MacroStore.h"
#include "matrix/MatrixDlg.h"
#include "matrix/MatrixFile.h"
#include "matrix/MatrixSizeDlg.h"
#include "memory/ConstantsDlg.h"
#include "memory/MemVarDlg.h"
#include "memory/MemoryVars.h"
#include "modes/AboutDlg.h"
#include "modes/AngleSetting.h"
#include "modes/AppIcon.h"
#include "modes/CommandBar.h"
#include "modes/Commands.h"
#include "modes/ConfigDlg.h"
#include "modes/ModeHistory.h"
#include "platform/GridCtrl.h"
#include "platform/Host.h"
#include "profile/MemoryProfile.h"
#include "profile/ProfileKeys.h"
#include "statistics/RegressionPlot.h"
#include "statistics/Stat1Dlg.h"
#include "statistics/Stat2Dlg.h"

namespace {

// Goes to stdout with exit code 0 for --help, and to stderr with exit code 2 for a malformed
// command line.
const char* const kUsage =
    "Usage: tav-screenshots [DIRECTORY]\n"
    "       tav-screenshots --icon FILE.png SIZE\n"
    "Renders every window and dialog of Tav Calculator to PNG files in DIRECTORY\n"
    "(default: docs/screenshots), or draws the program icon at SIZE pixels to FILE.png.\n"
    "Runs on the offscreen platform unless QT_QPA_PLATFORM names another.\n";

// Nothing modal runs while the pictures are taken.
class CSilentHost : public IHost {
public:
    // Answers at once instead of waiting for a user: a Yes/No question gets No, and every other
    // box gets OK.
    int MessageBox(const QString&, const QString&, MsgIcon, MsgButtons buttons) override {
        return buttons == MsgButtons::YesNo ? IDNO : IDOK;
    }
    int TrackPopupMenu(const std::vector<MenuItem>&, QPoint, PopupAlign) override { return 0; }
    QString GetOpenFileName(const QString&, const QString&) override { return {}; }
    QString GetSaveFileName(const QString&, const QString&, const QString&) override { return {}; }
    // The dialog is never run; 0 equals QDialog::Rejected, so the caller sees the same value as
    // for a cancelled dialog.
    int RunModal(QDialog&) override { return 0; }
    void ShowInputPanel(bool) override {}
};

// Runs what a live event loop would have done before a picture is taken. TavMain retires a mode
// dialog with deleteLater, and a plain processEvents call outside a running loop leaves such
// deletions pending, so they are sent explicitly. The second pass handles events that the
// deletions themselves caused.
void Settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Qt picks the PNG format from the suffix added here. A failed write is reported and returned as
// false, which the callers collect while they go on with the next picture.
bool Save(const QPixmap& pixmap, const QDir& dir, const QString& name) {
    const QString path = dir.filePath(name + ".png");
    if (!pixmap.save(path)) {
        std::fprintf(stderr, "tav-screenshots: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// Shows the widget and lets its pending events run before drawing it, so layout and queued
// start-up work are in the picture. The widget may already be visible; the repeated show then
// changes nothing.
bool Grab(QWidget& widget, const QDir& dir, const QString& name) {
    widget.show();
    Settle();
    return Save(widget.grab(), dir, name);
}

// File name part for a mode. As in CommandOfMode, any number other than 1 to 4 counts as the
// matrix calculator.
const char* ModeSlug(int mode) {
    switch (mode) {
        case Mode::kCalculator:
            return "calculator";
        case Mode::kGrapher:
            return "grapher";
        case Mode::kStat1:
            return "stat1";
        case Mode::kStat2:
            return "stat2";
        default:
            return "matrix";
    }
}

// The tool dialogs of the modes, each with a little data of its own.
bool GrabToolDialogs(IHost& host, const QDir& dir, int scale) {
    const CLogicalScreen screen(scale);
    const QString suffix = QString("-x%1").arg(scale);
    bool ok = true;

    // The converter dialogs get this profile but not the conversions table, so the sample
    // conversions reach them through what is saved here.
    CMemoryProfile profile;
    UnitTable conversions;
    SaveUserConversion(profile, conversions, -1, "inch -> cm", 2.54, "2.54");
    SaveUserConversion(profile, conversions, -1, "mile -> km", 1.609344, "1.609344");
    SaveUserConversion(profile, conversions, -1, "pint -> cup", 2.4, "2.4");
    // Sample inputs with the list positions to select. 1e308 astronomical units are about 1.5e331
    // picometres, beyond the largest double of about 1.8e308, so that row overflows. The last row
    // is the point where both scales agree: -40 Fahrenheit is -40 Celsius.
    const struct {
        const char* name;
        const char* value;
        int category, input, output;
    } converters[] = {{"converter-normal", "1000", 6, 18, 14},    // Miles -> Kilometers
                      {"converter-overflow", "1e308", 6, 0, 22},  // AU -> Picometers
                      {"converter-two-line", "-40", 11, 2, 0}};   // Fahrenheit -> Celsius
    for (const auto& c : converters) {
        CConverterDlg dlg(profile, host, screen);
        // The value and the three positions are set before Grab shows the dialog for the first
        // time.
        dlg.m_valueText = c.value;
        dlg.m_classPos = c.category;
        dlg.m_inputTypePos = c.input;
        dlg.m_outputTypePos = c.output;
        ok &= Grab(dlg, dir, c.name + suffix);
    }
    {
        CUserConvertDlg dlg(profile, host, screen);
        ok &= Grab(dlg, dir, "user-convert-list" + suffix);
        // The fields are filled only after this click, and nothing saves them, so the second
        // picture shows an entry in the middle of being edited.
        dlg.ControlAs<QPushButton>(1002)->click();  // New
        dlg.ControlAs<QLineEdit>(1050)->setText("yard");
        dlg.ControlAs<QLineEdit>(1001)->setText("metre");
        dlg.ControlAs<QLineEdit>(1008)->setText("0.9144");
        ok &= Grab(dlg, dir, "user-convert-edit" + suffix);
    }

    CMacroStore macros(profile);
    const MacroRecord records[] = {
        {"sq", kMacroTypes[0], "x^2"},
        {"area", kMacroTypes[1], "x*y/2"},
        {"hypot", kMacroTypes[1], "sqrt(x^2+y^2)"},
        {"box", kMacroTypes[2], "x*y*z"},
        {"kinetic", kMacroTypes[1], "x*y^2/2"},
        {"compound", kMacroTypes[2], "x*(1+y/100)^z"},
        {"deg2rad", kMacroTypes[0], "x*Pi/180"},
    };
    // The records go to positions 0 to 6, which leaves count at 7. That number is stored after
    // them and is also handed to both macro dialogs through m_count.
    int count = 0;
    for (const MacroRecord& r : records) {
        macros.Write(count++, r);
    }
    macros.WriteCount(count);
    {
        CMacroEditDlg dlg(profile, host, screen);
        dlg.m_count = count;
        dlg.show();
        Settle();
        // setCurrentRow selects nothing if the row does not exist yet, so the dialog is shown and
        // settled first. Rows count from 0, which makes this the sixth.
        dlg.ControlAs<QListWidget>(1016)->setCurrentRow(5);
        ok &= Grab(dlg, dir, "macro-edit-browse" + suffix);
        dlg.ControlAs<QPushButton>(CMacroEditDlg::kNew)->click();
        dlg.ControlAs<QLineEdit>(1000)->setText("cone");
        dlg.ControlAs<QComboBox>(1018)->setCurrentIndex(1);
        auto* formula = dlg.ControlAs<QPlainTextEdit>(1019);
        formula->setPlainText("Pi*x^2*y/3");
        // setPlainText leaves the cursor at the start of the text. Focus and the move to the end
        // put it behind the formula, as if it had just been typed.
        formula->setFocus();
        formula->moveCursor(QTextCursor::End);
        ok &= Grab(dlg, dir, "macro-edit-edit" + suffix);
    }
    {
        CMacroListDlg dlg(profile, host, screen);
        dlg.m_count = count;
        dlg.show();
        Settle();
        dlg.ControlAs<QListWidget>(1016)->setCurrentRow(5);
        ok &= Grab(dlg, dir, "macro-list" + suffix);
    }

    // Positions 0, 2, 4 and 7 are written and the ones between them are not, so the list mixes
    // used and unused variables, with short, long and exponent forms among the values.
    CMemoryVars vars(profile);
    vars.Write(0, "42");
    vars.Write(2, "3.14");
    vars.Write(4, "-1.2345678901e-007");
    vars.Write(7, "1234567.891");
    for (int mode : {CMemVarDlg::kStore, CMemVarDlg::kRecall}) {
        CMemVarDlg dlg(profile, host, screen);
        // One class serves both storing and recalling; the mode is chosen before the dialog is
        // first shown.
        dlg.m_mode = mode;
        dlg.show();
        Settle();
        dlg.ControlAs<QListWidget>(CMemVarDlg::kList)->setCurrentRow(2);
        ok &= Grab(dlg, dir,
                   QString(mode == CMemVarDlg::kStore ? "memvar-store" : "memvar-recall") + suffix);
    }
    {
        CConstantsDlg dlg(host, screen);  // finds the table beside this program
        dlg.show();
        Settle();
        auto* list = dlg.ControlAs<QTreeWidget>(CConstantsDlg::kList);
        // Selects the second row. With fewer than two rows topLevelItem returns null, and no row
        // becomes current.
        list->setCurrentItem(list->topLevelItem(1));
        ok &= Grab(dlg, dir, "constants" + suffix);
    }
    return ok;
}

// The statistics modes with data, a result, the edit state and the quadratic model.
bool GrabStatistics(IHost& host, const QDir& dir, int scale) {
    const QString suffix = QString("-x%1").arg(scale);
    bool ok = true;
    // Enters one row through the dialog's own fields and Add button. Three fields go to x, y and
    // count in that order, while two fields skip y: "5|3" puts 5 in kX and 3 in kCount, and
    // "1|2|1" fills all three.
    auto add = [](CDialogBase& dlg, const QStringList& fields) {
        const int ids[] = {CStatDataList::kX, CStatDataList::kY, CStatDataList::kCount};
        const bool two = fields.size() == 3;
        for (int i = 0; i < fields.size(); ++i) {
            dlg.ControlAs<QLineEdit>(two ? ids[i] : ids[i == 0 ? 0 : 2])->setText(fields[i]);
        }
        dlg.ControlAs<QPushButton>(CStatDataList::kAdd)->click();
    };
    {
        CMemoryProfile profile;
        // The profile is declared before the frame because the frame's destructor still writes the
        // mode setting to it. The empty quit function is there because TavMain calls
        // QCoreApplication::quit when it has none.
        TavMain frame(profile, host, CLogicalScreen(scale), CreateModeDialog, [] {});
        frame.show();
        // Called directly instead of waiting for a paint. It resets the mode to the calculator and
        // starts it, so SetMode has to come afterwards or its choice would be lost. A request
        // queued by a real paint later finds the first paint done and returns.
        frame.OnFirstPaint();
        frame.SetMode(Mode::kStat1);
        frame.SwitchMode();
        // SwitchMode has just retired the calculator dialog; this also frees it before the new
        // dialog is used.
        Settle();
        if (auto* dlg = dynamic_cast<CStat1Dlg*>(frame.LiveDialog())) {
            for (const char* row :
                 {"5|3", "7|1", "2.5|2", "-1.25|4", "1.5e13|1", "0.333333333333|10"}) {
                add(*dlg, QString(row).split('|'));
            }
            dlg->OnStatistic(CStat1Dlg::kSampleDeviation);
            ok &= Grab(frame, dir, "stat1-data" + suffix);
            // The edit picture reuses the same frame, so it must follow the data picture. Row 2 is
            // the third row of the list.
            auto* list = dlg->ControlAs<QTreeView>(CStatDataList::kList);
            list->setCurrentIndex(list->model()->index(2, 0));
            dlg->Data().OnEdit();
            ok &= Grab(frame, dir, "stat1-edit" + suffix);
        }
    }
    // Each pass builds its own profile and frame, so the chosen model and result of the first pass
    // do not carry over through them.
    for (bool quadratic : {false, true}) {
        CMemoryProfile profile;
        TavMain frame(profile, host, CLogicalScreen(scale), CreateModeDialog, [] {});
        frame.show();
        frame.OnFirstPaint();
        frame.SetMode(Mode::kStat2);
        frame.SwitchMode();
        Settle();
        if (auto* dlg = dynamic_cast<CStat2Dlg*>(frame.LiveDialog())) {
            // Fields are x, y and count. All rows but the last lie on or near y = x^2 + 1: x = 3
            // gives exactly 10, x = 4 gives 17 against 17.2, and x = -1 gives 2 against 2.1. The
            // last row is far off that curve and brings long exponent numbers into the list.
            for (const char* row : {"0|1|1", "1|2|1", "2|5|2", "3|10|1", "4|17.2|1", "-1|2.1|3",
                                    "-1.5e13|-1.25e-7|1"}) {
                add(*dlg, QString(row).split('|'));
            }
            if (quadratic) {
                dlg->SetModel(RegressionModel::Quadratic);
                dlg->OnValue(CStat2Dlg::kA);
            } else {
                dlg->OnValue(CStat2Dlg::kR);
            }
            ok &= Grab(frame, dir, QString(quadratic ? "stat2-quadratic" : "stat2-data") + suffix);
            if (quadratic) {
                // The regression plot: the data points with the fitted curve.
                const CStatList& list = dlg->Data().List();
                // The fit is computed again from the dialog's list instead of being read back from
                // the display. The resulting model is placed in the view before Open.
                const RegressionPlot plot =
                    PrepareRegressionPlot(list, RegressionModel::Quadratic,
                                          CStatistics(list).Fit(RegressionModel::Quadratic));
                CGraphViewDlg view(profile, host, CLogicalScreen(scale));
                view.m_model = plot.model;
                view.Open();
                ok &= Grab(view, dir, "stat2-plot" + suffix);
            }
        }
    }
    return ok;
}

// A host that keeps the last popup instead of showing it, so that it can be drawn.
class CPopupCapture : public CSilentHost {
public:
    int TrackPopupMenu(const std::vector<MenuItem>& items, QPoint point, PopupAlign) override {
        // The items are copied because the caller's vector need not outlive this call. Each call
        // overwrites the previous popup, so a picture has to be made before the next one opens.
        m_items = items;
        m_point = point;
        return 0;
    }
    std::vector<MenuItem> m_items;
    QPoint m_point;
};

// The window with the captured popup drawn at its anchor, as it opens there.
QPixmap WithPopup(QWidget& window, QWidget& origin, const CPopupCapture& capture, int scale) {
    QMenu menu;
    // The menu has no parent to inherit a font from, so it is given the font for this scale. Its
    // size depends on that, so the font is set before the items are measured.
    menu.setFont(CLogicalScreen(scale).NormalFont());
    for (const MenuItem& item : capture.m_items) {
        // A separator is an item with neither command nor text. The other items need only their
        // text here, since the menu is drawn and never used.
        if (item.command == 0 && item.text.isEmpty()) {
            menu.addSeparator();
        } else {
            menu.addAction(item.text);
        }
    }
    // The menu is never shown, so the styling and sizing that showing it would bring are requested
    // by hand before it is grabbed.
    menu.ensurePolished();
    menu.adjustSize();
    // A menu taller than the window hangs over its lower edge, as on the desktop; one that
    // would leave it sideways moves left.
    const QPixmap shot = window.grab();
    const QPixmap popup = menu.grab();
    // The anchor is in unscaled units relative to origin: (20, 100) at scale 2 becomes (40, 200)
    // there, and is then mapped to window coordinates.
    QPoint at = origin.mapTo(&window, capture.m_point * scale);
    // Keeps the popup within the window's width. With a window 480 wide, a popup 200 wide and an
    // anchor at 400, x becomes 280; a popup wider than the window starts at 0.
    at.setX(std::max(0, std::min(at.x(), shot.width() - popup.width())));
    // Three cases for the height. A popup that fits stays at its anchor. One that would cross the
    // lower edge but is no taller than the window moves up to that edge: 200 high at 500 in a
    // window of 640 goes to 440. A taller one keeps its anchor and hangs over.
    if (at.y() + popup.height() <= shot.height()) {
        at.setY(at.y());
    } else if (popup.height() <= shot.height()) {
        at.setY(shot.height() - popup.height());
    }
    // The picture grows downwards only for an overhanging popup: 700 high at 100 over a window of
    // 640 makes it 800 high. The grey fill shows beside the popup in the strip below the window.
    QPixmap picture(shot.width(), std::max(shot.height(), at.y() + popup.height()));
    picture.fill(QColor(96, 96, 96));
    QPainter painter(&picture);
    painter.drawPixmap(0, 0, shot);
    painter.drawPixmap(at, popup);
    return picture;
}

// The matrix calculator: an empty [M1], a filled 10 x 10 [M Ans] after "=", the size dialog and
// each popup at its anchor.
bool GrabMatrix(const QDir& dir, int scale) {
    const QString suffix = QString("-x%1").arg(scale);
    bool ok = true;
    // This function uses its own host instead of the shared silent one, because the popup pictures
    // need the items and anchors that it records.
    CPopupCapture host;
    CMemoryProfile profile;
    TavMain frame(profile, host, CLogicalScreen(scale), CreateModeDialog, [] {});
    frame.show();
    frame.OnFirstPaint();
    frame.SetMode(Mode::kMatrix);
    frame.SwitchMode();
    Settle();
    auto* dlg = dynamic_cast<CMatrixDlg*>(frame.LiveDialog());
    // Everything below works on the matrix dialog, so without one the whole function counts as
    // failed.
    if (dlg == nullptr) {
        return false;
    }
    ok &= Grab(frame, dir, "matrix-empty" + suffix);
    {
        // A cell typed into as in a spreadsheet, and a matrix pasted from one.
        frame.activateWindow();
        // A widget receives keyboard focus only in an active window, which is why the frame is
        // activated first.
        dlg->Grid()->setFocus();
        dlg->Grid()->SelectCell(2, 2);
        dlg->Grid()->BeginCellEdit("sqrt 2");
        ok &= Grab(frame, dir, "matrix-cell-edit" + suffix);
        // Drops the half-typed text after its picture, so that it is not entered into the matrix
        // and the paste does not meet an open cell editor.
        dlg->Grid()->CancelCellEdit();
        // Tabs separate columns and newlines separate rows, the text form spreadsheets use: four
        // rows of three cells.
        QGuiApplication::clipboard()->setText("1\t2.5\t-3\n4\t5\t6e10\n0.125\t8\t9\n10\t11\t12\n");
        QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        // Sends Ctrl+V straight to the grid, so the picture goes through the grid's own key
        // handling. sendEvent delivers before it returns and does not take ownership, so the event
        // can live on the stack.
        QApplication::sendEvent(dlg->Grid(), &paste);
        ok &= Grab(frame, dir, "matrix-pasted" + suffix);
    }
    for (int k = 0; k < 2; ++k) {
        MatrixValue& m = dlg->m_matrices[static_cast<size_t>(k)];
        m.rows = 10;
        m.cols = 10;
        for (int r = 0; r < 10; ++r) {
            for (int c = 0; c < 10; ++c) {
                // The diagonal is 4 in the first matrix and 5 in the second. Other cells are a
                // repeatable pattern of quarters from -1.25 to 1.25: row 0, column 1 gives (3 - 5)
                // / 4 = -0.5 in the first and (8 - 5) / 4 = 0.75 in the second.
                const double v = r == c ? 4 + k : ((r * 7 + c * 3 + k * 5) % 11 - 5) / 4.0;
                // Cells are held as text, so each number is formatted before it is stored.
                m.At(r, c) = FormatCellNumber(v);
            }
        }
    }
    dlg->ShowMatrix(0, false);  // the grid holds what the store holds
    dlg->ExpressionLine()->setPlainText("inverse([M1])*[M2]");
    dlg->OnEquals();
    ok &= Grab(frame, dir, "matrix-answer" + suffix);
    {
        CMatrixSizeDlg size(host, CLogicalScreen(scale));
        size.m_rows = 3;
        size.m_cols = 4;
        ok &= Grab(size, dir, "matrix-size" + suffix);
    }
    // The keypad keys that open a popup, each with the name used for its picture file.
    const struct {
        int key;
        const char* name;
    } popups[] = {{CMatrixDlg::kMVar, "mvar"},    {CMatrixDlg::kOpers, "mopers"},
                  {CMatrixDlg::kFunctions, "fx"}, {CMatrixDlg::kTools, "tools"},
                  {CMatrixDlg::kHistory, "mpb"},  {CMatrixDlg::kMTools, "mtools"}};
    for (const auto& p : popups) {
        // Emptied before each click, so that items left by the previous popup cannot pass for this
        // one's. If the list is still empty afterwards, the key opened nothing.
        host.m_items.clear();
        dlg->ControlAs<QPushButton>(p.key)->click();
        Settle();
        if (host.m_items.empty()) {
            std::fprintf(stderr, "tav-screenshots: the %s popup did not open\n", p.name);
            ok = false;
            // The remaining popups are still drawn, but the run as a whole reports failure.
            continue;
        }
        // The frame is what gets pictured, while the anchor is measured from the dialog inside it.
        ok &= Save(WithPopup(frame, *dlg, host, scale), dir,
                   QString("matrix-popup-%1").arg(p.name) + suffix);
    }
    return ok;
}

// The grapher with three equations, with Shift off and on, and the plot window on three
// windows: three curves with grid and axes, a window away from the origin, a curve with a pole.
bool GrabGrapher(IHost& host, const QDir& dir, int scale) {
    const QString suffix = QString("-x%1").arg(scale);
    bool ok = true;
    for (bool shift : {false, true}) {
        CMemoryProfile profile;
        const ProfileListKey& equations = ProfileKeys::kGraphEquations;
        // The equations, history and angle unit are stored before the frame exists, so they are in
        // place when the grapher dialog is built from this profile.
        WriteCount(profile, equations, 3);
        profile.WriteProfileString(equations.section, NumberedEntry(equations.stem, 0), "sin x");
        profile.WriteProfileString(equations.section, NumberedEntry(equations.stem, 1), "x^2/10");
        profile.WriteProfileString(equations.section, NumberedEntry(equations.stem, 2), "1/x");
        CModeHistory history(ProfileKeys::kGraphHistory);
        history.AddHistory("sin x");
        history.Save(profile);
        AngleMode::Write(profile, AngleMode::kRadians);
        TavMain frame(profile, host, CLogicalScreen(scale), CreateModeDialog, [] {});
        frame.show();
        frame.OnFirstPaint();
        frame.SetMode(Mode::kGrapher);
        frame.SwitchMode();
        Settle();
        if (auto* dlg = dynamic_cast<CGrapherDlg*>(frame.LiveDialog())) {
            dlg->FormulaField()->setText("sqrt(abs(x))");
            if (shift) {
                // The shifted layout is reached by pressing the key, as a user would, after the
                // formula has been entered.
                dlg->ControlAs<QPushButton>(GrapherKeys::kShiftOff)->click();
            }
            ok &= Grab(frame, dir, QString(shift ? "grapher-shift" : "grapher") + suffix);
        }
    }
    // Each plot has its own formulas and window. The second window runs from 1.5 to 12 and from 1
    // to 9, so neither axis crosses it. In the third, 1/(x-2) has its pole at x = 2, and
    // sqrt(4-x^2) exists only from -2 to 2, so that curve ends inside the window.
    const struct {
        const char* name;
        std::vector<const char*> formulas;
        GraphRanges window;
    } plots[] = {
        {"plot-three-curves", {"sin x", "x^2/10", "1/x"}, {-10, 10, -10, 10}},
        {"plot-no-origin", {"ln x", "sqrt(x)*2", "10-x/2"}, {1.5, 12, 1, 9}},
        {"plot-pole", {"1/(x-2)", "sqrt(4-x^2)"}, {-5, 5, -4, 4}},
    };
    for (const auto& plot : plots) {
        CMemoryProfile profile;
        CGraphViewDlg view(profile, host, CLogicalScreen(scale));
        int k = 0;
        for (const char* text : plot.formulas) {
            CFormulaEngine formula;
            formula.Parse(text);
            view.m_model.AddEquation(std::string(CGraphModel::TitlePrefix(k++)) + text, formula);
        }
        // Angle unit and ranges are set before the view opens. In radians, sin x repeats about
        // every 6.28, so a window 20 wide shows a little over three waves.
        view.m_model.SetAngleMode(AngleMode::kRadians);
        view.m_model.SetGivenRanges(plot.window);
        view.Open();
        ok &= Grab(view, dir, plot.name + suffix);
    }
    return ok;
}

// The plot window's interaction: a drag, the window after the zoom with the traced values, and
// the options dialog.
bool GrabPlotInteraction(IHost& host, const QDir& dir, int scale) {
    const QString suffix = QString("-x%1").arg(scale);
    CMemoryProfile profile;
    CGraphViewDlg view(profile, host, CLogicalScreen(scale));
    int k = 0;
    for (const char* text : {"sin(x*30)*5", "x^2/10", "1/x"}) {
        CFormulaEngine formula;
        formula.Parse(text);
        view.m_model.AddEquation(std::string(CGraphModel::TitlePrefix(k++)) + text, formula);
    }
    view.show();
    Settle();
    bool ok = true;
    // The drag is left unfinished for the first picture, with no OnStylusUp yet. The release
    // follows after it, at the point last moved to, and leads to the zoom.
    view.OnStylusDown(QPoint(60, 110));
    view.OnStylusMove(QPoint(180, 200));
    ok &= Grab(view, dir, "plot-drag" + suffix);
    view.OnStylusUp(QPoint(180, 200));
    view.EquationCombo()->setCurrentIndex(1);
    // Pressing and releasing at the same point is a tap, not a drag. It comes after the second
    // equation has been selected, so that the traced values belong to that one.
    view.OnStylusDown(QPoint(150, 150));
    view.OnStylusUp(QPoint(150, 150));
    ok &= Grab(view, dir, "plot-zoom-trace" + suffix);

    CPlotOptionsDlg options(host, CLogicalScreen(scale));
    // The options dialog is filled from the view's ranges after the zoom, so its numbers match the
    // plot in the previous picture.
    const GraphRanges& r = view.m_navigator.m_current;
    options.m_xMin = r.xMin;
    options.m_xMax = r.xMax;
    options.m_yMin = r.yMin;
    options.m_yMax = r.yMax;
    options.m_line = false;
    ok &= Grab(options, dir, "plot-options" + suffix);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    // This has to happen before QApplication is constructed, since its constructor loads the
    // platform plugin. A value already set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // A fixed style keeps the pictures from following the desktop's own widget style.
    QApplication::setStyle("Fusion");
    const QStringList args = QCoreApplication::arguments();
    if (args.size() > 1 && (args[1] == "--help" || args[1] == "-h")) {
        std::printf("%s", kUsage);
        return 0;
    }
    const bool icon = args.size() > 1 && args[1] == "--icon";
    // The count includes the program name: the icon form needs exactly four arguments, the other
    // at most two. A lone argument that begins with a dash is refused, so a mistyped option does
    // not become a directory name.
    if ((icon && args.size() != 4) || (!icon && args.size() > 2) ||
        (!icon && args.size() == 2 && args[1].startsWith('-'))) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    if (icon) {
        // toInt returns 0 for text that is not a number, so such a size falls under the limit of
        // 16 and ends with the same message as a failed save.
        const int size = args[3].toInt();
        if (size < 16 || !AppIconPixmap(size).save(args[2])) {
            std::fprintf(stderr, "tav-screenshots: cannot draw the icon to %s\n",
                         qPrintable(args[2]));
            return 1;
        }
        return 0;
    }
    const QDir dir(args.size() > 1 ? args[1] : QStringLiteral("docs/screenshots"));
    // mkpath also succeeds when the directory already exists, so earlier pictures there are
    // overwritten.
    if (!QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "tav-screenshots: cannot create %s\n", qPrintable(dir.path()));
        return 1;
    }
    // The pictures show fresh modes: nothing the modes keep between visits comes from the
    // user's own runs or from an earlier picture.
    const QTemporaryDir state;
    // The temporary directory lasts until main returns and is then deleted with whatever the modes
    // stored in it.
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    // Removes only the application's folder, so the directory that XDG_STATE_HOME names stays
    // valid.
    auto forgetKept = [&state] { QDir(state.filePath("tav-calculator")).removeRecursively(); };
    // Results are gathered with &=, which does not short-circuit: every later picture is still
    // attempted after one has failed.
    bool ok = true;
    CSilentHost host;

    for (int scale : {1, 2}) {
        forgetKept();  // the lists and matrices the pictures of the scale before left
        const QString suffix = QString("-x%1").arg(scale);
        {
            CMemoryProfile profile;
            // With an empty factory SwitchMode creates no dialog, so nothing covers the client
            // area and its "Loading..." text stays visible.
            TavMain frame(profile, host, CLogicalScreen(scale), {}, [] {});
            ok &= Grab(frame, dir, "main-loading" + suffix);
        }
        for (int mode :
             {Mode::kCalculator, Mode::kGrapher, Mode::kStat1, Mode::kStat2, Mode::kMatrix}) {
            CMemoryProfile profile;
            TavMain frame(profile, host, CLogicalScreen(scale), CreateModeDialog, [] {});
            frame.show();
            frame.OnFirstPaint();
            // OnFirstPaint has already started the calculator; only the other modes need a second
            // switch.
            if (mode != Mode::kCalculator) {
                frame.SetMode(mode);
                frame.SwitchMode();
            }
            ok &= Grab(frame, dir, QString("main-%1").arg(ModeSlug(mode)) + suffix);
        }
        // The calculator in each base, with Shift off and on, after a calculation.
        const struct {
            int base;
            const char* name;
            const char* expression;
        } bases[] = {{BaseMode::kDecimal, "dec", "sin(30)+1234*5"},
                     {BaseMode::kHexadecimal, "hex", "FF AND 0F"},
                     {BaseMode::kBinary, "bin", "1011 XOR 110"},
                     {BaseMode::kOctal, "oct", "777+1"}};
        // Each expression is written in its own base: FF AND 0F is F, 1011 XOR 110 is 1101, and
        // octal 777+1 is 1000.
        for (const auto& b : bases) {
            for (bool shift : {false, true}) {
                CMemoryProfile profile;
                // The base is stored before the frame is built, so that the calculator finds it in
                // its profile when it starts.
                WriteSetting(profile, ProfileKeys::kBaseType, b.base);
                TavMain frame(profile, host, CLogicalScreen(scale), CreateModeDialog, [] {});
                frame.show();
                frame.OnFirstPaint();
                Settle();
                auto* calc = dynamic_cast<CCalcDlg*>(frame.LiveDialog());
                if (calc == nullptr) {
                    continue;
                }
                if (shift) {
                    // Shift is only pressed in decimal; the integer layouts show it disabled.
                    calc->SwitchBase(1);
                    calc->ControlAs<QPushButton>(CalcKeys::kShiftOff)->click();
                    // The row's base is restored before the expression is entered, so the digits
                    // are evaluated in the base they were written for.
                    calc->SwitchBase(b.base);
                }
                calc->ExpressionLine()->setPlainText(b.expression);
                calc->OnEquals();
                ok &= Grab(frame, dir,
                           QString("calculator-%1%2").arg(b.name, shift ? "-shift" : "") + suffix);
            }
        }
        {
            // The focus frame of a keypad key, reached with Tab from the expression line.
            CMemoryProfile profile;
            TavMain frame(profile, host, CLogicalScreen(scale), CreateModeDialog, [] {});
            frame.show();
            frame.OnFirstPaint();
            frame.activateWindow();
            Settle();
            if (auto* calc = dynamic_cast<CCalcDlg*>(frame.LiveDialog())) {
                // The frame was activated and settled first, since an inactive window does not
                // give its widgets the focus. The tab reason marks it as keyboard focus, which is
                // what a style's focus frame is for.
                calc->Control(CalcKeys::kDigit8)->setFocus(Qt::TabFocusReason);
                ok &= Grab(frame, dir, "calculator-focus" + suffix);
            }
        }
        for (int tab : {CConfigDlg::kNormalTab, CConfigDlg::kMatrixTab}) {
            CMemoryProfile profile;
            CConfigDlg config(profile, host, CLogicalScreen(scale));
            // The silent host never runs a dialog, so the opening steps are made here: read the
            // settings, choose the tab, then OnOpen.
            config.ReadSettings();
            config.m_startTab = tab;
            config.OnOpen();
            ok &= Grab(config, dir,
                       QString(tab == CConfigDlg::kMatrixTab ? "config-matrix" : "config-normal") +
                           suffix);
        }
        {
            CAboutDlg about(host, CLogicalScreen(scale));
            ok &= Grab(about, dir, "about" + suffix);
        }
        ok &= GrabToolDialogs(host, dir, scale);
        ok &= GrabStatistics(host, dir, scale);
        ok &= GrabGrapher(host, dir, scale);
        ok &= GrabPlotInteraction(host, dir, scale);
        ok &= GrabMatrix(dir, scale);
    }

    // Every mode started at scale 1 and changed while it runs, as Ctrl+Plus does.
    for (int scale : {2, 3}) {
        for (int mode :
             {Mode::kCalculator, Mode::kGrapher, Mode::kStat1, Mode::kStat2, Mode::kMatrix}) {
            CMemoryProfile profile;
            TavMain frame(profile, host, CLogicalScreen(1), CreateModeDialog, [] {});
            // SetScale limits the scale to what the available size holds. A large fixed size keeps
            // a small screen from lowering 3 while the file name still says x3.
            frame.SetAvailableSize(QSize(3840, 2160));
            frame.show();
            frame.OnFirstPaint();
            if (mode != Mode::kCalculator) {
                frame.SetMode(mode);
                frame.SwitchMode();
            }
            Settle();
            // The live dialog is rescaled in place, not built anew, so these pictures can be
            // compared with those of frames started at that scale.
            frame.SetScale(scale);
            ok &= Grab(frame, dir, QString("main-%1-rescaled-x%2").arg(ModeSlug(mode)).arg(scale));
        }
    }

    // The menus of each mode's command bar.
    for (int mode :
         {Mode::kCalculator, Mode::kGrapher, Mode::kStat1, Mode::kStat2, Mode::kMatrix}) {
        CMemoryProfile profile;
        TavMain frame(profile, host, CLogicalScreen(1), CreateModeDialog, [] {});
        frame.show();
        frame.OnFirstPaint();
        if (mode != Mode::kCalculator) {
            frame.SetMode(mode);
            frame.SwitchMode();
        }
        Settle();
        CCommandBar* bar = frame.LiveDialog()->CommandBar();
        for (QMenu* menu : {bar->FileMenu(), bar->ModeMenu()}) {
            // As in WithPopup, the menu is drawn without being opened, so it is styled and sized
            // by hand first.
            menu->ensurePolished();
            menu->adjustSize();
            ok &= Save(menu->grab(), dir,
                       QString("menu-%1-%2").arg(ModeSlug(mode), menu->objectName().toLower()));
        }
    }
    // One failed picture is enough for exit code 1, though the pictures that succeeded have been
    // written.
    return ok ? 0 : 1;
}
