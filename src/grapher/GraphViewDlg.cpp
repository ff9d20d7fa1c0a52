/*
 * Runs the plot window: it turns buttons, keys and stylus drags into changes of the visible range
 * or of the traced x, and paints the result. Range changes go through m_navigator, whose
 * WindowStep ApplyWindowStep copies into m_model before the labels are formatted and the curves
 * sampled again; paintEvent then draws from the model. Traced values take another path: an x is
 * written into the "X =" edit and OnCal reads it back, evaluates the equations and refills the
 * results combo. OnInitDialog has to run after the equations and ranges have been put into the
 * model, since it opens the model and fills the combos from it.
 */
#include "grapher/GraphViewDlg.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <functional>

#include "grapher/GraphImageFile.h"
#include "grapher/GraphPainter.h"
#include "grapher/PlotOptionsDlg.h"
#include "platform/Caption.h"
#include "platform/Colors.h"
#include "platform/DataExchange.h"
#include "platform/ExpressionLine.h"
#include "profile/ProfileKeys.h"

namespace {

const QColor kCalBack(0, 151, 222);

// Positions and sizes are logical pixels of the 240 x 320 window. The "X =" label has the id -1
// because no handler looks it up. The table is static, so it outlives each dialog whose base class
// is given a reference to it.
const ControlTable& Controls() {
    using V = CGraphViewDlg;
    static const ControlTable table = {
        {V::kTrace, CtrlKind::CheckBox, "Trace", 4, 4, 52, 18},
        {V::kEquations, CtrlKind::ComboBox, "", 58, 4, 148, 80, CtrlNone, "Equations"},
        {V::kAngle, CtrlKind::Static, "DEG", 208, 4, 30, 18, CtrlCenter},
        {-1, CtrlKind::Static, "X =", 4, 28, 22, 18},
        {V::kXValue, CtrlKind::Edit, "", 26, 28, 88, 18, CtrlSmallFont},
        {V::kCal, CtrlKind::PushButton, "Cal", 118, 28, 36, 18},
        {V::kClose, CtrlKind::PushButton, "Close", 163, 28, 75, 18},
        {V::kResults, CtrlKind::ComboBox, "", 4, 52, 156, 80, CtrlSmallFont, "Results"},
        {V::kSaveGraph, CtrlKind::PushButton, "Save Graph", 163, 52, 75, 18},
    };
    return table;
}

// The toolbar's pictures, drawn for the screen's scale: options, magnifiers, home, undo and
// the four arrows.
QPixmap ToolIcon(int command, int scale) {
    // The shapes below are laid out on a 16 x 16 grid and the painter is scaled, so at scale 2 the
    // pixmap is 32 x 32 and the strokes are drawn at that resolution instead of being enlarged
    // afterwards.
    constexpr int kSize = 16;
    QPixmap pixmap(kSize * scale, kSize * scale);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    QPen pen(Qt::black, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    // Fills a triangle with its point at tip; it takes no part of the pen, so arrow heads have the
    // same size whatever pen is set.
    auto arrow = [&p](QPointF tip, QPointF a, QPointF b) {
        QPainterPath path;
        path.moveTo(tip);
        path.lineTo(a);
        path.lineTo(b);
        path.closeSubpath();
        p.fillPath(path, Qt::black);
    };
    switch (command) {
        case CGraphViewDlg::kGraphOptions:
            for (int k = 0; k < 3; ++k) {
                // Three slider lines at y = 3.5, 8 and 12.5; the middle knob sits at x = 9, the
                // outer two at x = 4.
                const double y = 3.5 + 4.5 * k;
                p.drawLine(QPointF(2, y), QPointF(14, y));
                p.setBrush(Colors::kLightGreen);
                p.drawRect(QRectF(k == 1 ? 9 : 4, y - 1.5, 3, 3));
            }
            break;
        case CGraphViewDlg::kZoomIn:
        case CGraphViewDlg::kZoomOut:
            p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
            // The handle takes a thicker pen. The normal one is put back for the sign in the lens:
            // a bar for both magnifiers, crossed by a second one for zooming in.
            p.setPen(QPen(Qt::black, 2.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
            p.setPen(pen);
            p.drawLine(QPointF(4, 6), QPointF(8, 6));
            if (command == CGraphViewDlg::kZoomIn) {
                p.drawLine(QPointF(6, 4), QPointF(6, 8));
            }
            break;
        case CGraphViewDlg::kReset: {
            QPainterPath roof;
            roof.moveTo(2, 8);
            roof.lineTo(8, 2);
            roof.lineTo(14, 8);
            p.drawPath(roof);
            p.drawRect(QRectF(4, 8, 8, 6));
            break;
        }
        case CGraphViewDlg::kUndo: {
            QPainterPath bend;
            bend.moveTo(5, 6);
            bend.cubicTo(11, 6, 14, 8, 13, 13);
            p.drawPath(bend);
            arrow(QPointF(1.5, 6), QPointF(6, 2.5), QPointF(6, 9.5));
            break;
        }
        case CGraphViewDlg::kMoveLeft:
            arrow(QPointF(2, 8), QPointF(9, 2), QPointF(9, 14));
            p.drawLine(QPointF(9, 8), QPointF(14, 8));
            break;
        case CGraphViewDlg::kMoveRight:
            arrow(QPointF(14, 8), QPointF(7, 2), QPointF(7, 14));
            p.drawLine(QPointF(2, 8), QPointF(7, 8));
            break;
        case CGraphViewDlg::kMoveUp:
            arrow(QPointF(8, 2), QPointF(2, 9), QPointF(14, 9));
            p.drawLine(QPointF(8, 9), QPointF(8, 14));
            break;
        case CGraphViewDlg::kMoveDown:
            arrow(QPointF(8, 14), QPointF(2, 7), QPointF(14, 7));
            p.drawLine(QPointF(8, 2), QPointF(8, 7));
            break;
        default:
            break;
    }
    // Painting has to end before the pixmap is handed out, as the painter still refers to it.
    p.end();
    return pixmap;
}

}  // namespace

// One table feeds both the toolbar, in this order from left to right, and the shortcuts in
// BuildKeys. An empty key means no shortcut and a tooltip without a key in brackets, as for Graph
// Options.
const std::vector<CGraphViewDlg::ToolButtonDef>& CGraphViewDlg::ToolButtons() {
    static const std::vector<ToolButtonDef> buttons = {
        {kGraphOptions, "Graph Options", ""},
        {kZoomIn, "Zoom In", "+"},
        {kZoomOut, "Zoom Out", "-"},
        {kReset, "Reset", "Home"},
        {kUndo, "Undo", "Ctrl+Z"},
        {kMoveLeft, "Move Left", "Ctrl+Left"},
        {kMoveRight, "Move Right", "Ctrl+Right"},
        {kMoveUp, "Move Up", "Ctrl+Up"},
        {kMoveDown, "Move Down", "Ctrl+Down"},
    };
    return buttons;
}

// Sets up what does not depend on the model: colours, toolbar, shortcuts and handlers. The
// settings, the equations and the first sampling wait for OnInitDialog, so the caller can fill the
// model in between.
CGraphViewDlg::CGraphViewDlg(IProfile& profile, IHost& host, const CLogicalScreen& screen,
                             QWidget* parent)
    : CDialogBase(Controls(), "Tav Calculator", host, screen, parent),
      m_profile(profile),
      m_fullFormat(FormatVariants::GraphFull()),
      m_plainFormat(FormatVariants::GraphPlain()) {
    SetLogicalSize(CLogicalScreen::kWidth, CLogicalScreen::kHeight);
    // White around the plot area too, so that the saved picture's margin is what the screen
    // shows.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, GraphColors::kBackground);
    setPalette(palette);
    setAutoFillBackground(true);
    for (int id : {kTrace, kSaveGraph, kClose}) {
        SetControlColors(id, Colors::kBlack, Colors::kLightGreen);
    }
    SetControlColors(kCal, Colors::kEqualsText, kCalBack);
    Control(kSaveGraph)->setToolTip("Save Graph (Ctrl+S)");
    Control(kClose)->setToolTip("Close (Esc)");
    ApplyButtonFonts();
    BuildToolBar();
    BuildKeys();
    CheckControl(kTrace, true);
    // Gives the OnCal at the end of OnInitDialog a number to read.
    DdxSetDouble(XValueEdit(), 0);

    OnCommand(kClose, [this] { reject(); });
    OnCommand(kCal, [this] { OnCal(); });
    OnCommand(kSaveGraph, [this] { OnSaveGraph(); });
    OnCommand(kTrace, [this] { m_trace = IsControlChecked(kTrace); });
    OnCommand(kEquations, [this] { OnComboSelection(kEquations); });
    OnCommand(kResults, [this] { OnComboSelection(kResults); });
    // Opening a combo's list or going to "X =" ends a drag.
    for (int id : {kEquations, kResults, kXValue}) {
        Control(id)->installEventFilter(this);
    }
}

// Shared by the constructor and Rescale, which sets the bold fonts again from NormalFont once the
// base class has taken the new screen.
void CGraphViewDlg::ApplyButtonFonts() {
    QFont buttonFont = NormalFont();
    buttonFont.setBold(true);
    Control(kSaveGraph)->setFont(buttonFont);
    Control(kClose)->setFont(buttonFont);
}

void CGraphViewDlg::Rescale(const CLogicalScreen& screen) {
    CDialogBase::Rescale(screen);
    ApplyButtonFonts();
    // Deleting the bar deletes its child buttons too, so the map must be emptied with it or
    // ToolButton would return dangling pointers. The shortcuts belong to the dialog and call
    // OnToolCommand by command number, so they need no rebuilding.
    delete m_toolBar;
    m_toolButtons.clear();
    BuildToolBar();
    update();
}

// Creates the bar and its buttons for the current screen scale and records each button by command
// in m_toolButtons. The caller must have removed an earlier bar.
void CGraphViewDlg::BuildToolBar() {
    auto* bar = new QWidget(this);
    m_toolBar = bar;
    bar->setObjectName("toolbar");
    bar->setGeometry(Physical(QRect(0, CLogicalScreen::kHeight - kToolBarHeight,
                                    CLogicalScreen::kWidth, kToolBarHeight)));
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, QColor(240, 240, 240));
    bar->setPalette(palette);
    const int scale = Screen().Scale();
    // Buttons are 24 wide at a pitch of 26: the nine of them start at x = 3, 29, ... 211, and the
    // last ends at 235, inside the 240 of the window.
    int x = 3;
    for (const ToolButtonDef& def : ToolButtons()) {
        auto* button = new QToolButton(bar);
        button->setObjectName(QString::number(def.command));
        const QString name = QString::fromLatin1(def.name);
        button->setToolTip(*def.key ? name + " (" +
                                          QKeySequence(QString::fromLatin1(def.key))
                                              .toString(QKeySequence::NativeText) +
                                          ")"
                                    : name);
        button->setAccessibleName(name);
        button->setAutoRaise(true);
        button->setIcon(QIcon(ToolIcon(def.command, scale)));
        button->setIconSize(QSize(16, 16) * scale);
        button->setGeometry(Physical(QRect(x, 1, 24, 24)));
        const int command = def.command;
        connect(button, &QToolButton::clicked, this, [this, command] { OnToolCommand(command); });
        m_toolButtons[def.command] = button;
        x += 26;
    }
    // A child created after its parent is already visible stays hidden until shown, which is the
    // case when Rescale rebuilds the bar.
    bar->show();
}

void CGraphViewDlg::BuildKeys() {
    // Window shortcuts: the "X =" edit keeps the keys it edits with (arrows, Home, Ctrl+Z, the
    // signs), since a line edit claims them before any shortcut.
    struct KeyDef {
        const char* key;
        std::function<void(CGraphViewDlg&)> run;
    };
    // These come on top of the toolbar's keys: plain arrows trace and change the equation, while
    // the toolbar's Ctrl+arrows move the window.
    static const std::vector<KeyDef> keys = {
        {"Left", [](CGraphViewDlg& v) { v.TraceBy(-1); }},
        {"Right", [](CGraphViewDlg& v) { v.TraceBy(+1); }},
        {"Shift+Left", [](CGraphViewDlg& v) { v.TraceBy(-10); }},
        {"Shift+Right", [](CGraphViewDlg& v) { v.TraceBy(+10); }},
        {"Up", [](CGraphViewDlg& v) { v.SelectEquationBy(-1); }},
        {"Down", [](CGraphViewDlg& v) { v.SelectEquationBy(+1); }},
        {"=", [](CGraphViewDlg& v) { v.OnToolCommand(kZoomIn); }},  // the + key unshifted
        {"Ctrl+S", [](CGraphViewDlg& v) { v.OnSaveGraph(); }},
        {"Ctrl+Shift+C", [](CGraphViewDlg& v) { v.OnCopyResult(); }},
    };
    auto add = [this](const char* key, std::function<void()> run) {
        auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(key)), this);
        connect(shortcut, &QShortcut::activated, this, std::move(run));
    };
    for (const KeyDef& def : keys) {
        // The lambda keeps a reference to def, which stays valid because keys is static; a local
        // table would leave the shortcuts with dangling references.
        add(def.key, [this, &def] { def.run(*this); });
    }
    for (const ToolButtonDef& def : ToolButtons()) {
        if (*def.key) {
            const int command = def.command;
            add(def.key, [this, command] { OnToolCommand(command); });
        }
    }
}

