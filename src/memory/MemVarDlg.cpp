/*
 * Lists the memory variables and lets the user store, recall or clear them. A list row doubles as
 * the index passed to CMemoryVars, so the rows must stay in the order of ListLines. Each action
 * works directly on the profile through a short-lived CMemoryVars, and after a change the list is
 * filled again from there. m_mode decides whether the first button stores m_valueText or fetches
 * m_recalledText.
 */
#include "memory/MemVarDlg.h"

#include <QListWidget>

#include "memory/MemoryVars.h"
#include "platform/Caption.h"
#include "platform/Colors.h"

namespace {

const ControlTable& Controls() {
    static const ControlTable table = {
        {-1, CtrlKind::Static, "Memory Variable", 6, 4, 228, 16, CtrlBold},
        {CMemVarDlg::kList, CtrlKind::ListBox, "", 6, 22, 228, 232, CtrlNone, "Memory variables"},
        {CMemVarDlg::kOk, CtrlKind::PushButton, "Store", 6, 260, 54, 22},
        {CMemVarDlg::kClear, CtrlKind::PushButton, "Clear", 64, 260, 54, 22},
        {CMemVarDlg::kClearAll, CtrlKind::PushButton, "Clear All", 122, 260, 54, 22},
        {CMemVarDlg::kClose, CtrlKind::PushButton, "Close", 180, 260, 54, 22},
    };
    return table;
}

const QString kCaption = QString::fromLatin1(kAppCaption);

}  // namespace

CMemVarDlg::CMemVarDlg(IProfile& profile, IHost& host, const CLogicalScreen& screen,
                       QWidget* parent)
    : CDialogBase(Controls(), kCaption, host, screen, parent),
      m_profile(profile),
      m_list(ControlAs<QListWidget>(kList)) {
    SetLogicalSize(240, 288);
    for (int id : {kOk, kClear, kClearAll, kClose}) {
        SetControlColors(id, Colors::kBlack, Colors::kLightGreen);
    }
    OnCommand(kOk, [this] { OnOk(); });
    OnCommand(kClear, [this] { OnClear(); });
    OnCommand(kClearAll, [this] { OnClearAll(); });
    OnCommand(kClose, [this] { reject(); });
}

void CMemVarDlg::OnInitDialog() {
    // m_mode is read here for the caption and again in OnOk, so it has to be set before the dialog
    // runs.
    SetCaption(kOk, m_mode == kRecall ? QStringLiteral("Recall") : QStringLiteral("Store"));
    FillList();
}

void CMemVarDlg::FillList() {
    m_list->clear();
    for (const std::string& line : CMemoryVars(m_profile).ListLines()) {
        m_list->addItem(QString::fromStdString(line));
    }
    // Leaves no row current after a refill, so a following Clear needs a new choice.
    m_list->setCurrentRow(-1);
}

// The current row alone is no selection: the list makes its first row current on focus.
int CMemVarDlg::SelectedLine() const {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    // front() is taken only of a non-empty list; -1 tells the callers that nothing is selected.
    return selected.isEmpty() ? -1 : m_list->row(selected.front());
}

void CMemVarDlg::OnOk() {
    const int line = SelectedLine();
    if (line < 0) {
        m_host.MessageBox(QStringLiteral("Please select a memory variable"), kCaption,
                          MsgIcon::Stop, MsgButtons::Ok);
        return;
    }
    CMemoryVars vars(m_profile);
    // Recall takes the text and closes the dialog; Store below leaves it open, so several
    // variables can be written in one run.
    if (m_mode == kRecall) {
        m_recalledText = QString::fromStdString(vars.Read(line));
        accept();
        return;
    }
    vars.Write(line, m_valueText.toStdString());
    FillList();
    // FillList left no row current, so the line just stored is made current again.
    m_list->setCurrentRow(line);
}

void CMemVarDlg::OnClear() {
    const int line = SelectedLine();
    // Tested before the question, so nothing is asked when no variable is selected. Unlike OnOk,
    // this shows no message.
    if (line < 0) {
        return;
    }
    if (m_host.MessageBox(QStringLiteral("Are you sure you want to clear the selected variable?"),
                          kCaption, MsgIcon::Question, MsgButtons::YesNo) != IDYES) {
        return;
    }
    // The row was fetched before the message box and is still valid, as the list is refilled only
    // after the clearing.
    CMemoryVars(m_profile).Clear(line);
    FillList();
}

void CMemVarDlg::OnClearAll() {
    // Needs no selection, since it concerns the whole set; an answer other than Yes leaves the
    // profile as it is.
    if (m_host.MessageBox(QStringLiteral("Are you sure you want to clear all variable?"), kCaption,
                          MsgIcon::Question, MsgButtons::YesNo) != IDYES) {
        return;
    }
    CMemoryVars(m_profile).ClearAll();
    FillList();
}
