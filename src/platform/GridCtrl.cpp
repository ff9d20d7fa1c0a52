/*
 * Maps a grid whose row 0 and column 0 are fixed onto a QTableWidget: fixed cells become header
 * labels, and data cell (r, c) becomes table cell (r - 1, c - 1). Sizes are stored in logical
 * pixels and multiplied by m_scale when applied. Once SetCellEditHooks has supplied canEdit,
 * keyPressEvent opens a line edit over the current cell, and eventFilter watches that editor until
 * its text is committed or given up. The text goes to the commit hook, which has to update the
 * cell; the grid does not write it.
 */
#include "platform/GridCtrl.h"

#include <QAbstractButton>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>
#include <algorithm>

namespace {

// A data cell reads as "<grid's name> row r column c, <text>" ("Matrix M1 row 2 column 3, 4.5").
class CSpokenCell : public QTableWidgetItem {
public:
    // The spoken text is built at each request, so it follows later changes of the grid's name or
    // the cell's text without being stored. An empty cell is read as "empty" rather than as
    // silence after the comma.
    QVariant data(int role) const override {
        if (role == Qt::AccessibleTextRole && tableWidget() != nullptr) {
            const QString text = QTableWidgetItem::data(Qt::DisplayRole).toString();
            return QStringLiteral("%1 row %2 column %3, %4")
                .arg(tableWidget()->accessibleName())
                .arg(row() + 1)
                .arg(column() + 1)
                .arg(text.isEmpty() ? QStringLiteral("empty") : text);
        }
        return QTableWidgetItem::data(role);
    }
};

}  // namespace

CGridCtrl::CGridCtrl(QWidget* parent) : QTableWidget(parent) {
    // Qt's own item editor stays off; edits start from the double-click callback or from
    // BeginCellEdit.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setHighlightSections(false);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // The widths the user drags are logical pixels too.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int newSize) {
                if (section >= 0 && static_cast<size_t>(section) < m_widths.size()) {
                    // Rounds to the nearest logical pixel: at scale 3, 100 becomes 101 / 3 = 33
                    // and 101 becomes 102 / 3 = 34.
                    m_widths[static_cast<size_t>(section)] = (newSize + m_scale / 2) / m_scale;
                }
            });
    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) {
        if (m_onBeginEdit) {
            m_onBeginEdit(row + 1, col + 1);
        }
    });
    horizontalHeader()->setAccessibleName(QStringLiteral("Column numbers"));
    verticalHeader()->setAccessibleName(QStringLiteral("Row numbers"));
    // QTableView offers no accessor for its corner button, so it is looked up among the children.
    for (QAbstractButton* corner : findChildren<QAbstractButton*>()) {
        corner->setAccessibleName(QStringLiteral("Corner"));
    }
    SetCellBackground(m_background);
    ApplyFont();
}

// The fixed row is the header and not a table row, so a count of 5 makes 4 table rows, and 1 or
// less makes none.
void CGridCtrl::SetRowCount(int rows) {
    setRowCount(std::max(rows, 1) - 1);
    AutoSizeRows();
}

void CGridCtrl::SetColumnCount(int cols) {
    const int data = std::max(cols, 1) - 1;
    setColumnCount(data);
    // Columns that remain keep their widths and new ones start at 60. Shrinking forgets the widths
    // of the removed columns, so they come back at 60.
    m_widths.resize(static_cast<size_t>(data), 60);
    ApplyWidths();
}

// Items are made on first use. With create false, null means either a position outside the data
// cells or a cell nothing has been written to.
QTableWidgetItem* CGridCtrl::Item(int row, int col, bool create) {
    if (!IsDataCell(row, col)) {
        return nullptr;
    }
    QTableWidgetItem* it = item(row - 1, col - 1);
    if (it == nullptr && create) {
        it = new CSpokenCell();
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // SetCellBackground recolours only items that exist, so a later one has to take the
        // current colour here.
        it->setBackground(m_background);
        // The table owns the item from here on.
        setItem(row - 1, col - 1, it);
    }
    return it;
}

void CGridCtrl::SetItemText(int row, int col, const QString& text) {
    if (row == 0 && col >= 1 && col < GetColumnCount()) {
        auto* header = horizontalHeaderItem(col - 1);
        if (header == nullptr) {
            header = new QTableWidgetItem();
            setHorizontalHeaderItem(col - 1, header);
        }
        header->setText(text);
        header->setTextAlignment(Qt::AlignCenter);
    } else if (col == 0 && row >= 1 && row < GetRowCount()) {
        auto* header = verticalHeaderItem(row - 1);
        if (header == nullptr) {
            header = new QTableWidgetItem();
            setVerticalHeaderItem(row - 1, header);
        }
        header->setText(text);
        // The corner and positions outside the grid also get this far; Item returns null for them
        // and the text is dropped.
        header->setTextAlignment(Qt::AlignCenter);
    } else if (QTableWidgetItem* it = Item(row, col, true)) {
        it->setText(text);
    }
}

