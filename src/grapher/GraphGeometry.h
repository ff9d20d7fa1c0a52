#pragma once

#include <array>
#include <cmath>

// The pixel arithmetic of the plot window: the fixed plot area in the window's client
// coordinates, the window of the plane shown in it, and how values map to pixels.
namespace PlotArea {
inline constexpr int kLeft = 4;
inline constexpr int kRight = 234;
inline constexpr int kTop = 90;
inline constexpr int kBottom = 260;
inline constexpr int kMid = kTop + (kBottom - kTop) / 2;  // 175
inline constexpr int kColumns = kRight - kLeft;           // 230 sample columns
// The picture a saved graph holds: the plot area with its frame and a margin of 2 pixels.
inline constexpr int kImageLeft = kLeft - 2;             // 2
inline constexpr int kImageTop = kTop - 3;               // 87
inline constexpr int kImageWidth = kRight - kLeft + 4;   // 234
inline constexpr int kImageHeight = kBottom - kTop + 6;  // 176
}  // namespace PlotArea

// The window of the plane: X min, X max, Y min, Y max.
struct GraphRanges {
    double xMin = -10;
    double xMax = 10;
    double yMin = -10;
    double yMax = 10;

    bool operator==(const GraphRanges&) const = default;
};

enum class RangeCheck {
    Ok,
    XNotBigger,  // X min >= X max
    YNotBigger,  // Y min >= Y max
    OutOfRange,  // a bound, a span or a scale factor is not a finite, usable number
};

// A window is drawable only when its four bounds and both spans are finite, each min lies
// below its max, and the step and scale factors the sampling uses are finite and positive.
// Infinite or NaN bounds are OutOfRange; then the order of X, then of Y, then the spans.
RangeCheck CheckRanges(const GraphRanges& r);
// The message of a failed check ("" for Ok).
const char* RangeCheckMessage(RangeCheck check);

inline constexpr const char* kXOrderMessage =
    "The maximum value of X should be bigger than the minimum value of X.";
inline constexpr const char* kYOrderMessage =
    "The maximum value of Y should be bigger than the minimum value of Y.";

// The x that sample column i (0..229) stands for: X min + i * (X max - X min) / 229.
double ColumnX(const GraphRanges& r, int column);

// The step between columns is the span times this constant, as the sampling has always done.
inline constexpr double kColumnStep = 1.0 / 229;
static_assert(kColumnStep == 0.004366812227074236);

// Where a value lands against the rows of the plot area. The value is classified in double, so
// values far outside the window never go through an integer conversion.
struct RowPosition {
    enum Kind { Inside, Above, Below, Failed };  // Failed: NaN
    Kind kind = Failed;
    int row = 0;  // the pixel row when Inside
};
RowPosition ClassifyRow(const GraphRanges& r, double y);

// ColumnX and ClassifyRow for one window, its column step and row scale worked out once: the
// same arithmetic, so the same results, for the sampling pass.
class CPixelMapper {
public:
    explicit CPixelMapper(const GraphRanges& r)
        : m_xMin(r.xMin),
          m_yMin(r.yMin),
          m_step((r.xMax - r.xMin) * kColumnStep),
          m_rowScale((PlotArea::kBottom - PlotArea::kTop) / (r.yMax - r.yMin)) {}

    double ColumnX(int column) const { return m_xMin + column * m_step; }
    // The row before truncation toward zero.
    double RowValue(double y) const { return PlotArea::kBottom - m_rowScale * (y - m_yMin); }
    // For the bounds of the area (top > 0) trunc(v) < top exactly when v < top, and
    // trunc(v) > bottom exactly when v >= bottom + 1, so no rounding call is needed.
    RowPosition Row(double y) const {
        const double v = RowValue(y);
        if (std::isnan(v)) {
            return {RowPosition::Failed, 0};
        }
        if (v < PlotArea::kTop) {
            return {RowPosition::Above, 0};
        }
        if (v >= PlotArea::kBottom + 1) {
            return {RowPosition::Below, 0};
        }
        return {RowPosition::Inside, static_cast<int>(v)};
    }

private:
    double m_xMin;
    double m_yMin;
    double m_step;
    double m_rowScale;
};

// The pixel of a data point: x with the factor 230 (the curves use 229), y as ClassifyRow.
// Inside only when both coordinates land inside the plot area.
struct PointPosition {
    bool inside = false;
    int x = 0;
    int y = 0;
};
PointPosition ClassifyPoint(const GraphRanges& r, double x, double y);

// Pixel x of the vertical axis and pixel y of the horizontal axis; 0 when the window does not
// contain 0 strictly inside its range.
int VerticalAxisX(const GraphRanges& r);
int HorizontalAxisY(const GraphRanges& r);

// Where the painted texts start (their top-left corner).
struct TextOrigin {
    int x = 0;
    int y = 0;
};
TextOrigin VerticalAxisLabelOrigin(int axisX);    // "x=0"
TextOrigin HorizontalAxisLabelOrigin(int axisY);  // "y=0"
// The four coordinate labels, x min, x max, y min, y max: lower left when the horizontal axis
// lies in the upper half of the area (plus 10 pixels), else upper left.
std::array<TextOrigin, 4> CoordinateLabelOrigins(int horizontalAxisY);

// A tapped pixel back to the plane.
double PixelToX(const GraphRanges& r, int px);
double PixelToY(const GraphRanges& r, int py);