void CGraphViewDlg::OnCopyResult() {
    // The value of the results line: what follows its " = ".
    const QString line = ResultsCombo()->currentText();
    // Handles both forms of the line: "R:F1(X) = 5" has its " = " at 7, so the copy starts at 10
    // and gives "5"; "y = 5" works the same way. An empty combo has no " = " and leaves the
    // clipboard alone.
    const qsizetype at = line.lastIndexOf(QLatin1String(" = "));
    if (at >= 0) {
        CopyToClipboard(line.mid(at + 3));
    }
}

// Moves the traced x by whole pixel columns, negative to the left. The start is worked out from
// the edit's text each time, so a number typed there is where the next step begins.
void CGraphViewDlg::TraceBy(int columns) {
    using namespace PlotArea;
    EndRubberBand();
    const GraphRanges& r = m_navigator.m_current;
    bool ok = false;
    const double x = XValueEdit()->text().toDouble(&ok);
    // The column nearest to "X =", the middle one when it holds no number.
    int column = (kLeft + kRight) / 2;
    if (ok && std::isfinite(x)) {
        // Inverse of the pixel-to-x mapping. With the window -10..10 and x = 0 this is 4 + 10 *
        // 230 / 20 = 119, and one step right goes to column 120.
        const double at = kLeft + (x - r.xMin) * (kRight - kLeft) / (r.xMax - r.xMin);
        // Clamped before rounding, since an x far outside the window could give a value that does
        // not fit an integer.
        column = static_cast<int>(std::lround(std::clamp(at, double(kLeft), double(kRight))));
    }
    column = std::clamp(column + columns, kLeft, kRight);
    // OnCal takes x from the edit, so the new value has to be shown first.
    ShowX(PixelToX(r, column));
    OnCal();
}

