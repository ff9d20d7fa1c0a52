/*
 * Lays out the two-variable statistics dialog, computes its values, fits the chosen regression
 * model and opens the plot of the fit. Rows are kept by the shared data list, whose change
 * callback drops the cached fit; choosing another model drops it too. Coefficients, estimates and
 * the plot all take the fit through Fit(), which computes it again at the first need, while sums,
 * means and deviations are taken straight from the list at each press.
 */
#include "statistics/Stat2Dlg.h"

#include "grapher/GraphViewDlg.h"
#include "modes/Commands.h"
#include "platform/Caption.h"
#include "platform/Colors.h"
#include "statistics/RegressionPlot.h"

namespace {

using D = CStatDataList;
using S = CStat2Dlg;

// Some controls share a place, and SetModel shows one of them at a time: r and C both lie at 62,
// 248, and X' and X1' both at 81, 270. The hidden ones belong to the quadratic model, as the
// dialog starts with the linear one. Ok and Cancel likewise lie over the Total line until a row is
// edited.
ControlTable Stat2Controls() {
    return {
        {-1, CtrlKind::Static, "X", 2, 6, 10, 16},
        {D::kX, CtrlKind::Edit, "", 12, 4, 64, 20},
        {-1, CtrlKind::Static, "Y", 80, 6, 10, 16},
        {D::kY, CtrlKind::Edit, "", 90, 4, 64, 20},
        {-1, CtrlKind::Static, "Cnt", 157, 6, 18, 16},
        {D::kCount, CtrlKind::Edit, "", 175, 4, 28, 20, CtrlNumber},
        {D::kAdd, CtrlKind::DefPushButton, "Add", 206, 4, 32, 20},
        {D::kList, CtrlKind::ModelList, "X|Y|Cnt", 2, 28, 236, 102, CtrlSmallFont, "Data list"},
        {D::kEdit, CtrlKind::PushButton, "Edit", 2, 133, 38, 20},
        {D::kDelete, CtrlKind::PushButton, "Delete", 41, 133, 38, 20, CtrlSmallFont},
        {D::kClear, CtrlKind::PushButton, "Clear", 80, 133, 38, 20},
        {D::kSave, CtrlKind::PushButton, "Save", 119, 133, 38, 20},
        {D::kLoad, CtrlKind::PushButton, "Load", 158, 133, 38, 20},
        {D::kMem, CtrlKind::PushButton, "MEM", 200, 133, 38, 20},
        {D::kTotalLabel, CtrlKind::Static, "Total : ", 4, 159, 36, 16},
        {D::kTotal, CtrlKind::Static, "0", 40, 159, 80, 16},
        {D::kOk, CtrlKind::PushButton, "Ok", 2, 156, 50, 20, CtrlHidden},
        {D::kCancel, CtrlKind::PushButton, "Cancel", 56, 156, 50, 20, CtrlHidden},
        {S::kModel, CtrlKind::PushButton, "Lin", 132, 156, 50, 20},
        {S::kPlot, CtrlKind::PushButton, "Plot", 186, 156, 52, 20},
        {D::kResult, CtrlKind::Static, "", 2, 180, 236, 20, CtrlRight | CtrlBorder, "Result"},
        {S::kSumX, CtrlKind::PushButton, "ΣX", 2, 204, 36, 20},
        {S::kSumX2, CtrlKind::PushButton, "ΣX^2", 40, 204, 40, 20},
        {S::kMeanX, CtrlKind::PushButton, "Mean of X", 82, 204, 52, 20, CtrlSmallFont},
        {S::kSampleDeviationX, CtrlKind::PushButton, "σ(n-1) of X", 136, 204, 52, 20,
         CtrlSmallFont},
        {S::kPopulationDeviationX, CtrlKind::PushButton, "σ(n) of X", 190, 204, 48, 20,
         CtrlSmallFont},
        {S::kSumY, CtrlKind::PushButton, "ΣY", 2, 226, 36, 20},
        {S::kSumY2, CtrlKind::PushButton, "ΣY^2", 40, 226, 40, 20},
        {S::kMeanY, CtrlKind::PushButton, "Mean of Y", 82, 226, 52, 20, CtrlSmallFont},
        {S::kSampleDeviationY, CtrlKind::PushButton, "σ(n-1) of Y", 136, 226, 52, 20,
         CtrlSmallFont},
        {S::kPopulationDeviationY, CtrlKind::PushButton, "σ(n) of Y", 190, 226, 48, 20,
         CtrlSmallFont},
        {S::kSumXY, CtrlKind::PushButton, "ΣXY", 2, 248, 56, 20},
        {S::kR, CtrlKind::PushButton, "r", 62, 248, 56, 20},
        {S::kC, CtrlKind::PushButton, "C", 62, 248, 56, 20, CtrlHidden},
        {S::kA, CtrlKind::PushButton, "A", 122, 248, 56, 20},
        {S::kB, CtrlKind::PushButton, "B", 182, 248, 56, 20},
        {S::kYEstimate, CtrlKind::PushButton, "Y'", 2, 270, 76, 20},
        {S::kXEstimate, CtrlKind::PushButton, "X'", 81, 270, 76, 20},
        {S::kX1Estimate, CtrlKind::PushButton, "X1'", 81, 270, 76, 20, CtrlHidden},
        {S::kX2Estimate, CtrlKind::PushButton, "X2'", 160, 270, 78, 20, CtrlHidden},
    };
}

// The buttons that lead to OnValue. The model and plot buttons are left out because they have
// commands and colors of their own.
constexpr int kValueButtons[] = {S::kSumX,
                                 S::kSumX2,
                                 S::kMeanX,
                                 S::kSampleDeviationX,
                                 S::kPopulationDeviationX,
                                 S::kSumY,
                                 S::kSumY2,
                                 S::kMeanY,
                                 S::kSampleDeviationY,
                                 S::kPopulationDeviationY,
                                 S::kSumXY,
                                 S::kR,
                                 S::kA,
                                 S::kB,
                                 S::kC,
                                 S::kXEstimate,
                                 S::kYEstimate,
                                 S::kX1Estimate,
                                 S::kX2Estimate};

}  // namespace

