#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/AngleMode.h"
#include "engine/FormulaEngine.h"
#include "engine/FormulaProgram.h"
#include "grapher/GraphGeometry.h"

class CNumberFormat;

// A point of the regression plot's data, in plane coordinates.
struct GraphPoint {
    double x = 0;
    double y = 0;
};

// The sample of one pixel column: the pixel the curve passes (or leaves the frame) at. A y of
// 0 means the column has no sample.
struct PixelSample {
    int x = 0;
    int y = 0;
    bool Has() const { return y != 0; }
    bool operator==(const PixelSample&) const = default;
};
using CurveSamples = std::array<PixelSample, PlotArea::kColumns>;

struct GraphEquation {
    std::string title;       // listed in the plot window, e.g. "R:F1(X)=x^2"
    CFormulaEngine formula;  // as parsed, with the variable set X only
};

// Everything the plot window shows, apart from any widget: what the caller hands over
// (equations, angle mode, window, options, data points) and what the sampling computes from it
// (samples, axis positions, range labels). Painting draws only what is stored here.
class CGraphModel {
public:
    static constexpr int kMaxEquations = 3;
    // Curve k's title prefix: the letters name the colours red, green and blue.
    static const char* TitlePrefix(int k);  // "R:F1(X)=", "G:F2(x)=", "B:F3(X)="

    // Set by the caller before the window opens.
    int m_equationCount = 0;  // 0..3
    std::array<GraphEquation, kMaxEquations> m_equations;
    int m_angleMode = AngleMode::kDegrees;  // AngleMode::FromNumber reads it
    GraphRanges m_givenRanges;
    bool m_grid = true;
    bool m_line = true;
    bool m_coordinates = true;
    bool m_dataPointsOn = false;
    std::vector<GraphPoint> m_dataPoints;

    // Appends an equation (ignored beyond three); the formula must have parsed.
    void AddEquation(std::string title, const CFormulaEngine& parsed);

    // What the caller hands over.
    void SetAngleMode(int32_t mode) { m_angleMode = mode; }
    void SetGivenRanges(const GraphRanges& ranges) { m_givenRanges = ranges; }
    void SetGrid(bool on) { m_grid = on; }
    void SetLine(bool on) { m_line = on; }
    void SetCoordinates(bool on) { m_coordinates = on; }
    void ShowDataPoints(bool on) { m_dataPointsOn = on; }
    void SetDataPoints(std::vector<GraphPoint> points) { m_dataPoints = std::move(points); }
    int32_t Angle() const { return m_angleMode; }
    const GraphRanges& GivenRanges() const { return m_givenRanges; }
    bool Grid() const { return m_grid; }
    bool Line() const { return m_line; }
    bool Coordinates() const { return m_coordinates; }
    bool DataPointsShown() const { return m_dataPointsOn; }
    const std::vector<GraphPoint>& DataPoints() const { return m_dataPoints; }
    const GraphEquation& Equation(int k) const { return m_equations[static_cast<size_t>(k)]; }

    // What the view and the sampling make of it.
    void SetRanges(const GraphRanges& ranges) { m_ranges = ranges; }
    void SetRangeLabels(const std::array<std::string, 4>& labels) { m_rangeLabels = labels; }
    const GraphRanges& Ranges() const { return m_ranges; }
    const std::array<std::string, 4>& RangeLabels() const { return m_rangeLabels; }
    const CurveSamples& Samples(int k) const { return m_samples[static_cast<size_t>(k)]; }
    int VerticalAxis() const { return m_verticalAxis; }
    int HorizontalAxis() const { return m_horizontalAxis; }

    // Maintained by the view.
    GraphRanges m_ranges;                      // the window now shown
    std::array<std::string, 4> m_rangeLabels;  // x min, x max, y min, y max as shown
    std::array<CurveSamples, kMaxEquations> m_samples{};
    int m_verticalAxis = 0;    // pixel x of x = 0, 0 when not shown
    int m_horizontalAxis = 0;  // pixel y of y = 0, 0 when not shown

    // The opening of the window: the current window from the given one, the range labels when
    // coordinates are on, and the first sampling pass.
    void Open(CNumberFormat& labelFormat);

    // Samples every equation once per pixel column of the current window and places the axes.
    // A window that CheckRanges refuses leaves no samples and no axes.
    void Resample();

    // The four range labels of the current window, formatted by format.
    void FormatRangeLabels(CNumberFormat& format);

    // Equation k (0-based) at x with a fresh engine in the window's angle mode; returns the
    // engine's message, "" with the value in result on success.
    std::string EvaluateEquation(int k, double x, double& result) const;

    // The data points that land inside the plot area, as pixel centres.
    std::vector<PointPosition> DataPointPixels() const;

    int EquationCount() const;  // m_equationCount clamped to 0..3

private:
    // The equations compiled by the last sampling pass, compiled again when one has changed.
    std::array<CFormulaProgram, kMaxEquations> m_programs;
};
