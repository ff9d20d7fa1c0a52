/*
 * Lets the user browse, add, change and delete stored macros in one dialog that switches between
 * two states. In the browse state the list is enabled and selecting a line loads its record into
 * disabled fields; in the edit state the list is locked and the fields accept input. Save and
 * Delete go through SaveMacro and DeleteMacro, which refresh m_count from the store, after which
 * the list is refilled and the browse state entered again. m_editedIndex names the record being
 * edited, -1 for a new one, and m_loading silences selection signals the code causes itself.
 */
#include "macros/MacroEditDlg.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "macros/MacroEdit.h"
#include "memory/MemVarDlg.h"
#include "platform/Caption.h"
#include "platform/Colors.h"
#include "platform/ExpressionLine.h"

namespace {

using Dlg = CMacroEditDlg;

// Built on first use, when the constructor hands it to the base class. The list caption is only a
// starting text that UpdateListCaption replaces.
const ControlTable& Controls() {
    static const ControlTable table = {
        {Dlg::kListCaption, CtrlKind::Static, "List(0/60)", 6, 4, 120, 14, CtrlBold},
        {Dlg::kList, CtrlKind::ListBox, "", 6, 19, 228, 82, CtrlNone, "Macros"},
        {-1, CtrlKind::Static, "Macro Name", 6, 108, 78, 14},
        {Dlg::kName, CtrlKind::Edit, "", 86, 106, 148, 18},
        {-1, CtrlKind::Static, "Argument Type", 6, 130, 78, 14},
        {Dlg::kType, CtrlKind::ComboBox, "", 86, 128, 148, 60},
        {-1, CtrlKind::Static, "Macro Expression(Max Len:150)", 6, 150, 228, 14},
        {Dlg::kFormula, CtrlKind::MultiLineEdit, "", 6, 164, 228, 50},
        // Browse and edit states share the first row.
        {Dlg::kNew, CtrlKind::PushButton, "New", 6, 220, 54, 22, CtrlSmallFont},
        {Dlg::kEdit, CtrlKind::PushButton, "Edit", 64, 220, 54, 22, CtrlSmallFont},
        {Dlg::kDelete, CtrlKind::PushButton, "Delete", 122, 220, 54, 22, CtrlSmallFont},
        {Dlg::kClose, CtrlKind::PushButton, "Close", 180, 220, 54, 22, CtrlSmallFont},
        {Dlg::kSave, CtrlKind::PushButton, "Save", 6, 220, 54, 22, CtrlSmallFont | CtrlHidden},
        {Dlg::kCancel, CtrlKind::PushButton, "Cancel", 64, 220, 54, 22, CtrlSmallFont | CtrlHidden},
        {Dlg::kMem, CtrlKind::PushButton, "MEM", 122, 220, 54, 22, CtrlSmallFont | CtrlHidden},
        {Dlg::kVariables, CtrlKind::PushButton, "Variables", 6, 246, 112, 22,
         CtrlSmallFont | CtrlHidden},
        {Dlg::kFunctions, CtrlKind::PushButton, "F(X)", 122, 246, 112, 22,
         CtrlSmallFont | CtrlHidden},
        // The command bar's clipboard buttons.
        {Dlg::kCut, CtrlKind::PushButton, "Cut", 6, 276, 54, 20, CtrlSmallFont},
        {Dlg::kCopy, CtrlKind::PushButton, "Copy", 64, 276, 54, 20, CtrlSmallFont},
        {Dlg::kPaste, CtrlKind::PushButton, "Paste", 122, 276, 54, 20, CtrlSmallFont},
    };
    return table;
}

const QString kCaption = QString::fromLatin1(kAppCaption);

// How an item of the F(X) popup edits the formula, as the calculator's keys edit the line.
enum class FxAction { Function, Operator, Root, Insert };

// An entry whose text is null is a separator in the popup; it gets no command and never reaches
// ApplyFx.
struct FxItem {
    const char* text;
    FxAction action;
    const char* insert;  // function name, operator or text
};

// The order is the menu order, and OnFunctions numbers the entries from it, so an entry can be
// inserted or moved without touching any ids.
constexpr FxItem kFxItems[] = {
    {"ABS(X)", FxAction::Function, "abs"},   {"ACOS(X)", FxAction::Function, "acos"},
    {"ASIN(X)", FxAction::Function, "asin"}, {"ATAN(X)", FxAction::Function, "atan"},
    {"COS(X)", FxAction::Function, "cos"},   {"COSH(X)", FxAction::Function, "cosh"},
    {"EXP(X)", FxAction::Function, "exp"},   {"FRAC(X)", FxAction::Function, "frac"},
    {"INT(X)", FxAction::Function, "int"},   {"LN(X)", FxAction::Function, "ln"},
    {"LOG(X)", FxAction::Function, "log"},   {"SIN(X)", FxAction::Function, "sin"},
    {"SINH(X)", FxAction::Function, "sinh"}, {"SQRT(X)", FxAction::Function, "sqrt"},
    {"TAN(X)", FxAction::Function, "tan"},   {"TANH(X)", FxAction::Function, "tanh"},
    {"XthR(X)", FxAction::Root, ""},         {nullptr, FxAction::Insert, nullptr},
    {"%", FxAction::Operator, "%"},          {"X!", FxAction::Operator, "!"},
    {"nPr", FxAction::Operator, "P"},        {"nCr", FxAction::Operator, "C"},
    {nullptr, FxAction::Insert, nullptr},    {"Pi", FxAction::Insert, "Pi"},
};

// Passes the length of open less one as the last argument: 3 for "sin(", 0 for a single bracket.
// open must not be empty, or that would be -1.
void Wrap(QPlainTextEdit* edit, const QString& open, const QString& close) {
    WrapSelection(edit, open, close, static_cast<int>(open.size()) - 1);
}

void ApplyFx(QPlainTextEdit* edit, const FxItem& item) {
    const bool selection = edit->textCursor().hasSelection();
    const QString text = QString::fromLatin1(item.insert);
    switch (item.action) {
        case FxAction::Function:
            Wrap(edit, text + u'(', QStringLiteral(")"));
            break;
        case FxAction::Operator:
            // A selected operand is bracketed so that the operator applies to all of it: a+b with
            // X! becomes (a+b)!. Without a selection only the operator is written.
            if (selection) {
                Wrap(edit, QStringLiteral("("), u')' + text);
            } else {
                InsertText(edit, text);
            }
            break;
        // The base comes first: a selected 8 is bracketed to (8), and the second Wrap then adds
        // ^(1/ and its closing bracket from where the first one left the caret. Without a
        // selection the root is applied to whatever already stands before the caret.
        case FxAction::Root:
            if (selection) {
                Wrap(edit, QStringLiteral("("), QStringLiteral(")"));
            }
            Wrap(edit, QStringLiteral("^(1/"), QStringLiteral(")"));
            break;
        case FxAction::Insert:
            InsertText(edit, text);
            break;
    }
}

}  // namespace

