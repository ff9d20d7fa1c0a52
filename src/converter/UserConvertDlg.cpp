/*
 * Runs the editor for the user's conversions, which switches between a list mode for browsing and
 * an edit mode for typing. List rows and the records in memory share their positions, so the list
 * is refilled whenever the records are read again. The edit index tells a save what to do: -1 adds
 * a record, another value replaces the one at that position. A save goes from the limit check
 * through reading the fields and checking their content to the profile, and a failure on the way
 * leaves the dialog in edit mode with the input kept.
 */
#include "converter/UserConvertDlg.h"

#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "converter/ConverterText.h"
#include "converter/UnitConverter.h"
#include "platform/Caption.h"
#include "platform/Colors.h"
#include "platform/DataExchange.h"
#include "platform/ExpressionLine.h"

namespace {

using Dlg = CUserConvertDlg;

const QString kCaption = QString::fromLatin1(kAppCaption);

// New and Save share one place, as do Edit and Cancel, so one of each pair has to be hidden. The
// table starts in the list state: fields disabled, and Save, Cancel and MEM hidden.
const ControlTable kControls = {
    {-1, CtrlKind::Static, "Edit Unit Convert", 6, 4, 228, 16, CtrlBold},
    {-1, CtrlKind::Static, "From", 6, 28, 32, 16},
    {Dlg::kFromName, CtrlKind::Edit, "", 38, 27, 80, 18, CtrlDisabled},
    {-1, CtrlKind::Static, "To", 124, 28, 18, 16},
    {Dlg::kToName, CtrlKind::Edit, "", 144, 27, 90, 18, CtrlDisabled},
    {-1, CtrlKind::Static, "Rate", 6, 51, 32, 16},
    {Dlg::kRate, CtrlKind::Edit, "0", 38, 50, 150, 18, CtrlDisabled},
    {Dlg::kMem, CtrlKind::PushButton, "MEM", 194, 49, 40, 20, CtrlHidden},
    {Dlg::kListLabel, CtrlKind::Static, "List(0/60)", 6, 76, 228, 14},
    {Dlg::kList, CtrlKind::ListBox, "", 6, 92, 228, 148, CtrlNone, "Conversions"},
    {Dlg::kNew, CtrlKind::PushButton, "New", 6, 248, 54, 22},
    {Dlg::kEdit, CtrlKind::PushButton, "Edit", 64, 248, 54, 22},
    {Dlg::kDelete, CtrlKind::PushButton, "Delete", 122, 248, 54, 22},
    {Dlg::kClose, CtrlKind::PushButton, "Close", 180, 248, 54, 22},
    {Dlg::kSave, CtrlKind::DefPushButton, "Save", 6, 248, 54, 22, CtrlHidden},
    {Dlg::kCancel, CtrlKind::PushButton, "Cancel", 64, 248, 54, 22, CtrlHidden},
    {Dlg::kCut, CtrlKind::PushButton, "Cut", 2, 296, 50, 22},
    {Dlg::kCopy, CtrlKind::PushButton, "Copy", 54, 296, 50, 22},
    {Dlg::kPaste, CtrlKind::PushButton, "Paste", 106, 296, 50, 22},
};

// The fields that are enabled and disabled together and that the clipboard commands can act on.
constexpr int kFields[] = {Dlg::kFromName, Dlg::kToName, Dlg::kRate};

}  // namespace

CUserConvertDlg::CUserConvertDlg(IProfile& profile, IHost& host, const CLogicalScreen& screen,
                                 QWidget* parent)
    : CDialogBase(kControls, QStringLiteral("Edit Unit Convert"), host, screen, parent),
      m_profile(profile) {
    SetLogicalSize(CLogicalScreen::kWidth, CLogicalScreen::kHeight);
    // Limits what can be typed or pasted. Qt also cuts a longer text given to setText, so a stored
    // name above this length shows just its first 10 characters.
    Field(kFromName)->setMaxLength(kMaxUnitNameLength);
    Field(kToName)->setMaxLength(kMaxUnitNameLength);
    for (int id : kFields) {
        Field(id)->installEventFilter(this);
    }
    for (int id : {kNew, kEdit, kDelete, kSave, kClose, kCancel}) {
        SetControlColors(id, Colors::kBlack, Colors::kLightGreen);
    }
    SetControlColors(kMem, Colors::kBlack, Colors::kLightOrange);
    // The command bar leaves the focus in the field it acts on.
    for (int id : {kCut, kCopy, kPaste}) {
        Control(id)->setFocusPolicy(Qt::NoFocus);
        // The id is captured by value, because the loop variable is gone when the button is
        // pressed.
        OnCommand(id, [this, id] { OnClipboard(id); });
    }

    OnCommand(kList, [this] { OnListSelection(); });
    OnCommand(kNew, [this] { OnNew(); });
    OnCommand(kEdit, [this] { OnEdit(); });
    OnCommand(kDelete, [this] { OnDelete(); });
    OnCommand(kSave, [this] { OnSave(); });
    OnCommand(kCancel, [this] { OnCancel(); });
    OnCommand(kClose, [this] { reject(); });
    OnCommand(kMem, [this] { OnMem(); });
}

