#pragma once

#include <QString>

#include "platform/DialogBase.h"

class IProfile;
class QListWidget;

// The memory variables Mem01 .. Mem20 (template 162).
//
//   Store:   CMemVarDlg dlg(profile, host, screen, this);
//            dlg.m_mode = CMemVarDlg::kStore; dlg.m_valueText = text;
//            host.RunModal(dlg);                    // stores until the user presses Close
//   Recall:  dlg.m_mode = CMemVarDlg::kRecall;
//            if (host.RunModal(dlg) == QDialog::Accepted) use(dlg.m_recalledText);
class CMemVarDlg : public CDialogBase {
    Q_OBJECT
public:
    enum { kStore = 1, kRecall = 2 };
    enum : int { kOk = 1, kClose = 2, kClearAll = 3, kClear = 4, kList = 1111 };

    CMemVarDlg(IProfile& profile, IHost& host, const CLogicalScreen& screen,
               QWidget* parent = nullptr);

    int m_mode = kStore;     // any value other than kRecall stores
    QString m_valueText;     // store mode: the text to store
    QString m_recalledText;  // after a recall that ended with OK

private:
    void OnInitDialog() override;
    void FillList();
    int SelectedLine() const;
    void OnOk();
    void OnClear();
    void OnClearAll();

    IProfile& m_profile;
    QListWidget* m_list;
};
