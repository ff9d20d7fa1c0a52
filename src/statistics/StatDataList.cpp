/*
 * Runs the data list of a statistics dialog: entry fields, rows, clipboard, file, sorting and the
 * memory menu, for one or two variables as the setup says. Entered and pasted values pass through
 * ReadEntry and EntryRow before they reach m_list, and each change of m_list is made inside a call
 * of the list model, so that the view follows. Afterwards the total and the buttons are brought up
 * to date and, where the values changed, m_setup.onChange tells the dialog. While a row is edited,
 * m_editRow holds its index and the commands that could move rows are disabled.
 */
#include "statistics/StatDataList.h"

#include <memory>

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeView>

#include "format/CellNumber.h"
#include "modes/TextCrossing.h"
#include "platform/Caption.h"
#include "platform/DataExchange.h"
#include "platform/DialogBase.h"
#include "platform/ExpressionLine.h"
#include "statistics/StatFile.h"
#include "statistics/StatListModel.h"

namespace {

const QString kCaption = QString::fromLatin1(kAppCaption);
const QString kFilter = QStringLiteral("TXT(*.txt)");

}  // namespace

// Members are initialised in the order of their declaration, so m_setup has to be declared before
// m_list, which reads the number of variables from it; the parameter itself has been moved from by
// then.
CStatDataList::CStatDataList(CDialogBase& dialog, Setup setup)
    : m_dialog(dialog),
      m_host(dialog.Host()),
      m_setup(std::move(setup)),
      m_list(m_setup.variables) {
    m_listControl = dialog.ControlAs<QTreeView>(kList);
    m_model =
        new CStatListModel(m_list, m_listControl->property("tavColumns").toStringList(), this);
    m_listControl->setModel(m_model);
    m_xEdit = dialog.ControlAs<QLineEdit>(kX);
    m_countEdit = dialog.ControlAs<QLineEdit>(kCount);
    // With one variable there is no Y field: m_yEdit stays null, and the code below tests it
    // before each use.
    if (m_setup.variables == 2) {
        m_yEdit = dialog.ControlAs<QLineEdit>(kY);
    }
    // The memory menu needs a field to recall into even before one has had the focus.
    m_memoryTarget = m_xEdit;

    QHeaderView* header = m_listControl->header();
    header->setStretchLastSection(false);
    header->setSectionsClickable(true);
    header->setSectionsMovable(false);
    ApplyColumnWidths();
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) { OnSort(column); });
    m_listControl->setAllColumnsShowFocus(true);
    // A value too long for its column keeps its sign and exponent in sight.
    m_listControl->setTextElideMode(Qt::ElideMiddle);

    for (QLineEdit* edit : {m_xEdit, m_yEdit, m_countEdit}) {
        if (edit != nullptr) {
            edit->installEventFilter(this);
        }
    }
    m_listControl->installEventFilter(this);
    DdxSetDouble(m_xEdit, 0);
    if (m_yEdit != nullptr) {
        DdxSetDouble(m_yEdit, 0);
    }
    // 1 is the least count that ReadEntry accepts, so a value can be added without touching this
    // field.
    DdxSetInt(m_countEdit, 1);

    dialog.OnCommand(kAdd, [this] { OnAdd(); });
    dialog.OnCommand(kEdit, [this] { OnEdit(); });
    dialog.OnCommand(kOk, [this] { OnOk(); });
    dialog.OnCommand(kCancel, [this] { OnCancel(); });
    dialog.OnCommand(kDelete, [this] { OnDelete(); });
    dialog.OnCommand(kClear, [this] { OnClear(); });
    dialog.OnCommand(kSave, [this] { OnSave(); });
    dialog.OnCommand(kLoad, [this] { OnLoad(); });
    dialog.OnCommand(kMem, [this] { OnMemory(); });
    dialog.OnCommand(kList, [this] { OnSelectionChanged(); });

    ShowTotal();
    // The list starts empty, so there is nothing to save, edit, delete or clear. Add, Load and MEM
    // stay usable.
    for (int id : {kSave, kEdit, kDelete, kClear}) {
        dialog.EnableControl(id, false);
    }
    EnableStatButtons(false);
    dialog.ShowControl(kOk, false);
    dialog.ShowControl(kCancel, false);
}

