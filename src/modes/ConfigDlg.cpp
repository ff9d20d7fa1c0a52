/*
 * Edits the display settings of two tabs that share one set of format controls. m_shownDisplayType
 * and m_shownPrecision hold what those controls show, while each tab has its own pair of members.
 * ShowTab copies a tab's pair into the shown pair, and leaving the tab or pressing OK copies it
 * back once TakeValues accepts the fields. Only OnOK writes to the profile, so Cancel leaves the
 * stored settings as they were. The constructor loads nothing: ReadSettings has to run before Run
 * for the dialog to start from the stored values.
 */
#include "modes/ConfigDlg.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <algorithm>

#include "format/NumberFormat.h"
#include "platform/Caption.h"
#include "platform/DataExchange.h"
#include "profile/ProfileKeys.h"

using namespace ProfileKeys;

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 290;
constexpr int kTabHeight = 24;

// The radio buttons in display type order (0 to 4).
constexpr int kTypeRadios[] = {CConfigDlg::kFloatingId, CConfigDlg::kFixedId,
                               CConfigDlg::kScientificId, CConfigDlg::kCurrencyId,
                               CConfigDlg::kEngineeringId};

// ShowTab shows these on the Matrix tab and hides them on the Normal tab; controls not listed stay
// visible on both.
constexpr int kMatrixOnly[] = {
    CConfigDlg::kRowsId,        CConfigDlg::kColsId,          CConfigDlg::kTextAlignId,
    CConfigDlg::kColumnWidthId, CConfigDlg::kSizeLabelId,     CConfigDlg::kAlignLabelId,
    CConfigDlg::kWidthLabelId,  CConfigDlg::kRecommendMarkId, CConfigDlg::kRecommendNoteId};

const ControlTable kControls = {
    {CConfigDlg::kFormattingLabelId, CtrlKind::Static, "Normal Display Formatting", 8, 6, 224, 16,
     CtrlBold},
    {CConfigDlg::kFloatingId, CtrlKind::RadioButton, "Floating Point", 16, 26, 120, 18, CtrlGroup},
    {CConfigDlg::kFixedId, CtrlKind::RadioButton, "Fixed Point", 16, 44, 216, 18},
    {CConfigDlg::kScientificId, CtrlKind::RadioButton, "Scientific Notation", 16, 62, 216, 18},
    {CConfigDlg::kCurrencyId, CtrlKind::RadioButton, "Currency-Punctuated at thousands", 16, 80,
     216, 18},
    {CConfigDlg::kEngineeringId, CtrlKind::RadioButton, "Engineering Notation", 16, 98, 216, 18},
    // After the radio buttons, which form one group only while they follow each other.
    {CConfigDlg::kRecommendMarkId, CtrlKind::Static, "(R)", 136, 26, 30, 18},
    {-1, CtrlKind::Static, "Precision :", 16, 122, 62, 20},
    {CConfigDlg::kPrecisionId, CtrlKind::Edit, "", 80, 122, 30, 20, CtrlNumber},
    {CConfigDlg::kRecommendNoteId, CtrlKind::Static, ", (R) = Recommend", 114, 122, 122, 20},
    {CConfigDlg::kSizeLabelId, CtrlKind::Static, "Default Matrix Size :", 8, 152, 134, 16},
    {CConfigDlg::kRowsId, CtrlKind::ComboBox, "", 144, 152, 42, 120},
    {CConfigDlg::kColsId, CtrlKind::ComboBox, "", 192, 152, 42, 120},
    {CConfigDlg::kAlignLabelId, CtrlKind::Static, "Text Align :", 8, 178, 134, 16},
    {CConfigDlg::kTextAlignId, CtrlKind::ComboBox, "", 144, 178, 90, 40},
    {CConfigDlg::kWidthLabelId, CtrlKind::Static, "Default Column Width :", 8, 202, 134, 20},
    {CConfigDlg::kColumnWidthId, CtrlKind::Edit, "", 144, 202, 42, 20, CtrlNumber},
    {CConfigDlg::kOkId, CtrlKind::DefPushButton, "OK", 44, 234, 70, 24},
    {CConfigDlg::kCancelId, CtrlKind::PushButton, "Cancel", 126, 234, 70, 24},
    {CConfigDlg::kTabId, CtrlKind::TabControl, "", 0, kHeight - kTabHeight, kWidth, kTabHeight},
};

