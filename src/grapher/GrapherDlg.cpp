/*
 * Collects graph equations and the limits of a window of the plane, checks them, and hands them to
 * a modal plot window. A formula goes from the edit line through OnAdd, which parses it, into the
 * combo box, and the combo's texts are the list that SaveSettings stores and OnPlot reads. Key
 * taps arrive in OnKey, which turns the key's current caption into a text edit or, when the
 * caption gives none, acts on the key's id. One engine, m_formula, serves both adding and
 * plotting, so its parsed state has to be used before the next Parse. The window fields stay plain
 * text until ExchangeWindow converts all four, and CheckRanges must accept them before a plot
 * opens.
 */
#include "grapher/GrapherDlg.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <vector>

#include "grapher/GraphViewDlg.h"
#include "grapher/GrapherKeypad.h"
#include "macros/MacroListDlg.h"
#include "macros/MacroStore.h"
#include "memory/ConstantsDlg.h"
#include "modes/AngleKey.h"
#include "modes/CommandBar.h"
#include "modes/Commands.h"
#include "modes/HistoryPopup.h"
#include "modes/LineKeys.h"
#include "modes/TextCrossing.h"
#include "platform/Caption.h"
#include "platform/Colors.h"
#include "platform/DataExchange.h"
#include "platform/ExpressionLine.h"
#include "profile/ProfileKeys.h"

using namespace GrapherKeys;

namespace {

const QString kCaption = QString::fromLatin1(kAppCaption);
const QColor kPlotBack(0, 151, 222);

// The window edits in the order they are exchanged and stored, with their entries.
struct WindowEdit {
    int id;
    ProfileStringKey key;
};
// ExchangeWindow takes these rows by position: 0 and 1 become m_xMin and m_xMax, 2 and 3 become
// m_yMin and m_yMax. Reordering the rows without changing it would swap the limits.
constexpr WindowEdit kWindowEdits[] = {
    {kXMin, ProfileKeys::kGraphXMin},
    {kXMax, ProfileKeys::kGraphXMax},
    {kYMin, ProfileKeys::kGraphYMin},
    {kYMax, ProfileKeys::kGraphYMax},
};
const ProfileListKey& kEquationKey = ProfileKeys::kGraphEquations;
// The combo is filled from this list and written back to it, so both must have the same limit.
// Changing one constant alone stops the build here.
static_assert(ProfileKeys::kGraphEquations.cap == CGrapherDlg::kMaxEquations);

// Joins the fixed controls, laid out by hand, with one push button for each row of the key table.
// Labels have the id -1 because no code addresses them.
ControlTable GrapherControls() {
    ControlTable table = {
        {kFormula, CtrlKind::Edit, "", 2, 2, 236, 20, CtrlNone, "Formula"},
        {kEquations, CtrlKind::ComboBox, "", 2, 25, 172, 60, CtrlNone, "Equations"},
        {kAdd, CtrlKind::PushButton, "A", 177, 24, 29, 20},
        {kDeleteEquation, CtrlKind::PushButton, "D", 209, 24, 29, 20},
        {-1, CtrlKind::Static, "X min", 2, 48, 34, 18},
        {kXMin, CtrlKind::Edit, "", 36, 48, 82, 18},
        {-1, CtrlKind::Static, "X max", 122, 48, 34, 18},
        {kXMax, CtrlKind::Edit, "", 156, 48, 82, 18},
        {-1, CtrlKind::Static, "Y min", 2, 68, 34, 18},
        {kYMin, CtrlKind::Edit, "", 36, 68, 82, 18},
        {-1, CtrlKind::Static, "Y max", 122, 68, 34, 18},
        {kYMax, CtrlKind::Edit, "", 156, 68, 82, 18},
        {kGrid, CtrlKind::CheckBox, "Grid", 2, 89, 54, 18},
        {kLine, CtrlKind::CheckBox, "Line", 60, 89, 54, 18},
        {kCoordinates, CtrlKind::CheckBox, "Coordinates", 118, 89, 120, 18},
    };
    for (const GrapherKeyDef& k : GrapherKeyTable()) {
        // The dialog starts unshifted, so the key that stands for the shifted state is hidden
        // until ApplyShift swaps the two.
        const unsigned style = k.id == kShiftOn ? CtrlHidden : CtrlNone;
        table.push_back({k.id, CtrlKind::PushButton, k.caption, k.x, k.y, k.w, k.h, style});
    }
    return table;
}

// "abcdefghijklmnopqr" -> "abcdefghijklmn..." for the messages that quote a formula.
QString Shortened(const QString& text, int longest, int kept) {
    // With longest 17 and kept 14, a text of 17 characters stays whole, and one of 18 becomes 14
    // characters plus three dots, 17 in all.
    return text.size() > longest ? text.left(kept) + "..." : text;
}

// The window is validated without a prompt while the dialog goes away.
class CQuietHost : public IHost {
public:
    // Every answer is given at once and nothing is shown: message boxes count as confirmed, menus
    // and file prompts as left without a choice. A failed conversion is then known only by the
    // return value of DdxDouble.
    int MessageBox(const QString&, const QString&, MsgIcon, MsgButtons) override { return IDOK; }
    int TrackPopupMenu(const std::vector<MenuItem>&, QPoint, PopupAlign) override { return 0; }
    QString GetOpenFileName(const QString&, const QString&) override { return {}; }
    QString GetSaveFileName(const QString&, const QString&, const QString&) override { return {}; }
    int RunModal(QDialog&) override { return 0; }
    void ShowInputPanel(bool) override {}
};

}  // namespace