// The setup gives the widths in the units of the control table; the screen turns them into its own
// pixels.
void CStatDataList::ApplyColumnWidths() {
    for (size_t i = 0; i < m_setup.columnWidths.size(); ++i) {
        m_listControl->header()->resizeSection(
            static_cast<int>(i), m_dialog.Screen().ToPhysical(m_setup.columnWidths[i]));
    }
}

bool CStatDataList::eventFilter(QObject* watched, QEvent* event) {
    // Copy and paste work on whole rows, and only outside the edit state: pasted rows go on top
    // and would shift the row that m_editRow points to. Returning true keeps the view from
    // handling the key as well.
    if (watched == m_listControl && event->type() == QEvent::KeyPress && !InEditState()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Paste)) {
            OnPasteRows(QGuiApplication::clipboard()->text());
            return true;
        }
        if (key->matches(QKeySequence::Copy)) {
            CopyToClipboard(RowsText());
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn) {
        // The filter also watches the list, which the cast passes over. The last focused field is
        // remembered because opening the memory menu may take the focus away. The event itself
        // goes on to the field.
        if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
            m_memoryTarget = edit;
            m_host.ShowInputPanel(true);
        }
    }
    return QObject::eventFilter(watched, event);
}

// Reads and checks the entry fields in the order X, Y, count and stops at the first one refused.
// The results are written only when all have passed, so after false the caller's variables are
// unchanged. With one variable y comes back as 0.
bool CStatDataList::ReadEntry(double& x, double& y, int& count) {
    double nx = 0, ny = 0;
    int nc = 0;
    if (!DdxDouble(m_host, m_xEdit, nx)) {
        return false;
    }
    if (m_yEdit != nullptr && !DdxDouble(m_host, m_yEdit, ny)) {
        return false;
    }
    if (!DdxIntRange(m_host, m_countEdit, nc, 1, CStatList::kMaxCount)) {
        return false;
    }
    x = nx;
    y = ny;
    count = nc;
    return true;
}

// Writes one line per row with tabs between the cells, such as 1.5, 2 and 3 for X, Y and count.
// OnPasteRows splits at tabs first, so copied rows can be pasted back.
QString CStatDataList::RowsText() const {
    QString text;
    auto cell = [](std::string_view t) {
        return QString::fromLatin1(t.data(), static_cast<qsizetype>(t.size()));
    };
    for (const StatRowView row : m_list.Rows()) {
        text += cell(row.x) + u'\t';
        if (m_setup.variables == 2) {
            text += cell(row.y) + u'\t';
        }
        text += QString::number(row.count) + u'\n';
    }
    return text;
}

