/*
 * Runs the matrix dialog's menu commands on the matrix of the selected tab. The popup is built
 * from a table that pairs each command with a method, and the chosen one is called with the tab's
 * index. Copying fills two clipboards, the dialog's own matrix with its column widths and the
 * system's text; pasting compares them to decide which to use. Commands that change a matrix or
 * its widths end by showing it again, with true as the second argument where the columns are to be
 * fitted to their contents.
 */
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>

#include "format/CellNumber.h"
#include "matrix/MatrixText.h"
#include "platform/ExpressionLine.h"

#include "matrix/MatrixDlg.h"
#include "matrix/MatrixFile.h"
#include "modes/TextCrossing.h"
#include "platform/Caption.h"
#include "platform/GridCtrl.h"

// The commands on whole matrices: the MTools popup (the dialog's own clipboard, matrix text
// files, column widths) and "M CLS".

namespace {

const QPoint kMToolsAt(110, 158);

}  // namespace

void CMatrixDlg::OnMTools() {
    struct Tool {
        int command;
        const char* caption;
        bool onAnswer;  // offered while [M Ans] is shown
        void (CMatrixDlg::*run)(int k);
    };
    static const Tool kTools[] = {
        {kMCut, "M Cut", false, &CMatrixDlg::OnMCut},
        {kMCopy, "M Copy", true, &CMatrixDlg::CopyToClipboard},
        {kMPaste, "M Paste", false, &CMatrixDlg::OnMPaste},
        {0, "", true, nullptr},
        {kMSave, "M Save", true, &CMatrixDlg::SaveToFile},
        {kMLoad, "M Load", false, &CMatrixDlg::LoadFromFile},
        {0, "", true, nullptr},
        {kResetColWidth, "Reset Col Width", true, &CMatrixDlg::OnResetColWidth},
        {kAutofitColWidth, "Autofit Col Width", true, &CMatrixDlg::OnAutofitColWidth},
    };
    // The index is taken once, before the popup, and serves both the choice of entries and the
    // call.
    const int k = SelectedTab();
    const bool answer = k == kAnswer;
    std::vector<MenuItem> items;
    for (const Tool& t : kTools) {
        // For the answer matrix Cut, Paste and Load drop out, the commands that replace or empty
        // cells. Both separators stay, as their onAnswer is true.
        if (!answer || t.onAnswer) {
            items.push_back(t.command == 0 ? MenuItem::Separator()
                                           : MenuItem{t.command, t.caption});
        }
    }
    const int chosen = m_host.TrackPopupMenu(items, kMToolsAt, PopupAlign::Left);
    for (const Tool& t : kTools) {
        // The test for 0 keeps a result of 0 from matching a separator, whose run is null.
        if (t.command != 0 && t.command == chosen && (!answer || t.onAnswer)) {
            (this->*t.run)(k);
        }
    }
    FocusLine();
}

void CMatrixDlg::OnMCut(int k) {
    SaveGridState(k);  // the widths the user dragged stay
    // The copy must be taken before the loop below empties the cells. Rows and cols are left
    // alone, so the matrix keeps its size.
    CopyToClipboard(k);
    MatrixValue& m = m_matrices[static_cast<size_t>(k)];
    for (int r = 0; r < m.rows; ++r) {
        for (int c = 0; c < m.cols; ++c) {
            m.At(r, c).clear();
        }
    }
    ShowMatrix(k, false);
}