CGrapherDlg::CGrapherDlg(const ModeContext& context)
    : CModeDlg(GrapherControls(), MenuResource(MenuRes::kGrapher), context) {
    m_formulaField = ControlAs<QLineEdit>(kFormula);
    m_equations = ControlAs<QComboBox>(kEquations);
    m_inputTarget = m_formulaField;
    for (const GrapherKeyDef& k : GrapherKeyTable()) {
        const int id = k.id;
        // The id is captured by value because the handler runs long after the loop. The caption is
        // not captured: OnKey reads it at each tap, since shift changes it.
        OnCommand(id, [this, id] { OnKey(id); });
        // A key tapped keeps the focus where it is: the formula field would lose its selection
        // with the focus, and the keys with a selection wrap it.
        Control(id)->setFocusPolicy(Qt::NoFocus);
    }
    OnCommand(kAdd, [this] { OnAdd(); });
    OnCommand(kDeleteEquation, [this] { OnDeleteEquation(); });
    OnCommand(kEquations, [this] { OnEquationChosen(); });
    for (int id : {kFormula, kXMin, kXMax, kYMin, kYMax}) {
        Control(id)->installEventFilter(this);
    }
    // The history callback is asked with positions from 0 while Entry is called with numbers from
    // 1, so position 0 fetches entry 1.
    CLineKeys::Attach(m_formulaField,
                      {[this] { OnKey(kClear); }, [this] { return m_history.Count(); },
                       [this](int i) { return QString::fromStdString(m_history.Entry(i + 1)); }});
    ColorKeys();
    ApplyPlotFont();
    // Opening comes last because OnInitDialog uses the field and combo pointers set above.
    InitDialog();
}

void CGrapherDlg::ApplyPlotFont() {
    QFont plotFont = NormalFont();
    plotFont.setBold(true);
    Control(kPlot)->setFont(plotFont);
}

void CGrapherDlg::Rescale(const CLogicalScreen& screen) {
    CModeDlg::Rescale(screen);
    // The bold font is derived from NormalFont(), so it is built again once the base class has
    // taken the new screen.
    ApplyPlotFont();
}

