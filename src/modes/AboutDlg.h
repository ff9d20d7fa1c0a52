#pragma once

#include "platform/DialogBase.h"

// The About box (template 130): program icon, title and version.
class CAboutDlg : public CDialogBase {
public:
    static constexpr int kIconId = 1201;
    static constexpr int kTitleId = 1202;
    static constexpr int kVersionId = 1203;
    static constexpr int kOkId = 1;

    CAboutDlg(IHost& host, const CLogicalScreen& screen, QWidget* parent = nullptr);
};