// The base class has to create the controls first, since the initialisers look them up by id.
// m_inputTarget copies m_nameEdit, so the class must declare m_nameEdit before it: members are
// initialised in the order of their declaration.
CMacroEditDlg::CMacroEditDlg(IProfile& profile, IHost& host, const CLogicalScreen& screen,
                             QWidget* parent)
    : CDialogBase(Controls(), kCaption, host, screen, parent),
      m_profile(profile),
      m_list(ControlAs<QListWidget>(kList)),
      m_nameEdit(ControlAs<QLineEdit>(kName)),
      m_typeList(ControlAs<QComboBox>(kType)),
      m_formulaEdit(ControlAs<QPlainTextEdit>(kFormula)),
      m_inputTarget(m_nameEdit) {
    SetLogicalSize(240, 302);
    // The line edit enforces its own limit; QPlainTextEdit has none, which is why the formula
    // needs LimitFormula.
    m_nameEdit->setMaxLength(kMacroNameMax);
    for (const char* type : kMacroTypes) {
        m_typeList->addItem(QString::fromLatin1(type));
    }
    // Adding the first item to an empty combo box makes it current. Going back to -1 means no type
    // is chosen, which Save then reports instead of silently taking the first type.
    m_typeList->setCurrentIndex(-1);
    m_nameEdit->installEventFilter(this);
    m_formulaEdit->installEventFilter(this);
    for (int id : {kNew, kEdit, kDelete, kSave, kClose, kCancel, kMem, kVariables, kFunctions, kCut,
                   kCopy, kPaste}) {
        SetControlColors(id, Colors::kBlack, Colors::kLightGreen);
    }

    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { OnSelect(); });
    connect(m_formulaEdit, &QPlainTextEdit::textChanged, this, [this] { LimitFormula(); });
    OnCommand(kNew, [this] { OnNew(); });
    OnCommand(kEdit, [this] { OnEdit(); });
    OnCommand(kDelete, [this] { OnDelete(); });
    OnCommand(kSave, [this] { OnSave(); });
    OnCommand(kCancel, [this] { OnCancel(); });
    OnCommand(kClose, [this] { accept(); });
    OnCommand(kMem, [this] { OnMem(); });
    OnCommand(kVariables, [this] { OnVariables(); });
    OnCommand(kFunctions, [this] { OnFunctions(); });
    OnCommand(kCut, [this] { OnClipboard(kCut); });
    OnCommand(kCopy, [this] { OnClipboard(kCopy); });
    OnCommand(kPaste, [this] { OnClipboard(kPaste); });
}

