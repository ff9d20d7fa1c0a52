/*
 * Shows the saved macros in a list with the formula of the selected one below it, and turns the
 * user's pick into the opening and closing text of a macro call. RunMacroKey drives it: with no
 * macros it runs the editor instead, otherwise it runs the picker and reads m_selectedIndex
 * afterwards, where a negative value means no pick. List rows and record indexes are the same
 * numbers, so a row can be passed straight to the store.
 */
#include "macros/MacroListDlg.h"

#include <QLabel>
#include <QListWidget>

#include "macros/MacroEditDlg.h"
#include "macros/MacroStore.h"
#include "platform/Caption.h"
#include "platform/Colors.h"

namespace {

const ControlTable& Controls() {
    static const ControlTable table = {
        {-1, CtrlKind::Static, "Macro List", 6, 4, 228, 16, CtrlBold},
        {CMacroListDlg::kList, CtrlKind::ListBox, "", 6, 22, 228, 160, CtrlNone, "Macros"},
        {-1, CtrlKind::Static, "Macro Expression", 6, 188, 228, 14},
        {CMacroListDlg::kFormula, CtrlKind::Static, "", 6, 202, 228, 60},
        {CMacroListDlg::kOk, CtrlKind::DefPushButton, "OK", 122, 270, 54, 22},
        {CMacroListDlg::kCancel, CtrlKind::PushButton, "Cancel", 180, 270, 54, 22},
    };
    return table;
}

const QString kCaption = QString::fromLatin1(kAppCaption);

}  // namespace

CMacroListDlg::CMacroListDlg(IProfile& profile, IHost& host, const CLogicalScreen& screen,
                             QWidget* parent)
    : CDialogBase(Controls(), kCaption, host, screen, parent),
      m_profile(profile),
      m_list(ControlAs<QListWidget>(kList)) {
    SetLogicalSize(240, 298);
    // A formula of up to 150 characters: wrapped, at any character, in a framed box.
    auto* formula = ControlAs<QLabel>(kFormula);
    formula->setWordWrap(true);
    formula->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    formula->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    formula->setMargin(Screen().ToPhysical(2));
    SetControlColors(kFormula, Colors::kResultText, Colors::kResultBack);
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { OnSelect(); });
    OnCommand(kOk, [this] { OnOk(); });
    OnCommand(kCancel, [this] { reject(); });
}

// Opening the dialog preselects record 0, so the index must be reset here or a cancelled run would
// look like a pick of the first macro.
void CMacroListDlg::reject() {
    m_selectedIndex = -1;
    CDialogBase::reject();
}

QString CMacroListDlg::Formula(int index) const {
    return QString::fromStdString(CMacroStore(m_profile).GetMacroFormula(index));
}

void CMacroListDlg::OnInitDialog() {
    m_formulaText.clear();
    const CMacroStore store(m_profile);
    m_macros.clear();
    m_list->clear();
    // Records are added in store order and none is skipped, which keeps row i equal to record i.
    // Sorting or filtering the list would break Formula and the index handed to the caller.
    for (int i = 0; i < m_count && i < MAX_MACROS; ++i) {
        const MacroRecord record = store.Read(i);
        m_macros.push_back({record.name, record.type});
        m_list->addItem(QString::fromStdString(MacroListLine(record.name, record.type)));
    }
    if (m_count != 0 && m_list->count() > 0) {
        m_list->setCurrentRow(0);
        m_selectedIndex = 0;
        SetCaption(kFormula, Formula(0));
    }
}

// Only refreshes the formula shown; m_selectedIndex waits for OK. An empty selection leaves the
// last formula in place.
void CMacroListDlg::OnSelect() {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    if (!selected.isEmpty()) {
        SetCaption(kFormula, Formula(m_list->row(selected.front())));
    }
}

void CMacroListDlg::OnOk() {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    if (!selected.isEmpty()) {
        m_selectedIndex = m_list->row(selected.front());
        m_formulaText = Formula(m_selectedIndex);
    }
    accept();
}

bool RunMacroKey(IProfile& profile, IHost& host, const CLogicalScreen& screen, QWidget* parent,
                 int& macroCount, QString& open, QString& close) {
    // The editor may change the count, so it is copied back whatever the result. The return is
    // false even if a macro was just created, and open and close stay untouched.
    if (macroCount == 0) {
        host.MessageBox(QStringLiteral("Not exist saved macro"), kCaption, MsgIcon::Stop,
                        MsgButtons::Ok);
        CMacroEditDlg editor(profile, host, screen, parent);
        editor.m_count = 0;
        host.RunModal(editor);
        macroCount = editor.m_count;
        return false;
    }
    CMacroListDlg picker(profile, host, screen, parent);
    picker.m_count = macroCount;
    // The modal result is not needed, as reject leaves -1 in m_selectedIndex.
    host.RunModal(picker);
    if (picker.m_selectedIndex < 0) {
        return false;
    }
    const MacroRecord record = CMacroStore(profile).Read(picker.m_selectedIndex);
    open = QString::fromStdString(MacroCallOpen(record.name));
    close = QString::fromStdString(MacroCallClose(record.type));
    return true;
}
