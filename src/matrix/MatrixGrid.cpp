/*
 * Shows one matrix in the grid widget and carries column widths and emptied cells back to the
 * dialog's own data. Grid row 0 and column 0 are headings, so grid cell (r, c) stands for matrix
 * cell (r - 1, c - 1). Tab changes and resizes both go through ShowMatrix, which reshapes and
 * refills the grid and then records the index in m_shownMatrix. SaveGridState relies on that index
 * to know whose cells the grid holds.
 */
#include <QPlainTextEdit>
#include <QTabBar>
#include <algorithm>

#include "matrix/MatrixDlg.h"
#include "matrix/MatrixFile.h"
#include "matrix/MatrixSizeDlg.h"
#include "modes/ConfigDlg.h"
#include "modes/TextCrossing.h"
#include "platform/GridCtrl.h"

// The grid: one of the four matrices at a time, its column widths, the tabs, cell edits and
// the size dialog.

int CMatrixDlg::SelectedTab() const {
    return ControlAs<QTabBar>(kTabs)->currentIndex();
}

// Signals are blocked until the function returns, so moving the tab from code does not run a
// handler of the tab bar's change signal; the caller must show the matrix itself.
void CMatrixDlg::SelectTab(int k) {
    auto* tabs = ControlAs<QTabBar>(kTabs);
    const QSignalBlocker block(tabs);
    tabs->setCurrentIndex(k);
}

// Copies the display settings on every call, so a changed setting takes effect the next time the
// grid is filled.
QString CMatrixDlg::FormatShown(double v) {
    m_shownFormat.m_displayType = m_configDlg->m_matrixDisplayType;
    m_shownFormat.m_precision = m_configDlg->m_matrixPrecision;
    return FromEngineText(m_shownFormat.FormatNumber(v));
}

// A computed cell is shown from the number it keeps, not from its shorter storage text.
QString CMatrixDlg::ShownCell(const MatrixValue& m, int row, int col) {
    return m.Empty(row, col) ? QString() : FormatShown(m.Number(row, col));
}

void CMatrixDlg::SetGridShape(int rows, int cols) {
    m_grid->ClearSelectedRange();
    m_grid->SetRowCount(2);
    m_grid->SetColumnCount(2);
    // One more each way for the headings: a 3*4 matrix needs 4 rows and 5 columns.
    m_grid->SetRowCount(rows + 1);
    m_grid->SetColumnCount(cols + 1);
}

// Writes into the shape the grid already has, so SetGridShape must come first.
void CMatrixDlg::FillGrid(int k) {
    const MatrixValue& m = m_matrices[static_cast<size_t>(k)];
    for (int c = 1; c <= m.cols; ++c) {
        m_grid->SetItemText(0, c, QString::number(c));
    }
    for (int r = 1; r <= m.rows; ++r) {
        m_grid->SetItemText(r, 0, QString::number(r));
    }
    const Qt::Alignment align =
        m_configDlg->m_matrixTextAlign != 0 ? Qt::AlignRight : Qt::AlignLeft;
    for (int r = 1; r <= m.rows; ++r) {
        for (int c = 1; c <= m.cols; ++c) {
            m_grid->SetItemText(r, c, ShownCell(m, r - 1, c - 1));
            m_grid->SetItemAlignment(r, c, align);
        }
    }
}

void CMatrixDlg::ApplyWidths(int k) {
    const auto& widths = m_colWidths[static_cast<size_t>(k)];
    for (int c = 0; c < m_grid->GetColumnCount(); ++c) {
        m_grid->SetColumnWidth(c, widths[static_cast<size_t>(c)]);
    }
    m_grid->AutoSizeRows();
}

void CMatrixDlg::ShowMatrix(int k, bool autofit) {
    // Must run before the grid is reshaped, while it still holds the old matrix. When k is already
    // shown nothing is saved: the matrix may have new contents, and cells still empty in the grid
    // would clear them.
    if (k != m_shownMatrix) {
        SaveGridState(m_shownMatrix);
    }
    const MatrixValue& m = m_matrices[static_cast<size_t>(k)];
    SetGridShape(m.rows, m.cols);
    FillGrid(k);
    m_grid->SetFontHeight(13);
    // Autofit measures the texts now in the grid and changes only the stored widths, so it belongs
    // between FillGrid and ApplyWidths.
    if (autofit) {
        Autofit(k);
    }
    ApplyWidths(k);
    m_grid->SelectCell(1, 1);
    m_shownMatrix = k;
    // Its cells read as "Matrix M1 row 2 column 3, 4.5".
    static const char* const kSpokenNames[] = {"Matrix M1", "Matrix M2", "Matrix M3",
                                               "Matrix M Ans"};
    m_grid->setAccessibleName(QString::fromLatin1(kSpokenNames[k]));
}

