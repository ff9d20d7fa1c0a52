#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "statistics/StatFile.h"
#include "statistics/Statistics.h"

// Input: the bytes of a data file; the first byte picks one or two variables.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const int variables = data[0] % 2 + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    CStatList list(variables);
    std::string reason;
    if (!ReadStatData(bytes, variables, list, reason)) {
        if (reason.empty() || !list.Empty()) {
            std::abort();
        }
        return 0;
    }
    // What was read writes back and reads again to the same rows.
    CStatList again(variables);
    if (!ReadStatData(WriteStatData(list), variables, again, reason) ||
        again.Size() != list.Size() || again.TotalCount() != list.TotalCount()) {
        std::abort();
    }
    const CStatistics stats(list);
    stats.Deviation(0, true);
    stats.Correlation();
    for (const RegressionModelInfo& m : RegressionModels()) {
        const RegressionFit fit = stats.Fit(m.model);
        EstimateY(m.model, fit, 1);
        EquationText(m.model, fit);
    }
    list.Sort(0, data[0] & 2);
    return 0;
}