// Floating Point and Currency take no precision, so the field is disabled for them.
bool PrecisionApplies(int displayType) {
    return displayType == DisplayType::kFixed || displayType == DisplayType::kScientific ||
           displayType == DisplayType::kEngineering;
}

}  // namespace

CConfigDlg::CConfigDlg(IProfile& profile, IHost& host, const CLogicalScreen& screen,
                       QWidget* parent)
    : CDialogBase(kControls, kAppCaption, host, screen, parent), m_profile(profile) {
    SetLogicalSize(kWidth, kHeight);

    if (auto* tabs = ControlAs<QTabBar>(kTabId)) {
        tabs->setShape(QTabBar::RoundedSouth);
        tabs->setExpanding(true);
        tabs->setDrawBase(false);
        tabs->addTab("Normal");
        tabs->addTab("Matrix");
        tabs->setGeometry(Physical(QRect(0, kHeight - kTabHeight, kWidth, kTabHeight)));
    }
    for (int id : {int(kRowsId), int(kColsId)}) {
        if (auto* list = ControlAs<QComboBox>(id)) {
            // Index n - 1 holds the number n, which OnOpen and OnOK rely on: a size of 3 is index
            // 2.
            for (int n = 1; n <= 10; ++n) {
                list->addItem(QString::number(n));
            }
        }
    }
    if (auto* align = ControlAs<QComboBox>(kTextAlignId)) {
        // The index is the stored value: 0 for Left, 1 for Right.
        align->addItems({"Left", "Right"});
    }
    for (int type = 0; type < 5; ++type) {
        // A click only enables or disables the precision field; the choice itself is picked up
        // later by TakeValues.
        OnCommand(kTypeRadios[type], [this, type] { EnablePrecision(type); });
    }
    for (int id : {int(kPrecisionId), int(kColumnWidthId)}) {
        if (QWidget* edit = Control(id)) {
            // Lets eventFilter see when the focus reaches one of the two number fields.
            edit->installEventFilter(this);
        }
    }
    OnCommand(kTabId, [this] { OnTabChanged(); });
    OnCommand(kOkId, [this] { OnOK(); });
    OnCommand(kCancelId, [this] { reject(); });
    PlaceMarks();
}

// Takes the stored numbers as they are; OnOpen brings them into range.
void CConfigDlg::ReadSettings() {
    m_matrixDisplayType = ReadSetting(m_profile, kMatrixDisplayType);
    m_matrixPrecision = ReadSetting(m_profile, kMatrixPrecision);
    m_matrixDefaultRows = ReadSetting(m_profile, kMatrixDefaultRows);
    m_matrixDefaultCols = ReadSetting(m_profile, kMatrixDefaultCols);
    m_matrixTextAlign = ReadSetting(m_profile, kMatrixTextAlign);
    m_matrixColumnWidth = ReadSetting(m_profile, kMatrixColumnWidth);
    m_displayType = ReadSetting(m_profile, kDisplayType);
    m_precision = ReadSetting(m_profile, kPrecision);
}

int CConfigDlg::Run() {
    OnOpen();
    return m_host.RunModal(*this);
}

