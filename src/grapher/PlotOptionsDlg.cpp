/*
 * Runs the modal form for the plot window's bounds and its three drawing flags. OnInitDialog
 * copies the public members into the controls, and OnOk copies them back only after the four
 * numbers have been read and the range has passed its check, so Cancel or a refused entry leaves
 * the members as the caller set them. The event filter remembers which edit last had the focus,
 * and the clipboard buttons act on that edit.
 */
#include "grapher/PlotOptionsDlg.h"

#include <QEvent>
#include <QLineEdit>

#include "platform/Caption.h"
#include "platform/Colors.h"
#include "platform/DataExchange.h"
#include "platform/ExpressionLine.h"

namespace {

using Dlg = CPlotOptionsDlg;

const ControlTable kControls = {
    {-1, CtrlKind::Static, "Plotter Options", 6, 4, 228, 16, CtrlBold},
    {-1, CtrlKind::Static, "X min", 6, 30, 40, 16},
    {Dlg::kXMin, CtrlKind::Edit, "", 48, 28, 186, 20},
    {-1, CtrlKind::Static, "X max", 6, 54, 40, 16},
    {Dlg::kXMax, CtrlKind::Edit, "", 48, 52, 186, 20},
    {-1, CtrlKind::Static, "Y min", 6, 78, 40, 16},
    {Dlg::kYMin, CtrlKind::Edit, "", 48, 76, 186, 20},
    {-1, CtrlKind::Static, "Y max", 6, 102, 40, 16},
    {Dlg::kYMax, CtrlKind::Edit, "", 48, 100, 186, 20},
    {Dlg::kGrid, CtrlKind::CheckBox, "Grid", 6, 130, 60, 18},
    {Dlg::kLine, CtrlKind::CheckBox, "Line", 72, 130, 60, 18},
    {Dlg::kCoordinates, CtrlKind::CheckBox, "Coordinates", 138, 130, 96, 18},
    {Dlg::kOk, CtrlKind::DefPushButton, "OK", 64, 162, 54, 22},
    {Dlg::kCancel, CtrlKind::PushButton, "Cancel", 122, 162, 54, 22},
    {Dlg::kCut, CtrlKind::PushButton, "Cut", 2, 296, 50, 22},
    {Dlg::kCopy, CtrlKind::PushButton, "Copy", 54, 296, 50, 22},
    {Dlg::kPaste, CtrlKind::PushButton, "Paste", 106, 296, 50, 22},
};

// The edits that are watched for focus and can receive a clipboard command; a further edit must be
// listed here to take part in either.
constexpr int kFields[] = {Dlg::kXMin, Dlg::kXMax, Dlg::kYMin, Dlg::kYMax};

}  // namespace

CPlotOptionsDlg::CPlotOptionsDlg(IHost& host, const CLogicalScreen& screen, QWidget* parent)
    : CDialogBase(kControls, QStringLiteral("Plotter Options"), host, screen, parent) {
    SetLogicalSize(CLogicalScreen::kWidth, CLogicalScreen::kHeight);
    for (int id : kFields) {
        Field(id)->installEventFilter(this);
    }
    for (int id : {kOk, kCancel}) {
        SetControlColors(id, Colors::kBlack, Colors::kLightGreen);
    }
    // The command bar leaves the focus in the edit it acts on.
    for (int id : {kCut, kCopy, kPaste}) {
        Control(id)->setFocusPolicy(Qt::NoFocus);
        // The lambda copies id, since the loop variable is gone by the time a button is pressed.
        OnCommand(id, [this, id] { OnClipboard(id); });
    }
    OnCommand(kOk, [this] { OnOk(); });
    OnCommand(kCancel, [this] { reject(); });
}

bool CPlotOptionsDlg::eventFilter(QObject* watched, QEvent* event) {
    for (int id : kFields) {
        if (watched != Control(id)) {
            continue;
        }
        if (event->type() == QEvent::FocusIn) {
            // Remembered because the focus may move on to a check box or button before a clipboard
            // command comes. The event is only observed and still goes to the base class.
            m_inputTarget = id;
            m_host.ShowInputPanel(true);
        }
    }
    return CDialogBase::eventFilter(watched, event);
}

QLineEdit* CPlotOptionsDlg::Field(int id) const {
    return ControlAs<QLineEdit>(id);
}

void CPlotOptionsDlg::OnInitDialog() {
    DdxSetDouble(Field(kXMin), m_xMin);
    DdxSetDouble(Field(kXMax), m_xMax);
    DdxSetDouble(Field(kYMin), m_yMin);
    DdxSetDouble(Field(kYMax), m_yMax);
    for (int id : kFields) {
        Field(id)->setCursorPosition(0);  // long numbers show their beginning
    }
    CheckControl(kCoordinates, m_coordinates);
    CheckControl(kGrid, m_grid);
    CheckControl(kLine, m_line);
    m_inputTarget = kXMin;
}

void CPlotOptionsDlg::OnOk() {
    // Works on a copy, so a field that cannot be read halfway through leaves the members
    // untouched.
    GraphRanges r = Ranges();
    // The fields are read in the order X min, X max, Y min, Y max, and the first failure ends the
    // reading with the dialog still open.
    if (!DdxDouble(m_host, Field(kXMin), r.xMin) || !DdxDouble(m_host, Field(kXMax), r.xMax) ||
        !DdxDouble(m_host, Field(kYMin), r.yMin) || !DdxDouble(m_host, Field(kYMax), r.yMax)) {
        return;
    }
    // After the two order checks, typed bounds whose span or scale does not fit in a number.
    const RangeCheck check = CheckRanges(r);
    const char* message = check == RangeCheck::Ok ? nullptr : RangeCheckMessage(check);
    // Only a Y order error leads to Y min; the other refusals put the focus on X min.
    const int focus = check == RangeCheck::YNotBigger ? kYMin : kXMin;
    if (message != nullptr) {
        m_host.MessageBox(QString::fromLatin1(message), kAppCaption, MsgIcon::Stop, MsgButtons::Ok);
        Field(focus)->setFocus();
        return;
    }
    m_xMin = r.xMin;
    m_xMax = r.xMax;
    m_yMin = r.yMin;
    m_yMax = r.yMax;
    m_coordinates = IsControlChecked(kCoordinates);
    m_grid = IsControlChecked(kGrid);
    m_line = IsControlChecked(kLine);
    accept();
}

void CPlotOptionsDlg::OnClipboard(int command) {
    // The command bar takes no focus, so an edit that has it is the one meant.
    QLineEdit* edit = Field(m_inputTarget);
    // When the focus is on something other than the four edits, no id matches and the last
    // remembered edit is used.
    for (int id : kFields) {
        if (focusWidget() == Control(id)) {
            edit = Field(id);
        }
    }
    // Gives the edit the focus before the command acts on it; its focus event also updates
    // m_inputTarget and asks for the input panel.
    edit->setFocus();
    ApplyClipboardCommand(edit, command);
}
