/*
 * Turns key presses into edits of the expression line, evaluates that line and shows the result.
 * Keypad clicks arrive in OnKey, which applies the edit ResolveKeyEdit picks for a text key and
 * hands other keys to a handler. OnEquals leaves its outcome in m_lastResult, m_hasResult and
 * m_errorText, which the clipboard, the memory popup and the converter read afterwards. Numbers
 * become text in Format, which follows the config dialog and the current base, so those must be
 * set before it is called. OnInitDialog loads the stored state and SaveSettings writes it back.
 */
#include "calculator/CalcDlg.h"

#include "modes/LineKeys.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextCursor>
#include <cmath>
#include <cstdlib>

#include "calculator/CalcKeypad.h"
#include "converter/ConverterDlg.h"
#include "converter/UserConvertDlg.h"
#include "engine/CalcEngine.h"
#include "macros/MacroEditDlg.h"
#include "macros/MacroExpansion.h"
#include "macros/MacroListDlg.h"
#include "macros/MacroStore.h"
#include "memory/ConstantsDlg.h"
#include "memory/MemVarDlg.h"
#include "modes/AngleKey.h"
#include "modes/CommandBar.h"
#include "modes/Commands.h"
#include "modes/ConfigDlg.h"
#include "modes/HistoryPopup.h"
#include "modes/TextCrossing.h"
#include "platform/Caption.h"
#include "platform/Colors.h"
#include "platform/ExpressionLine.h"
#include "profile/ProfileKeys.h"

using namespace CalcKeys;
using namespace ProfileKeys;

namespace {

// The controls are laid out for decimal without Shift. Keys that share a place, such as SQRT and
// A, are created together, and the ones that state does not show start hidden until ApplyKeypad
// swaps them.
ControlTable CalcControls() {
    ControlTable table;
    table.push_back(
        {kExpression, CtrlKind::MultiLineEdit, "", 2, 2, 236, 34, CtrlNone, "Expression"});
    table.push_back(
        {kResult, CtrlKind::Static, "0", 2, 62, 236, 20, CtrlRight | CtrlBorder, "Result"});
    for (const CalcKeyDef& k : CalcKeyTable()) {
        unsigned style = k.smallFont ? CtrlSmallFont : CtrlNone;
        if (!KeypadKeyState(k.id, false, BaseMode::kDecimal).shown) {
            style |= CtrlHidden;
        }
        CtrlKind kind = k.id == kEquals ? CtrlKind::DefPushButton : CtrlKind::PushButton;
        table.push_back({k.id, kind, k.caption, k.x, k.y, k.w, k.h, style});
    }
    return table;
}

// The empty caption is enough here: in the key table a key that types has an action on whichever
// face it shows, while a tool key has none.
bool IsTextKey(int id) {
    return ResolveKeyEdit(id, "", false).kind != KeyEdit::None;
}

}  // namespace

// InitDialog() stays last: OnInitDialog reads settings through m_configDlg, formats with them and
// focuses m_line, so both pointers must be set by then.
CCalcDlg::CCalcDlg(const ModeContext& context)
    : CModeDlg(CalcControls(), MenuResource(MenuRes::kCalculator), context),
      m_format(FormatVariants::Calculator()) {
    m_configDlg = std::make_unique<CConfigDlg>(m_profile, m_host, m_screen, this);
    m_line = ControlAs<QPlainTextEdit>(kExpression);
    for (const CalcKeyDef& k : CalcKeyTable()) {
        const int id = k.id;
        OnCommand(id, [this, id] { OnKey(id); });
    }
    ColorKeys();
    ApplyEqualsFont();
    // The index handed to the last callback counts from 0 and the history's from 1, so i = 0
    // fetches Entry(1). Clearing goes through OnKey to behave just as the CLR key does.
    m_lineKeys = CLineKeys::Attach(
        m_line, {[this] { OnKey(kClear); }, [this] { return m_history.Count(); },
                 [this](int i) { return HistoryEntryText(m_history.Entry(i + 1)); }});
    OfferCopyResult(Control(kResult), [this] { FocusLine(); });
    InitDialog();
}

// Half as large again as the normal font, in whole pixels: 13 becomes 19. QFont::pixelSize() is -1
// for a font sized in points, so NormalFont() has to be sized in pixels.
void CCalcDlg::ApplyEqualsFont() {
    QFont equalsFont = NormalFont();
    equalsFont.setPixelSize(equalsFont.pixelSize() * 3 / 2);
    equalsFont.setBold(true);
    Control(kEquals)->setFont(equalsFont);
}