CGrapherDlg::~CGrapherDlg() {
    // Done in this destructor and not left to the base class: while this body runs, the members
    // still exist and virtual calls still reach this class's overrides. In a base destructor
    // neither would hold.
    DestroyWindow();
}

void CGrapherDlg::OnInitDialog() {
    m_angleMode = AngleMode::Read(m_profile);
    ShowAngleMode(*this, kAngle, m_angleMode);
    m_macroCount = CMacroStore(m_profile).ReadCount();
    m_history.Load(m_profile);

    const int count = ReadCount(m_profile, kEquationKey);
    // A and D follow the number of equations from the start: A is off when the list is full, D
    // when it is empty. OnAdd and OnDeleteEquation keep this up afterwards.
    EnableControl(kAdd, count < kMaxEquations);
    for (int i = 0; i < count; ++i) {
        m_equations->addItem(QString::fromStdString(m_profile.GetProfileString(
            kEquationKey.section, NumberedEntry(kEquationKey.stem, i), "")));
    }
    // With no equations the index is -1, which OnEquationChosen and OnDeleteEquation both treat as
    // no selection.
    m_equations->setCurrentIndex(count > 0 ? 0 : -1);
    EnableControl(kDeleteEquation, count > 0);

    for (const WindowEdit& w : kWindowEdits) {
        ControlAs<QLineEdit>(w.id)->setText(QString::fromStdString(ReadSetting(m_profile, w.key)));
    }
    // These three options start checked at each opening; SaveSettings does not store them.
    for (int id : {kGrid, kLine, kCoordinates}) {
        CheckControl(id, true);
    }
    EnableControl(kHistory, m_history.Count() > 0);
    FocusFormula();
    setWindowTitle(kCaption);
}

// Writes back what OnInitDialog reads, with the equations numbered from 0 in combo order, so the
// list returns in the same order.
void CGrapherDlg::SaveSettings() {
    AngleMode::Write(m_profile, m_angleMode);
    const int count = EquationCount();
    WriteCount(m_profile, kEquationKey, count);
    for (int i = 0; i < count; ++i) {
        m_profile.WriteProfileString(kEquationKey.section, NumberedEntry(kEquationKey.stem, i),
                                     m_equations->itemText(i).toStdString());
    }
    // A window text that is not a number keeps the stored one; OnMenuCommand told the user.
    CQuietHost quiet;
    for (const WindowEdit& w : kWindowEdits) {
        QLineEdit* edit = ControlAs<QLineEdit>(w.id);
        double value = 0;
        // Each field is judged alone: with "abc" in X min and "12" in X max, only X max is
        // written. The text is stored as typed, not reformatted from the number, and the limits
        // are not compared with each other here.
        if (DdxDouble(quiet, edit, value)) {
            WriteSetting(m_profile, w.key, edit->text().toStdString());
        }
    }
    m_history.Save(m_profile);
}

void CGrapherDlg::OnMenuCommand(int id) {
    const int mode = ModeOfCommand(id);
    // Exit and a change to another mode count as leaving. Choosing the present mode, or a command
    // for which ModeOfCommand gives 0, does not. The warning comes before the command is passed
    // on, while the fields can still be read.
    if (id == Cmd::kExit || (mode != 0 && mode != OwnMode())) {
        WarnAboutWindowOnLeaving();
    }
    CModeDlg::OnMenuCommand(id);
}

// The mode goes whatever the window holds; the one message it would give on Plot is shown
// first, so a field the store cannot take is not dropped without a word.
void CGrapherDlg::WarnAboutWindowOnLeaving() {
    CQuietHost quiet;
    for (const WindowEdit& w : kWindowEdits) {
        double value = 0;
        // The quiet host finds the first field that does not convert, and the second call repeats
        // the conversion with the real host so that its message appears. Returning here limits the
        // user to one message.
        if (!DdxDouble(quiet, ControlAs<QLineEdit>(w.id), value)) {
            DdxDouble(m_host, ControlAs<QLineEdit>(w.id), value);
            return;
        }
    }
    // All four fields have just converted, so no prompt is needed. This call brings m_xMin to
    // m_yMax up to date for the range check below.
    ExchangeWindow(false);
    const RangeCheck check = CheckRanges(GraphRanges{m_xMin, m_xMax, m_yMin, m_yMax});
    if (check != RangeCheck::Ok) {
        ShowError(QString::fromLatin1(RangeCheckMessage(check)));
    }
}

