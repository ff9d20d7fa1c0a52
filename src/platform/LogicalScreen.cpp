#include "platform/LogicalScreen.h"

#include <QFontDatabase>
#include <QStringList>

namespace {
// Room for the window frame, the menu bar and the command bar around the logical screen.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 80;
}  // namespace

int CLogicalScreen::ChooseScale(QSize available) {
    int scale = 1;
    while (scale < MaxScale(available) && kHeight * (scale + 1) * 3 <= available.height() * 2) {
        ++scale;
    }
    return scale;
}

int CLogicalScreen::MaxScale(QSize available) {
    int scale = 1;
    while (kWidth * (scale + 1) + kFrameWidth <= available.width() &&
           kHeight * (scale + 1) + kFrameHeight <= available.height()) {
        ++scale;
    }
    return scale;
}

QFont CLogicalScreen::Font(int logicalPixels) const {
    QFont font;
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma"))) {
        font.setFamily(QStringLiteral("Tahoma"));
    } else {
        // The common sans-serifs run wider than Tahoma; narrowed, the captions of the
        // 240-pixel layouts fit as they did.
        font.setFamily(QStringLiteral("Sans Serif"));
        font.setStyleHint(QFont::SansSerif);
        font.setStretch(QFont::SemiCondensed);
    }
    font.setPixelSize(logicalPixels * m_scale);
    return font;
}
