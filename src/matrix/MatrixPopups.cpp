/*
 * Handles the buttons of the matrix dialog that open a menu. A handler builds its item list, hands
 * it to the host's TrackPopupMenu with a fixed anchor, and looks the returned command up in the
 * list it came from. The choice then either edits the expression line m_line at once or runs a
 * tool whose outcome goes into that line. A command that matches no item changes nothing.
 */
#include <QDialog>

#include "converter/ConverterDlg.h"
#include "macros/MacroListDlg.h"
#include "matrix/MatrixDlg.h"
#include "matrix/MatrixFile.h"
#include "memory/ConstantsDlg.h"
#include "modes/TextCrossing.h"
#include "platform/ExpressionLine.h"

// The popups of the keypad: history, matrix names, matrix functions, scalar functions, tools.

namespace {

// The popups' anchors on the 240 x 320 screen.
const QPoint kHistoryAt(35, 198);
const QPoint kMVarAt(155, 198);
const QPoint kOpersAt(55, 198);
const QPoint kFunctionsAt(80, 138);
const QPoint kToolsAt(90, 87);

}  // namespace

// Shared by the three text popups. Command 0 in the table marks a separator, so a real entry needs
// a nonzero command. When FindPopupItem gives null, the line stays as it is.
void CMatrixDlg::RunTextPopup(const std::vector<MatrixPopupItem>& popup, QPoint at) {
    std::vector<MenuItem> items;
    for (const MatrixPopupItem& item : popup) {
        items.push_back(item.command == 0 ? MenuItem::Separator()
                                          : MenuItem{item.command, item.caption});
    }
    if (const MatrixPopupItem* chosen =
            FindPopupItem(popup, m_host.TrackPopupMenu(items, at, PopupAlign::Left))) {
        ApplyEdit(chosen->edit);
    }
}

void CMatrixDlg::OnMVar() {
    RunTextPopup(MatrixNamePopup(), kMVarAt);
}

void CMatrixDlg::OnOpers() {
    RunTextPopup(MatrixOperationPopup(), kOpersAt);
}

void CMatrixDlg::OnFunctions() {
    RunTextPopup(MatrixFunctionPopup(), kFunctionsAt);
}

void CMatrixDlg::OnHistory() {
    if (m_history.Empty()) {
        return;
    }
    std::vector<MenuItem> items;
    // The entry number doubles as the menu command, so the answer indexes the history directly;
    // numbering from 1 keeps 0 free.
    for (int i = m_history.Count(); i >= 1; --i) {
        const QString e = QString::fromStdString(m_history.Entry(i));
        // An entry of 23 characters is shown whole; one of 24 is cut to 20 plus three dots, so no
        // caption is longer than 23.
        items.push_back({i, e.size() > 23 ? e.left(20) + "..." : e});
    }
    const int chosen = m_host.TrackPopupMenu(items, kHistoryAt, PopupAlign::Left);
    // The full entry is inserted, not its shortened caption.
    if (chosen >= 1 && chosen <= m_history.Count()) {
        InsertText(m_line, QString::fromStdString(m_history.Entry(chosen)));
    }
}

void CMatrixDlg::OnTools() {
    struct Tool {
        int command;
        const char* caption;
        void (CMatrixDlg::*run)();
    };
    // The menu and the dispatch below both walk this table, so a command and its handler cannot
    // drift apart.
    static const Tool kTools[] = {
        {kToolMacro, "Macro", &CMatrixDlg::OnToolMacro},
        {kToolConverter, "Converter", &CMatrixDlg::OnConverter},
        {kToolRecall, "Recall MemVar", &CMatrixDlg::OnToolRecall},
        {kToolConstants, "Constants", &CMatrixDlg::OnToolConstants},
    };
    std::vector<MenuItem> items;
    for (const Tool& t : kTools) {
        items.push_back({t.command, t.caption});
    }
    const int chosen = m_host.TrackPopupMenu(items, kToolsAt, PopupAlign::Left);
    for (const Tool& t : kTools) {
        if (t.command == chosen) {
            (this->*t.run)();
        }
    }
}

void CMatrixDlg::OnToolMacro() {
    QString open;
    QString close;
    if (RunMacroKey(m_profile, m_host, m_screen, this, m_macroCount, open, close)) {
        WrapSelection(m_line, open, close, static_cast<int>(open.size()) - 1);
    }
}

void CMatrixDlg::OnToolRecall() {
    QString text;
    if (RecallMemVar(text)) {
        // The recalled text is parsed to a number and formatted again, so the line gets the
        // display form, less its separators: 1,234.5 goes in as 1234.5.
        InsertText(m_line, FormatShown(ParseCellNumber(ToEngineText(text))).remove(u','));
    }
}

void CMatrixDlg::OnToolConstants() {
    CConstantsDlg dlg(m_host, m_screen, this);
    if (m_host.RunModal(dlg) == QDialog::Accepted) {
        InsertText(m_line, dlg.m_valueText);
    }
}

void CMatrixDlg::OnConverter() {
    CConverterDlg dlg(m_profile, m_host, m_screen, this);
    // The converter's number field cannot read thousands separators.
    dlg.m_valueText = !m_errorText.isEmpty() || !m_hasResult
                          ? QString("1")
                          : FormatShown(m_lastResult).remove(u',');
    dlg.m_exponentPrecision = 12;
    dlg.m_classPos = m_classPos;
    dlg.m_inputTypePos = m_inputTypePos;
    dlg.m_outputTypePos = m_outputTypePos;
    dlg.m_memory = m_converterMemory;
    dlg.m_memVars = MemVarAccessForTools();
    if (m_host.RunModal(dlg) == QDialog::Accepted) {
        InsertText(m_line, dlg.m_resultText);
    }
    // Copied back after Cancel too, so the next opening starts from the positions and memory left
    // here; only the inserted result depends on OK.
    m_classPos = dlg.m_classPos;
    m_inputTypePos = dlg.m_inputTypePos;
    m_outputTypePos = dlg.m_outputTypePos;
    m_converterMemory = dlg.m_memory;
}
