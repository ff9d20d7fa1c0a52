#pragma once

#include <QString>
#include <string>
#include <vector>

#include "platform/DialogBase.h"

class QTreeWidget;

// The directories searched for constable.dat, in order: the executable's directory, then the
// application data directories (the user's before the system's), so that a user's copy can
// extend the installed table.
std::vector<std::string> ConstantsSearchDirectories();

// The constants picker (template 164): reads constable.dat at each opening.
//
//   CConstantsDlg dlg(host, screen, this);
//   if (host.RunModal(dlg) == QDialog::Accepted) InsertText(line, dlg.m_valueText);
class CConstantsDlg : public CDialogBase {
    Q_OBJECT
public:
    enum : int { kOk = 1, kCancel = 2, kValue = 1112, kList = 1113, kName = 1114 };

    CConstantsDlg(IHost& host, const CLogicalScreen& screen, QWidget* parent = nullptr);

    // Where the table is looked for; ConstantsSearchDirectories() unless set before the run.
    std::vector<std::string> m_searchDirs;
    // The selected constant's value text, "" while none is selected; the result after OK.
    QString m_valueText;

private:
    void OnInitDialog() override;
    void OnSelect();
    void OnOk();

    QTreeWidget* m_list;
};