// Remembers the field that last got the focus, for clipboard commands given while a button has it.
// The event is passed on, so the field still handles its focus as usual.
bool CUserConvertDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        for (int id : kFields) {
            if (watched == Control(id)) {
                m_lastField = id;
            }
        }
    }
    return CDialogBase::eventFilter(watched, event);
}

QLineEdit* CUserConvertDlg::Field(int id) const {
    return ControlAs<QLineEdit>(id);
}

void CUserConvertDlg::OnInitDialog() {
    m_records = LoadUserConversions(m_profile);
    auto* list = ControlAs<QListWidget>(kList);
    FillList();
    // Needs m_records loaded, since the buttons and the "List(n/60)" label depend on their number.
    SetListMode();
    if (m_records.empty()) {
        ClearFields();
        m_editIndex = -1;
    } else {
        m_editIndex = 0;
        list->setCurrentRow(0);
        ShowRecord(0);
    }
}

// Adds the names in record order, which makes a list row usable as an index into m_records.
// Clearing drops the current row, so callers that need a selection set it again afterwards.
void CUserConvertDlg::FillList() {
    auto* list = ControlAs<QListWidget>(kList);
    list->clear();
    for (const UnitEntry& record : m_records) {
        list->addItem(FromCore(record.name));
    }
}

void CUserConvertDlg::SetListMode() {
    m_editMode = false;
    const int count = static_cast<int>(m_records.size());
    EnableControl(kList, true);
    for (int id : kFields) {
        EnableControl(id, false);
    }
    ShowControl(kSave, false);
    ShowControl(kCancel, false);
    ShowControl(kMem, false);
    // At 60 records New disappears, and with an empty list Edit and Delete do.
    ShowControl(kNew, count < kMaxUserConversions);
    ShowControl(kEdit, count > 0);
    ShowControl(kDelete, count > 0);
    ShowControl(kClose, true);
    SetCaption(kListLabel, QStringLiteral("List(%1/%2)").arg(count).arg(kMaxUserConversions));
}

void CUserConvertDlg::SetEditMode() {
    m_editMode = true;
    // A disabled list keeps the user from moving to another record while the fields hold unsaved
    // input.
    EnableControl(kList, false);
    for (int id : kFields) {
        EnableControl(id, true);
    }
    for (int id : {kClose, kNew, kEdit, kDelete}) {
        ShowControl(id, false);
    }
    for (int id : {kSave, kCancel, kMem}) {
        ShowControl(id, true);
    }
}

// An index outside the records, such as the -1 of a list without a current row, empties the fields
// instead. A name without "->" appears whole in the From field and leaves To empty.
void CUserConvertDlg::ShowRecord(int index) {
    if (index < 0 || index >= static_cast<int>(m_records.size())) {
        ClearFields();
        return;
    }
    std::string from;
    std::string to;
    SplitConversionName(m_records[static_cast<size_t>(index)].name, from, to);
    Field(kFromName)->setText(FromCore(from));
    Field(kToName)->setText(FromCore(to));
    DdxSetDouble(Field(kRate), m_records[static_cast<size_t>(index)].size);
}

void CUserConvertDlg::ClearFields() {
    Field(kFromName)->clear();
    Field(kToName)->clear();
    DdxSetDouble(Field(kRate), 0);
}

void CUserConvertDlg::FocusField(UserField field) {
    switch (field) {
        case UserField::FromName:
            Field(kFromName)->setFocus();
            break;
        case UserField::ToName:
            Field(kToName)->setFocus();
            break;
        case UserField::Rate:
            Field(kRate)->setFocus();
            break;
        case UserField::None:
            break;
    }
}

void CUserConvertDlg::OnListSelection() {
    // In edit mode the fields hold the user's input, which a change of the current row must not
    // overwrite.
    if (!m_editMode) {
        ShowRecord(ControlAs<QListWidget>(kList)->currentRow());
    }
}

void CUserConvertDlg::OnNew() {
    // Comes before setFocus, because a disabled field cannot take the focus.
    SetEditMode();
    ClearFields();
    m_editIndex = -1;
    Field(kFromName)->setFocus();
    m_host.ShowInputPanel(true);
}

void CUserConvertDlg::OnEdit() {
    const int row = ControlAs<QListWidget>(kList)->currentRow();
    if (row < 0) {
        return;
    }
    SetEditMode();
    // Fills the fields again from the record, so that editing starts from the values in m_records.
    ShowRecord(row);
    m_editIndex = row;
    Field(kRate)->setFocus();
    m_host.ShowInputPanel(true);
}