void CConfigDlg::OnOpen() {
    // A hand-edited store may hold values outside the dialog's ranges; they are brought into
    // them, so no radio button is left unchecked and no hidden or disabled field refuses OK.
    // A display type outside 0..3 already shows as Engineering Notation.
    auto type = [](int t) { return t >= 0 && t <= 3 ? t : 4; };
    // A stored 7 or -1 becomes 4, while 3 stays Currency.
    m_displayType = type(m_displayType);
    m_matrixDisplayType = type(m_matrixDisplayType);
    m_precision = std::clamp(m_precision, 0, 12);
    m_matrixPrecision = std::clamp(m_matrixPrecision, 0, 12);
    m_matrixColumnWidth = std::clamp(m_matrixColumnWidth, 25, 100);
    m_matrixDefaultRows = std::clamp(m_matrixDefaultRows, 1, 10);
    m_matrixDefaultCols = std::clamp(m_matrixDefaultCols, 1, 10);
    m_matrixTextAlign = std::clamp(m_matrixTextAlign, 0, 1);
    if (auto* rows = ControlAs<QComboBox>(kRowsId)) {
        rows->setCurrentIndex(std::clamp(m_matrixDefaultRows - 1, 0, 9));
    }
    if (auto* cols = ControlAs<QComboBox>(kColsId)) {
        cols->setCurrentIndex(std::clamp(m_matrixDefaultCols - 1, 0, 9));
    }
    if (auto* align = ControlAs<QComboBox>(kTextAlignId)) {
        align->setCurrentIndex(std::clamp(m_matrixTextAlign, 0, 1));
    }
    // Only 1 opens the Matrix tab; any other start value opens the Normal tab.
    const int tab = m_startTab == 1 ? kMatrixTab : kNormalTab;
    if (auto* tabs = ControlAs<QTabBar>(kTabId)) {
        // Keeps the tab bar from emitting currentChanged, so OnTabChanged cannot read controls
        // that ShowTab has yet to fill.
        const QSignalBlocker blocker(tabs);
        tabs->setCurrentIndex(tab);
    }
    ShowTab(tab);
}

int CConfigDlg::CurrentTab() const {
    auto* tabs = ControlAs<QTabBar>(kTabId);
    return tabs ? tabs->currentIndex() : kNormalTab;
}

// Overwrites the shown pair and the controls with the given tab's values, so a caller leaving
// another tab has to save that tab's pair first.
void CConfigDlg::ShowTab(int tab) {
    const bool matrix = tab == kMatrixTab;
    for (int id : kMatrixOnly) {
        ShowControl(id, matrix);
    }
    SetCaption(kFormattingLabelId,
               matrix ? "Matrix Display Formatting" : "Normal Display Formatting");
    m_shownDisplayType = matrix ? m_matrixDisplayType : m_displayType;
    m_shownPrecision = matrix ? m_matrixPrecision : m_precision;
    m_tabOnScreen = tab;
    EnablePrecision(m_shownDisplayType);
    PutValues();
}

// The tab bar has already switched when this runs, so m_tabOnScreen, not the bar, tells whose
// values are still in the controls. Those are checked and saved under the tab being left before
// ShowTab replaces them.
void CConfigDlg::OnTabChanged() {
    const int newTab = CurrentTab();
    const int leftTab = m_tabOnScreen;
    if (newTab == leftTab) {
        return;
    }
    if (TakeValues() == Field::None) {
        if (leftTab == kNormalTab) {
            m_displayType = m_shownDisplayType;
            m_precision = m_shownPrecision;
        } else {
            m_matrixDisplayType = m_shownDisplayType;
            m_matrixPrecision = m_shownPrecision;
        }
        ShowTab(newTab);
        return;
    }
    // A refused field keeps the user on the old tab: the precision text returns to the value last
    // saved for that tab, and the tab bar is set back without a signal that would start this
    // method again.
    DdxSetInt(ControlAs<QLineEdit>(kPrecisionId),
              leftTab == kNormalTab ? m_precision : m_matrixPrecision);
    if (auto* tabs = ControlAs<QTabBar>(kTabId)) {
        const QSignalBlocker blocker(tabs);
        tabs->setCurrentIndex(leftTab);
    }
}