int CGrapherDlg::EquationCount() const {
    return m_equations->count();
}

// All or nothing: the numbers are gathered in a local array and reach the members only when all
// four have converted. A refused field therefore leaves the previous window intact. With prompt
// false the refusal is silent.
bool CGrapherDlg::ExchangeWindow(bool prompt) {
    CQuietHost quiet;
    IHost& host = prompt ? m_host : static_cast<IHost&>(quiet);
    double values[4];
    for (int i = 0; i < 4; ++i) {
        if (!DdxDouble(host, ControlAs<QLineEdit>(kWindowEdits[i].id), values[i])) {
            return false;
        }
    }
    m_xMin = values[0];
    m_xMax = values[1];
    m_yMin = values[2];
    m_yMax = values[3];
    return true;
}

bool CGrapherDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_formulaField && event->type() == QEvent::KeyPress) {
        // Return adds the formula as A does; Ctrl+Return plots.
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter on the numeric pad carries the keypad modifier. Masking it out lets that key match
        // the plain and Ctrl cases like the main Return.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (mods == Qt::NoModifier) {
                // Return is consumed even when the list is full and A is disabled, so it does not
                // travel on to the dialog's own handling. Return with other modifiers, such as
                // Shift, does go on to the base class.
                if (IsControlEnabled(kAdd)) {
                    OnAdd();
                }
                return true;
            }
            if (mods == Qt::ControlModifier) {
                OnPlot();
                return true;
            }
        }
    }
    // The last edit to receive the focus is remembered for OnMemory, which recalls a value into
    // it. The input panel shows for the window fields and hides for the formula, which the
    // dialog's own keys fill. The event is still passed on, since the edit needs it too.
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_formulaField) {
            m_inputTarget = m_formulaField;
            m_host.ShowInputPanel(false);
        } else if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
            m_inputTarget = edit;
            m_host.ShowInputPanel(true);
        }
    }
    return CModeDlg::eventFilter(watched, event);
}

void CGrapherDlg::ColorKeys() {
    for (const GrapherKeyDef& k : GrapherKeyTable()) {
        switch (k.color) {
            case GrapherKeyColor::Digit:
                SetControlColors(k.id, Colors::kDigitText, Colors::kWhite);
                break;
            case GrapherKeyColor::Function:
                SetControlColors(k.id, Colors::kBlack, Colors::kLightGreen);
                break;
            case GrapherKeyColor::Tool:
                SetControlColors(k.id, Colors::kBlack, Colors::kLightOrange);
                break;
            case GrapherKeyColor::Angle:
                SetControlColors(k.id, Colors::kBlack, Colors::kLightBlue);
                break;
            case GrapherKeyColor::Edit:
                SetControlColors(k.id, Colors::kBlack, Colors::kLightPink);
                break;
            case GrapherKeyColor::Plot:
                SetControlColors(k.id, Colors::kEqualsText, kPlotBack);
                break;
            case GrapherKeyColor::XVar:
                SetControlColors(k.id, Colors::kDigitText, Colors::kLightGreen);
                break;
            case GrapherKeyColor::Shift:
                SetControlColors(k.id, Colors::kShiftOnText, Colors::kBlack);
                break;
        }
    }
    // These controls come from the fixed part of GrapherControls, so the loop over the key table
    // does not reach them.
    SetControlColors(kAdd, Colors::kBlack, Colors::kLightOrange);
    SetControlColors(kDeleteEquation, Colors::kBlack, Colors::kLightOrange);
    for (int id : {kGrid, kLine, kCoordinates}) {
        SetControlColors(id, Colors::kBlack, Colors::kLightGreen);
    }
}

