/*
 * Runs the unit conversion dialog: the chosen category fills the unit lists, and the value and
 * units shown go through m_converter to give the result. OnInitDialog restores the opener's
 * category and units, while OnCategoryChange starts a new category at its first units; both end in
 * Convert, as do the value, unit and OK handlers. Convert records the result, error text and unit
 * positions that OnOk, the memory popup and the opener use later. Some categories show a
 * multi-line result and have no output unit, so the table, unit lists and layout must be switched
 * together.
 */
#include "converter/ConverterDlg.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <cmath>
#include <vector>

#include "converter/ConverterText.h"
#include "converter/NumberText.h"
#include "converter/UserConversions.h"
#include "converter/UserConvertDlg.h"
#include "platform/Caption.h"
#include "platform/Colors.h"
#include "platform/DataExchange.h"
#include "platform/ExpressionLine.h"

namespace {

using Dlg = CConverterDlg;

const QString kCaption = QString::fromLatin1(kAppCaption);
constexpr QPoint kMemPopupPoint(189, 58);

// kMultiLineResult covers the same area as kOutputUnit and kResult (y 136 to 190 against 138 to
// 182), so SetTwoLineLayout must show one set and hide the other. It starts hidden.
const ControlTable kControls = {
    {-1, CtrlKind::Static, "Unit Converter", 6, 4, 228, 16, CtrlBold},
    {Dlg::kCategory, CtrlKind::ComboBox, "", 6, 24, 228, 200, CtrlNone, "Category"},
    {Dlg::kInputGroup, CtrlKind::GroupBox, "Input", 4, 46, 232, 68},
    {Dlg::kValue, CtrlKind::Edit, "", 10, 64, 176, 18, CtrlNone, "Input value"},
    {Dlg::kMem, CtrlKind::PushButton, "MEM", 190, 63, 40, 20},
    {Dlg::kInputUnit, CtrlKind::ComboBox, "", 10, 90, 220, 200, CtrlNone, "Input unit"},
    {Dlg::kOutputGroup, CtrlKind::GroupBox, "Output", 4, 120, 232, 76},
    {Dlg::kOutputUnit, CtrlKind::ComboBox, "", 10, 138, 220, 200, CtrlNone, "Output unit"},
    {Dlg::kResult, CtrlKind::Static, "0", 10, 162, 220, 20, CtrlBorder | CtrlRight, "Result"},
    {Dlg::kMultiLineResult, CtrlKind::MultiLineEdit, "", 10, 136, 220, 54,
     CtrlHidden | CtrlReadOnly},
    {Dlg::kOk, CtrlKind::DefPushButton, "OK", 40, 206, 76, 22},
    {Dlg::kCancel, CtrlKind::PushButton, "Cancel", 124, 206, 76, 22},
    {Dlg::kCut, CtrlKind::PushButton, "Cut", 2, 296, 50, 22},
    {Dlg::kCopy, CtrlKind::PushButton, "Copy", 54, 296, 50, 22},
    {Dlg::kPaste, CtrlKind::PushButton, "Paste", 106, 296, 50, 22},
};

}  // namespace

CConverterDlg::CConverterDlg(IProfile& profile, IHost& host, const CLogicalScreen& screen,
                             QWidget* parent)
    : CDialogBase(kControls, QStringLiteral("Unit Converter"), host, screen, parent),
      m_profile(profile) {
    SetLogicalSize(CLogicalScreen::kWidth, CLogicalScreen::kHeight);
    // Items go in by category number, so a list index can be used directly as a Category value
    // elsewhere in the dialog.
    for (int c = 0; c < Category::kCount; ++c) {
        Combo(kCategory)->addItem(QString::fromLatin1(CategoryName(c)));
    }
    // A combo box selects the first item added to it; clearing that leaves the choice of category
    // to OnInitDialog.
    Combo(kCategory)->setCurrentIndex(-1);
    ValueField()->installEventFilter(this);

    SetControlColors(kResult, Colors::kResultText, Colors::kResultBack);
    SetControlColors(kMultiLineResult, Colors::kResultText, Colors::kResultBack);
    SetControlColors(kMem, Colors::kBlack, Colors::kLightOrange);
    SetControlColors(kOk, Colors::kBlack, Colors::kLightGreen);
    SetControlColors(kCancel, Colors::kBlack, Colors::kLightGreen);
    // Without a focus policy these buttons leave the focus in the value field when clicked, so the
    // text selected there stays the target of the command.
    for (int id : {kCut, kCopy, kPaste}) {
        Control(id)->setFocusPolicy(Qt::NoFocus);
        OnCommand(id, [this, id] { OnClipboard(id); });
    }

    OnCommand(kCategory, [this] { OnCategoryChange(); });
    OnCommand(kValue, [this] { OnValueChange(); });
    OnCommand(kInputUnit, [this] { Convert(); });
    OnCommand(kOutputUnit, [this] { Convert(); });
    OnCommand(kOk, [this] { OnOk(); });
    OnCommand(kCancel, [this] { reject(); });
    OnCommand(kMem, [this] { OnMem(); });
}