void CMatrixDlg::OnMPaste(int k) {
    const QString system = QGuiApplication::clipboard()->text();
    // The system text equals what the dialog's own copy would give, so no other text has replaced
    // it. The own copy is then preferred, because it also carries the kept extended-precision
    // numbers and the column widths, which the text lacks.
    const bool own =
        m_clipboard.rows != 0 && system == QString::fromStdString(MatrixToText(m_clipboard));
    if (!own && !system.isEmpty()) {
        // Parsing into a copy leaves the stored matrix unchanged when the text is refused.
        MatrixValue pasted = m_matrices[static_cast<size_t>(k)];
        if (!MatrixFromText(ToEngineText(system), pasted)) {
            ShowError(kNoMatrixMessage);
            return;
        }
        // Stored as the scalar path stores a value.
        for (int r = 0; r < pasted.rows; ++r) {
            for (int c = 0; c < pasted.cols; ++c) {
                std::string& cell = pasted.At(r, c);
                if (!cell.empty()) {
                    cell = FormatCellNumber(ParseCellNumber(cell));
                }
            }
        }
        m_matrices[static_cast<size_t>(k)] = pasted;
        ShowMatrix(k, true);
        return;
    }
    // Reached with the dialog's own text or with an empty system clipboard; in the second case
    // there may be no own copy either.
    if (m_clipboard.rows == 0) {
        return;
    }
    CopyMatrixInUse(m_clipboard, m_matrices[static_cast<size_t>(k)]);
    // The bound is inclusive: a matrix of 3 columns has widths 0 to 3. CopyToClipboard fills them
    // over the same range.
    for (int c = 0; c <= m_clipboard.cols; ++c) {
        m_colWidths[static_cast<size_t>(k)][static_cast<size_t>(c)] =
            m_clipboardWidths[static_cast<size_t>(c)];
    }
    ShowMatrix(k, false);
}

void CMatrixDlg::OnResetColWidth(int k) {
    ResetWidths(k);
    ShowMatrix(k, false);
}

void CMatrixDlg::OnAutofitColWidth(int k) {
    ShowMatrix(k, true);
}

void CMatrixDlg::CopyToClipboard(int k) {
    // Starting from a fresh value leaves no cells of an earlier, larger copy behind.
    m_clipboard = MatrixValue{};
    CopyMatrixInUse(m_matrices[static_cast<size_t>(k)], m_clipboard);
    m_clipboardWidths.fill(0);
    for (int c = 0; c <= m_clipboard.cols; ++c) {
        // Widths come from the grid, not from matrix k, so k has to be the matrix on display.
        m_clipboardWidths[static_cast<size_t>(c)] = m_grid->GetColumnWidth(c);
    }
    // Other programs read it from the system clipboard as tab-separated rows.
    ::CopyToClipboard(QString::fromStdString(MatrixToText(m_clipboard)));
}

void CMatrixDlg::SaveToFile(int k) {
    const MatrixValue& m = m_matrices[static_cast<size_t>(k)];
    // Checked before the file dialog, so no name is asked for a matrix with an empty cell.
    if (!IsComplete(m)) {
        ShowError(FromEngineText(InvalidMatrixMessage(k)));
        return;
    }
    const QString path = m_host.GetSaveFileName("Save", "TXT(*.txt)", "txt");
    if (path.isEmpty()) {
        return;
    }
    // Each cell's full storage text, whatever the display shows: the file loads back to the
    // same numbers.
    if (!SaveMatrixFile(path.toLocal8Bit().toStdString(), m)) {
        ShowError(path + " could not be saved.");
    }
}

void CMatrixDlg::LoadFromFile(int k) {
    QString path = m_host.GetOpenFileName("Open", "TXT(*.txt)");
    if (path.isEmpty()) {
        return;
    }
    // ".txt" is added when the name has no suffix, does not exist as given and does exist with it:
    // "a" becomes "a.txt" if only that file is there.
    if (QFileInfo(path).suffix().isEmpty() && !QFileInfo::exists(path) &&
        QFileInfo::exists(path + ".txt")) {
        path += ".txt";
    }
    // A separate matrix takes the file, so a failed read does not touch the stored one.
    MatrixValue read;
    if (!ReadMatrixFile(path.toLocal8Bit().toStdString(), read, MatrixReadOptions::UserFile())) {
        ShowError(path + " is invalid.");
        return;
    }
    MatrixValue& m = m_matrices[static_cast<size_t>(k)];
    CopyMatrixInUse(read, m);
    ShowMatrix(k, true);
}

void CMatrixDlg::OnClearCells() {
    const int answer = m_host.MessageBox("Are you sure you want to delete the selected cell(s)?",
                                         kAppCaption, MsgIcon::Question, MsgButtons::YesNo);
    if (answer == IDYES) {
        m_grid->ClearSelectedCells();
        // Follows the clearing, so that the state saved for the shown matrix is the grid's new
        // one.
        SaveGridState(m_shownMatrix);
    }
    FocusLine();
}