void CGrapherDlg::FocusFormula() {
    m_formulaField->setFocus();
}

void CGrapherDlg::ShowError(const QString& text) {
    m_errorText = text;
    m_host.MessageBox(text, kCaption, MsgIcon::Stop, MsgButtons::Ok);
}

// The caption and the presence of a selection decide the edit, so the same key id can insert
// different text once shift has changed its caption. A new key that only types text needs no case
// here; one that acts needs a case under None.
void CGrapherDlg::OnKey(int id) {
    const GrapherKeyEdit e =
        ResolveGrapherKeyEdit(Caption(id).toStdString(), m_formulaField->hasSelectedText());
    const QString open = QString::fromStdString(e.open);
    const QString close = QString::fromStdString(e.close);
    switch (e.kind) {
        case GrapherKeyEdit::Insert:
            ::InsertText(m_formulaField, QString::fromStdString(e.text));
            break;
        case GrapherKeyEdit::Wrap:
            // The last argument is the length of the opening text less one: for an opening such as
            // "sin(" it is 3.
            WrapSelection(m_formulaField, open, close, static_cast<int>(open.size()) - 1);
            break;
        case GrapherKeyEdit::WrapThenRoot:
            // Brackets go around the selection first and the opening and closing text second, so
            // the brackets end up on the inside. Swapping the calls would change the formula.
            WrapSelection(m_formulaField, "(", ")", 0);
            WrapSelection(m_formulaField, open, close, static_cast<int>(open.size()) - 1);
            break;
        case GrapherKeyEdit::None:
            switch (id) {
                case kPlot:
                    OnPlot();
                    // Plot and History return directly because they settle the focus themselves.
                    // In particular, OnPlot leaves it alone when a window field is refused, and
                    // the shared FocusFormula below would pull it away.
                    return;
                case kHistory:
                    OnHistory();
                    return;
                // The shift keys are named for the state they show, not the one they bring:
                // tapping kShiftOff turns shift on, and tapping kShiftOn turns it off.
                case kShiftOff:
                    OnShift(true);
                    break;
                case kShiftOn:
                    OnShift(false);
                    break;
                case kAngle:
                    OnAngle();
                    break;
                case kMemory:
                    OnMemory();
                    break;
                case kMac:
                    OnMac();
                    break;
                case kBackspace:
                    if (m_formulaField->hasSelectedText()) {
                        m_formulaField->del();
                    } else {
                        m_formulaField->backspace();
                    }
                    break;
                case kDelete:
                    m_formulaField->del();
                    break;
                case kClear:
                    m_formulaField->clear();
                    break;
                default:
                    break;
            }
            break;
    }
    FocusFormula();
}

void CGrapherDlg::OnShift(bool on) {
    m_shift = on ? 1 : 0;
    ApplyShift();
}

void CGrapherDlg::ApplyShift() {
    for (const GrapherKeyDef& k : GrapherKeyTable()) {
        // The two shift keys trade places instead of changing caption, and the angle key's caption
        // shows the angle mode, which a caption from the table would overwrite.
        if (k.id == kShiftOff || k.id == kShiftOn || k.id == kAngle) {
            continue;
        }
        // This changes more than the look: OnKey resolves a tap from the caption, so the new text
        // is also the key's new meaning.
        SetCaption(k.id, QString::fromLatin1(m_shift != 0 ? k.shiftCaption : k.caption));
    }
    ShowControl(kShiftOff, m_shift == 0);
    ShowControl(kShiftOn, m_shift != 0);
}

void CGrapherDlg::OnAngle() {
    ToggleAngleMode(*this, kAngle, m_angleMode);
}