// Moves the selection up or down the equation list and stops at its ends instead of wrapping
// round.
void CGraphViewDlg::SelectEquationBy(int step) {
    QComboBox* equations = EquationCombo();
    if (equations->count() == 0) {
        return;
    }
    const int index = std::clamp(equations->currentIndex() + step, 0, equations->count() - 1);
    equations->setCurrentIndex(index);
    // The results list can be shorter than the equation list: after a drag it holds a single "y =
    // " line, which has no entry for the second or third equation.
    if (m_trace && index < ResultsCombo()->count()) {
        ResultsCombo()->setCurrentIndex(index);
    }
}

// Null for a command without a button. The pointer is good until the next Rescale, which replaces
// the buttons.
QToolButton* CGraphViewDlg::ToolButton(int command) const {
    auto it = m_toolButtons.find(command);
    return it == m_toolButtons.end() ? nullptr : it->second;
}

QComboBox* CGraphViewDlg::EquationCombo() const {
    return ControlAs<QComboBox>(kEquations);
}

QComboBox* CGraphViewDlg::ResultsCombo() const {
    return ControlAs<QComboBox>(kResults);
}

QLineEdit* CGraphViewDlg::XValueEdit() const {
    return ControlAs<QLineEdit>(kXValue);
}

// Starts a session: reads the settings, opens the model on the given ranges, then fills the
// combos. The format must be set before Open, which formats the range labels with it, and OnCal
// comes last because it needs the equations listed and selected.
void CGraphViewDlg::OnInitDialog() {
    m_displayType = ReadSetting(m_profile, ProfileKeys::kDisplayType);
    // The range labels fall back to five digits, not the calculator's seven.
    const ProfileIntKey& precision = ProfileKeys::kPrecision;
    // The stored digits are forced into 0..12, so a setting of 20 gives 12.
    m_precision = std::clamp(m_profile.GetProfileInt(precision.section, precision.entry, 5), 0, 12);
    m_trace = true;
    CheckControl(kTrace, true);
    m_rubberBand = false;
    // The navigator and the model each hold the current window and must start from the same one;
    // later changes are copied across by ApplyWindowStep.
    m_navigator = CPlotNavigator(m_model.m_givenRanges);
    m_fullFormat.m_displayType = m_displayType;
    m_fullFormat.m_precision = m_precision;
    m_model.Open(m_fullFormat);
    QComboBox* equations = EquationCombo();
    equations->clear();
    for (int k = 0; k < m_model.EquationCount(); ++k) {
        equations->addItem(QString::fromStdString(m_model.m_equations[k].title));
    }
    equations->setCurrentIndex(equations->count() > 0 ? 0 : -1);
    SetCaption(kAngle, AngleMode::Caption(AngleMode::FromNumber(m_model.Angle())));
    update();
    OnCal();
}