// The equals font is derived from NormalFont(), so it is worked out again once the base class has
// taken the new screen.
void CCalcDlg::Rescale(const CLogicalScreen& screen) {
    CModeDlg::Rescale(screen);
    ApplyEqualsFont();
}

// The call belongs in this body and not in the base destructor: here the object is still a
// CCalcDlg, so virtual calls reach this class and the members to be saved are alive.
CCalcDlg::~CCalcDlg() {
    // The frame normally retires the dialog through DestroyWindow(); a dialog deleted without
    // it (a test, say) still keeps its settings.
    DestroyWindow();
}

// The order matters: the config settings come before the first Format, and the angle mode and
// history before ApplyKeypad, which shows the one and enables PB by the other.
void CCalcDlg::OnInitDialog() {
    m_angleMode = AngleMode::Read(m_profile);
    m_classPos = ReadSetting(m_profile, kClassPos);
    m_inputTypePos = ReadSetting(m_profile, kInputTypePos);
    m_outputTypePos = ReadSetting(m_profile, kOutputTypePos);
    m_configDlg->ReadSettings();
    m_macroCount = CMacroStore(m_profile).ReadCount();
    m_history.Load(m_profile);
    SetResult(Format(m_lastResult));
    m_baseMode = BaseMode::kDecimal;
    ApplyKeypad();
    FocusLine();
    // The dialog starts in decimal and moves to a stored integer base through SwitchBase, which
    // redraws the keys and the result. A stored value that is no integer base leaves decimal in
    // place.
    const int base = ReadSetting(m_profile, kBaseType);
    if (BaseMode::IsInteger(base)) {
        SwitchBase(base);
    }
    setWindowTitle(kAppCaption);
}

void CCalcDlg::SaveSettings() {
    AngleMode::Write(m_profile, m_angleMode);
    WriteSetting(m_profile, kBaseType, m_baseMode);
    WriteSetting(m_profile, kClassPos, m_classPos);
    WriteSetting(m_profile, kInputTypePos, m_inputTypePos);
    WriteSetting(m_profile, kOutputTypePos, m_outputTypePos);
    m_history.Save(m_profile);
}

QWidget* CCalcDlg::ClipboardTarget() const {
    return m_line;
}

QString CCalcDlg::ResultText() const {
    return Caption(kResult);
}

QString CCalcDlg::ResultForClipboard() const {
    QString text = ResultText();
    if (m_errorText.isEmpty()) {
        text.remove(u',');
    }
    return text;
}

void CCalcDlg::OnCopyResult() {
    CModeDlg::OnCopyResult();
    FocusLine();
}

// An "=" anywhere marks a result entry. "=[H]FF" is read as 255 and then written in the base in
// use now, not the one it was computed in. The floating type keeps out the thousands separators of
// the currency display.
QString CCalcDlg::HistoryEntryText(const std::string& entry) {
    if (entry.find('=') == std::string::npos) {
        return QString::fromStdString(entry);
    }
    return Format(ResultEntryValue(entry), DisplayType::kFloating);
}

void CCalcDlg::InsertHistoryEntry(const std::string& entry) {
    InsertText(HistoryEntryText(entry));
}

void CCalcDlg::SetResult(const QString& text) {
    SetCaption(kResult, text);
}

void CCalcDlg::FocusLine() {
    m_line->setFocus();
}

// A negative argument means "use the setting". Type, precision and base are written anew at each
// call, so an override cannot leak into the next one.
QString CCalcDlg::Format(double v, int displayType, int baseMode) {
    m_format.m_displayType = displayType >= 0 ? displayType : m_configDlg->m_displayType;
    m_format.m_precision = m_configDlg->m_precision;
    m_format.m_baseMode = baseMode >= BaseMode::kDecimal ? baseMode : m_baseMode;
    m_format.m_errorText.clear();
    QString text = QString::fromLatin1(m_format.FormatNumber(v));
    if (!m_format.m_errorText.empty()) {
        // A successful call leaves an older message standing, which is why OnEquals clears
        // m_errorText before it evaluates. Formatting a value that gives a message sets it,
        // whatever the caller wanted the text for.
        m_errorText = QString::fromLatin1(m_format.m_errorText);
    }
    return text;
}

// The :: reaches the free function; the plain name would find this one-argument method and fail to
// compile.
void CCalcDlg::InsertText(const QString& text) {
    ::InsertText(m_line, text);
}