QComboBox* CConverterDlg::Combo(int id) const {
    return ControlAs<QComboBox>(id);
}

QLineEdit* CConverterDlg::ValueField() const {
    return ControlAs<QLineEdit>(kValue);
}

// Brings up the input panel when the value field gains focus. A set m_suppress skips this once and
// is used up by it; the event itself still goes on to the base class.
bool CConverterDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ValueField() && event->type() == QEvent::FocusIn) {
        if (m_suppress) {
            m_suppress = false;
        } else {
            m_host.ShowInputPanel(true);
        }
    }
    return CDialogBase::eventFilter(watched, event);
}

void CConverterDlg::OnInitDialog() {
    m_converter.SetExponentPrecision(m_exponentPrecision);

    // OnValueChange must not convert yet, because the category and units are not loaded. The flag
    // is cleared again below rather than left to that handler: if setText caused no change notice,
    // it would swallow the user's first edit.
    m_suppress = true;
    ValueField()->setText(m_valueText);
    m_suppress = false;
    double v = 0;
    if (ReadValueText(ToCore(m_valueText), v) == ValueRead::Number) {
        m_value = v;
    }
    m_userCount = ReadUserConversionCount(m_profile);

    // No stored category, or one out of range, opens as Area through the same path as a user's
    // choice, which also selects the first units and converts.
    if (m_classPos < 0 || m_classPos >= Category::kCount) {
        Combo(kCategory)->setCurrentIndex(Category::kArea);
        OnCategoryChange();
    } else {
        Combo(kCategory)->setCurrentIndex(m_classPos);
        LoadCategory(m_classPos);
        bool done = false;
        if (m_classPos == Category::kUserDefine) {
            const int count = static_cast<int>(m_converter.m_table.size());
            if (count == 0) {
                // Kept as the category shown, so the units chosen in it are found again.
                m_classPos = Category::kArea;
                Combo(kCategory)->setCurrentIndex(m_classPos);
                LoadCategory(m_classPos);
                SelectUnits(0, 0);
                Convert();
                SetTwoLineLayout(false);
                done = true;
            } else if (m_inputTypePos >= count) {
                // The stored position may lie past the end of the present list: with 3 entries,
                // position 3 or more falls back to the first. A position of -1 is not caught here
                // and ends as no selection in SelectUnits.
                SelectUnits(0, 0);
                Convert();
                SetTwoLineLayout(true);
                done = true;
            }
        }
        if (!done) {
            SetTwoLineLayout(IsTwoLineCategory(m_classPos));
            SelectUnits(m_inputTypePos, m_outputTypePos);
            Convert();
        }
    }
    ValueField()->setFocus();
    ValueField()->selectAll();
}

// Refills both lists in table order, so a list index is also the entry's table index. User
// conversions are read from the profile on each call, which is how entries just made in the editor
// appear. A two-line category leaves the output list empty.
void CConverterDlg::LoadCategory(int category) {
    Combo(kInputUnit)->clear();
    Combo(kOutputUnit)->clear();
    m_converter.LoadCategory(
        category, category == Category::kUserDefine ? LoadUserConversions(m_profile) : UnitTable());
    for (const UnitEntry& e : m_converter.m_table) {
        Combo(kInputUnit)->addItem(FromCore(e.name));
        if (!m_converter.IsTwoLine()) {
            Combo(kOutputUnit)->addItem(FromCore(e.name));
        }
    }
}

void CConverterDlg::SetTwoLineLayout(bool twoLine) {
    m_twoLine = twoLine;
    ShowControl(kResult, !twoLine);
    ShowControl(kOutputUnit, !twoLine);
    ShowControl(kMultiLineResult, twoLine);
}

// Positions outside a list become -1, no selection. With the empty output list of a two-line
// category, even position 0 fails the test 0 < 0 and gives -1.
void CConverterDlg::SelectUnits(int input, int output) {
    for (auto [id, pos] : {std::pair{kInputUnit, input}, std::pair{kOutputUnit, output}}) {
        QComboBox* combo = Combo(id);
        combo->setCurrentIndex(pos >= 0 && pos < combo->count() ? pos : -1);
    }
}

