#pragma once

#include <QColor>
#include <QPoint>
#include <QString>
#include <QTableWidget>

class QLineEdit;
#include <functional>

// The grid of the matrix calculator: one fixed row and one fixed column of numbers (the
// headers) around the data cells, display and selection only. Cells are addressed as on the
// handheld grid: row 0 and column 0 are the fixed ones, data cell (r, c) counts from 1. Widths
// and the font height are logical pixels, scaled like the rest of the layout.
class CGridCtrl : public QTableWidget {
public:
    explicit CGridCtrl(QWidget* parent = nullptr);

    // Counts include the fixed row and column; a count below 1 is taken as 1.
    void SetRowCount(int rows);
    void SetColumnCount(int cols);
    int GetRowCount() const { return rowCount() + 1; }
    int GetColumnCount() const { return columnCount() + 1; }

    // Texts of the fixed cells are the headers' labels; (0, 0) is the corner and stays empty.
    void SetItemText(int row, int col, const QString& text);
    QString GetItemText(int row, int col) const;
    // Alignment of a data cell's text (the fixed cells are centred).
    void SetItemAlignment(int row, int col, Qt::Alignment alignment);

    // Column 0 is the row-number column; widths in logical pixels.
    int GetColumnWidth(int col) const;
    void SetColumnWidth(int col, int width);
    // Row heights follow the font.
    void AutoSizeRows();
    // The logical width a cell needs to show text whole: the text measured with the grid's
    // font (the dialog's font at the grid's height) and the cell's own margins.
    int TextWidth(const QString& text) const;

    // The font's line height in logical pixels.
    void SetFontHeight(int logicalPixels);
    void SetScale(int scale);

    // The current cell; (-1, -1) when there is none.
    QPoint GetFocusCell() const;
    void SetFocusCell(int row, int col);
    // Makes the data cell current and the only selected one.
    void SelectCell(int row, int col);
    void ClearSelectedRange();
    bool IsValid(int row, int col) const;
    bool IsDataCell(int row, int col) const;
    void RedrawCell(int row, int col);
    void EnsureVisible(int row, int col);
    // Empties the selected cells and the current cell.
    void ClearSelectedCells();
    // Selects the rectangle of data cells from (row1, col1) to (row2, col2), as a drag would.
    void SelectRange(int row1, int col1, int row2, int col2);

    void SetCellBackground(const QColor& color);

    // A double-click on a data cell, reported as the beginning of an edit of that cell.
    std::function<void(int row, int col)> m_onBeginEdit;

    // Typing into the grid as into a spreadsheet, when the hooks are set: a character starts an
    // edit of the current cell with it, F2 with the cell's text; Return (down, then the next
    // column's top) or Tab (right, then the next row) stores it and moves on, Esc cancels, and
    // leaving the cell's edit cancels it too. Without an edit Return and Tab only move.
    struct CellEditHooks {
        std::function<bool(int row, int col)> canEdit;
        std::function<QString(int row, int col)> editText;  // F2's text
        // Stores the text; false keeps the edit open (the hook has said why).
        std::function<bool(int row, int col, const QString& text)> commit;
        // Further keys of the grid: Ctrl+E, Ctrl+C, Ctrl+V, and the context menu at a
        // grid-local point.
        std::function<void()> toExpression;
        std::function<void()> copy;
        std::function<void()> paste;
        std::function<void(QPoint at)> contextMenu;
    };
    void SetCellEditHooks(CellEditHooks hooks);
    // Starts an edit of the current cell with text, the caret at its end.
    void BeginCellEdit(const QString& text);
    void CancelCellEdit();
    bool IsEditingCell() const { return m_editor != nullptr; }
    QLineEdit* CellEditor() const { return m_editor; }
    // The next data cell for Return (down) or Tab (across), round to the first at the end.
    void MoveCurrentCell(bool across);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Typed keys do not move the current cell to a cell whose text starts with them: that cell
    // would receive the next scalar result.
    void keyboardSearch(const QString&) override {}

private:
    QTableWidgetItem* Item(int row, int col, bool create);
    void ApplyFont();
    void ApplyWidths();

    int m_scale = 1;
    int m_fontHeight = 13;
    int m_rowHeaderWidth = 20;
    std::vector<int> m_widths;  // data columns, logical
    QColor m_background = QColor(255, 255, 224);
    CellEditHooks m_editHooks;
    QLineEdit* m_editor = nullptr;
    QPoint m_editCell;  // (row, col) of the edit
    bool m_committing = false;
};
