/*
 * Lays out the one-variable statistics dialog and answers its statistic buttons. The constructor
 * describes the dialog to the shared data list, which then runs the entry fields, the rows and the
 * enabling of the buttons, while each statistic button leads to OnStatistic. That method computes
 * from the rows as they stand at the press and hands the value to ShowResult with the button's id.
 */
#include "statistics/Stat1Dlg.h"

#include "modes/Commands.h"
#include "platform/Colors.h"
#include "statistics/Statistics.h"

namespace {

using D = CStatDataList;

// Ok and Cancel start hidden because they lie over the Total label and its number; the data list
// swaps the two pairs when a row's editing begins and ends.
ControlTable Stat1Controls() {
    return {
        {-1, CtrlKind::Static, "X :", 2, 6, 16, 16},
        {D::kX, CtrlKind::Edit, "", 18, 4, 98, 20},
        {-1, CtrlKind::Static, "Count :", 120, 6, 38, 16},
        {D::kCount, CtrlKind::Edit, "", 158, 4, 42, 20, CtrlNumber},
        {D::kAdd, CtrlKind::DefPushButton, "Add", 204, 4, 34, 20},
        {D::kList, CtrlKind::ModelList, "X|Count", 2, 28, 168, 150, CtrlSmallFont, "Data list"},
        {D::kEdit, CtrlKind::PushButton, "Edit", 174, 28, 64, 22},
        {D::kDelete, CtrlKind::PushButton, "Delete", 174, 53, 64, 22},
        {D::kClear, CtrlKind::PushButton, "Clear", 174, 78, 64, 22},
        {D::kSave, CtrlKind::PushButton, "Save", 174, 103, 64, 22},
        {D::kLoad, CtrlKind::PushButton, "Load", 174, 128, 64, 22},
        {D::kMem, CtrlKind::PushButton, "MEM", 174, 156, 64, 22},
        {D::kTotalLabel, CtrlKind::Static, "Total : ", 4, 184, 36, 16},
        {D::kTotal, CtrlKind::Static, "0", 40, 184, 90, 16},
        {D::kOk, CtrlKind::PushButton, "Ok", 2, 181, 60, 22, CtrlHidden},
        {D::kCancel, CtrlKind::PushButton, "Cancel", 66, 181, 60, 22, CtrlHidden},
        {D::kResult, CtrlKind::Static, "", 2, 208, 236, 22, CtrlRight | CtrlBorder, "Result"},
        {CStat1Dlg::kSumX, CtrlKind::PushButton, "ΣX", 2, 236, 56, 24},
        {CStat1Dlg::kSumX2, CtrlKind::PushButton, "ΣX^2", 61, 236, 56, 24},
        {CStat1Dlg::kMean, CtrlKind::PushButton, "Arithmetic Mean of X", 120, 236, 118, 24,
         CtrlSmallFont},
        {CStat1Dlg::kSampleDeviation, CtrlKind::PushButton, "σ(n-1) of X", 2, 264, 117, 24},
        {CStat1Dlg::kPopulationDeviation, CtrlKind::PushButton, "σ(n) of X", 121, 264, 117, 24},
    };
}

// One list serves both for the enabling by row count and for the commands, so a new statistic
// needs its id here and a case in OnStatistic.
constexpr int kStatButtons[] = {CStat1Dlg::kSumX, CStat1Dlg::kSumX2, CStat1Dlg::kMean,
                                CStat1Dlg::kSampleDeviation, CStat1Dlg::kPopulationDeviation};

}  // namespace

CStat1Dlg::CStat1Dlg(const ModeContext& context)
    : CStatDlgBase(Stat1Controls(), MenuRes::kStat1, context) {
    // No onChange is set: nothing computed is kept between presses, so a changed list leaves
    // nothing stale.
    CStatDataList::Setup setup;
    setup.variables = 1;
    setup.columnWidths = {117, 45};
    setup.memoryPopupAt = QPoint(190, 220);
    setup.statButtons.assign(std::begin(kStatButtons), std::end(kStatButtons));
    SetUpData(std::move(setup));
    for (int id : kStatButtons) {
        SetControlColors(id, Colors::kBlack, Colors::kLightGreen);
        OnCommand(id, [this, id] { OnStatistic(id); });
    }
}

void CStat1Dlg::OnStatistic(int id) {
    const CStatistics s(m_data->List(), {});
    switch (id) {
        case kSumX:
            ShowResult(s.Sum(StatColumn::kX), id);
            break;
        case kSumX2:
            ShowResult(s.SumSquares(StatColumn::kX), id);
            break;
        case kMean:
            ShowResult(s.Mean(StatColumn::kX), id);
            break;
        // The flag picks the divisor: true for the n-1 form, false for the n form below.
        case kSampleDeviation:
            ShowResult(s.Deviation(StatColumn::kX, true), id);
            break;
        case kPopulationDeviation:
            ShowResult(s.Deviation(StatColumn::kX, false), id);
            break;
        default:
            break;
    }
}