QString CGridCtrl::GetItemText(int row, int col) const {
    if (row == 0 && col >= 1 && col < GetColumnCount()) {
        const auto* header = horizontalHeaderItem(col - 1);
        return header ? header->text() : QString();
    }
    if (col == 0 && row >= 1 && row < GetRowCount()) {
        const auto* header = verticalHeaderItem(row - 1);
        return header ? header->text() : QString();
    }
    if (!IsDataCell(row, col)) {
        return QString();
    }
    const QTableWidgetItem* it = item(row - 1, col - 1);
    // A cell without an item reads the same as one holding an empty text.
    return it ? it->text() : QString();
}

void CGridCtrl::SetItemAlignment(int row, int col, Qt::Alignment alignment) {
    if (QTableWidgetItem* it = Item(row, col, true)) {
        // Callers give the horizontal part only; vertical centring is added here.
        it->setTextAlignment(alignment | Qt::AlignVCenter);
    }
}

int CGridCtrl::GetColumnWidth(int col) const {
    if (col == 0) {
        return m_rowHeaderWidth;
    }
    if (col >= 1 && static_cast<size_t>(col) <= m_widths.size()) {
        return m_widths[static_cast<size_t>(col - 1)];
    }
    return 0;
}

void CGridCtrl::SetColumnWidth(int col, int width) {
    if (col == 0) {
        m_rowHeaderWidth = width;
    } else if (col >= 1 && static_cast<size_t>(col) <= m_widths.size()) {
        m_widths[static_cast<size_t>(col - 1)] = width;
    }
    ApplyWidths();
}

void CGridCtrl::ApplyWidths() {
    verticalHeader()->setFixedWidth(m_rowHeaderWidth * m_scale);
    for (size_t c = 0; c < m_widths.size(); ++c) {
        // Keeps the constructor's sectionResized handler, which records drags, from running for
        // widths that come from m_widths itself.
        const QSignalBlocker block(horizontalHeader());
        setColumnWidth(static_cast<int>(c), m_widths[c] * m_scale);
    }
}

// Derives the height from the current font, so it must run after each font change. A line height
// of 26 at scale 2 gives 26 + 8 = 34 pixels. The default size serves rows added later, and the
// loop sets those already present.
void CGridCtrl::AutoSizeRows() {
    const int height = QFontMetrics(font()).height() + 4 * m_scale;
    verticalHeader()->setDefaultSectionSize(height);
    verticalHeader()->setMinimumSectionSize(height);
    horizontalHeader()->setFixedHeight(height);
    for (int r = 0; r < rowCount(); ++r) {
        setRowHeight(r, height);
    }
}

int CGridCtrl::TextWidth(const QString& text) const {
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    const int physical = QFontMetrics(font()).horizontalAdvance(text) + margins;
    // Rounds up so that the text still fits once scaled back: 50 pixels at scale 3 give 52 / 3 =
    // 17, which is 51 pixels, while 16 would give only 48.
    return (physical + m_scale - 1) / m_scale;
}

void CGridCtrl::SetFontHeight(int logicalPixels) {
    m_fontHeight = logicalPixels;
    ApplyFont();
}

// The stored logical sizes stay untouched, so repeated scaling adds no rounding error: a width of
// 60 is 180 pixels at scale 3 and 60 again at scale 1.
void CGridCtrl::SetScale(int scale) {
    m_scale = std::max(scale, 1);
    ApplyFont();
    ApplyWidths();
}

void CGridCtrl::ApplyFont() {
    // The height is the font's line height, as the handheld's font heights are: the largest
    // pixel size whose lines are no higher.
    QFont f = font();
    const int height = m_fontHeight * m_scale;
    int size = height;
    f.setPixelSize(size);
    // A font's lines are usually higher than its pixel size, so the search starts at the target
    // and steps down, stopping at 1 at the latest.
    while (size > 1 && QFontMetrics(f).height() > height) {
        f.setPixelSize(--size);
    }
    setFont(f);
    horizontalHeader()->setFont(f);
    verticalHeader()->setFont(f);
    // Comes after setFont, because the row height is measured from font().
    AutoSizeRows();
}

QPoint CGridCtrl::GetFocusCell() const {
    const QModelIndex index = currentIndex();
    if (!index.isValid()) {
        return QPoint(-1, -1);
    }
    return QPoint(index.row() + 1, index.column() + 1);  // x = row, y = column
}

