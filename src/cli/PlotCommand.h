#pragma once

#include <memory>
#include <string>

#include "cli/CliParser.h"

class CGraphModel;
class IProfile;

// tavcalc --plot EQUATION... --output FILE: the plot window's picture of up to three equations.

// The values of its options; false with err the usage error.
bool ParseWindow(CliRequest& r, const std::string& text, std::string& err);
bool ParseScale(CliRequest& r, const std::string& text, std::string& err);

// The model the plot window would draw for the request: the window checked first, then each
// equation, as Plot checks them; the angle and the labels' display from the store unless the
// request says otherwise. Returns kExitOk with model; kExitUsage with err for a request that
// cannot be drawn (no equation, more than three, no .bmp or .png FILE, a scale for a bitmap);
// kExitFailed with err the grapher's message for a window or an equation it refuses.
int PreparePlot(IProfile& store, const CliRequest& r, std::unique_ptr<CGraphModel>& model,
                std::string& err);

// Whether FILE asks for a PNG (else the bitmap).
bool PlotIsPng(const CliRequest& r);