void CGraphViewDlg::Resample() {
    m_model.Resample();
    update();
}

// Range labels in the user's display type, read at OnInitDialog. FormatLabelsPlain leaves the
// display type out; ApplyWindowStep chooses between them.
void CGraphViewDlg::FormatLabels() {
    m_fullFormat.m_displayType = m_displayType;
    m_fullFormat.m_precision = m_precision;
    m_model.FormatRangeLabels(m_fullFormat);
}

void CGraphViewDlg::FormatLabelsPlain() {
    m_plainFormat.m_precision = m_precision;
    m_model.FormatRangeLabels(m_plainFormat);
}

QString CGraphViewDlg::FormatPlain(double v) {
    m_plainFormat.m_precision = m_precision;
    // Cleared before each number, as FormatRangeLabels does, so that the text of an earlier
    // failure is not carried into this one.
    m_plainFormat.m_errorText.clear();
    return QString::fromStdString(m_plainFormat.FormatNumber(v));
}

// Evaluates every equation at the x of the edit and lists one line for each. Trace steps, stylus
// presses and the Cal button all end here.
void CGraphViewDlg::OnCal() {
    QLineEdit* edit = XValueEdit();
    if (edit->text() == "-0") {
        edit->setText("0");
    }
    // Returning before the list is cleared leaves the earlier results standing when the edit
    // cannot be read.
    if (!DdxDouble(m_host, edit, m_xValue)) {
        return;
    }
    static const char* const kLetters[CGraphModel::kMaxEquations] = {"R:F", "G:F", "B:F"};
    QComboBox* results = ResultsCombo();
    results->clear();
    for (int k = 0; k < m_model.EquationCount(); ++k) {
        double y = 0;
        // An empty message means y was set. Otherwise the line shows "Out of range" whatever the
        // engine's message was, and m_errorText keeps it until the next equation overwrites it.
        m_errorText = m_model.EvaluateEquation(k, m_xValue, y);
        const QString value = m_errorText.empty() ? FormatPlain(y) : QStringLiteral("Out of range");
        results->addItem(QString::asprintf("%s%d%s", kLetters[k], k + 1, "(X) = ") + value);
    }
    const int selected = EquationCombo()->currentIndex();
    // Keeps the results on the line of the selected equation, or on the first when none is
    // selected.
    results->setCurrentIndex(results->count() == 0 ? -1 : selected >= 0 ? selected : 0);
}

