#pragma once

#include <string>

#include "grapher/GraphGeometry.h"

// Taps and drags read the plane with PixelToX and PixelToY (GraphGeometry.h): they divide by
// right - left (230) and bottom - top + 1 (171), one pixel more than the sampling's 229 and
// 170, as taps have always been read.

// A tap counts from the frame's top and bottom lines, one pixel outside the sampled rows.
bool IsInsidePlot(int px, int py);

inline constexpr const char* kXMinEqualsMaxText = "Can not draw graph(X min = X max)";
inline constexpr const char* kYMinEqualsMaxText = "Can not draw graph(Y min = Y max)";

// What a window command did: changed the window (the caller resamples and repaints), or not,
// with a message to show with the error icon when it was refused.
struct WindowStep {
    bool changed = false;
    std::string message;
};

enum class MoveDirection { Left, Right, Up, Down };

// The plot window's windows: the one it opened with, the one shown, and one level of undo.
class CPlotNavigator {
public:
    explicit CPlotNavigator(const GraphRanges& given = {});

    GraphRanges m_given;
    GraphRanges m_current;
    GraphRanges m_undo;
    bool m_atInitialWindow = true;

    // A drag released at end: zooms into the rectangle when both sides are at least 10 pixels
    // and end is inside the plot area; anything smaller changes nothing.
    WindowStep ZoomToRectangle(int startX, int startY, int endX, int endY);
    WindowStep ZoomIn();
    WindowStep ZoomOut();
    WindowStep Move(MoveDirection direction);
    WindowStep Reset();
    WindowStep Undo();
    // The window typed in the options dialog, accepted there.
    WindowStep SetWindow(const GraphRanges& r);

private:
    WindowStep Scale(double factor);
    WindowStep Accept(const GraphRanges& next);
};
