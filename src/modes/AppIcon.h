#pragma once

#include <QIcon>
#include <QPixmap>

class QPainter;
class QRectF;

// The program icon: a calculator with a pale yellow display and coloured keys. The same shapes
// are in data/icons/tav-calculator.svg (a 48 x 48 grid).
void PaintAppIcon(QPainter& painter, const QRectF& target);
QPixmap AppIconPixmap(int size);
QIcon AppIcon();