bool CMacroEditDlg::eventFilter(QObject* watched, QEvent* event) {
    // Only the name and the formula become clipboard targets. Focus on the type list, the macro
    // list or a button leaves the last target in place.
    if (event->type() == QEvent::FocusIn && (watched == m_nameEdit || watched == m_formulaEdit)) {
        m_inputTarget = static_cast<QWidget*>(watched);
        m_host.ShowInputPanel(true);
    }
    return CDialogBase::eventFilter(watched, event);
}

void CMacroEditDlg::OnInitDialog() {
    // Keeps the count within 0 to 60 before it drives the loop in FillList and the buttons in
    // EnterBrowse.
    m_count = std::clamp(m_count, 0, MAX_MACROS);
    FillList();
    if (m_count == 0) {
        ClearFields();
        m_editedIndex = -1;
    } else {
        // Loaded explicitly, because SelectLine suppresses the selection signal that would
        // otherwise do it.
        LoadRecord(0);
        m_editedIndex = 0;
        SelectLine(0);
    }
    EnterBrowse();
}

// Rebuilds the lines from the store for records 0 to m_count - 1, so m_count must be up to date
// before the call. The selection is lost, and callers set it again afterwards.
void CMacroEditDlg::FillList() {
    const CMacroStore store(m_profile);
    // Clearing the list can change the selection; without the flag OnSelect would load a record in
    // the middle of the rebuild.
    m_loading = true;
    m_list->clear();
    m_shownNames.clear();
    for (int i = 0; i < m_count; ++i) {
        const MacroRecord record = store.Read(i);
        // Runs parallel to the list: entry i is the full name behind line i. OnDelete uses it to
        // name the record the user actually saw.
        m_shownNames.push_back(record.name);
        m_list->addItem(QString::fromStdString(MacroListLine(record.name, record.type)));
    }
    m_loading = false;
}

void CMacroEditDlg::UpdateListCaption() {
    SetCaption(kListCaption, QStringLiteral("List(%1/%2)").arg(m_count).arg(MAX_MACROS));
}