void CCalcDlg::ColorKeys() {
    SetControlColors(kResult, Colors::kResultText, Colors::kResultBack);
    for (const CalcKeyDef& k : CalcKeyTable()) {
        switch (k.color) {
            case KeyColor::Digit:
                SetControlColors(k.id, Colors::kDigitText, Colors::kWhite);
                break;
            case KeyColor::Operator:
                SetControlColors(k.id, Colors::kBlack, Colors::kLightGreen);
                break;
            case KeyColor::Tool:
                SetControlColors(k.id, Colors::kBlack, Colors::kLightOrange);
                break;
            case KeyColor::Mode:
                SetControlColors(k.id, Colors::kBlack, Colors::kLightBlue);
                break;
            case KeyColor::Edit:
                SetControlColors(k.id, Colors::kBlack, Colors::kLightPink);
                break;
            case KeyColor::Equals:
                SetControlColors(k.id, Colors::kEqualsText, Colors::kEqualsBack);
                break;
            // The engaged Shift is a button of its own, so its colours are set once and need no
            // change when the state flips.
            case KeyColor::Shift:
                SetControlColors(k.id, Colors::kShiftOnText, Colors::kBlack);
                break;
        }
    }
}

// Captions, enabling and visibility of every key for the Shift state and the base mode.
void CCalcDlg::ApplyKeypad() {
    for (const CalcKeyDef& k : CalcKeyTable()) {
        if (k.id == kHistory) {
            continue;  // enabled by the history, not the layout
        }
        KeyState s = KeypadKeyState(k.id, m_shift != 0, m_baseMode);
        // The table holds fixed captions for these two, "DEG" and "DEC"; their real ones follow
        // the angle mode and the base and are set after the loop.
        if (k.id != kAngle && k.id != kBase) {
            SetCaption(k.id, QString::fromLatin1(s.caption));
        }
        EnableControl(k.id, s.enabled);
        ShowControl(k.id, s.shown);
    }
    ShowAngleMode(*this, kAngle, m_angleMode);
    SetCaption(kBase, BaseName(m_baseMode));
    EnableControl(kHistory, m_history.Count() > 0);
}

void CCalcDlg::OnKey(int id) {
    m_lineKeys->Reset();
    const bool hasSelection = m_line->textCursor().hasSelection();
    if (IsTextKey(id)) {
        // The caption on show decides which face of the key acts: the SIN key types asin( while it
        // reads "ASIN". The caption must therefore be the one ApplyKeypad set.
        KeyEdit e = ResolveKeyEdit(id, Caption(id).toStdString(), hasSelection);
        const QString open = QString::fromStdString(e.open);
        const QString close = QString::fromStdString(e.close);
        switch (e.kind) {
            case KeyEdit::Insert:
                InsertText(QString::fromStdString(e.text));
                break;
            // Moving the cursor to the end of the selection drops the selection, so the sign is
            // added behind it and does not replace it: 2*3 selected, then "-", gives 2*3-.
            case KeyEdit::InsertAfterSelection: {
                QTextCursor c = m_line->textCursor();
                c.setPosition(c.selectionEnd());
                m_line->setTextCursor(c);
                InsertText(QString::fromStdString(e.text));
                break;
            }
            // The last argument is the index of the final character of open: 4 for "sqrt(", 0 for
            // a lone "(".
            case KeyEdit::Wrap:
                WrapSelection(m_line, open, close, static_cast<int>(open.size()) - 1);
                break;
            // The base of the root gets its brackets first. The second pass works from the cursor
            // the first one leaves, so the two cannot be swapped.
            case KeyEdit::WrapThenRoot:
                WrapSelection(m_line, "(", ")", 0);
                WrapSelection(m_line, open, close, static_cast<int>(open.size()) - 1);
                break;
            case KeyEdit::None:
                break;
        }
        FocusLine();
        return;
    }
    // Cases that return have a handler that focuses the line itself; the ones that break rely on
    // the FocusLine() at the end.
    switch (id) {
        case kEquals:
            OnEquals();
            return;
        case kHistory:
            OnHistory();
            return;
        // The two Shift ids name the state they show, not what a press does: pressing the "off"
        // button turns Shift on. It stays on until the other button is pressed.
        case kShiftOff:
            OnShift(true);
            break;
        case kShiftOn:
            OnShift(false);
            break;
        case kAngle:
            OnAngle();
            break;
        case kBase:
            OnBaseKey();
            return;
        case kMemory:
            OnMemory();
            break;
        case kConvert:
            OnConvert();
            break;
        case kMac:
            OnMac();
            break;
        // Without a selection the character to the left is selected first. At the start of the
        // line the move fails, nothing is selected and nothing is removed. DEL below does the same
        // to the right.
        case kBackspace: {
            QTextCursor c = m_line->textCursor();
            if (!c.hasSelection()) {
                c.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
            }
            c.removeSelectedText();
            m_line->setTextCursor(c);
            break;
        }
        case kDelete: {
            QTextCursor c = m_line->textCursor();
            if (!c.hasSelection()) {
                c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
            }
            c.removeSelectedText();
            m_line->setTextCursor(c);
            break;
        }
        // Removing a selection is an edit that can be undone, while QPlainTextEdit::clear() would
        // also drop the undo history.
        case kClear:
            m_line->selectAll();
            m_line->textCursor().removeSelectedText();
            break;
        default:
            break;
    }
    FocusLine();
}

