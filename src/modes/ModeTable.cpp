/*
 * Holds the fixed table of modes and the searches over it by mode number, menu resource and
 * command. The table is built once, and the searches hand out references or pointers to its rows.
 * Searches by mode or resource fall back to the matrix row, while a search by command reports that
 * nothing matched, because most commands are not mode commands.
 */
#include "modes/ModeTable.h"

#include "modes/Commands.h"
#include "modes/ConfigDlg.h"

namespace {

MenuItem Item(int command, const char* text) {
    MenuItem item;
    item.command = command;
    item.text = QString::fromUtf8(text);
    return item;
}

// Each row follows the field order of ModeRow. The separators and the wording of the menu entries
// differ between modes, so each file menu is spelled out in its row.
std::vector<ModeRow> Rows() {
    const MenuItem about = Item(Cmd::kAbout, "About...");
    const MenuItem config = Item(Cmd::kConfig, "Config...");
    const MenuItem exit = Item(Cmd::kExit, "Exit");
    const MenuItem separator = MenuItem::Separator();
    constexpr int kNormalTab = CConfigDlg::kNormalTab;
    constexpr int kMatrixTab = CConfigDlg::kMatrixTab;
    return {
        {Mode::kCalculator,
         Cmd::kModeCalculator,
         "Scientific Calculator",
         'S',
         MenuRes::kCalculator,
         {about, separator, config, Item(Cmd::kEditUnitConvert, "Edit Unit Convert"),
          Item(Cmd::kEditMacro, "Edit Macro"), separator, exit},
         kNormalTab},
        {Mode::kMatrix,
         Cmd::kModeMatrix,
         "Matrix Calculator",
         'M',
         MenuRes::kMatrix,
         {about, config, Item(Cmd::kEditMacro, "Edit Macro"), exit},
         kMatrixTab},
        {Mode::kStat1,
         Cmd::kModeStat1,
         "1-Var Statistics",
         '1',
         MenuRes::kStat1,
         {about, config, exit},
         kNormalTab},
        {Mode::kStat2,
         Cmd::kModeStat2,
         "2-Var Statistics",
         '2',
         MenuRes::kStat2,
         {about, config, exit},
         kNormalTab},
        {Mode::kGrapher,
         Cmd::kModeGrapher,
         "Function Plotter",
         'F',
         MenuRes::kGrapher,
         {about, config, Item(Cmd::kEditMacro, "Edit Macro..."), exit},
         kNormalTab},
    };
}

// Searches for the row instead of relying on its position, so reordering the menu does not change
// the fallback.
const ModeRow& Matrix() {
    for (const ModeRow& row : ModeTable()) {
        if (row.mode == Mode::kMatrix) {
            return row;
        }
    }
    return ModeTable().front();
}

}  // namespace

const std::vector<ModeRow>& ModeTable() {
    // Built on the first call and kept until the program ends, so row references and pointers stay
    // valid.
    static const std::vector<ModeRow> rows = Rows();
    return rows;
}

const ModeRow& ModeRowOf(int mode) {
    for (const ModeRow& row : ModeTable()) {
        if (row.mode == mode) {
            return row;
        }
    }
    return Matrix();
}

const ModeRow& ModeRowOfResource(int resourceId) {
    for (const ModeRow& row : ModeTable()) {
        if (row.menuResource == resourceId) {
            return row;
        }
    }
    return Matrix();
}

const ModeRow* ModeRowOfCommand(int command) {
    for (const ModeRow& row : ModeTable()) {
        if (row.command == command) {
            return &row;
        }
    }
    // No fallback here: a matrix row for an unknown command would make About or Exit look like a
    // mode change.
    return nullptr;
}

int ModeOfCommand(int command) {
    const ModeRow* row = ModeRowOfCommand(command);
    // CModeDlg::OnMenuCommand() reads 0 as "not a mode", so no row may use 0 as its mode number.
    return row ? row->mode : 0;
}

int CommandOfMode(int mode) {
    // A mode number without a row gives the matrix calculator's command.
    return ModeRowOf(mode).command;
}
