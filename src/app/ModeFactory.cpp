#include "app/ModeFactory.h"

#include "app/Commands.h"
#include "app/PlaceholderDlg.h"
#include "calculator/CalcDlg.h"
#include "statistics/Stat1Dlg.h"
#include "statistics/Stat2Dlg.h"

std::unique_ptr<CModeDlg> CreateModeDialog(int mode, const ModeContext& context) {
    switch (mode) {
        case Mode::kCalculator:
            return std::make_unique<CCalcDlg>(context);
        case Mode::kGrapher:
            return std::make_unique<CPlaceholderDlg>(Mode::kGrapher, context);
        case Mode::kStat1:
            return std::make_unique<CStat1Dlg>(context);
        case Mode::kStat2:
            return std::make_unique<CStat2Dlg>(context);
        default:
            return std::make_unique<CPlaceholderDlg>(Mode::kMatrix, context);
    }
}
