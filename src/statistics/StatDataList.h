#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "converter/MemVarAccess.h"
#include "statistics/StatList.h"

class CDialogBase;
class IHost;
class QLineEdit;
class CStatListModel;
class QTreeView;

// The data entry of both statistics dialogs: the entry fields, the list 1101 and its buttons
// (Add, Edit with Ok and Cancel, Delete, Clear, Save, Load, MEM), the column sort, the total,
// the memory target and the offer to save changed data. The dialog declares the controls; this
// connects and runs them.
class CStatDataList : public QObject {
public:
    enum Id {
        kX = 1000,
        kCount = 1001,
        kResult = 1003,
        kY = 1006,
        kAdd = 1002,
        kOk = 1004,
        kCancel = 1005,
        kMem = 1042,
        kList = 1101,
        kSave = 1102,
        kLoad = 1103,
        kEdit = 1106,
        kDelete = 1107,
        kClear = 1108,
        kTotal = 1109,
        kTotalLabel = 1110,
    };
    enum MemCommand { kStoreMemVar = 1, kRecallMemVar = 2 };
    enum class SaveResult { Saved, Cancelled, Failed };

    struct Setup {
        int variables = 1;
        std::vector<int> columnWidths;   // logical pixels
        QPoint memoryPopupAt;            // right-aligned
        std::vector<int> statButtons;    // enabled from 2 rows on
        std::function<void()> onChange;  // rows added, changed, removed or replaced
        // The value and whether it may be stored ("Store MemVar").
        std::function<bool(double& value)> lastResult;
        MemVarAccess memVars;  // the memory-variables dialog in recall and store mode
        std::function<QString(double)> memoryText;  // a value as stored and recalled
    };

    CStatDataList(CDialogBase& dialog, Setup setup);

    const CStatList& List() const { return m_list; }
    bool Modified() const { return m_modified; }
    bool InEditState() const { return m_editRow >= 0; }
    // The edit that the clipboard commands and recalled values act on.
    QLineEdit* MemoryTarget() const { return m_memoryTarget; }
    QTreeView* ListControl() const { return m_listControl; }

    // The list's column widths at the dialog's current scale.
    void ApplyColumnWidths();

    // Reads the entry fields with the framework's prompts; false when one is refused.
    bool ReadEntry(double& x, double& y, int& count);

    void OnAdd();
    void OnEdit();
    void OnOk();
    void OnCancel();
    void OnDelete();
    void OnClear();
    SaveResult OnSave();
    void OnLoad();
    void OnSort(int column);
    void OnMemory();
    // Ctrl+V in the list: one row a line, "value" or "value<tab>count" (two variables:
    // "x<tab>y" or "x<tab>y<tab>count"; commas or blanks apart do as well), each through Add's
    // checks; all lines or none are added, on top in their order. False when none was.
    bool OnPasteRows(const QString& text);
    // Ctrl+C in the list: every row so, in list order.
    QString RowsText() const;

    // Before the mode goes: asks "Do you want to save changes to Data?" (Yes, No, Cancel) when
    // the list has rows and changed, and saves on Yes. False when the caller stays: Cancel, or
    // the save was cancelled or failed.
    bool OfferSave();
    // Changed rows that no question let go: what the mode keeps for the next start when it ends
    // without asking.
    bool Unsettled() const { return m_modified && !m_letGo && !m_list.Empty(); }
    // Rows kept from an earlier run, still to be saved.
    void Restore(CStatList list);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowTotal();
    void SetButtonsFromRows();
    void EnableStatButtons(bool enable);
    void LeaveEditState();
    // Enter in the entry fields presses Add, or Ok while a row is being edited.
    void SetDefaultButton(int id);
    // Changes the whole list and shows it anew.
    void FillList(const std::function<void()>& change);
    int SelectedRow() const;
    void OnSelectionChanged();
    StatRow EntryRow(double x, double y, int count) const;
    bool OfferSaveFirst();

    CDialogBase& m_dialog;
    IHost& m_host;
    Setup m_setup;
    CStatList m_list;
    QTreeView* m_listControl;
    CStatListModel* m_model;
    QLineEdit* m_xEdit;
    QLineEdit* m_yEdit = nullptr;
    QLineEdit* m_countEdit;
    QLineEdit* m_memoryTarget;
    bool m_modified = false;
    bool m_letGo = false;  // the user let the changes go, or saved them, on leaving
    bool m_sortAscending = true;
    int m_editRow = -1;
};
