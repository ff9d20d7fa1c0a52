/*
 * Lets cells be edited in place by giving the grid a set of callbacks, and offers the same editing
 * from a context menu. A committed text is checked, evaluated into the selected matrix by
 * RunMatrixEquals and then shown through StoreScalar, the step "=" uses too. Grid positions count
 * from 1 and matrix positions from 0, so the code shifts by one between them.
 */
#include <QGuiApplication>

#include "matrix/MatrixDlg.h"
#include "matrix/MatrixText.h"
#include "modes/TextCrossing.h"
#include "platform/ExpressionLine.h"
#include "platform/GridCtrl.h"

// The grid typed into as a spreadsheet: a cell's text goes the scalar path of "=" into that
// cell.

namespace {

enum GridMenuCommand : int { kEditCell = 1, kToExpression = 2 };

}  // namespace

void CMatrixDlg::SetUpCellEditing() {
    CGridCtrl::CellEditHooks hooks;
    // [M Ans] holds results only, as "=" leaves it.
    hooks.canEdit = [this](int, int) { return SelectedTab() != kAnswer; };
    hooks.editText = [this](int row, int col) {
        QString text = m_grid->GetItemText(row, col);
        text.remove(u',');  // thousands separators do not read back
        return text;
    };
    hooks.commit = [this](int row, int col, const QString& text) {
        return CommitCell(row, col, text);
    };
    hooks.toExpression = [this] { FocusLine(); };
    hooks.copy = [this] { ::CopyToClipboard(ResultForClipboard()); };
    hooks.paste = [this] {
        if (SelectedTab() != kAnswer) {
            OnMPaste(SelectedTab());
        }
    };
    hooks.contextMenu = [this](QPoint at) { OnGridMenu(m_grid->mapTo(this, at)); };
    m_grid->SetCellEditHooks(std::move(hooks));
}

// Returns false, after a message, when the text is refused; the matrix cell and the shown text are
// not updated here in that case.
bool CMatrixDlg::CommitCell(int row, int col, const QString& text) {
    const int k = SelectedTab();
    const QString expression = text.trimmed();
    if (expression.isEmpty()) {
        // An emptied cell is empty in the matrix too, as after M CLS.
        m_matrices[static_cast<size_t>(k)].At(row - 1, col - 1).clear();
        m_grid->SetItemText(row, col, QString());
        return true;
    }
    const std::string narrow = ToEngineText(expression);
    // Tested before the evaluation, because a matrix expression yields a whole matrix and has no
    // single value for this cell.
    if (NamesMatrix(narrow)) {
        ShowError(QStringLiteral("A matrix cell takes a number."));
        return false;
    }
    // Grid cell (1, 1) is At(0, 0) of the matrix.
    const MatrixEqualsTarget target{k, row - 1, col - 1};
    const MatrixScalarRecipe recipe{m_profile, MacroContext{m_macroCount, m_angleMode, m_baseMode},
                                    m_formula};
    const MatrixEqualsResult result = RunMatrixEquals(narrow, m_matrices, target, recipe);
    m_errorText = FromEngineText(result.errorText);
    if (!m_errorText.isEmpty()) {
        m_lastResult = 0;
        ShowError(FromEngineText(result.message));
        return false;
    }
    // Reached after the error test, so a failed evaluation does not replace the last result with
    // its value.
    StoreScalar(result, target);
    return true;
}

void CMatrixDlg::OnGridMenu(QPoint at) {
    std::vector<MenuItem> items;
    if (SelectedTab() != kAnswer) {
        items.push_back({kEditCell, "Edit Cell\tF2"});
    }
    items.push_back({kToExpression, "Expression Line\tCtrl+E"});
    switch (m_host.TrackPopupMenu(items, m_screen.ToLogical(at), PopupAlign::Left)) {
        case kEditCell: {
            // The point carries the row in x and the column in y.
            const QPoint cell = m_grid->GetFocusCell();
            QString text = m_grid->GetItemText(cell.x(), cell.y());
            m_grid->BeginCellEdit(text.remove(u','));
            break;
        }
        case kToExpression:
            FocusLine();
            break;
        default:
            break;
    }
}