// The grid must be showing matrix k. Only emptiness is copied back: a shown text is formatted for
// display, and storing it could lose digits.
void CMatrixDlg::SaveGridState(int k) {
    auto& widths = m_colWidths[static_cast<size_t>(k)];
    MatrixValue& m = m_matrices[static_cast<size_t>(k)];
    const int cols = m_grid->GetColumnCount();
    for (int c = 0; c < cols && c <= MAX_MATRIX_DIM; ++c) {
        widths[static_cast<size_t>(c)] = m_grid->GetColumnWidth(c);
    }
    for (int r = 1; r < m_grid->GetRowCount() && r <= MAX_MATRIX_DIM; ++r) {
        for (int c = 1; c < cols && c <= MAX_MATRIX_DIM; ++c) {
            if (m_grid->GetItemText(r, c).isEmpty()) {
                m.At(r - 1, c - 1).clear();
            }
        }
    }
}

void CMatrixDlg::EnableMatrixButtons(int k) {
    EnableControl(kClearCells, k != kAnswer);
    EnableControl(kSize, k != kAnswer);
}

void CMatrixDlg::OnTabChange() {
    const int k = SelectedTab();
    EnableMatrixButtons(k);
    ShowMatrix(k, false);
    FocusLine();
}

// Does not change the matrix: a cell's text replaces the whole expression line, "1,234.5" arriving
// as "1234.5". An empty cell leaves the line alone.
void CMatrixDlg::OnCellEdit(int row, int col) {
    if (!m_grid->IsDataCell(row, col)) {
        return;
    }
    QString text = m_grid->GetItemText(row, col);
    if (!text.isEmpty()) {
        // The expression line cannot read thousands separators back.
        text.remove(u',');
        m_line->setPlainText(text);
    }
    FocusLine(true);
}

void CMatrixDlg::OnSize() {
    const int k = m_shownMatrix;
    MatrixValue& m = m_matrices[static_cast<size_t>(k)];
    CMatrixSizeDlg dlg(m_host, m_screen, this);
    dlg.m_rows = m.rows;
    dlg.m_cols = m.cols;
    m_host.RunModal(dlg);
    if (dlg.m_rows == m.rows && dlg.m_cols == m.cols) {
        return;
    }
    // ShowMatrix does not save when k is already shown, so widths and emptied cells are saved
    // here, before the size changes. Cells outside a smaller size are not cleared here.
    SaveGridState(k);
    m.rows = Clamp(dlg.m_rows, 1, MAX_MATRIX_DIM);
    m.cols = Clamp(dlg.m_cols, 1, MAX_MATRIX_DIM);
    ShowMatrix(k, false);
}

void CMatrixDlg::ResetWidths(int k) {
    auto& widths = m_colWidths[static_cast<size_t>(k)];
    widths[0] = kRowNumberWidth;
    // Covers all columns up to the limit, not just those in use, so a matrix enlarged later finds
    // its widths set.
    for (int c = 1; c <= MAX_MATRIX_DIM; ++c) {
        widths[static_cast<size_t>(c)] = m_configDlg->m_matrixColumnWidth;
    }
}

void CMatrixDlg::Autofit(int k) {
    auto& widths = m_colWidths[static_cast<size_t>(k)];
    const MatrixValue& m = m_matrices[static_cast<size_t>(k)];
    widths[0] = kRowNumberWidth;
    for (int c = 1; c <= m.cols; ++c) {
        int widest = 0;
        for (int r = 1; r <= m.rows; ++r) {
            const QString text = m_grid->GetItemText(r, c);
            int w = 25;
            if (!text.isEmpty()) {
                // A text 30 wide gives 34, stored as 38 with the margin below; with three or four
                // characters it gives 36, stored as 40. A column of empty cells gets 25 + 4 = 29.
                w = std::max(m_grid->TextWidth(text) + 4, 25);
                if (text.size() == 3 || text.size() == 4) {
                    w += 2;
                }
            }
            widest = std::max(widest, w);
        }
        widths[static_cast<size_t>(c)] = 4 + widest;
    }
}
