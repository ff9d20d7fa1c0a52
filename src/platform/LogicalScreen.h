#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>

// The user interface is laid out on a 240 x 320 logical screen and scaled by a whole factor,
// so every layout stays pixel-true.
class CLogicalScreen {
public:
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 320;

    explicit CLogicalScreen(int scale = 1) : m_scale(scale < 1 ? 1 : scale) {}

    int Scale() const { return m_scale; }
    int ToPhysical(int v) const { return v * m_scale; }
    QPoint ToPhysical(QPoint p) const { return p * m_scale; }
    QSize ToPhysical(QSize s) const { return s * m_scale; }
    QRect ToPhysical(const QRect& r) const {
        return QRect(r.x() * m_scale, r.y() * m_scale, r.width() * m_scale, r.height() * m_scale);
    }
    // Rounds down, so every physical pixel belongs to the logical pixel it lies in.
    QPoint ToLogical(QPoint p) const { return QPoint(FloorDiv(p.x()), FloorDiv(p.y())); }

    // The automatic factor for a desktop of the given size: the largest whole factor whose
    // window is at most two thirds of the desktop's height, leaving room for other windows; at
    // least 1.
    static int ChooseScale(QSize available);
    // The largest whole factor whose window (with a margin for its frame) fits on the desktop
    // at all; at least 1. A chosen factor above it is reduced to it.
    static int MaxScale(QSize available);

    // Fonts of the 240 x 320 screen in pixels, scaled: the normal dialog font (8 pt Tahoma on
    // the handheld) and the smaller one for long captions. Tahoma where installed, else the
    // platform's sans-serif.
    static constexpr int kNormalFontPixels = 11;
    static constexpr int kSmallFontPixels = 9;
    QFont NormalFont() const { return Font(kNormalFontPixels); }
    QFont SmallFont() const { return Font(kSmallFontPixels); }

private:
    int FloorDiv(int v) const { return v >= 0 ? v / m_scale : -((-v + m_scale - 1) / m_scale); }
    QFont Font(int logicalPixels) const;

    int m_scale;
};
