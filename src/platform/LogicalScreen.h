#pragma once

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
    QPoint ToLogical(QPoint p) const { return p / m_scale; }

    // The whole factor that fits the logical screen (plus a margin for the window frame)
    // comfortably on a desktop of the given size: at least 1.
    static int ChooseScale(QSize available);

private:
    int m_scale;
};