CStat2Dlg::CStat2Dlg(const ModeContext& context)
    : CStatDlgBase(Stat2Controls(), MenuRes::kStat2, context) {
    CStatDataList::Setup setup;
    setup.variables = 2;
    setup.columnWidths = {85, 85, 40};
    setup.memoryPopupAt = QPoint(198, 220);
    setup.statButtons.assign(std::begin(kValueButtons), std::end(kValueButtons));
    // The model and plot buttons are added so that they too are enabled and disabled with the
    // number of rows.
    setup.statButtons.push_back(kModel);
    setup.statButtons.push_back(kPlot);
    // Without this, A, B, C, the estimates and the plot would go on using the coefficients of the
    // rows before the change.
    setup.onChange = [this] { m_fitValid = false; };
    SetUpData(std::move(setup));
    for (int id : kValueButtons) {
        SetControlColors(id, Colors::kBlack, Colors::kLightGreen);
        OnCommand(id, [this, id] { OnValue(id); });
    }
    SetControlColors(kModel, Colors::kBlack, Colors::kLightBlue);
    SetControlColors(kPlot, Colors::kEqualsText, QColor(0, 151, 222));
    OnCommand(kModel, [this] { OnModelMenu(); });
    OnCommand(kPlot, [this] { OnPlot(); });
    // A replaceable step: OnPlot prepares the model and calls this, so the modal window can be
    // exchanged without touching the checks. The view works on its own copy of the model, set
    // before the window runs.
    m_runPlot = [this](CGraphModel& model) {
        CGraphViewDlg view(m_profile, m_host, m_screen, this);
        view.m_model = model;
        m_host.RunModal(view);
    };
}

// Computes the fit at the first call after a change of rows or model and returns the kept one
// until the next. The reference is to the member, so a later computation overwrites what it shows.
const RegressionFit& CStat2Dlg::Fit() {
    if (!m_fitValid) {
        m_fit = CStatistics(m_data->List(), {m_model}).Fit(m_model);
        m_fitValid = true;
    }
    return m_fit;
}

