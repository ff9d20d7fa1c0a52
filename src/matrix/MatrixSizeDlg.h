#pragma once

#include "platform/DialogBase.h"

// "Select Matrix Size" (template 167): rows and columns, 1 to 10, from two drop-down lists. The
// opener sets m_rows and m_cols; OK gives back the chosen ones, Cancel leaves them.
class CMatrixSizeDlg : public CDialogBase {
public:
    enum Id : int { kOk = 1, kCancel = 2, kRows = 1120, kCols = 1121 };

    CMatrixSizeDlg(IHost& host, const CLogicalScreen& screen, QWidget* parent = nullptr);

    int m_rows = 1;
    int m_cols = 1;

protected:
    void OnInitDialog() override;

private:
    void OnOk();
};