// Moves the current cell without touching the selection. A position that is no data cell removes
// the current cell, so the (-1, -1) from GetFocusCell can be passed back in.
void CGridCtrl::SetFocusCell(int row, int col) {
    if (IsDataCell(row, col)) {
        setCurrentCell(row - 1, col - 1, QItemSelectionModel::NoUpdate);
    } else {
        setCurrentIndex(QModelIndex());
    }
}

void CGridCtrl::SelectCell(int row, int col) {
    if (IsDataCell(row, col)) {
        setCurrentCell(row - 1, col - 1, QItemSelectionModel::ClearAndSelect);
    }
}

void CGridCtrl::ClearSelectedRange() {
    clearSelection();
    if (selectionModel() != nullptr) {
        // Goes to the selection model directly so that NoUpdate can be given.
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
}

// The corners may come in either order. From (4, 3) to (2, 1), table rows 1 to 3 and columns 0 to
// 2 are selected, and the second corner, table cell (1, 0), becomes current.
void CGridCtrl::SelectRange(int row1, int col1, int row2, int col2) {
    if (!IsDataCell(row1, col1) || !IsDataCell(row2, col2)) {
        return;
    }
    // setRangeSelected adds to the selection, so the old one has to go first.
    clearSelection();
    setRangeSelected(QTableWidgetSelectionRange(std::min(row1, row2) - 1, std::min(col1, col2) - 1,
                                                std::max(row1, row2) - 1, std::max(col1, col2) - 1),
                     true);
    setCurrentCell(row2 - 1, col2 - 1, QItemSelectionModel::NoUpdate);
}

// Accepts the fixed row and column as well, unlike IsDataCell.
bool CGridCtrl::IsValid(int row, int col) const {
    return row >= 0 && col >= 0 && row < GetRowCount() && col < GetColumnCount();
}

bool CGridCtrl::IsDataCell(int row, int col) const {
    return row >= 1 && col >= 1 && row < GetRowCount() && col < GetColumnCount();
}

void CGridCtrl::RedrawCell(int row, int col) {
    if (IsDataCell(row, col)) {
        viewport()->update(visualRect(model()->index(row - 1, col - 1)));
    }
}

void CGridCtrl::EnsureVisible(int row, int col) {
    if (QTableWidgetItem* it = Item(row, col, false)) {
        scrollToItem(it);
    }
}

void CGridCtrl::ClearSelectedCells() {
    for (QTableWidgetItem* it : selectedItems()) {
        it->setText(QString());
    }
    // The current cell can lie outside the selection, for instance after SetFocusCell, so it is
    // emptied separately. Without a current cell Item gets (-1, -1) and returns null.
    const QPoint focus = GetFocusCell();
    if (QTableWidgetItem* it = Item(focus.x(), focus.y(), false)) {
        it->setText(QString());
    }
}

// The palette colours the empty area and cells that have no item; existing items carry their own
// brush and are changed one by one.
void CGridCtrl::SetCellBackground(const QColor& color) {
    m_background = color;
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            if (QTableWidgetItem* it = item(r, c)) {
                it->setBackground(color);
            }
        }
    }
}

// Call this once per grid: each call adds a connection, so a second one would run the context menu
// hook twice for a request.
void CGridCtrl::SetCellEditHooks(CellEditHooks hooks) {
    m_editHooks = std::move(hooks);
    setTabKeyNavigation(false);  // Tab is the grid's own key
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        if (m_editHooks.contextMenu) {
            // A scroll area reports the point in viewport coordinates, which differ from the
            // grid's by the headers.
            m_editHooks.contextMenu(viewport()->mapTo(this, at));
        }
    });
}

void CGridCtrl::BeginCellEdit(const QString& text) {
    const QPoint cell = GetFocusCell();
    // These checks come before the running edit is closed, so a refused request leaves that edit
    // open.
    if (!m_editHooks.canEdit || !IsDataCell(cell.x(), cell.y()) ||
        !m_editHooks.canEdit(cell.x(), cell.y())) {
        return;
    }
    CancelCellEdit();
    // Remembered separately, so the commit goes to this cell even if the current cell changes
    // during the edit.
    m_editCell = cell;
    // Scrolling has to happen before visualRect is read below, or the editor would be placed where
    // the cell used to be.
    EnsureVisible(cell.x(), cell.y());
    // As a child of the viewport the editor shares visualRect's coordinates and lies exactly over
    // the cell.
    m_editor = new QLineEdit(viewport());
    m_editor->setObjectName(QStringLiteral("cellEditor"));
    m_editor->setAccessibleName(
        QStringLiteral("%1 row %2 column %3").arg(accessibleName()).arg(cell.x()).arg(cell.y()));
    m_editor->setFont(font());
    m_editor->setFrame(false);
    m_editor->setGeometry(visualRect(model()->index(cell.x() - 1, cell.y() - 1)));
    m_editor->setText(text);
    m_editor->installEventFilter(this);
    m_editor->show();
    m_editor->setFocus();
    m_editor->setCursorPosition(static_cast<int>(text.size()));
}