bool CStatDataList::OnPasteRows(const QString& text) {
    // Each line goes through the entry fields and Add's own checks; the first line refused
    // stays in the fields with its prompt, and no line is added.
    QLineEdit* fields[] = {m_xEdit, m_yEdit, m_countEdit};
    QString kept[3];
    for (int f = 0; f < 3; ++f) {
        kept[f] = fields[f] != nullptr ? fields[f]->text() : QString();
    }
    // The number of value cells a line must have; the count may follow as one more.
    const int values = m_setup.variables;
    std::vector<StatRow> rows;
    for (QString line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        line = line.trimmed();
        if (line.isEmpty()) {
            continue;
        }
        // One kind of separator is chosen per line: a tab if there is one, else a comma, else
        // white space. "1, 2, 3" gives three cells, while in a line with tabs a comma stays part
        // of its cell.
        const QStringList cells = line.split(QRegularExpression(
            line.contains(u'\t')
                ? QStringLiteral("\\s*\t\\s*")
                : (line.contains(u',') ? QStringLiteral("\\s*,\\s*") : QStringLiteral("\\s+"))));
        // With two variables a line of two cells gets the count 1, a line of three brings its own
        // count, and one or four cells end the paste. The rows are gathered first, so the list has
        // not been touched yet.
        if (cells.size() < values || cells.size() > values + 1) {
            m_host.MessageBox(QStringLiteral("Clipboard does not hold a data list."),
                              QString::fromLatin1(kAppCaption), MsgIcon::Stop, MsgButtons::Ok);
            return false;
        }
        m_xEdit->setText(cells[0]);
        if (m_yEdit != nullptr) {
            m_yEdit->setText(cells[1]);
        }
        m_countEdit->setText(cells.size() > values ? cells[values] : QStringLiteral("1"));
        double x = 0, y = 0;
        int count = 0;
        if (!ReadEntry(x, y, count)) {
            return false;
        }
        rows.push_back(EntryRow(x, y, count));
    }
    // Every line has passed, so the fields get back what they held before they were borrowed for
    // the checks.
    for (int f = 0; f < 3; ++f) {
        if (fields[f] != nullptr) {
            fields[f]->setText(kept[f]);
        }
    }
    // Text with nothing but blank lines changes nothing, so the list is not marked as modified.
    if (rows.empty()) {
        return false;
    }
    // The pasted rows on top, in their order.
    FillList([&] {
        // The rising index keeps the order: P and Q pasted above A give P, A and then P, Q, A.
        // Inserting each at 0 would turn them round.
        for (size_t i = 0; i < rows.size(); ++i) {
            m_list.Insert(i, rows[i]);
        }
    });
    ShowTotal();
    SetButtonsFromRows();
    m_modified = true;
    if (m_setup.onChange) {
        m_setup.onChange();
    }
    return true;
}

// The stored text is made from the parsed number and not taken from the field, so entered and
// pasted values are written in one form.
StatRow CStatDataList::EntryRow(double x, double y, int count) const {
    StatRow row;
    row.x = CStatList::ValueText(x);
    if (m_setup.variables == 2) {
        row.y = CStatList::ValueText(y);
    }
    row.count = count;
    return row;
}