void CConfigDlg::OnOK() {
    // A refusal leaves the dialog open with nothing written. Here only a refused precision has its
    // text put back.
    const Field refused = TakeValues();
    if (refused != Field::None) {
        if (refused == Field::Precision) {
            DdxSetInt(ControlAs<QLineEdit>(kPrecisionId),
                      m_tabOnScreen == kNormalTab ? m_precision : m_matrixPrecision);
        }
        return;
    }
    // Only the visible tab has to be copied back. The other one was saved when it was left, or was
    // not shown and still holds the values from OnOpen.
    if (m_tabOnScreen == kMatrixTab) {
        m_matrixDisplayType = m_shownDisplayType;
        m_matrixPrecision = m_shownPrecision;
    } else {
        m_displayType = m_shownDisplayType;
        m_precision = m_shownPrecision;
    }
    if (auto* rows = ControlAs<QComboBox>(kRowsId)) {
        m_matrixDefaultRows = rows->currentIndex() + 1;
    }
    if (auto* cols = ControlAs<QComboBox>(kColsId)) {
        m_matrixDefaultCols = cols->currentIndex() + 1;
    }
    if (auto* align = ControlAs<QComboBox>(kTextAlignId)) {
        m_matrixTextAlign = align->currentIndex();
    }
    CProfileWrites group(m_profile);
    // Both tabs are written whichever is visible, and with the ranges of OnOpen applied: a stored
    // precision of 40 that was not edited is saved as 12.
    WriteSetting(m_profile, kDisplayType, m_displayType);
    WriteSetting(m_profile, kPrecision, m_precision);
    WriteSetting(m_profile, kMatrixDisplayType, m_matrixDisplayType);
    WriteSetting(m_profile, kMatrixPrecision, m_matrixPrecision);
    WriteSetting(m_profile, kMatrixDefaultRows, m_matrixDefaultRows);
    WriteSetting(m_profile, kMatrixDefaultCols, m_matrixDefaultCols);
    WriteSetting(m_profile, kMatrixTextAlign, m_matrixTextAlign);
    WriteSetting(m_profile, kMatrixColumnWidth, m_matrixColumnWidth);
    accept();
}

// Reads the controls into the shown pair and the column width, and names the first field refused.
// The display type is taken before the checks, so it stays changed after a refusal. The column
// width is checked on the Normal tab too, where it is hidden; it passes there because PutValues
// filled it and the Matrix tab cannot be left with a refused width.
CConfigDlg::Field CConfigDlg::TakeValues() {
    for (int type = 0; type < 5; ++type) {
        auto* radio = ControlAs<QRadioButton>(kTypeRadios[type]);
        if (radio && radio->isChecked()) {
            m_shownDisplayType = type;
        }
    }
    if (!DdxIntRange(m_host, ControlAs<QLineEdit>(kPrecisionId), m_shownPrecision, 0, 12)) {
        return Field::Precision;
    }
    if (!DdxIntRange(m_host, ControlAs<QLineEdit>(kColumnWidthId), m_matrixColumnWidth, 25, 100)) {
        return Field::ColumnWidth;
    }
    return Field::None;
}

void CConfigDlg::PutValues() {
    for (int type = 0; type < 5; ++type) {
        if (auto* radio = ControlAs<QRadioButton>(kTypeRadios[type])) {
            // Qt ignores setChecked(false) on the checked button of an exclusive group; the old
            // button goes off when the new one is checked.
            radio->setChecked(type == m_shownDisplayType);
        }
    }
    DdxSetInt(ControlAs<QLineEdit>(kPrecisionId), m_shownPrecision);
    DdxSetInt(ControlAs<QLineEdit>(kColumnWidthId), m_matrixColumnWidth);
}

void CConfigDlg::EnablePrecision(int displayType) {
    EnableControl(kPrecisionId, PrecisionApplies(displayType));
}

// The marks sit right after the texts they annotate, whatever width the font gives them.
void CConfigDlg::PlaceMarks() {
    const int gap = m_screen.ToPhysical(3);
    QWidget* floating = Control(kFloatingId);
    QWidget* mark = Control(kRecommendMarkId);
    if (floating && mark) {
        // sizeHint is the room the button's text needs. The control itself is 120 units wide,
        // which would put the mark at 136 however short the text is.
        mark->move(floating->x() + floating->sizeHint().width() + gap, mark->y());
    }
    QWidget* precision = Control(kPrecisionId);
    QWidget* note = Control(kRecommendNoteId);
    if (precision && note) {
        note->move(precision->geometry().right() + gap, note->y());
    }
}

// Asks for the input panel when a watched field gains the focus, then passes the event on to the
// base class, so the field still handles it.
bool CConfigDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        m_host.ShowInputPanel(true);
    }
    return CDialogBase::eventFilter(watched, event);
}