// m_editor is cleared and the filter removed before hiding, because hiding moves the focus and the
// FocusOut would otherwise come back into eventFilter. The editor is deleted later since this can
// run inside its own key event.
void CGridCtrl::CancelCellEdit() {
    if (m_editor == nullptr) {
        return;
    }
    QLineEdit* editor = m_editor;
    m_editor = nullptr;
    editor->removeEventFilter(this);
    editor->hide();
    editor->deleteLater();
    if (!hasFocus()) {
        setFocus();
    }
}

void CGridCtrl::MoveCurrentCell(bool across) {
    const int rows = GetRowCount() - 1;
    const int cols = GetColumnCount() - 1;
    QPoint cell = GetFocusCell();
    if (!IsDataCell(cell.x(), cell.y())) {
        cell = QPoint(0, 1);  // the move lands on the first cell
    }
    int r = cell.x();
    int c = cell.y();
    if (across) {
        if (++c > cols) {
            c = 1;
            // The remainder wraps the last row to the first. With 3 rows and 2 columns, Tab goes
            // from (1, 2) to (2, 1) and from (3, 2) to (1, 1); Return goes from (3, 1) to (1, 2).
            r = r % rows + 1;
        }
    } else if (++r > rows) {
        r = 1;
        c = c % cols + 1;
    }
    SelectCell(r, c);
    EnsureVisible(r, c);
}

bool CGridCtrl::event(QEvent* event) {
    // Tab and Shift+Tab move between cells, not out of the grid.
    if (event->type() == QEvent::KeyPress && m_editHooks.canEdit) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier) {
            MoveCurrentCell(true);
            return true;
        }
    }
    return QTableWidget::event(event);
}

void CGridCtrl::keyPressEvent(QKeyEvent* event) {
    if (!m_editHooks.canEdit) {
        QTableWidget::keyPressEvent(event);
        return;
    }
    // Enter on the numeric keypad carries the keypad modifier; masking it lets that key count as
    // unmodified.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::NoModifier) {
        MoveCurrentCell(false);  // not "=" with the expression line's old text
        return;
    }
    if (key == Qt::Key_F2 && mods == Qt::NoModifier) {
        const QPoint cell = GetFocusCell();
        if (IsDataCell(cell.x(), cell.y())) {
            BeginCellEdit(m_editHooks.editText ? m_editHooks.editText(cell.x(), cell.y())
                                               : GetItemText(cell.x(), cell.y()));
        }
        return;
    }
    if (mods == Qt::ControlModifier) {
        const std::function<void()>* run = key == Qt::Key_E   ? &m_editHooks.toExpression
                                           : key == Qt::Key_C ? &m_editHooks.copy
                                           : key == Qt::Key_V ? &m_editHooks.paste
                                                              : nullptr;
        // A hook that is not set falls through to the table's own handling of the key.
        if (run != nullptr && *run) {
            (*run)();
            return;
        }
    }
    const QString text = event->text();
    // Keys such as Backspace produce control characters and are excluded by isPrint. Shift is
    // allowed, so capitals start an edit too. The key counts as used even if BeginCellEdit
    // refuses.
    if (!text.isEmpty() && text[0].isPrint() &&
        (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0) {
        BeginCellEdit(text);
        return;
    }
    QTableWidget::keyPressEvent(event);
}

bool CGridCtrl::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_editor || m_editor == nullptr) {
        return QTableWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::FocusOut && !m_committing) {
        // Clicking elsewhere gives the edit up; only Return and Tab store.
        QTimer::singleShot(0, this, [this] {
            if (m_editor != nullptr && !m_editor->hasFocus() && !m_committing) {
                CancelCellEdit();
            }
        });
        return false;
    }
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        CancelCellEdit();
        return true;
    }
    const bool down = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
    const bool across = key->key() == Qt::Key_Tab;
    if ((down || across) && mods == Qt::NoModifier) {
        // The commit hook may show a message that takes the focus; the flag keeps that focus loss
        // from cancelling the edit.
        m_committing = true;
        const QPoint cell = m_editCell;
        const bool stored = m_editHooks.commit(cell.x(), cell.y(), m_editor->text());
        m_committing = false;
        if (stored) {
            CancelCellEdit();
            // MoveCurrentCell starts from the current cell, which may have changed during the
            // edit, so the edited cell is made current first.
            SelectCell(cell.x(), cell.y());
            MoveCurrentCell(across);
        } else if (m_editor != nullptr) {
            m_editor->setFocus();
        }
        return true;
    }
    return false;
}