namespace {

// The length is passed along because a string_view need not end in a null character.
QString Latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// The way for changes that concern the whole list and not a single row. Rows may have gone or
// moved, so Edit and Delete are set afresh from the selection afterwards.
void CStatDataList::FillList(const std::function<void()>& change) {
    m_model->ChangeAll(change);
    OnSelectionChanged();
}

void CStatDataList::ShowTotal() {
    m_dialog.SetCaption(kTotal, QString::number(m_list.TotalCount()));
}

void CStatDataList::EnableStatButtons(bool enable) {
    for (int id : m_setup.statButtons) {
        m_dialog.EnableControl(id, enable);
    }
}

// Rows are counted here, not their counts: one row with count 5 enables Clear and Save but leaves
// the statistic buttons disabled, since these need two rows.
void CStatDataList::SetButtonsFromRows() {
    m_dialog.EnableControl(kClear, m_list.Size() >= 1);
    m_dialog.EnableControl(kSave, m_list.Size() >= 1);
    EnableStatButtons(m_list.Size() >= 2);
}

// Gives the index of the first selected row, or -1 when none is selected; callers test for this
// before they convert it to size_t.
int CStatDataList::SelectedRow() const {
    const QModelIndexList selected = m_listControl->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.front().row();
}

void CStatDataList::OnSelectionChanged() {
    // OnEdit has disabled Edit and Delete, and a selection event must not enable them again before
    // the editing ends.
    if (InEditState()) {
        return;
    }
    const bool selected = SelectedRow() >= 0;
    m_dialog.EnableControl(kEdit, selected);
    m_dialog.EnableControl(kDelete, selected);
    m_host.ShowInputPanel(false);
}

// Puts the entry on top of the list, then selects the X text so that the next value can be typed
// over it.
void CStatDataList::OnAdd() {
    double x = 0, y = 0;
    int count = 0;
    if (!ReadEntry(x, y, count)) {
        return;
    }
    const StatRow row = EntryRow(x, y, count);
    m_model->InsertRow(0, [&] { m_list.Insert(0, row); });
    ShowTotal();
    m_xEdit->setFocus();
    m_xEdit->selectAll();
    // Button states change only at these sizes: the first row enables Clear and Save, the second
    // the statistics. Beyond them the states are left alone, including those the dialog has set
    // itself.
    if (m_list.Size() == 1 || m_list.Size() == 2) {
        SetButtonsFromRows();
    }
    m_modified = true;
    if (m_setup.onChange) {
        m_setup.onChange();
    }
}

// Starts the editing of the selected row: its texts go into the fields and Ok and Cancel take the
// place of Total. The row itself stays as it is until OnOk.
void CStatDataList::OnEdit() {
    const int row = SelectedRow();
    if (row < 0) {
        return;
    }
    m_editRow = row;
    const StatRowView r = m_list.Row(static_cast<size_t>(row));
    m_xEdit->setText(Latin1(r.x));
    if (m_yEdit != nullptr) {
        m_yEdit->setText(Latin1(r.y));
    }
    m_countEdit->setText(QString::fromLatin1(CStatList::CountText(r.count)));
    m_dialog.ShowControl(kOk, true);
    m_dialog.ShowControl(kCancel, true);
    for (int id : {kAdd, kTotal, kTotalLabel}) {
        m_dialog.ShowControl(id, false);
    }
    // These commands could remove, replace or reselect rows, and m_editRow must point to the same
    // row until Ok or Cancel.
    for (int id : {kList, kEdit, kDelete, kClear, kSave, kLoad}) {
        m_dialog.EnableControl(id, false);
    }
    SetDefaultButton(kOk);
    m_xEdit->setFocus();
    m_xEdit->selectAll();
}

// The default button answers the Enter key, so Enter adds a row normally and confirms the change
// while a row is edited.
void CStatDataList::SetDefaultButton(int id) {
    for (int button : {kAdd, kOk}) {
        if (auto* b = m_dialog.ControlAs<QPushButton>(button)) {
            b->setDefault(button == id);
        }
    }
}

void CStatDataList::LeaveEditState() {
    // The edit state has to end before the call of OnSelectionChanged below, which does nothing
    // while it lasts.
    m_editRow = -1;
    SetDefaultButton(kAdd);
    for (int id : {kAdd, kTotal, kTotalLabel}) {
        m_dialog.ShowControl(id, true);
    }
    m_dialog.ShowControl(kOk, false);
    m_dialog.ShowControl(kCancel, false);
    // Editing starts from a selected row, so there is at least one row and Clear and Save can be
    // enabled without asking for the size.
    for (int id : {kList, kEdit, kDelete, kClear, kSave, kLoad}) {
        m_dialog.EnableControl(id, true);
    }
    // Edit and Delete follow the selection; the statistic buttons keep their states (r stays
    // disabled for the models without it).
    OnSelectionChanged();
    m_host.ShowInputPanel(false);
}

void CStatDataList::OnOk() {
    if (!InEditState()) {
        return;
    }
    double x = 0, y = 0;
    int count = 0;
    if (!ReadEntry(x, y, count)) {
        return;
    }
    const size_t index = static_cast<size_t>(m_editRow);
    // Compared before the replacement, which overwrites the old count. The total depends on the
    // counts alone, so a change of X or Y does not need it shown again.
    const bool countChanged = count != m_list.Row(index).count;
    m_model->ChangeRow(m_editRow, [&] { m_list.Replace(index, EntryRow(x, y, count)); });
    if (countChanged) {
        ShowTotal();
    }
    m_modified = true;
    LeaveEditState();
    if (m_setup.onChange) {
        m_setup.onChange();
    }
}

// Nothing has to be undone in the list, as only OnOk writes the row; the fields keep their text.
void CStatDataList::OnCancel() {
    if (InEditState()) {
        LeaveEditState();
    }
}

void CStatDataList::OnDelete() {
    m_host.ShowInputPanel(false);
    // The row is taken before the question is asked, and this index is the one removed after Yes.
    const int row = SelectedRow();
    if (row < 0) {
        m_host.MessageBox(QStringLiteral("No items were selected!"), kCaption, MsgIcon::Stop,
                          MsgButtons::Ok);
        return;
    }
    if (m_host.MessageBox(QStringLiteral("Are you sure you want to delete the selected data?"),
                          kCaption, MsgIcon::Question, MsgButtons::YesNo) != IDYES) {
        return;
    }
    m_model->RemoveRow(row, [&] { m_list.Remove(static_cast<size_t>(row)); });
    // Without a selection, a further delete needs a new choice of row and cannot fall on the
    // neighbour that moved up.
    m_listControl->clearSelection();
    ShowTotal();
    // The counterpart of OnAdd: going from two rows to one disables the statistics, and from one
    // to none disables Clear and Save as well.
    if (m_list.Size() <= 1) {
        SetButtonsFromRows();
    }
    OnSelectionChanged();
    m_modified = true;
    if (m_setup.onChange) {
        m_setup.onChange();
    }
}

void CStatDataList::OnClear() {
    m_host.ShowInputPanel(false);
    if (m_host.MessageBox(QStringLiteral("Are you sure you want to delete all data?"), kCaption,
                          MsgIcon::Question, MsgButtons::YesNo) != IDYES) {
        return;
    }
    FillList([this] { m_list.Clear(); });
    for (int id : {kEdit, kDelete}) {
        m_dialog.EnableControl(id, false);
    }
    SetButtonsFromRows();
    ShowTotal();
    // An empty list has nothing worth saving, so no question about changes follows.
    m_modified = false;
    if (m_setup.onChange) {
        m_setup.onChange();
    }
}

// Saves under a name the user picks. Cancelled means that no name was given or the work did not
// run to its end, Failed that the file could not be written. Only a completed save clears
// m_modified, so after the other two the changes still count as unsaved.
CStatDataList::SaveResult CStatDataList::OnSave() {
    m_host.ShowInputPanel(false);
    const QString path =
        m_host.GetSaveFileName(QStringLiteral("Save"), kFilter, QStringLiteral("txt"));
    if (path.isEmpty()) {
        return SaveResult::Cancelled;
    }
    // A large list is written off the window, from a copy of the rows.
    auto rows = std::make_shared<const CStatList>(m_list);
    // The flag is shared with the work function, which holds its own references to the flag and
    // the rows, so both live as long as either side needs them.
    auto saved = std::make_shared<bool>(false);
    const std::string file = path.toLocal8Bit().toStdString();
    if (!m_host.RunLongWork(QStringLiteral("Saving data..."),
                            [rows, saved, file](const std::atomic<bool>&) {
                                std::string reason;
                                *saved = SaveStatFile(file, *rows, reason);
                            })) {
        return SaveResult::Cancelled;
    }
    if (!*saved) {
        m_host.MessageBox(QString::fromLatin1(kFileErrorText), kCaption, MsgIcon::Stop,
                          MsgButtons::Ok);
        return SaveResult::Failed;
    }
    m_modified = false;
    return SaveResult::Saved;
}

// Returns true when the present data may be given up: nothing changed, the list is empty, the save
// succeeded or the user answered No. A list emptied by Delete is still marked modified, hence the
// separate test for empty.
bool CStatDataList::OfferSaveFirst() {
    if (!m_modified || m_list.Empty()) {
        return true;
    }
    switch (m_host.MessageBox(QStringLiteral("Do you want to save changes to Data?"), kCaption,
                              MsgIcon::Question, MsgButtons::YesNoCancel)) {
        case IDYES:
            // A save dialog cancelled after Yes keeps the data, as Cancel does.
            return OnSave() == SaveResult::Saved;
        case IDNO:
            return true;
        default:
            return false;
    }
}

// Ends a running edit without taking over its fields, then asks about unsaved data. The answer is
// also kept in m_letGo.
bool CStatDataList::OfferSave() {
    if (InEditState()) {
        OnCancel();
    }
    m_letGo = OfferSaveFirst();
    return m_letGo;
}

void CStatDataList::Restore(CStatList list) {
    FillList([&] { m_list = std::move(list); });
    ShowTotal();
    SetButtonsFromRows();
    // Unlike rows read by OnLoad, restored rows count as unsaved, so the save question will be
    // asked for them.
    m_modified = true;
    if (m_setup.onChange) {
        m_setup.onChange();
    }
}

void CStatDataList::OnLoad() {
    m_host.ShowInputPanel(false);
    // Asked before the file is chosen, because a successful load replaces all rows.
    if (!OfferSaveFirst()) {
        return;
    }
    const QString path = m_host.GetOpenFileName(QStringLiteral("Open"), kFilter);
    if (path.isEmpty()) {
        return;
    }
    // Read off the window; a cancelled load leaves the list as it was.
    auto loaded = std::make_shared<CStatList>(m_setup.variables);
    auto read = std::make_shared<bool>(false);
    // Tells a file with too many rows from one that could not be read, so that the message can
    // name the limit. The work function passes a plain pointer to it, which stays valid because
    // the function also holds the shared one.
    auto tooMany = std::make_shared<bool>(false);
    const std::string file = path.toLocal8Bit().toStdString();
    const int variables = m_setup.variables;
    if (!m_host.RunLongWork(QStringLiteral("Loading data..."),
                            [loaded, read, tooMany, file, variables](const std::atomic<bool>&) {
                                std::string reason;
                                *read = LoadStatFile(file, variables, *loaded, reason,
                                                     CStatList::kMaxRows, tooMany.get());
                            })) {
        return;
    }
    if (!*read) {
        const QString message =
            *tooMany
                ? QStringLiteral("%1 has more than %2 rows.").arg(path).arg(CStatList::kMaxRows)
                : QString::fromLatin1(kFileErrorText);
        m_host.MessageBox(message, kCaption, MsgIcon::Stop, MsgButtons::Ok);
        return;
    }
    FillList([&] { m_list = std::move(*loaded); });
    ShowTotal();
    SetButtonsFromRows();
    m_modified = false;
    if (m_setup.onChange) {
        m_setup.onChange();
    }
}

void CStatDataList::OnSort(int column) {
    if (InEditState()) {
        return;
    }
    // One direction serves all columns and turns over after each sort: if a click on X sorts
    // upward, a following click on Y sorts downward. The rows stay the same, so neither m_modified
    // nor onChange is involved.
    FillList([&] { m_list.Sort(column, m_sortAscending); });
    m_sortAscending = !m_sortAscending;
}

// Offers Recall, and Store only when the dialog has a last result to give. That value is fetched
// before the menu opens, so what is stored is the result that made the item appear.
void CStatDataList::OnMemory() {
    std::vector<MenuItem> items = {{kRecallMemVar, QStringLiteral("ReCall MemVar")}};
    double value = 0;
    const bool valid = m_setup.lastResult && m_setup.lastResult(value);
    if (valid) {
        items.push_back({kStoreMemVar, QStringLiteral("Store MemVar")});
    }
    const int chosen = m_host.TrackPopupMenu(items, m_setup.memoryPopupAt, PopupAlign::Right);
    if (chosen == kStoreMemVar && valid && m_setup.memVars.store) {
        m_setup.memVars.store(m_setup.memoryText(value));
    } else if (chosen == kRecallMemVar && m_setup.memVars.recall) {
        QString text;
        if (m_setup.memVars.recall(text)) {
            // The recalled text is read as a number and written again by memoryText, so the field
            // gets the same form that Store uses. It goes to the entry field that last had the
            // focus, which may be the count.
            const double v = ParseCellNumber(ToEngineText(text));
            m_memoryTarget->setText(m_setup.memoryText(v));
            m_memoryTarget->setFocus();
            m_memoryTarget->selectAll();
        }
    }
}