// Recalculates from the fields. Each early return leaves the previous result, error text and unit
// positions as they were, so the positions handed back to the opener belong to the last conversion
// that went through.
void CConverterDlg::Convert() {
    const std::string text = ToCore(ValueField()->text());
    double probe = 0;
    // Nothing yet, or a number still being typed ("-", "1e-"): nothing to convert, no prompt.
    if (ReadValueText(text, probe) == ValueRead::Empty || IsNumberStart(text)) {
        return;
    }
    // Text that cannot become a number by further typing, such as "abc", gets this far and is
    // refused here.
    if (!DdxDouble(m_host, ValueField(), m_value)) {
        return;
    }
    const int input = Combo(kInputUnit)->currentIndex();
    const int output = Combo(kOutputUnit)->currentIndex();
    if (!m_converter.Convert(m_value, input, output)) {
        return;
    }
    m_lastResult = m_converter.m_result;
    m_resultText = FromCore(m_converter.m_resultText);
    m_errorText = FromCore(m_converter.m_errorText);
    if (m_converter.IsTwoLine()) {
        SetCaption(kMultiLineResult, ToLines(m_converter.m_shownText));
    } else {
        SetCaption(kResult, FromCore(m_converter.m_shownText));
    }
    m_inputTypePos = input;
    // The empty output list reports -1 in a two-line category; 0 is stored instead.
    m_outputTypePos = m_converter.IsTwoLine() ? 0 : output;
}

void CConverterDlg::OnCategoryChange() {
    int category = Combo(kCategory)->currentIndex();
    if (category < 0) {
        m_classPos = -1;
        return;
    }
    LoadCategory(category);
    // Only temperature is settled here. User conversions start in the single-line layout and
    // switch below once entries exist, so the fallback to Area needs no layout change.
    SetTwoLineLayout(category == Category::kTemperature);
    if (category == Category::kUserDefine) {
        if (m_converter.m_table.empty()) {
            m_host.MessageBox(QStringLiteral("Not exist saved user-define unit convert"), kCaption,
                              MsgIcon::Stop, MsgButtons::Ok);
            CUserConvertDlg editor(m_profile, m_host, m_screen, this);
            editor.m_memVars = m_memVars;
            m_host.RunModal(editor);
            // The editor may have saved entries or been left without any, so the count is read
            // again: zero moves the dialog to Area, otherwise the new entries are loaded.
            m_userCount = ReadUserConversionCount(m_profile);
            if (m_userCount == 0) {
                category = Category::kArea;
                Combo(kCategory)->setCurrentIndex(category);
                LoadCategory(category);
            } else {
                LoadCategory(category);
                SetTwoLineLayout(true);
            }
        } else {
            SetTwoLineLayout(true);
        }
    }
    m_classPos = category;
    SelectUnits(0, 0);
    Convert();
}

void CConverterDlg::OnValueChange() {
    if (m_suppress) {
        // The flag covers a single change; the next one converts again.
        m_suppress = false;
        return;
    }
    Convert();
}

void CConverterDlg::OnOk() {
    // The value field is validated first, as the data exchange of OK does: an empty or invalid
    // value is prompted for, never closed on with the previous value's result.
    if (!DdxDouble(m_host, ValueField(), m_value)) {
        ValueField()->setFocus();
        return;
    }
    Convert();
    if (!m_errorText.isEmpty()) {
        m_host.MessageBox(QStringLiteral("Converting value is error"), kCaption, MsgIcon::Stop,
                          MsgButtons::Ok);
        return;
    }
    accept();
}

void CConverterDlg::OnMem() {
    // The popup is told whether the last conversion was free of errors, and gets the address of
    // m_memory, the register the opener copies back afterwards.
    MemoryPopup popup{m_errorText.isEmpty(), m_lastResult, &m_memory};
    popup.recallMemory = [this] {
        // The value field accepts no separators: ReadValueText stops at the comma of "1,234.5" and
        // calls the text invalid.
        const QString text = FromCore(m_converter.m_format.FormatNumber(m_memory)).remove(u',');
        if (!std::isfinite(m_memory)) {
            // No number to put into the value field; the message shows where results go.
            SetCaption(m_twoLine ? kMultiLineResult : kResult, text);
            return;
        }
        PutValue(text);
    };
    popup.recallMemVar = [this] {
        QString text;
        // Calling an empty std::function throws, so an unset callback has to be tested first.
        if (m_memVars.recall && m_memVars.recall(text)) {
            // AtofText takes the leading number and ignores the rest: "12 kg" gives 12, and text
            // without a number gives 0. The call is made for the m_plainText it leaves behind; its
            // return value is not used.
            m_converter.m_format.FormatNumber(AtofText(ToCore(text)));
            PutValue(FromCore(m_converter.m_format.m_plainText));
        }
    };
    popup.storeMemVar = [this] {
        if (m_memVars.store) {
            m_memVars.store(m_resultText);
        }
    };
    RunMemoryPopup(m_host, kMemPopupPoint, popup);
}

// Leaves m_suppress alone, unlike the opening, so a recalled number is treated as an ordinary
// change of the field.
void CConverterDlg::PutValue(const QString& text) {
    ValueField()->setText(text);
}

void CConverterDlg::OnClipboard(int command) {
    QLineEdit* edit = ValueField();
    // If the focus was in another control, such as a unit list, this also brings up the input
    // panel through eventFilter.
    edit->setFocus();
    ApplyClipboardCommand(edit, command);
}
