/*
 * Turns a mode number into a newly built dialog owned by the caller. The number is first
 * normalised through the mode table, then matched against a list of creator functions, and the
 * matching creator receives the caller's context.
 */
#include "app/ModeFactory.h"

#include "calculator/CalcDlg.h"
#include "grapher/GrapherDlg.h"
#include "matrix/MatrixDlg.h"
#include "modes/Commands.h"
#include "modes/ModeTable.h"
#include "statistics/Stat1Dlg.h"
#include "statistics/Stat2Dlg.h"

namespace {

using DialogCreator = std::unique_ptr<CModeDlg> (*)(const ModeContext&);

template <class Dlg>
std::unique_ptr<CModeDlg> Create(const ModeContext& context) {
    return std::make_unique<Dlg>(context);
}

struct ModeDialog {
    int mode;
    DialogCreator create;
};

// The dialog of each row of the mode table.
constexpr ModeDialog kModeDialogs[] = {
    {Mode::kCalculator, &Create<CCalcDlg>}, {Mode::kGrapher, &Create<CGrapherDlg>},
    {Mode::kMatrix, &Create<CMatrixDlg>},   {Mode::kStat1, &Create<CStat1Dlg>},
    {Mode::kStat2, &Create<CStat2Dlg>},
};

}  // namespace

std::unique_ptr<CModeDlg> CreateModeDialog(int mode, const ModeContext& context) {
    // ModeRowOf has made every number without a row the matrix calculator's.
    const int known = ModeRowOf(mode).mode;
    for (const ModeDialog& dialog : kModeDialogs) {
        if (dialog.mode == known) {
            return dialog.create(context);
        }
    }
    // Reached only when the mode table yields a mode with no entry in kModeDialogs; the caller
    // still gets a dialog, not null.
    return Create<CMatrixDlg>(context);
}
