#pragma once

#include <vector>

#include "platform/Host.h"

// What the shell and the mode layer know of one mode. A new mode is one row here, its folder,
// and the line in app/ModeFactory.cpp that creates its dialog.
struct ModeRow {
    int mode;          // the number stored as "Config"/"Mode"
    int command;       // its entry in every dialog's Mode menu
    const char* name;  // that entry's text
    char mnemonic;     // the letter of the name underlined in the Mode menu (Alt+M, then it)
    int menuResource;  // the menu resource of its dialog's command bar
    std::vector<MenuItem> fileMenu;
    int configTab;  // the tab Config... opens on (CConfigDlg::kNormalTab or kMatrixTab)
};

// The five modes in the order of the Mode menu; Ctrl+1 to Ctrl+5 choose them in this order.
const std::vector<ModeRow>& ModeTable();
// The row of a mode number; every number without a row of its own is the matrix calculator.
const ModeRow& ModeRowOf(int mode);
// The row of a menu resource; an unknown resource is the matrix calculator's.
const ModeRow& ModeRowOfResource(int resourceId);
// The row a Mode menu command selects, nullptr for any other command.
const ModeRow* ModeRowOfCommand(int command);
