/*
 * Checks a window of the plane and converts between its values and the pixels of the fixed plot
 * area, also placing axes and labels. CheckRanges comes first: the conversions divide by the spans
 * and do not test them again. Curve columns and rows go through CPixelMapper, while data points
 * and tapped pixels use their own x factor of 230.
 */
#include "grapher/GraphGeometry.h"

#include <cmath>

#include "format/NumberFormat.h"

using namespace PlotArea;

namespace {

// A pixel coordinate truncated toward zero, classified against [low, high] (low > 0) before any
// integer conversion. For such bounds trunc(v) < low exactly when v < low, and trunc(v) > high
// exactly when v >= high + 1, so no rounding call is needed.
enum class Side { Inside, Low, High, Failed };
// Writes pixel only for Inside. NaN is tested first because it fails both comparisons and would
// reach the integer conversion.
Side Classify(double v, int low, int high, int& pixel) {
    if (std::isnan(v)) {
        return Side::Failed;
    }
    if (v < low) {
        return Side::Low;
    }
    if (v >= high + 1) {
        return Side::High;
    }
    pixel = static_cast<int>(v);
    return Side::Inside;
}

}  // namespace

RangeCheck CheckRanges(const GraphRanges& r) {
    if (!std::isfinite(r.xMin) || !std::isfinite(r.xMax) || !std::isfinite(r.yMin) ||
        !std::isfinite(r.yMax)) {
        return RangeCheck::OutOfRange;
    }
    if (r.xMin >= r.xMax) {
        return RangeCheck::XNotBigger;
    }
    if (r.yMin >= r.yMax) {
        return RangeCheck::YNotBigger;
    }
    const double xSpan = r.xMax - r.xMin;
    const double ySpan = r.yMax - r.yMin;
    // Finite bounds can still overflow when subtracted: -1e308 to 1e308 gives an infinite span.
    if (!std::isfinite(xSpan) || !std::isfinite(ySpan)) {
        return RangeCheck::OutOfRange;
    }
    const double step = xSpan * kColumnStep;
    const double xScale = (kRight - kLeft) / xSpan;
    const double yScale = (kBottom - kTop) / ySpan;
    // A tiny positive span can make the step underflow to 0 or a scale overflow: 230 / 1e-307 is
    // infinite.
    if (!(step > 0) || !std::isfinite(xScale) || !std::isfinite(yScale)) {
        return RangeCheck::OutOfRange;
    }
    return RangeCheck::Ok;
}

const char* RangeCheckMessage(RangeCheck check) {
    switch (check) {
        case RangeCheck::Ok:
            return "";
        case RangeCheck::XNotBigger:
            return kXOrderMessage;
        case RangeCheck::YNotBigger:
            return kYOrderMessage;
        case RangeCheck::OutOfRange:
            break;
    }
    return kOutOfRangeText;
}

double ColumnX(const GraphRanges& r, int column) {
    return CPixelMapper(r).ColumnX(column);
}

RowPosition ClassifyRow(const GraphRanges& r, double y) {
    return CPixelMapper(r).Row(y);
}

PointPosition ClassifyPoint(const GraphRanges& r, double x, double y) {
    PointPosition p;
    // With X from -10 to 10, x = 0 gives 230 / 20 * 10 + 4 = 119.
    const double px = (kRight - kLeft) / (r.xMax - r.xMin) * (x - r.xMin) + kLeft;
    if (Classify(px, kLeft, kRight, p.x) != Side::Inside) {
        return p;
    }
    // When only y misses, p.x is already set, so inside must be tested before the coordinates are
    // used.
    p.inside = Classify(CPixelMapper(r).RowValue(y), kTop, kBottom, p.y) == Side::Inside;
    return p;
}

int VerticalAxisX(const GraphRanges& r) {
    if (!(r.xMax > 0 && r.xMin < 0)) {
        return 0;
    }
    // For -10 to 10 this is 4 + trunc(0.5 * 229) = 118, on the curves' scale of 229.
    return kLeft + static_cast<int>(-r.xMin / (r.xMax - r.xMin) * (kRight - kLeft - 1));
}

int HorizontalAxisY(const GraphRanges& r) {
    if (!(r.yMax > 0 && r.yMin < 0)) {
        return 0;
    }
    // 0 lies strictly inside the range here, so the value stays within the area and fits an int;
    // -10 to 10 gives 260 - 8.5 * 10 = 175.
    return static_cast<int>(CPixelMapper(r).RowValue(0.0));
}

TextOrigin VerticalAxisLabelOrigin(int axisX) {
    // Past pixel 117 the label goes left of the axis, otherwise right of it: axis 118 puts it at
    // 93.
    return axisX > kRight / 2 ? TextOrigin{axisX - 25, kTop} : TextOrigin{axisX + 3, kTop};
}

TextOrigin HorizontalAxisLabelOrigin(int axisY) {
    return axisY > kBottom / 2 ? TextOrigin{kLeft + 2, axisY - 15}
                               : TextOrigin{kLeft + 2, axisY + 2};
}

std::array<TextOrigin, 4> CoordinateLabelOrigins(int horizontalAxisY) {
    const int x = kLeft + 5;
    // The limit is row 185. A 0 means no axis, and the labels then stay at the top.
    if (horizontalAxisY != 0 && horizontalAxisY <= kTop + (kBottom - kTop) / 2 + 10) {
        return {{{x, kBottom - 64}, {x, kBottom - 49}, {x, kBottom - 34}, {x, kBottom - 19}}};
    }
    return {{{x, kTop + 15}, {x, kTop + 30}, {x, kTop + 45}, {x, kTop + 60}}};
}

double PixelToX(const GraphRanges& r, int px) {
    return r.xMin + (r.xMax - r.xMin) / (kRight - kLeft) * (px - kLeft);
}

double PixelToY(const GraphRanges& r, int py) {
    // The span is shared by 171 rows: row 90 gives y max, and row 260 gives one step above y min.
    return r.yMin + (r.yMax - r.yMin) / (kBottom - kTop + 1) * (kBottom - py + 1);
}