// Watches the edit and the two combos. Events are passed on to the base class in every case, so
// the controls still react to them as usual.
bool CGraphViewDlg::eventFilter(QObject* watched, QEvent* event) {
    const bool isEdit = watched == Control(kXValue);
    if (event->type() == QEvent::FocusIn && isEdit) {
        EndRubberBand();
        m_host.ShowInputPanel(true);
    } else if (event->type() == QEvent::FocusOut && isEdit) {
        m_host.ShowInputPanel(false);
    } else if (!isEdit &&
               (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)) {
        EndRubberBand();
    }
    return CDialogBase::eventFilter(watched, event);
}

// Abandons a drag without zooming: with the flag cleared, OnStylusMove and OnStylusUp return at
// once. The repaint removes the rectangle.
void CGraphViewDlg::EndRubberBand() {
    if (m_rubberBand) {
        m_rubberBand = false;
        update();
    }
}

// With Trace on, choosing a line in one combo selects the same line in the other, so an equation
// and its result stay paired.
void CGraphViewDlg::OnComboSelection(int fromId) {
    if (!m_trace) {
        return;
    }
    QComboBox* from = fromId == kEquations ? EquationCombo() : ResultsCombo();
    QComboBox* to = fromId == kEquations ? ResultsCombo() : EquationCombo();
    // Skips an index the other list does not have, such as equation 2 while the results hold one
    // "y = " line. An index of -1 passes and clears the other selection.
    if (from->currentIndex() < to->count()) {
        to->setCurrentIndex(from->currentIndex());
    }
}

