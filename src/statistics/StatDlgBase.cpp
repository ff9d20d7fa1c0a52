/*
 * Ties the data entry of a statistics dialog to its result line, display settings and kept rows.
 * SetUpData wraps the callbacks it is given, so that a change of the rows empties the result line
 * before the derived dialog hears of it. ShowResult stores the value and its error text, which
 * copying and storing to memory read later. m_data is null until SetUpData has run, so the
 * overrides check it first. Leaving by a command may ask about changed rows, while SaveSettings
 * never asks.
 */
#include "statistics/StatDlgBase.h"

#include <QLineEdit>
#include <QPushButton>

#include "modes/Commands.h"
#include "modes/ConfigDlg.h"
#include "modes/LineKeys.h"
#include "platform/Caption.h"
#include "platform/Colors.h"
#include "statistics/StatStateFile.h"

CStatDlgBase::CStatDlgBase(const ControlTable& controls, int menuResource,
                           const ModeContext& context)
    : CModeDlg(controls, MenuResource(menuResource), context),
      m_format(FormatVariants::Statistics()) {
    m_configDlg = std::make_unique<CConfigDlg>(m_profile, m_host, m_screen, this);
    m_configDlg->ReadSettings();
    setWindowTitle(kAppCaption);
}

// Called here because the members still exist; by the time the base destructor runs they are gone.
CStatDlgBase::~CStatDlgBase() {
    DestroyWindow();
}

void CStatDlgBase::SetUpData(CStatDataList::Setup setup) {
    setup.lastResult = [this](double& value) {
        value = m_lastResult;
        return m_errorText.isEmpty();
    };
    // Memory values in Floating Point with the configured precision.
    setup.memoryText = [this](double value) {
        // A formatter of its own leaves the display type of m_format alone. The precision is read
        // at each call, so a later change in the configuration applies.
        CNumberFormat format(FormatVariants::Statistics());
        format.m_displayType = DisplayType::kFloating;
        format.m_precision = m_configDlg->m_precision;
        return QString::fromLatin1(format.FormatNumber(value));
    };
    std::function<void()> onChange = std::move(setup.onChange);
    setup.onChange = [this, onChange] {
        ClearResult();
        if (onChange) {
            onChange();
        }
    };
    setup.memVars = MemVarAccessForTools();
    // Read before setup is moved from, since the state file needs it below.
    const int variables = setup.variables;
    m_data = std::make_unique<CStatDataList>(*this, std::move(setup));
    // Esc empties the entry field it is typed in; the statistics keep no history.
    for (int id : {CStatDataList::kX, CStatDataList::kY, CStatDataList::kCount}) {
        if (auto* field = qobject_cast<QLineEdit*>(Control(id))) {
            CLineKeys::Attach(field, {[field] { field->clear(); }, {}, {}});
        }
    }
    OfferCopyResult(Control(CStatDataList::kResult));
    m_stateFile = std::make_unique<CStatStateFile>(variables);
    CStatList kept(variables);
    if (m_stateFile->Take(kept)) {
        m_data->Restore(std::move(kept));
    }
    ColorDataControls();
    Control(CStatDataList::kX)->setFocus();
}

void CStatDlgBase::ColorDataControls() {
    using Id = CStatDataList::Id;
    SetControlColors(Id::kResult, Colors::kResultText, Colors::kResultBack);
    for (int id : {Id::kAdd, Id::kMem, Id::kOk, Id::kCancel}) {
        SetControlColors(id, Colors::kBlack, Colors::kLightOrange);
    }
    for (int id : {Id::kEdit, Id::kDelete, Id::kClear, Id::kSave, Id::kLoad}) {
        SetControlColors(id, Colors::kBlack, Colors::kLightPink);
    }
}

void CStatDlgBase::ShowResult(double value, int button) {
    m_lastResult = value;
    m_format.m_displayType = m_configDlg->m_displayType;
    m_format.m_precision = m_configDlg->m_precision;
    m_format.m_errorText.clear();
    const QString text = QString::fromLatin1(m_format.FormatNumber(value));
    // Empty after a number, otherwise the message. The stale text was cleared above, because this
    // field decides whether the value may be stored.
    m_errorText = QString::fromLatin1(m_format.m_errorText);
    SetCaption(CStatDataList::kResult, text);
    if (button != m_resultButton) {
        MarkButton(m_resultButton, false);
        m_resultButton = button;
    }
    // Needed for the same button too: a marked button is checkable, so a click on it has just
    // unchecked it.
    MarkButton(button, true);
    Control(CStatDataList::kResult)->setToolTip(button != 0 ? Caption(button) : QString());
}

void CStatDlgBase::MarkButton(int id, bool marked) {
    auto* b = id != 0 ? ControlAs<QPushButton>(id) : nullptr;
    if (b != nullptr) {
        // Checkable only while marked, so that a press never marks a button by itself.
        b->setCheckable(marked);
        // Has to come second, as setChecked does nothing on a button that is not checkable.
        b->setChecked(marked);
    }
}

// Leaves m_lastResult and m_errorText as they are; m_resultButton at 0 is what tells OnConfig that
// there is nothing to show again.
void CStatDlgBase::ClearResult() {
    SetCaption(CStatDataList::kResult, QString());
    MarkButton(m_resultButton, false);
    m_resultButton = 0;
    Control(CStatDataList::kResult)->setToolTip(QString());
}

void CStatDlgBase::OnConfig() {
    if (m_configDlg->Run() == QDialog::Accepted && m_resultButton != 0) {
        ShowResult(m_lastResult, m_resultButton);
    }
}

QString CStatDlgBase::ResultForClipboard() const {
    QString text = ResultText();
    if (m_errorText.isEmpty()) {
        // "1,234.5" is copied as "1234.5"; a message keeps its commas.
        text.remove(u',');
    }
    return text;
}

QWidget* CStatDlgBase::ClipboardTarget() const {
    return m_data ? m_data->MemoryTarget() : nullptr;
}

void CStatDlgBase::Rescale(const CLogicalScreen& screen) {
    // The base goes first, because the column widths are computed from the dialog's current scale.
    CModeDlg::Rescale(screen);
    if (m_data) {
        m_data->ApplyColumnWidths();
    }
}

void CStatDlgBase::OnMenuCommand(int id) {
    const int mode = ModeOfCommand(id);
    // Every way out offers to save changed data first (the window's close button arrives as
    // Exit); Cancel, or a save that does not happen, keeps the mode.
    const bool leaving = id == Cmd::kExit || (mode != 0 && mode != OwnMode());
    if (leaving && m_data && !m_data->OfferSave()) {
        return;
    }
    CModeDlg::OnMenuCommand(id);
}

void CStatDlgBase::SaveSettings() {
    // Ended without the question (the session ended, a signal): the rows wait for the next
    // start.
    if (!m_data || !m_stateFile) {
        return;
    }
    // Rows the user chose to let go count as settled, so they are dropped and do not return at the
    // next start.
    if (m_data->Unsettled()) {
        m_stateFile->Keep(m_data->List());
    } else {
        m_stateFile->Drop();
    }
}