// Switches to the browse state. It reads m_count to decide on the buttons, so a save or delete
// must have updated the count first: at 60 macros New is hidden, at 0 Edit and Delete are.
void CMacroEditDlg::EnterBrowse() {
    m_editing = 0;
    m_list->setEnabled(true);
    for (QWidget* field : {static_cast<QWidget*>(m_nameEdit), static_cast<QWidget*>(m_typeList),
                           static_cast<QWidget*>(m_formulaEdit)}) {
        field->setEnabled(false);
    }
    for (int id : {kSave, kCancel, kMem, kFunctions, kVariables}) {
        ShowControl(id, false);
    }
    ShowControl(kClose, true);
    ShowControl(kNew, m_count < MAX_MACROS);
    ShowControl(kEdit, m_count > 0);
    ShowControl(kDelete, m_count > 0);
    UpdateListCaption();
    // Works only after the list has been enabled above, as a disabled widget does not take the
    // focus.
    m_list->setFocus();
    m_host.ShowInputPanel(false);
}

// Switches to the edit state. Callers run it before focusing the name, which could not take the
// focus while disabled. The locked list keeps its selection, and OnCancel relies on that after
// New.
void CMacroEditDlg::EnterEdit() {
    m_editing = 1;
    m_list->setEnabled(false);
    for (QWidget* field : {static_cast<QWidget*>(m_nameEdit), static_cast<QWidget*>(m_typeList),
                           static_cast<QWidget*>(m_formulaEdit)}) {
        field->setEnabled(true);
    }
    for (int id : {kClose, kNew, kEdit, kDelete}) {
        ShowControl(id, false);
    }
    for (int id : {kSave, kCancel, kMem, kFunctions, kVariables}) {
        ShowControl(id, true);
    }
}

void CMacroEditDlg::LoadRecord(int index) {
    const MacroRecord record = CMacroStore(m_profile).Read(index);
    // The name as stored, before the user changes it; OnSave uses it to find the record again if
    // its index has shifted.
    m_loadedName = record.name;
    m_nameEdit->setText(QString::fromStdString(record.name));
    // findText gives -1 for a type that is not in the list, which shows as no choice.
    m_typeList->setCurrentIndex(m_typeList->findText(QString::fromStdString(record.type)));
    m_formulaEdit->setPlainText(QString::fromStdString(record.formula));
}

// m_loadedName keeps its old value here, so OnSave passes it on only when an existing record is
// edited.
void CMacroEditDlg::ClearFields() {
    m_nameEdit->clear();
    m_typeList->setCurrentIndex(-1);
    m_formulaEdit->clear();
}

// Only a selected line counts: the list makes its first line current when it gets the focus.
int CMacroEditDlg::SelectedLine() const {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->row(selected.front());
}

// Selects a line without loading its record; callers pair it with LoadRecord. A line out of range
// finds no item and selects nothing.
void CMacroEditDlg::SelectLine(int line) {
    m_loading = true;
    m_list->setCurrentRow(line);
    if (QListWidgetItem* item = m_list->item(line)) {
        // The current row and the selection are separate things in the list, and SelectedLine
        // reads only the selection, so it is set explicitly.
        item->setSelected(true);
        m_list->scrollToItem(item);
    }
    m_loading = false;
}

void CMacroEditDlg::OnSelect() {
    const int line = SelectedLine();
    // Reacts to the user's choice only. A cleared selection gives -1 and leaves the fields as they
    // are.
    if (!m_loading && !m_editing && line >= 0) {
        LoadRecord(line);
    }
}

void CMacroEditDlg::OnNew() {
    EnterEdit();
    ClearFields();
    // Makes Save append a record and makes the uniqueness check compare the name with all stored
    // ones.
    m_editedIndex = -1;
    m_nameEdit->setFocus();
}

