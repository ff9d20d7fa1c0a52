#pragma once

#include <QString>

#include "converter/MemVarAccess.h"
#include "converter/UnitTables.h"
#include "converter/UserConversions.h"
#include "platform/DialogBase.h"
#include "platform/ExpressionLine.h"

class IProfile;
class QLineEdit;

// The editor of the user's own conversions ("Edit Unit Convert"). Modal; it reads the profile
// when it opens and writes every Save and Delete at once, so the caller takes nothing back:
//
//     CUserConvertDlg dlg(profile, host, screen, this);
//     dlg.m_memVars = memVars;  // for its MEM button
//     host.RunModal(dlg);
class CUserConvertDlg : public CDialogBase {
public:
    enum Id : int {
        kToName = 1001,
        kNew = 1002,
        kEdit = 1003,
        kDelete = 1004,
        kSave = 1005,
        kClose = 1006,
        kCancel = 1007,
        kRate = 1008,
        kMem = 1009,
        kListLabel = 1021,
        kFromName = 1050,
        kList = 1051,
        kCopy = kClipboardCopy,  // the command bar
        kCut = kClipboardCut,
        kPaste = kClipboardPaste,
    };

    CUserConvertDlg(IProfile& profile, IHost& host, const CLogicalScreen& screen,
                    QWidget* parent = nullptr);

    MemVarAccess m_memVars;

    // Reads the records and fills the list; runs when the dialog is first shown.
    void OnInitDialog() override;

    bool IsEditMode() const { return m_editMode; }
    int EditIndex() const { return m_editIndex; }
    const UnitTable& Records() const { return m_records; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillList();
    void SetListMode();
    void SetEditMode();
    void ShowRecord(int index);  // -1 empties the fields
    void ClearFields();
    void FocusField(UserField field);
    QLineEdit* Field(int id) const;

    void OnListSelection();
    void OnNew();
    void OnEdit();
    void OnSave();
    void OnCancel();
    void OnDelete();
    void OnMem();
    void OnClipboard(int command);

    IProfile& m_profile;
    UnitTable m_records;
    int m_editIndex = -1;
    bool m_editMode = false;
    int m_lastField = kFromName;  // the field cut, copy and paste act on
};
