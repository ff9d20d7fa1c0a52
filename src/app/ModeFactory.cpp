#include "app/ModeFactory.h"

#include "app/Commands.h"
#include "app/PlaceholderDlg.h"
#include "calculator/CalcDlg.h"
#include "grapher/GrapherDlg.h"

std::unique_ptr<CModeDlg> CreateModeDialog(int mode, const ModeContext& context) {
    switch (mode) {
        case Mode::kCalculator:
            return std::make_unique<CCalcDlg>(context);
        case Mode::kGrapher:
            return std::make_unique<CGrapherDlg>(context);
        case Mode::kStat1:
            return std::make_unique<CPlaceholderDlg>(Mode::kStat1, context);
        case Mode::kStat2:
            return std::make_unique<CPlaceholderDlg>(Mode::kStat2, context);
        default:
            return std::make_unique<CPlaceholderDlg>(Mode::kMatrix, context);
    }
}