void CCalcDlg::OnShift(bool on) {
    m_shift = on ? 1 : 0;
    ApplyKeypad();
}

void CCalcDlg::OnAngle() {
    ToggleAngleMode(*this, kAngle, m_angleMode);
}

// There are four ways out. An empty line or a failed macro leaves the history alone, an engine
// error records the expression, and a success records the result and the expression. m_hasResult
// ends up true for a success and false for the other three, which also set m_lastResult to 0.
void CCalcDlg::OnEquals() {
    CCalcEngine engine;
    m_errorText.clear();
    m_expression = WithoutLeadingBlanks(m_line->toPlainText());

    if (m_expression.isEmpty()) {
        m_errorText = "There is no expression.";
        SetResult("Expression is null.");
        m_lastResult = 0;
        m_hasResult = false;
    } else {
        bool macroFailed = false;
        m_errorText = FromEngineText(EvaluateWithMacros(
            ToEngineText(m_expression), m_profile,
            MacroContext{m_macroCount, m_angleMode, m_baseMode}, m_formula, engine, &macroFailed));
        if (macroFailed) {
            // A failed macro call leaves the history alone.
            m_lastResult = 0;
            m_hasResult = false;
            SetResult(m_errorText);
            Finish();
            return;
        }
        // From here m_expression is the line as typed, leading blanks included; the history keeps
        // that form, and the comparison with the newest entry needs it too.
        m_expression = m_line->toPlainText();
        if (!m_errorText.isEmpty()) {
            m_lastResult = 0;
            m_hasResult = false;
            SetResult(m_errorText);
            AddHistory(m_expression);
        } else {
            m_lastResult = engine.Result();
            m_hasResult = true;
            // Format may still set m_errorText, for a value it cannot write as a number.
            // m_hasResult is true even then, so readers of the result have to check the message as
            // well.
            const QString text = Format(m_lastResult);
            // The expression is added after its result so that it is the newest entry. 2+3 leaves
            // "=[D]5" and then "2+3"; pressing "=" again finds "2+3" on top and adds nothing.
            if (m_history.Empty() || QString::fromStdString(m_history.Newest()) != m_expression) {
                AddHistory("=" + QString::fromLatin1(BaseMarker(m_baseMode)) + text);
                AddHistory(m_expression);
            }
            SetResult(text);
        }
    }

    Finish();
}

// The whole line is left selected, so a typed digit starts a new expression, while the * key turns
// 2+3 into (2+3)*. m_formula outlives the evaluation, hence the clearing of its tokens.
void CCalcDlg::Finish() {
    m_lineKeys->Reset();
    m_formula.ClearTokens();
    FocusLine();
    m_line->selectAll();
    m_line->ensureCursorVisible();
}

void CCalcDlg::AddHistory(const QString& text) {
    m_history.AddHistory(text.toStdString());
    if (m_history.Count() > 0) {
        EnableControl(kHistory, true);
    }
}

void CCalcDlg::OnHistory() {
    if (const std::string* entry =
            RunHistoryPopup(m_host, m_history, QPoint(195, 95), PopupAlign::Right)) {
        InsertHistoryEntry(*entry);
    }
    FocusLine();
}

void CCalcDlg::OnBaseKey() {
    const std::vector<MenuItem> items = {{kBinary, "Binary"},
                                         {kOctal, "Octal"},
                                         {kDecimal, "Decimal"},
                                         {kHexadecimal, "Hexadecimal"}};
    const int chosen = m_host.TrackPopupMenu(items, QPoint(80, 90), PopupAlign::Left);
    // A choice of 0 means that nothing was picked. Others take the same route as a menu command.
    if (chosen != 0) {
        OnMenuCommand(chosen);
    }
    FocusLine();
}

// The base is stored first because ApplyKeypad and Format both read it. The result is rewritten in
// the new base, but the text in the expression line is not converted.
void CCalcDlg::SwitchBase(int target) {
    if (target != m_baseMode) {
        m_baseMode = target;
        ApplyKeypad();
        SetResult(Format(m_lastResult));
    }
    FocusLine();
}

