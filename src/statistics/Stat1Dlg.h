#pragma once

#include "statistics/StatDlgBase.h"

// The one-variable statistics (mode 3): values X with their counts, their sums, mean and
// standard deviations.
class CStat1Dlg : public CStatDlgBase {
public:
    enum Id {
        kSumX = 1105,
        kSumX2 = 1111,
        kMean = 1112,
        kSampleDeviation = 1113,
        kPopulationDeviation = 1114,
    };

    explicit CStat1Dlg(const ModeContext& context);

    void OnStatistic(int id);
};
