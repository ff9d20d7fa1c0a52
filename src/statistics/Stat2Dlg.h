#pragma once

#include <functional>

#include "statistics/StatDlgBase.h"
#include "statistics/Statistics.h"

class CGraphModel;

// The two-variable statistics (mode 4): pairs X, Y with their counts, the statistics of both
// columns, six regression models with their estimates and the plot of the fit.
class CStat2Dlg : public CStatDlgBase {
public:
    enum Id {
        kSumX = 1105,
        kSumX2 = 1111,
        kMeanX = 1112,
        kSampleDeviationX = 1113,
        kPopulationDeviationX = 1119,
        kSumY = 1115,
        kSumY2 = 1116,
        kMeanY = 1117,
        kSampleDeviationY = 1114,
        kPopulationDeviationY = 1120,
        kSumXY = 1118,
        kModel = 1127,
        kR = 1121,
        kA = 1122,
        kB = 1123,
        kC = 1128,
        kXEstimate = 1124,
        kYEstimate = 1125,
        kX1Estimate = 1129,
        kX2Estimate = 1130,
        kPlot = 1126,
    };

    explicit CStat2Dlg(const ModeContext& context);

    void OnValue(int id);
    void OnModelMenu();
    void SetModel(RegressionModel model);
    void OnPlot();

    RegressionModel Model() const { return m_model; }
    bool FitValid() const { return m_fitValid; }

    // Runs the plot window modally on a prepared model.
    std::function<void(CGraphModel&)> m_runPlot;

private:
    const RegressionFit& Fit();

    RegressionModel m_model = RegressionModel::Linear;
    RegressionFit m_fit;
    bool m_fitValid = false;
};
