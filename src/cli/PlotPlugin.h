#pragma once

#include <cstddef>

class CGraphModel;

// The one entry of tavcalc's plot plugin (tavcalc-plot.so): the painting of a prepared model
// into a file, with Qt, which tavcalc itself never loads. Returns 0 when the file is written,
// else a nonzero status with reason the cause ("Permission denied"), cut to reasonSize bytes.
extern "C" {
using TavcalcWritePlotFunction = int (*)(const CGraphModel* model, bool png, int scale,
                                         const char* path, char* reason, size_t reasonSize);
}
inline constexpr const char* kTavcalcWritePlotSymbol = "TavcalcWritePlot";
inline constexpr const char* kTavcalcPlotPlugin = "tavcalc-plot.so";
