#pragma once

#include <string>

#include "grapher/GraphModel.h"
#include "statistics/StatList.h"
#include "statistics/Statistics.h"

// What Plot leads to: the plot window's model, or the message that stops it.
struct RegressionPlot {
    std::string message;      // "" when the window may open
    bool parseError = false;  // the message ends with the formula engine's text
    std::string errorText;    // that text, which the dialog keeps as its result error text
    std::string equation;     // the fitted equation, "2*X+1"
    CGraphModel model;        // ready to open when message is ""
};

// Prepares the plot of a two-variable list and a fit of model: the data ranges are checked
// first (all X equal, then all Y equal), then the coefficients, then the equation's parse.
// The window is DEG, without grid and labels, with lines and the data points, and reaches 30 %
// of each data span beyond the data.
RegressionPlot PrepareRegressionPlot(const CStatList& list, RegressionModel model,
                                     const RegressionFit& fit);
