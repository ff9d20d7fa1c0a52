#pragma once

#include "modes/ModeDlg.h"

// Stands in for a mode whose dialog is not there yet: the shared menus and one centred line.
class CPlaceholderDlg : public CModeDlg {
public:
    static constexpr int kTextId = 1000;

    CPlaceholderDlg(int mode, const ModeContext& context);
};