void CMacroEditDlg::OnEdit() {
    const int line = SelectedLine();
    if (line < 0) {
        return;
    }
    EnterEdit();
    // Read from the store again, so editing starts from the record as it is now and m_loadedName
    // matches it.
    LoadRecord(line);
    m_editedIndex = line;
    m_nameEdit->setFocus();
}

void CMacroEditDlg::OnCancel() {
    EnterBrowse();
    // After New there is no record to return to, so the fields show the line still selected in the
    // list, or nothing. After Edit the stored record is loaded again, which drops what was typed.
    if (m_editedIndex < 0) {
        const int line = SelectedLine();
        if (line >= 0) {
            LoadRecord(line);
        } else {
            ClearFields();
        }
    } else {
        LoadRecord(m_editedIndex);
        SelectLine(m_editedIndex);
    }
}

void CMacroEditDlg::OnSave() {
    // An unchosen type becomes an empty string, the value CheckMacroSave refuses as a missing
    // type.
    MacroRecord fields{
        m_nameEdit->text().toStdString(),
        m_typeList->currentIndex() < 0 ? std::string() : m_typeList->currentText().toStdString(),
        m_formulaEdit->toPlainText().toStdString()};
    CMacroStore store(m_profile);
    // Trims the name and formula inside fields, so the record written below holds the trimmed
    // text, not what the edits show.
    const MacroSaveCheck check =
        CheckMacroSave(store, m_count, m_editedIndex, fields, m_formulaEngine);
    if (!check.message.empty()) {
        m_host.MessageBox(QString::fromStdString(check.message), kCaption, MsgIcon::Stop,
                          MsgButtons::Ok);
        switch (check.focus) {
            case MacroField::Name:
                m_nameEdit->setFocus();
                break;
            case MacroField::Type:
                m_typeList->setFocus();
                break;
            case MacroField::Formula:
                m_formulaEdit->setFocus();
                break;
            case MacroField::None:
                break;
        }
        // The dialog stays in the edit state with the typed text, so the user can correct the
        // field that has the focus.
        return;
    }
    // The index returned may differ from m_editedIndex: if another instance deleted record 1 while
    // record 4 was being edited, the name is found at 3 and written there. If the name is gone,
    // the record is appended.
    const int index =
        SaveMacro(store, m_count, m_editedIndex, fields, m_editedIndex >= 0 ? m_loadedName : "");
    // The list as stored now, with what other instances saved meanwhile.
    FillList();
    // Possible even though the check passed, because SaveMacro counts again under the lock and
    // another instance may have stored the 60th macro in between.
    if (index < 0) {
        m_host.MessageBox(QStringLiteral("Maximum of macro is %1").arg(MAX_MACROS), kCaption,
                          MsgIcon::Stop, MsgButtons::Ok);
        EnterBrowse();
        return;
    }
    m_editedIndex = index;
    EnterBrowse();
    SelectLine(index);
    // Shows the stored, trimmed record and renews m_loadedName for the next edit.
    LoadRecord(index);
    m_formulaEngine.ClearTokens();
}

void CMacroEditDlg::OnDelete() {
    const int line = SelectedLine();
    if (line < 0) {
        return;
    }
    if (m_host.MessageBox(QStringLiteral("Are you sure you want to delete the selected macro?"),
                          kCaption, MsgIcon::Question, MsgButtons::YesNo) != IDYES) {
        return;
    }
    CMacroStore store(m_profile);
    // Deletes by the name shown in the list, so the record the user confirmed is removed even if
    // it has moved. next is the line to select: deleting the last of three (index 2) gives 1,
    // deleting the first gives 0, now the former second, and deleting the only one gives -1.
    const int next = DeleteMacro(store, m_count, line,
                                 line < static_cast<int>(m_shownNames.size())
                                     ? m_shownNames[static_cast<size_t>(line)]
                                     : std::string());
    FillList();
    m_loading = true;
    m_list->clearSelection();
    m_loading = false;
    EnterBrowse();
    if (next < 0) {
        ClearFields();
        m_editedIndex = -1;
    } else {
        SelectLine(next);
        LoadRecord(next);
        m_editedIndex = next;
    }
}