void CGrapherDlg::AddHistory(const QString& text) {
    m_history.AddHistory(text.toStdString());
    EnableControl(kHistory, true);
}

// Returns true only when the formula has joined the list; OnPlot relies on that to go on. Each
// refusal shows its message and leaves the text in the field for correction.
bool CGrapherDlg::OnAdd() {
    const QString text = WithoutLeadingBlanks(m_formulaField->text());
    if (text.isEmpty()) {
        ShowError("Equation is null.");
        FocusFormula();
        return false;
    }
    // Recorded before the remaining checks, so a formula refused for its syntax, as a duplicate or
    // for a full list can still be recalled from the history.
    AddHistory(text);
    if (EquationCount() >= kMaxEquations) {
        ShowError(QString::asprintf("%s %d", "Maximum of graph equation is", kMaxEquations));
        FocusFormula();
        return false;
    }
    m_formula.SetArgType(FormulaArgs::kX);
    m_formula.Parse(ToEngineText(text));
    // After Parse, a non-empty result text is the engine's error message, and an empty one means
    // the formula was accepted. OnPlot uses the same test.
    if (!m_formula.ResultText().empty()) {
        ShowError(FromEngineText(m_formula.ResultText()));
        FocusFormula();
        return false;
    }
    // Duplicates are compared as text, not as functions: "x+1" and "x + 1" can both be added, and
    // so can formulas that differ only in case.
    if (m_equations->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0) {
        ShowError(Shortened(text, 17, 14) + " is added already.");
        FocusFormula();
        return false;
    }
    m_equations->addItem(text);
    m_equations->setCurrentIndex(EquationCount() - 1);
    m_formulaField->clear();
    if (EquationCount() >= kMaxEquations) {
        EnableControl(kAdd, false);
    }
    EnableControl(kDeleteEquation, true);
    m_host.ShowInputPanel(false);
    // The list keeps only the text, and OnPlot parses it again, so nothing from this parse is
    // needed later.
    m_formula.ClearTokens();
    FocusFormula();
    return true;
}

void CGrapherDlg::OnDeleteEquation() {
    const int answer =
        m_host.MessageBox("Are you sure you want to delete the selected graph equation?", kCaption,
                          MsgIcon::Question, MsgButtons::YesNo);
    if (answer == IDYES) {
        const int selected = m_equations->currentIndex();
        if (selected >= 0) {
            m_equations->removeItem(selected);
            // The selection moves to the equation before the deleted one: removing index 2 selects
            // 1. Removing index 0 selects the new first one, and removing the last remaining one
            // leaves -1.
            m_equations->setCurrentIndex(EquationCount() == 0 ? -1
                                         : selected > 0       ? selected - 1
                                                              : 0);
        }
        if (EquationCount() == 0) {
            EnableControl(kDeleteEquation, false);
        } else {
            EnableControl(kAdd, true);
        }
    }
    FocusFormula();
}

void CGrapherDlg::OnEquationChosen() {
    const int selected = m_equations->currentIndex();
    if (selected >= 0) {
        // The equation is copied into the field and stays in the list, so adding an edited copy
        // makes a second equation and does not replace the first.
        m_formulaField->setText(m_equations->itemText(selected));
    }
}

void CGrapherDlg::OnHistory() {
    // A null entry means nothing was picked, and the formula stays as it was.
    if (const std::string* entry =
            RunHistoryPopup(m_host, m_history, QPoint(147, 175), PopupAlign::Right)) {
        ::InsertText(m_formulaField, QString::fromStdString(*entry));
    }
    FocusFormula();
}

