#include "statistics/StatDlgBase.h"

#include <QLineEdit>

#include "modes/Commands.h"
#include "modes/ConfigDlg.h"
#include "modes/LineKeys.h"
#include "platform/Caption.h"
#include "platform/Colors.h"

CStatDlgBase::CStatDlgBase(const ControlTable& controls, int menuResource,
                           const ModeContext& context)
    : CModeDlg(controls, MenuResource(menuResource), context),
      m_format(FormatVariants::Statistics()) {
    m_configDlg = std::make_unique<CConfigDlg>(m_profile, m_host, m_screen, this);
    m_configDlg->ReadSettings();
    setWindowTitle(kAppCaption);
}

CStatDlgBase::~CStatDlgBase() {
    DestroyWindow();
}

void CStatDlgBase::SetUpData(CStatDataList::Setup setup) {
    setup.lastResult = [this](double& value) {
        value = m_lastResult;
        return m_errorText.isEmpty();
    };
    setup.memVars = MemVarAccessForTools();
    m_data = std::make_unique<CStatDataList>(*this, std::move(setup));
    // Esc empties the entry field it is typed in; the statistics keep no history.
    for (int id : {CStatDataList::kX, CStatDataList::kY, CStatDataList::kCount}) {
        if (auto* field = qobject_cast<QLineEdit*>(Control(id))) {
            CLineKeys::Attach(field, {[field] { field->clear(); }, {}, {}});
        }
    }
    OfferCopyResult(Control(CStatDataList::kResult));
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

void CStatDlgBase::ShowResult(double value) {
    m_lastResult = value;
    m_format.m_displayType = m_configDlg->m_displayType;
    m_format.m_precision = m_configDlg->m_precision;
    m_format.m_errorText.clear();
    const QString text = QString::fromLatin1(m_format.FormatNumber(value));
    m_errorText = QString::fromLatin1(m_format.m_errorText);
    SetCaption(CStatDataList::kResult, text);
}

void CStatDlgBase::OnConfig() {
    if (m_configDlg->Run() == QDialog::Accepted) {
        ShowResult(m_lastResult);
    }
}

QString CStatDlgBase::ResultForClipboard() const {
    QString text = ResultText();
    if (m_errorText.isEmpty()) {
        text.remove(u',');
    }
    return text;
}

QWidget* CStatDlgBase::ClipboardTarget() const {
    return m_data ? m_data->MemoryTarget() : nullptr;
}

void CStatDlgBase::Rescale(const CLogicalScreen& screen) {
    CModeDlg::Rescale(screen);
    if (m_data) {
        m_data->ApplyColumnWidths();
    }
}

void CStatDlgBase::OnMenuCommand(int id) {
    const int mode = ModeOfCommand(id);
    // Leaving for any mode but the matrix calculator, or exiting, offers to save first; a save
    // that fails keeps the mode.
    const bool leaving =
        id == Cmd::kExit || (mode != 0 && mode != OwnMode() && mode != Mode::kMatrix);
    if (leaving && m_data && !m_data->OfferSave()) {
        return;
    }
    CModeDlg::OnMenuCommand(id);
}