// The common end of every window change. A message is shown whether or not the window changed;
// without a change the model, labels and picture stay as they are.
void CGraphViewDlg::ApplyWindowStep(const WindowStep& step, bool plainLabels) {
    if (!step.message.empty()) {
        m_host.MessageBox(QString::fromStdString(step.message), kAppCaption, MsgIcon::Stop,
                          MsgButtons::Ok);
    }
    if (!step.changed) {
        return;
    }
    // Must come before the labels and the sampling, which both read the model's m_ranges.
    m_model.m_ranges = m_navigator.m_current;
    if (m_model.m_coordinates) {
        if (plainLabels) {
            FormatLabelsPlain();
        } else {
            FormatLabels();
        }
    }
    Resample();
}

void CGraphViewDlg::OnToolCommand(int command) {
    m_host.ShowInputPanel(false);
    // A drag left running would have its start pixel read against the new window when the stylus
    // is lifted.
    EndRubberBand();
    switch (command) {
        case kZoomIn:
            ApplyWindowStep(m_navigator.ZoomIn());
            break;
        case kZoomOut:
            ApplyWindowStep(m_navigator.ZoomOut());
            break;
        case kMoveLeft:
            ApplyWindowStep(m_navigator.Move(MoveDirection::Left));
            break;
        case kMoveRight:
            ApplyWindowStep(m_navigator.Move(MoveDirection::Right));
            break;
        case kMoveUp:
            ApplyWindowStep(m_navigator.Move(MoveDirection::Up));
            break;
        case kMoveDown:
            ApplyWindowStep(m_navigator.Move(MoveDirection::Down));
            break;
        case kReset:
            ApplyWindowStep(m_navigator.Reset());
            break;
        case kUndo:
            ApplyWindowStep(m_navigator.Undo());
            break;
        case kGraphOptions:
            OnGraphOptions();
            break;
        default:
            break;
    }
}

void CGraphViewDlg::OnGraphOptions() {
    CPlotOptionsDlg options(m_host, Screen(), this);
    const GraphRanges& r = m_navigator.m_current;
    options.m_xMin = r.xMin;
    options.m_xMax = r.xMax;
    options.m_yMin = r.yMin;
    options.m_yMax = r.yMax;
    options.m_grid = m_model.m_grid;
    options.m_line = m_model.m_line;
    options.m_coordinates = m_model.m_coordinates;
    // The dialog works on copies, so cancelling it leaves the model and the navigator untouched.
    if (m_host.RunModal(options) != QDialog::Accepted) {
        return;
    }
    const WindowStep step = m_navigator.SetWindow(options.Ranges());
    // The three switches are taken over together with the window: a step that reports no change
    // leaves them as they were. They are set before ApplyWindowStep, which looks at m_coordinates
    // to decide whether labels are needed.
    if (step.changed) {
        m_model.m_grid = options.m_grid;
        m_model.m_line = options.m_line;
        m_model.m_coordinates = options.m_coordinates;
    }
    ApplyWindowStep(step, true);
}

// A number too long for the edit shows its sign and first digits.
void CGraphViewDlg::ShowX(double x) {
    XValueEdit()->setText(FormatPlain(x));
    XValueEdit()->setCursorPosition(0);
}

