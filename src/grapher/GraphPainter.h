#pragma once

#include <QColor>
#include <QFont>
#include <QImage>

class CGraphModel;
class QPainter;

// The colours of the plot area.
namespace GraphColors {
inline const QColor kBackground(255, 255, 255);
inline const QColor kFrame(0, 0, 0);
inline const QColor kText(0, 0, 0);
inline const QColor kGrid(192, 192, 192);
inline const QColor kAxis(0, 130, 132);
inline const QColor kDataPoint(0, 0, 255);
// Curves 1, 2 and 3: red, green and blue, as their titles' letters say.
const QColor& Curve(int k);
}  // namespace GraphColors

// The font of the painted texts, sized in logical pixels (the painter's scale enlarges it).
QFont GraphFont();

// Paints the plot area of model in the plot window's logical client coordinates (the area
// lies at (4, 89)-(233, 260) with its frame). Scale the painter for a larger device: every
// line and label is then drawn at the device's resolution from the same logical coordinates,
// and from a scale of 2 on the lines between samples are antialiased.
// Needs a QGuiApplication for the texts (the offscreen platform will do).
void PaintGraph(QPainter& painter, const CGraphModel& model, const QFont& font = GraphFont());

// The whole 240 x 320 window's painting at scale times that size, on the background colour.
QImage RenderWindowImage(const CGraphModel& model, int scale,
                         const QColor& background = GraphColors::kBackground);

// The picture a saved graph holds: 234 x 176 logical pixels from (2, 87) of the window, the
// plot area with its frame and a margin of 2 pixels, at scale times that size. No window is
// needed.
QImage RenderGraphImage(const CGraphModel& model, int scale = 1,
                        const QColor& margin = GraphColors::kBackground);