void CUserConvertDlg::OnSave() {
    const SaveCheck limit = CheckSaveLimit(static_cast<int>(m_records.size()));
    if (!limit.Passed()) {
        m_host.MessageBox(FromCore(limit.message), kCaption, MsgIcon::Stop, MsgButtons::Ok);
        return;
    }
    QString fromText;
    QString toText;
    double rate = 0;
    // The chain stops at the first field that fails, so the later ones are not read and rate may
    // still be 0, which is why nothing after this runs.
    if (!DdxText(m_host, Field(kFromName), fromText, kMaxUnitNameLength) ||
        !DdxText(m_host, Field(kToName), toText, kMaxUnitNameLength) ||
        !DdxDouble(m_host, Field(kRate), rate)) {
        return;
    }
    // Trimmed before the checks, so a name of blanks counts as empty. The result goes back into
    // the fields to show the user the names that are checked and stored: "  km " becomes "km".
    const std::string from = TrimBlanks(ToCore(fromText));
    const std::string to = TrimBlanks(ToCore(toText));
    Field(kFromName)->setText(FromCore(from));
    Field(kToName)->setText(FromCore(to));

    const SaveCheck check = CheckSaveFields(from, to, rate, m_records, m_editIndex);
    if (!check.Passed()) {
        m_host.MessageBox(FromCore(check.message), kCaption, MsgIcon::Stop, MsgButtons::Ok);
        FocusField(check.focus);
        return;
    }

    const std::string name = MakeConversionName(from, to);
    // The rate goes along twice: the number for m_records and the typed text for the profile, so
    // "2.540" is stored as typed.
    const int index = SaveUserConversion(m_profile, m_records, m_editIndex, name, rate,
                                         ToCore(Field(kRate)->text()));
    // The list as stored now, with what other instances saved meanwhile.
    auto* list = ControlAs<QListWidget>(kList);
    // Refilled even if the save failed, because m_records has been read again either way. Edit
    // mode is still on, so a selection change caused by this leaves the typed fields alone.
    FillList();
    // Other instances filled the list after the check at the top. CheckSaveLimit is called with
    // the maximum just to get its message, and the input stays for another try or a cancel.
    if (index < 0) {
        m_host.MessageBox(FromCore(CheckSaveLimit(kMaxUserConversions).message), kCaption,
                          MsgIcon::Stop, MsgButtons::Ok);
        return;
    }
    list->setCurrentRow(index);
    m_editIndex = index;
    SetListMode();
    m_host.ShowInputPanel(false);
}

void CUserConvertDlg::OnCancel() {
    SetListMode();
    auto* list = ControlAs<QListWidget>(kList);
    // After Edit the edited row is selected and shown again. After New the index is -1, so the
    // fields return to the row that is current in the list, or become empty if there is none.
    if (m_editIndex != -1) {
        list->setCurrentRow(m_editIndex);
        ShowRecord(m_editIndex);
    } else {
        ShowRecord(list->currentRow());
    }
    m_host.ShowInputPanel(false);
}

void CUserConvertDlg::OnDelete() {
    auto* list = ControlAs<QListWidget>(kList);
    const int row = list->currentRow();
    if (row < 0) {
        return;
    }
    if (m_host.MessageBox(
            QStringLiteral("Are you sure you want to delete the selected unit convert?"), kCaption,
            MsgIcon::Question, MsgButtons::YesNo) != IDYES) {
        return;
    }
    DeleteUserConversion(m_profile, m_records, row);
    FillList();
    SetListMode();
    // Counted after the delete, which reloads the records and may bring in changes from other
    // instances.
    const int count = static_cast<int>(m_records.size());
    if (count == 0) {
        ClearFields();
        return;
    }
    // The record that moved up into the row is shown, or the new last one if the end was deleted:
    // row 2 of 3 leads to row 1.
    const int shown = row < count ? row : count - 1;
    list->setCurrentRow(shown);
    ShowRecord(shown);
}

void CUserConvertDlg::OnMem() {
    QString text;
    // The first test covers a recall function that was not set, as calling an empty one would
    // fail. The text replaces the whole rate and is checked at Save like typed input.
    if (m_memVars.recall && m_memVars.recall(text)) {
        Field(kRate)->setText(text);
    }
}

void CUserConvertDlg::OnClipboard(int command) {
    if (!m_editMode) {
        return;
    }
    // The command bar takes no focus, so a field that has it is the one meant.
    QLineEdit* edit = Field(m_lastField);
    // If a button such as MEM has the focus, no field matches and the last focused one from
    // eventFilter stays chosen.
    for (int id : kFields) {
        if (focusWidget() == Control(id)) {
            edit = Field(id);
        }
    }
    // Gives the focus back to the field, so that typing can go on there after the command.
    edit->setFocus();
    ApplyClipboardCommand(edit, command);
}
