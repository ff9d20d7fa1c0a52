/*
 * Keeps the plotted window and works out the next one for zooming, moving, undoing and resetting,
 * without drawing anything itself. Zooms, moves and typed windows build a candidate range and pass
 * it to Accept, which checks it, saves the shown window and replaces it. Reset and Undo restore
 * stored windows directly. The returned WindowStep tells the caller whether to redraw or which
 * message to show.
 */
#include "grapher/PlotNavigator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "format/NumberFormat.h"

namespace {

// Part of the span by which a step shifts a bound: for -10 to 10 it is 0.2 * 20 = 4.
constexpr double kStepFraction = 0.2;

WindowStep Refused(const char* message) {
    return WindowStep{false, message};
}

}  // namespace

// Both edges count as inside. Only the rows get the extra pixel; the columns end exactly at kLeft
// and kRight.
bool IsInsidePlot(int px, int py) {
    return PlotArea::kLeft <= px && px <= PlotArea::kRight && PlotArea::kTop - 1 <= py &&
           py <= PlotArea::kBottom + 1;
}

CPlotNavigator::CPlotNavigator(const GraphRanges& given)
    : m_given(given), m_current(given), m_undo(given) {}

// Every accepted change saves the shown window for Undo. A window that cannot be drawn is
// refused before anything is saved, so the shown window and the undo window both stay.
WindowStep CPlotNavigator::Accept(const GraphRanges& next) {
    if (CheckRanges(next) != RangeCheck::Ok) {
        return Refused(kOutOfRangeText);
    }
    // Must come before the next assignment, or Undo would bring back the new window.
    m_undo = m_current;
    m_current = next;
    m_atInitialWindow = false;
    return WindowStep{true, ""};
}

WindowStep CPlotNavigator::ZoomToRectangle(int startX, int startY, int endX, int endY) {
    if (startX == endX && startY == endY) {
        return {};
    }
    // A side of 9 pixels is too short, one of 10 is enough. Returning an empty step means no
    // redraw and no message.
    if (std::abs(endX - startX) < 10 || std::abs(endY - startY) < 10 || !IsInsidePlot(endX, endY)) {
        return {};
    }
    const double x1 = PixelToX(m_current, startX);
    const double y1 = PixelToY(m_current, startY);
    const double x2 = PixelToX(m_current, endX);
    const double y2 = PixelToY(m_current, endY);
    // Equal bounds are refused after the shown window was saved for Undo, as it always was.
    if (x1 == x2) {
        m_undo = m_current;
        return Refused(kXMinEqualsMaxText);
    }
    if (y1 == y2) {
        m_undo = m_current;
        return Refused(kYMinEqualsMaxText);
    }
    // A drag may run in any direction, so the corners are sorted into lower and upper bounds.
    return Accept({std::min(x1, x2), std::max(x1, x2), std::min(y1, y2), std::max(y1, y2)});
}

// Factor 1 widens and -1 narrows, both about the centre. From -10 to 10 zooming out gives -14 to
// 14 and zooming in -6 to 6. The step follows the current span, so the two do not cancel: -14 to
// 14 zooms in to -8.4 to 8.4.
WindowStep CPlotNavigator::Scale(double factor) {
    const double dX = kStepFraction * (m_current.xMax - m_current.xMin);
    const double dY = kStepFraction * (m_current.yMax - m_current.yMin);
    const GraphRanges next{m_current.xMin - factor * dX, m_current.xMax + factor * dX,
                           m_current.yMin - factor * dY, m_current.yMax + factor * dY};
    if (next.xMin == next.xMax) {
        m_undo = m_current;
        return Refused(kXMinEqualsMaxText);
    }
    if (next.yMin == next.yMax) {
        m_undo = m_current;
        return Refused(kYMinEqualsMaxText);
    }
    return Accept(next);
}

WindowStep CPlotNavigator::ZoomIn() {
    return Scale(-1);
}

WindowStep CPlotNavigator::ZoomOut() {
    return Scale(1);
}

WindowStep CPlotNavigator::Move(MoveDirection direction) {
    const double dX = kStepFraction * (m_current.xMax - m_current.xMin);
    const double dY = kStepFraction * (m_current.yMax - m_current.yMin);
    // Both bounds of one axis shift by the same step, which keeps the scale: Right turns -10 to 10
    // into -6 to 14.
    GraphRanges next = m_current;
    switch (direction) {
        case MoveDirection::Left:
            next.xMin -= dX;
            next.xMax -= dX;
            break;
        case MoveDirection::Right:
            next.xMin += dX;
            next.xMax += dX;
            break;
        case MoveDirection::Up:
            next.yMin += dY;
            next.yMax += dY;
            break;
        case MoveDirection::Down:
            next.yMin -= dY;
            next.yMax -= dY;
            break;
    }
    return Accept(next);
}

WindowStep CPlotNavigator::Reset() {
    if (m_atInitialWindow) {
        return {};
    }
    m_current = m_given;
    // Also switches Undo off until the next accepted change, so a reset cannot be undone.
    m_atInitialWindow = true;
    return WindowStep{true, ""};
}

WindowStep CPlotNavigator::Undo() {
    if (m_atInitialWindow) {
        return {};
    }
    // m_undo is kept, so there is no redo: a second Undo sets the same window again and still
    // reports a change.
    m_current = m_undo;
    return WindowStep{true, ""};
}

WindowStep CPlotNavigator::SetWindow(const GraphRanges& r) {
    return Accept(r);
}
