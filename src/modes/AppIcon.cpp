/*
 * Draws the program icon from rounded rectangles, so each size is rendered afresh rather than
 * scaled from a bitmap. PaintAppIcon works on any painter, AppIconPixmap gives it a square pixmap,
 * and AppIcon gathers several such sizes in one QIcon.
 */
#include "modes/AppIcon.h"

#include <QPainter>
#include <QRectF>

#include "platform/Colors.h"

namespace {

struct Shape {
    double x, y, w, h, radius;
    QColor fill;
};

// Coordinates on the 48 x 48 grid of the SVG.
const Shape kShapes[] = {
    {6, 2, 36, 44, 5, QColor(0x37, 0x47, 0x4f)},  // body
    {10, 6, 28, 10, 1.5, Colors::kResultBack},    // display
    {24, 11, 11, 3, 0.5, QColor(0x33, 0x33, 0x33)}, {10, 20, 7, 6, 1, Colors::kLightGreen},
    {20.5, 20, 7, 6, 1, Colors::kLightGreen},       {31, 20, 7, 6, 1, Colors::kLightOrange},
    {10, 28.5, 7, 6, 1, Colors::kLightGreen},       {20.5, 28.5, 7, 6, 1, Colors::kLightGreen},
    {31, 28.5, 7, 6, 1, Colors::kLightPink},        {10, 37, 7, 6, 1, Colors::kLightGreen},
    {20.5, 37, 7, 6, 1, Colors::kLightGreen},       {31, 37, 7, 6, 1, Colors::kEqualsBack},
};

}  // namespace

void PaintAppIcon(QPainter& painter, const QRectF& target) {
    // The restore at the end undoes the hint, transform, pen and brush for the caller.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(target.topLeft());
    // Maps the grid onto the target: at 24 pixels the 36-unit body becomes 18 wide.
    painter.scale(target.width() / 48.0, target.height() / 48.0);
    painter.setPen(Qt::NoPen);
    for (const Shape& s : kShapes) {
        painter.setBrush(s.fill);
        painter.drawRoundedRect(QRectF(s.x, s.y, s.w, s.h), s.radius, s.radius);
    }
    painter.restore();
}

QPixmap AppIconPixmap(int size) {
    QPixmap pixmap(size, size);
    // A new QPixmap has undefined content, and the shapes do not cover the corners.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    PaintAppIcon(painter, QRectF(0, 0, size, size));
    return pixmap;
}

QIcon AppIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128}) {
        icon.addPixmap(AppIconPixmap(size));
    }
    return icon;
}