// Shows the value of one button. Estimates need a number from the entry fields, so these are read
// first; the other buttons leave the fields alone.
void CStat2Dlg::OnValue(int id) {
    const bool estimate =
        id == kXEstimate || id == kYEstimate || id == kX1Estimate || id == kX2Estimate;
    double x = 0, y = 0;
    int count = 0;
    // ReadEntry checks X, Y and the count together, so a refused count stops an estimate even
    // though only X or Y is used.
    if (estimate && !m_data->ReadEntry(x, y, count)) {
        MarkButton(m_resultButton, true);  // the press unchecked it; the line still shows it
        return;
    }
    const CStatistics s(m_data->List(), {});
    switch (id) {
        case kSumX:
        case kSumY:
            ShowResult(s.Sum(id == kSumX ? StatColumn::kX : StatColumn::kY), id);
            break;
        case kSumX2:
        case kSumY2:
            ShowResult(s.SumSquares(id == kSumX2 ? StatColumn::kX : StatColumn::kY), id);
            break;
        case kMeanX:
        case kMeanY:
            ShowResult(s.Mean(id == kMeanX ? StatColumn::kX : StatColumn::kY), id);
            break;
        case kSampleDeviationX:
        case kSampleDeviationY:
            ShowResult(s.Deviation(id == kSampleDeviationX ? StatColumn::kX : StatColumn::kY, true),
                       id);
            break;
        case kPopulationDeviationX:
        case kPopulationDeviationY:
            ShowResult(
                s.Deviation(id == kPopulationDeviationX ? StatColumn::kX : StatColumn::kY, false),
                id);
            break;
        case kSumXY:
            ShowResult(s.SumXY(), id);
            break;
        // Taken from the list directly and not from the fit, so it does not depend on the chosen
        // model.
        case kR:
            ShowResult(s.Correlation(), id);
            break;
        case kA:
            ShowResult(Fit().a, id);
            break;
        case kB:
            ShowResult(Fit().b, id);
            break;
        case kC:
            ShowResult(Fit().c, id);
            break;
        // The estimates cross over: X' is computed from the entered Y, and Y' from the entered X.
        case kXEstimate:
            ShowResult(EstimateX(m_model, Fit(), y), id);
            break;
        case kYEstimate:
            ShowResult(EstimateY(m_model, Fit(), x), id);
            break;
        // The quadratic model has two X estimates for one Y, hence two buttons in place of X'.
        // Neither call takes the model, as these buttons are shown for the quadratic one alone.
        case kX1Estimate:
            ShowResult(EstimateX1(Fit(), y), id);
            break;
        case kX2Estimate:
            ShowResult(EstimateX2(Fit(), y), id);
            break;
        default:
            break;
    }
}

void CStat2Dlg::OnModelMenu() {
    std::vector<MenuItem> items;
    for (const RegressionModelInfo& m : RegressionModels()) {
        // The menu id is the model's own number, which lets the choice be cast straight back to a
        // model.
        items.push_back({static_cast<int>(m.model), QString::fromLatin1(m.menuText)});
    }
    const int chosen = m_host.TrackPopupMenu(items, QPoint(35, 170), PopupAlign::Left);
    // An answer outside 1 to the number of items changes nothing. The test relies on the models
    // being numbered from 1 without gaps.
    if (chosen >= 1 && chosen <= static_cast<int>(items.size())) {
        SetModel(static_cast<RegressionModel>(chosen));
    }
}

// Switches the dialog to another model. The shown result and the kept fit belong to the old model,
// so both are dropped before the buttons are rearranged.
void CStat2Dlg::SetModel(RegressionModel model) {
    m_model = model;
    m_fitValid = false;
    ClearResult();
    SetCaption(kModel, QString::fromLatin1(ModelInfo(model).caption));
    const bool quadratic = model == RegressionModel::Quadratic;
    // The correlation button is usable for the linear model alone. For the quadratic model its
    // enabled state is left as it is, since the button is hidden below.
    if (!quadratic) {
        EnableControl(kR, model == RegressionModel::Linear);
    }
    ShowControl(kR, !quadratic);
    ShowControl(kXEstimate, !quadratic);
    ShowControl(kC, quadratic);
    ShowControl(kX1Estimate, quadratic);
    ShowControl(kX2Estimate, quadratic);
}

void CStat2Dlg::OnPlot() {
    // The fit is computed before the list is examined; whether list and coefficients can be
    // plotted is decided inside the call, and an unsuitable fit comes back as a message.
    RegressionPlot plot = PrepareRegressionPlot(m_data->List(), m_model, Fit());
    if (!plot.message.empty()) {
        // Only a parse failure replaces the kept error text; the other messages are shown and
        // leave it alone.
        if (plot.parseError) {
            m_errorText = QString::fromLatin1(plot.errorText);
        }
        m_host.MessageBox(QString::fromLatin1(plot.message), QString::fromLatin1(kAppCaption),
                          MsgIcon::Stop, MsgButtons::Ok);
        return;
    }
    // Calling an empty std::function throws, so a cleared m_runPlot means that no window opens.
    if (m_runPlot) {
        m_runPlot(plot.model);
    }
}