// Shows the position of the point itself, not a curve's value: its x in the edit and a single "y =
// " line in place of the equations' results, until OnCal fills the list again.
void CGraphViewDlg::ShowCoordinates(QPoint point) {
    ShowX(PixelToX(m_navigator.m_current, point.x()));
    QComboBox* results = ResultsCombo();
    results->clear();
    results->addItem(QStringLiteral("y = ") +
                     FormatPlain(PixelToY(m_navigator.m_current, point.y())));
    results->setCurrentIndex(0);
}

// Starts a drag. A press inside the plot also shows values: the equations at that x with Trace on,
// the bare coordinates with it off. The drag starts even when the press lies outside the plot.
void CGraphViewDlg::OnStylusDown(QPoint point) {
    EndRubberBand();
    if (IsInsidePlot(point.x(), point.y())) {
        if (m_trace) {
            ShowX(PixelToX(m_navigator.m_current, point.x()));
            OnCal();
        } else {
            ShowCoordinates(point);
        }
    }
    m_dragStart = point;
    // Start and current point are equal at first, and paintEvent draws no rectangle while they
    // are.
    m_dragCurrent = point;
    m_rubberBand = true;
}

void CGraphViewDlg::OnStylusMove(QPoint point) {
    // Outside the plot the rectangle stays at the last point inside it. Within it the coordinates
    // are shown with Trace on as well.
    if (!m_rubberBand || !IsInsidePlot(point.x(), point.y())) {
        return;
    }
    ShowCoordinates(point);
    m_dragCurrent = point;
    update();
}

void CGraphViewDlg::OnStylusUp(QPoint point) {
    if (!m_rubberBand) {
        return;
    }
    // Cleared before the zoom, because ApplyWindowStep can open a message box, and the window
    // should then be repainted without the rectangle.
    m_rubberBand = false;
    m_dragCurrent = point;
    update();
    // Uses the point of release, which, unlike the points of the moves, may lie outside the plot.
    ApplyWindowStep(
        m_navigator.ZoomToRectangle(m_dragStart.x(), m_dragStart.y(), point.x(), point.y()));
}

// Writes the model's picture, not a copy of the screen, so neither the drag rectangle nor the
// screen's scale affects the file. An empty path ends it without a message.
void CGraphViewDlg::OnSaveGraph() {
    const QString path = m_host.GetSaveFileName(
        QStringLiteral("Save As"), QStringLiteral("BMP(*.bmp)"), QStringLiteral("bmp"));
    if (path.isEmpty()) {
        return;
    }
    if (!WriteGraphBitmap(m_model, path)) {
        m_host.MessageBox(QStringLiteral("File Error"), QString(), MsgIcon::None, MsgButtons::Ok);
    }
}

QImage CGraphViewDlg::RenderGraphImageOf(int scale) const {
    return RenderGraphImage(m_model, scale);
}

void CGraphViewDlg::paintEvent(QPaintEvent* event) {
    CDialogBase::paintEvent(event);
    QPainter p(this);
    // The image already has the screen's scale, so it is drawn before the painter is scaled;
    // afterwards it would be enlarged twice. The rectangle below is in logical pixels and needs
    // the scaling.
    p.drawImage(0, 0, RenderWindowImage(m_model, Screen().Scale()));
    p.scale(Screen().Scale(), Screen().Scale());
    if (m_rubberBand && m_dragCurrent != m_dragStart) {
        // Inverted, as the rectangle has always been drawn over the picture.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        // White combined by exclusive-or flips every colour bit: the white background turns black
        // and a red curve cyan, so the dots show on either.
        p.setPen(QPen(Qt::white, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        // Normalized because a drag may run up or to the left, which gives a negative width or
        // height.
        p.drawRect(QRect(m_dragStart, m_dragCurrent).normalized());
    }
}

void CGraphViewDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        OnStylusDown(Screen().ToLogical(event->position().toPoint()));
    }
}

void CGraphViewDlg::mouseMoveEvent(QMouseEvent* event) {
    // A move event names no single button, so the held ones are asked for through buttons(), where
    // press and release use button().
    if (event->buttons() & Qt::LeftButton) {
        OnStylusMove(Screen().ToLogical(event->position().toPoint()));
    }
}

void CGraphViewDlg::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        OnStylusUp(Screen().ToLogical(event->position().toPoint()));
    }
}
