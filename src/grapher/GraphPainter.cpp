#include "grapher/GraphPainter.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>

#include "grapher/GraphModel.h"

using namespace PlotArea;

namespace {

// Horizontal and vertical runs of whole logical pixels; filled rectangles stay exact at every
// scale, where a scaled pen could spread across neighbouring device pixels.
void HorizontalRun(QPainter& p, int x0, int x1, int y, const QColor& c) {
    p.fillRect(QRect(x0, y, x1 - x0 + 1, 1), c);
}
void VerticalRun(QPainter& p, int x, int y0, int y1, const QColor& c) {
    p.fillRect(QRect(x, y0, 1, y1 - y0 + 1), c);
}

// The frame the window draws as Rectangle(left, top - 1, right, bottom + 1): its right and
// bottom edges are the last pixels inside those bounds.
void Frame(QPainter& p) {
    HorizontalRun(p, kLeft, kRight - 1, kTop - 1, GraphColors::kFrame);
    HorizontalRun(p, kLeft, kRight - 1, kBottom, GraphColors::kFrame);
    VerticalRun(p, kLeft, kTop - 1, kBottom, GraphColors::kFrame);
    VerticalRun(p, kRight - 1, kTop - 1, kBottom, GraphColors::kFrame);
}

// Texts start at their top-left corner on an opaque cell, as the window's texts always have.
void Text(QPainter& p, TextOrigin at, const QString& text) {
    const QFontMetrics metrics(p.font());
    const QRect cell(at.x, at.y, metrics.horizontalAdvance(text), metrics.height());
    p.fillRect(cell, GraphColors::kBackground);
    p.setPen(GraphColors::kText);
    p.drawText(cell, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

// A line between two sample pixels, through their centres, one logical pixel wide.
void Segment(QPainter& p, PixelSample a, PixelSample b, const QColor& c) {
    p.setPen(QPen(c, 1, Qt::SolidLine, Qt::SquareCap));
    p.drawLine(QPointF(a.x + 0.5, a.y + 0.5), QPointF(b.x + 0.5, b.y + 0.5));
}

}  // namespace

const QColor& GraphColors::Curve(int k) {
    static const QColor kCurves[3] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)};
    return kCurves[k < 0 || k > 2 ? 0 : k];
}

QFont GraphFont() {
    QFont font;
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma"))) {
        font.setFamily(QStringLiteral("Tahoma"));
    } else {
        font.setFamily(QStringLiteral("Sans Serif"));
        font.setStyleHint(QFont::SansSerif);
    }
    font.setPixelSize(11);
    // Set in full, so that painting on a widget does not take the widget font's other traits.
    font.setStretch(QFont::Unstretched);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

void PaintGraph(QPainter& p, const CGraphModel& m, const QFont& font) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setFont(font);
    p.setClipRect(QRect(0, 0, 240, 320), Qt::IntersectClip);

    // Background and frame.
    p.fillRect(QRect(kLeft, kTop - 1, kRight - kLeft, kBottom - kTop + 2),
               GraphColors::kBackground);
    Frame(p);

    if (m.m_grid) {
        const int dy = (kBottom - kTop) / 10;
        const int dx = (kRight - kLeft) / 10;
        for (int k = 1; k <= 9; ++k) {
            HorizontalRun(p, kLeft, kRight - 1, kTop + k * dy, GraphColors::kGrid);
            VerticalRun(p, kLeft + k * dx, kTop - 1, kBottom - 1, GraphColors::kGrid);
        }
    }

    if (m.m_verticalAxis != 0) {
        VerticalRun(p, m.m_verticalAxis, kTop - 1, kBottom - 1, GraphColors::kAxis);
        Text(p, VerticalAxisLabelOrigin(m.m_verticalAxis), QStringLiteral("x=0"));
    }
    if (m.m_horizontalAxis != 0) {
        HorizontalRun(p, kLeft, kRight - 1, m.m_horizontalAxis, GraphColors::kAxis);
        Text(p, HorizontalAxisLabelOrigin(m.m_horizontalAxis), QStringLiteral("y=0"));
    }

    if (m.m_dataPointsOn) {
        p.setPen(Qt::NoPen);
        p.setBrush(GraphColors::kDataPoint);
        for (const PointPosition& pt : m.DataPointPixels()) {
            p.drawEllipse(QRectF(pt.x - 2, pt.y - 2, 4, 4));
        }
        p.setBrush(Qt::NoBrush);
    }

    // On a device of twice the logical resolution or more, the lines between the samples are
    // drawn smooth; the samples themselves stay whole logical pixels.
    const bool smoothLines = p.deviceTransform().m11() >= 2;
    for (int k = 0; k < m.EquationCount(); ++k) {
        const CurveSamples& s = m.m_samples[k];
        const QColor& colour = GraphColors::Curve(k);
        for (int i = 0; i < kColumns; ++i) {
            if (!s[i].Has()) {
                continue;
            }
            if (m.m_line && i >= 1 && s[i - 1].Has() && s[i - 1].y >= kTop &&
                s[i - 1].y <= kBottom && s[i].x <= kRight - 1) {
                p.setRenderHint(QPainter::Antialiasing, smoothLines);
                Segment(p, s[i - 1], s[i], colour);
                p.setRenderHint(QPainter::Antialiasing, false);
            }
            if (s[i].x <= kRight - 1) {
                p.fillRect(QRect(s[i].x, s[i].y, 1, 1), colour);
            }
        }
    }

    Frame(p);

    if (m.m_coordinates) {
        static const char* const kNames[4] = {"x min=", "x max=", "y min=", "y max="};
        const auto origins = CoordinateLabelOrigins(m.m_horizontalAxis);
        for (int k = 0; k < 4; ++k) {
            Text(p, origins[k],
                 QString::fromLatin1(kNames[k]) + QString::fromStdString(m.m_rangeLabels[k]));
        }
    }
    p.restore();
}

QImage RenderWindowImage(const CGraphModel& model, int scale, const QColor& background) {
    scale = scale < 1 ? 1 : scale;
    QImage image(240 * scale, 320 * scale, QImage::Format_RGB32);
    image.fill(background);
    QPainter p(&image);
    p.scale(scale, scale);
    PaintGraph(p, model);
    p.end();
    return image;
}

QImage RenderGraphImage(const CGraphModel& model, int scale, const QColor& margin) {
    // Cut from the window's picture, so that the smooth lines of a larger scale blend exactly
    // as the window shows them.
    scale = scale < 1 ? 1 : scale;
    return RenderWindowImage(model, scale, margin)
        .copy(kImageLeft * scale, kImageTop * scale, kImageWidth * scale, kImageHeight * scale);
}