// Offers the variables the chosen type allows. argType also indexes kAnchorY, so it must lie
// between 0 and 2; the popup's anchor rises from 173 to 138 as the menu grows from one item to
// three.
void CMacroEditDlg::OnVariables() {
    const int argType = MacroArgType(
        m_typeList->currentIndex() < 0 ? std::string() : m_typeList->currentText().toStdString());
    static constexpr int kAnchorY[3] = {173, 154, 138};
    std::vector<MenuItem> items;
    for (int i = 0; i <= argType; ++i) {
        // Ids start at 1. With argType 2 the menu holds X, Y and Z as 1, 2 and 3; command 2 then
        // inserts a lower-case y.
        items.push_back({i + 1, QString(QChar(u'X' + i))});
    }
    const int command =
        m_host.TrackPopupMenu(items, QPoint(83, kAnchorY[argType]), PopupAlign::Left);
    // Any other result, such as a popup closed without a choice, inserts nothing.
    if (command >= 1 && command <= argType + 1) {
        InsertText(m_formulaEdit, QString(QChar(u'x' + command - 1)));
    }
}

void CMacroEditDlg::OnFunctions() {
    std::vector<MenuItem> items;
    int command = 0;
    for (const FxItem& item : kFxItems) {
        // Separators use up no command number: % is the 19th entry of the table but gets command
        // 18.
        items.push_back(item.text ? MenuItem{++command, QString::fromLatin1(item.text)}
                                  : MenuItem::Separator());
    }
    const int chosen = m_host.TrackPopupMenu(items, QPoint(110, 138), PopupAlign::Left);
    // Counts through the table again in the same way, so both loops must skip separators alike or
    // a choice would run its neighbour's action.
    command = 0;
    for (const FxItem& item : kFxItems) {
        if (item.text && ++command == chosen) {
            ApplyFx(m_formulaEdit, item);
            return;
        }
    }
}

void CMacroEditDlg::OnMem() {
    CMemVarDlg dlg(m_profile, m_host, m_screen, this);
    dlg.m_mode = CMemVarDlg::kRecall;
    // The recalled text is used only when the dialog was accepted; otherwise the formula stays as
    // it is.
    if (m_host.RunModal(dlg) == QDialog::Accepted) {
        InsertText(m_formulaEdit, dlg.m_recalledText);
    }
}

void CMacroEditDlg::OnClipboard(int command) {
    // Hands the focus back to the edit, which a press on the button may have taken away.
    m_inputTarget->setFocus();
    // In the browse state the fields are disabled, and a clipboard command must not change them.
    if (!m_editing) {
        return;
    }
    ApplyClipboardCommand(m_inputTarget, command);
}

// The formula edit refuses input beyond 150 characters: what went over is taken out again,
// as much of the insertion as fits is kept.
void CMacroEditDlg::LimitFormula() {
    QTextDocument* document = m_formulaEdit->document();
    // The document counts a final paragraph separator that is not part of the text, hence the 1
    // taken off.
    const int length = document->characterCount() - 1;
    if (length <= kMacroFormulaMax) {
        return;
    }
    QTextCursor cursor = m_formulaEdit->textCursor();
    const int end = cursor.position();
    const int excess = length - kMacroFormulaMax;
    // A whole text set at once leaves the caret at its start: keep its first 150 then.
    const int from = end >= excess ? end - excess : kMacroFormulaMax;
    cursor.setPosition(from);
    cursor.setPosition(from + excess, QTextCursor::KeepAnchor);
    // This emits textChanged and enters the method again; the text is then exactly at the limit,
    // so the inner call returns at once.
    cursor.removeSelectedText();
    m_formulaEdit->setTextCursor(cursor);
}
