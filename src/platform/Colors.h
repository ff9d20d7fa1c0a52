#pragma once

#include <QColor>

// The fixed control colours of the dialogs.
namespace Colors {
inline const QColor kResultText(0, 0, 0);
inline const QColor kResultBack(255, 255, 192);   // result lines: black on pale yellow
inline const QColor kLightGreen(192, 255, 192);   // ordinary keys
inline const QColor kLightOrange(255, 192, 126);  // Shift, Mac, Cnv, M/C
inline const QColor kLightBlue(189, 192, 255);    // DEG, base key
inline const QColor kLightPink(254, 192, 190);    // BS, DEL, CLR, PB
inline const QColor kEqualsBack(0, 150, 222);     // "=": yellow on blue
inline const QColor kEqualsText(255, 255, 0);
inline const QColor kDigitText(255, 0, 0);  // digit keys: red on white
inline const QColor kWhite(255, 255, 255);
inline const QColor kBlack(0, 0, 0);
inline const QColor kShiftOnText(255, 128, 0);  // Shift while on: orange on black
}  // namespace Colors