void CCalcDlg::OnMemory() {
    // The popup gets the register by address, so it can change m_memory in place. The first value
    // tells it whether m_lastResult stands for a number or for an error.
    MemoryPopup popup{m_errorText.isEmpty(), m_lastResult, &m_memory};
    popup.recallMemory = [this] {
        const QString text = Format(m_memory, DisplayType::kFloating);
        if (!std::isfinite(m_memory)) {
            // An overflowed register holds no number to insert; its message goes where
            // results go.
            SetResult(text);
            return;
        }
        InsertText(text);
    };
    popup.recallMemVar = [this] {
        QString text;
        if (RecallMemVar(text)) {
            // Variables hold decimal text, so the text is read as decimal and written in the
            // current base.
            InsertText(Format(std::atof(ToEngineText(text).c_str()), DisplayType::kFloating));
        }
    };
    popup.storeMemVar = [this] {
        // Decimal is forced whatever the base, to match the recall above: FF stored in hexadecimal
        // is kept as 255 and comes back as FF.
        StoreMemVar(Format(m_lastResult, DisplayType::kFloating, BaseMode::kDecimal));
    };
    popup.pickConstant = [this] {
        CConstantsDlg dlg(m_host, m_screen, this);
        if (m_host.RunModal(dlg) == QDialog::Accepted) {
            // In decimal the constant goes in with the digits the dialog gave, untouched by the
            // precision setting. Another base needs the value converted, since the line is read in
            // that base.
            InsertText(m_baseMode == BaseMode::kDecimal
                           ? dlg.m_valueText
                           : Format(std::atof(ToEngineText(dlg.m_valueText).c_str()),
                                    DisplayType::kFloating));
        }
    };
    RunMemoryPopup(m_host, QPoint(189, 138), popup);
}

void CCalcDlg::OnMac() {
    QString open;
    QString close;
    if (RunMacroKey(m_profile, m_host, m_screen, this, m_macroCount, open, close)) {
        WrapSelection(m_line, open, close, static_cast<int>(open.size()) - 1);
    }
}

void CCalcDlg::OnEditMacro() {
    RunMacroEditor(m_macroCount);
    FocusLine();
}

void CCalcDlg::OnConvert() {
    CConverterDlg dlg(m_profile, m_host, m_screen, this);
    // A result of 0 is a value like any other; only none at all gives 1.
    if (!m_errorText.isEmpty() || !m_hasResult) {
        dlg.m_valueText = "1";
    } else {
        // Currency would hand over thousands separators the value field cannot read.
        const int type = m_configDlg->m_displayType == DisplayType::kCurrency
                             ? DisplayType::kFloating
                             : m_configDlg->m_displayType;
        dlg.m_valueText = Format(m_lastResult, type);
    }
    dlg.m_exponentPrecision = 12;
    dlg.m_classPos = m_classPos;
    dlg.m_inputTypePos = m_inputTypePos;
    dlg.m_outputTypePos = m_outputTypePos;
    dlg.m_memory = m_memory;
    dlg.m_memVars = MemVarAccessForTools();
    const int answer = m_host.RunModal(dlg);
    // Only the insertion depends on the answer. The list positions and the memory register are
    // copied back after a cancel too, so changes made to them in the converter are kept.
    if (answer == QDialog::Accepted) {
        InsertText(dlg.m_resultText);
    }
    m_classPos = dlg.m_classPos;
    m_inputTypePos = dlg.m_inputTypePos;
    m_outputTypePos = dlg.m_outputTypePos;
    m_memory = dlg.m_memory;
    update();
}

void CCalcDlg::OnEditUnitConvert() {
    RunUnitConvertEditor();
    FocusLine();
}

void CCalcDlg::OnConfig() {
    m_configDlg->m_startTab = CConfigDlg::kNormalTab;
    // The config dialog object lives as long as the calculator, because Format reads the display
    // type and precision from it at each call. Accepted changes therefore need just a fresh Format
    // of the last result.
    const int result = m_configDlg->Run();
    update();
    if (result == QDialog::Accepted && m_baseMode == BaseMode::kDecimal) {
        SetResult(Format(m_lastResult));
    }
    FocusLine();
}

void CCalcDlg::OnMenuCommand(int id) {
    switch (id) {
        case kBinary:
            SwitchBase(BaseMode::kBinary);
            return;
        case kOctal:
            SwitchBase(BaseMode::kOctal);
            return;
        case kDecimal:
            SwitchBase(BaseMode::kDecimal);
            return;
        case kHexadecimal:
            SwitchBase(BaseMode::kHexadecimal);
            return;
        default:
            CModeDlg::OnMenuCommand(id);
            return;
    }
}
