/*
 * Turns a two-variable list and its fit into either a filled graph model or a message that says
 * why there is none. The checks run one after another, and the first that fails returns with the
 * model not yet filled. The fitted equation goes through text: it is written out, parsed by the
 * formula engine, and the parsed formula is handed to the graph together with the data points.
 */
#include "statistics/RegressionPlot.h"

#include <algorithm>
#include <cmath>

#include "format/CellNumber.h"
#include "format/NumberFormat.h"

RegressionPlot PrepareRegressionPlot(const CStatList& list, RegressionModel model,
                                     const RegressionFit& fit) {
    RegressionPlot plot;
    // The ranges below start from points[0], so an empty list has to leave here.
    if (list.Empty()) {
        plot.message = kXOrderMessage;
        return plot;
    }
    std::vector<GraphPoint> points;
    points.reserve(list.Size());
    for (const StatRowView row : list.Rows()) {
        points.push_back({ParseCellNumber(row.x), ParseCellNumber(row.y)});
    }
    GraphRanges data{points[0].x, points[0].x, points[0].y, points[0].y};
    for (const GraphPoint& p : points) {
        data.xMin = std::min(data.xMin, p.x);
        data.xMax = std::max(data.xMax, p.x);
        data.yMin = std::min(data.yMin, p.y);
        data.yMax = std::max(data.yMax, p.y);
    }
    if (data.xMin == data.xMax) {
        plot.message = kXOrderMessage;
        return plot;
    }
    if (data.yMin == data.yMax) {
        plot.message = kYOrderMessage;
        return plot;
    }
    const bool quadratic = model == RegressionModel::Quadratic;
    if (!std::isfinite(fit.a) || !std::isfinite(fit.b) || (quadratic && !std::isfinite(fit.c))) {
        plot.message = kOutOfRangeText;
        return plot;
    }
    plot.equation = EquationText(model, fit);
    CFormulaEngine formula;
    formula.SetArgType(FormulaArgs::kX);
    formula.Parse(plot.equation);
    if (!formula.ResultText().empty()) {
        plot.parseError = true;
        plot.errorText = formula.ResultText();
        // Eight characters or more are cut to the first five: "12.5*X+3" is shown as "12.5*...".
        const std::string shown =
            plot.equation.size() > 7 ? plot.equation.substr(0, 5) + "..." : plot.equation;
        plot.message = shown + " : " + plot.errorText;
        return plot;
    }
    const double dx = data.xMax - data.xMin;
    const double dy = data.yMax - data.yMin;
    CGraphModel& m = plot.model;
    // Both spans are nonzero here. X from 0 to 10 gives a window from -3 to 13; CheckRanges then
    // judges the widened ranges, not the data's own.
    m.SetGivenRanges(
        {data.xMin - 0.3 * dx, data.xMax + 0.3 * dx, data.yMin - 0.3 * dy, data.yMax + 0.3 * dy});
    const RangeCheck check = CheckRanges(m.GivenRanges());
    if (check != RangeCheck::Ok) {
        plot.message = RangeCheckMessage(check);
        return plot;
    }
    m.AddEquation(std::string(CGraphModel::TitlePrefix(0)) + plot.equation, formula);
    m.SetAngleMode(AngleMode::kDegrees);
    m.SetGrid(false);
    m.SetCoordinates(false);
    m.SetLine(true);
    m.ShowDataPoints(true);
    m.SetDataPoints(std::move(points));
    return plot;
}