void CGrapherDlg::OnMemory() {
    const std::vector<MenuItem> items = {
        {kRecallMemVar, "ReCall MemVar"}, MenuItem::Separator(), {kConstants, "Constants"}};
    switch (m_host.TrackPopupMenu(items, QPoint(210, 56), PopupAlign::Right)) {
        case kConstants: {
            CConstantsDlg dlg(m_host, m_screen, this);
            if (m_host.RunModal(dlg) == QDialog::Accepted) {
                ::InsertText(m_formulaField, dlg.m_valueText);
            }
            break;
        }
        case kRecallMemVar: {
            QString text;
            if (RecallMemVar(text)) {
                // A recalled value joins the formula as a piece of text but replaces a window
                // field whole, since digits inserted into "-10" would form another number.
                // Constants, by contrast, go to the formula whichever field was last used.
                if (m_inputTarget == m_formulaField) {
                    ::InsertText(m_formulaField, text);
                } else if (auto* edit = qobject_cast<QLineEdit*>(m_inputTarget)) {
                    edit->setText(text);
                    edit->selectAll();
                }
            }
            break;
        }
        default:
            break;
    }
}

void CGrapherDlg::OnMac() {
    QString open;
    QString close;
    if (RunMacroKey(m_profile, m_host, m_screen, this, m_macroCount, open, close)) {
        WrapSelection(m_formulaField, open, close, static_cast<int>(open.size()) - 1);
    }
}

void CGrapherDlg::OnEditMacro() {
    RunMacroEditor(m_macroCount);
    // This handler is not reached through OnKey, so it returns the focus itself, unlike OnMac and
    // OnMemory.
    FocusFormula();
}

void CGrapherDlg::OnPlot() {
    // The fields are converted before anything else, so a field that is not a number stops the
    // plot before a typed formula is added to the list.
    if (!ExchangeWindow(true)) {
        return;
    }
    m_host.ShowInputPanel(false);
    if (EquationCount() == 0) {
        // A typed formula is added only when the list is empty; otherwise it is left out of the
        // plot. The test is on the raw text, so a field holding just blanks passes here and is
        // refused by OnAdd with its own message.
        if (m_formulaField->text().isEmpty()) {
            ShowError("Please, Add a graph equation.");
            FocusFormula();
            return;
        }
        if (!OnAdd()) {
            return;
        }
    }
    const GraphRanges ranges{m_xMin, m_xMax, m_yMin, m_yMax};
    // An equation added just above stays in the list even if the window is refused here, so the
    // user has only the limits to correct.
    const RangeCheck check = CheckRanges(ranges);
    if (check != RangeCheck::Ok) {
        ShowError(QString::fromLatin1(RangeCheckMessage(check)));
        FocusFormula();
        return;
    }

    CGraphViewDlg view(m_profile, m_host, m_screen, this);
    for (int k = 0; k < EquationCount(); ++k) {
        const QString text = m_equations->itemText(k);
        m_formula.SetArgType(FormulaArgs::kX);
        // Each text is parsed again because the list may come from the profile, where nothing has
        // checked it. The first one that fails is selected and put in the field, and the function
        // returns before the view is run.
        m_formula.Parse(ToEngineText(text));
        if (!m_formula.ResultText().empty()) {
            m_equations->setCurrentIndex(k);
            m_formulaField->setText(text);
            ShowError(Shortened(text, 7, 5) + " : " + FromEngineText(m_formula.ResultText()));
            FocusFormula();
            return;
        }
        // The engine is handed over straight after its Parse, because the next turn of the loop
        // reuses it for another equation.
        view.m_model.AddEquation(CGraphModel::TitlePrefix(k) + text.toStdString(), m_formula);
    }
    // The model has to be complete before RunModal: opening the view samples the curves once,
    // using the angle mode and window set here.
    view.m_model.SetAngleMode(m_angleMode);
    view.m_model.SetGivenRanges(ranges);
    view.m_model.SetGrid(IsControlChecked(kGrid));
    view.m_model.SetLine(IsControlChecked(kLine));
    view.m_model.SetCoordinates(IsControlChecked(kCoordinates));
    view.m_model.ShowDataPoints(false);
    m_host.RunModal(view);
    m_formula.ClearTokens();
    FocusFormula();
}
