#pragma once

#include <QString>
#include <string>
#include <vector>

#include "platform/DialogBase.h"

class IProfile;
class QListWidget;

// The macro picker (template 142) of the Mac keys.
//
//   CMacroListDlg dlg(profile, host, screen, this);
//   dlg.m_count = m_macroCount;
//   host.RunModal(dlg);
//   if (dlg.m_selectedIndex >= 0) ... CMacroStore(profile).Read(dlg.m_selectedIndex) ...
class CMacroListDlg : public CDialogBase {
    Q_OBJECT
public:
    enum : int { kOk = 1, kCancel = 2, kList = 1016, kFormula = 1019 };

    CMacroListDlg(IProfile& profile, IHost& host, const CLogicalScreen& screen,
                  QWidget* parent = nullptr);

    int m_count = 0;           // set before the run
    int m_selectedIndex = -1;  // after the run: the chosen record, -1 for Cancel
    QString m_formulaText;     // the chosen record's "Formula"

    // Cancel, Escape and the close box: nothing chosen.
    void reject() override;

private:
    struct Entry {
        std::string name;
        std::string type;
    };

    void OnInitDialog() override;
    void OnSelect();
    void OnOk();
    QString Formula(int index) const;

    IProfile& m_profile;
    QListWidget* m_list;
    std::vector<Entry> m_macros;
};

// The Mac key of the calculator, grapher and matrix dialogs: with no macro, "Not exist saved
// macro" and the editor (macroCount takes its count back); otherwise the picker. Returns true
// with the call's texts when a macro was chosen; the caller then wraps the selection:
// WrapSelection(line, open, close, open.size() - 1).
bool RunMacroKey(IProfile& profile, IHost& host, const CLogicalScreen& screen, QWidget* parent,
                 int& macroCount, QString& open, QString& close);
