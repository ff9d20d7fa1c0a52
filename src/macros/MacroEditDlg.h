#pragma once

#include <string>
#include <vector>

#include <QString>

#include "engine/FormulaEngine.h"
#include "platform/DialogBase.h"
#include "platform/ExpressionLine.h"

class IProfile;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

// The macro editor (template 140), the only place where macros are created, changed or
// deleted. Records are written at once on Save and Delete.
//
//   CMacroEditDlg dlg(profile, host, screen, this);
//   dlg.m_count = m_macroCount;
//   host.RunModal(dlg);
//   m_macroCount = dlg.m_count;    // whatever the result
class CMacroEditDlg : public CDialogBase {
    Q_OBJECT
public:
    enum : int {
        kName = 1000,
        kNew = 1002,
        kEdit = 1003,
        kDelete = 1004,
        kSave = 1005,
        kClose = 1006,
        kCancel = 1007,
        kMem = 1008,
        kVariables = 1009,
        kList = 1016,
        kType = 1018,
        kFormula = 1019,
        kListCaption = 1021,
        kFunctions = 1118,
        kCopy = kClipboardCopy,
        kCut = kClipboardCut,
        kPaste = kClipboardPaste,
    };

    CMacroEditDlg(IProfile& profile, IHost& host, const CLogicalScreen& screen,
                  QWidget* parent = nullptr);

    int m_count = 0;                        // set before the run, read back after it
    int m_editedIndex = -1;                 // record being edited, -1 for a new one
    std::string m_loadedName;               // the name of the record last loaded into the fields
    std::vector<std::string> m_shownNames;  // the names of the list's lines
    int m_editing = 0;                      // 1 in the edit state

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnInitDialog() override;
    void EnterBrowse();
    void EnterEdit();
    void LoadRecord(int index);
    void ClearFields();
    int SelectedLine() const;
    void SelectLine(int line);
    void FillList();
    void UpdateListCaption();

    void OnSelect();
    void OnNew();
    void OnEdit();
    void OnCancel();
    void OnSave();
    void OnDelete();
    void OnVariables();
    void OnFunctions();
    void OnMem();
    void OnClipboard(int command);
    void LimitFormula();

    IProfile& m_profile;
    CFormulaEngine m_formulaEngine;  // validates a formula on Save
    QListWidget* m_list;
    QLineEdit* m_nameEdit;
    QComboBox* m_typeList;
    QPlainTextEdit* m_formulaEdit;
    QWidget* m_inputTarget;
    bool m_loading = false;
};
