#pragma once

#include <string_view>

// A list or grid cell's text as a number, the way atof reads it: leading blanks skipped, the
// longest leading number taken, 0 when there is none. Only the first 47 characters count.
// The decimal point is always "." whatever the C locale says.
double ParseCellNumber(std::string_view text);
// The same reading, rounded to a long double instead: the digits a double cannot carry count.
// A text whose double is out of its range (infinite or 0) gives that double.
long double ParseCellNumberExtended(std::string_view text);

// The part of text that ParseCellNumber converts: its leading number within the first 47
// characters, blanks skipped; empty when there is none.
std::string_view CellNumberPrefix(std::string_view text);

// Whether text is exactly one decimal number (optional sign, digits with an optional point,
// an optional exponent with "e" or "E") whose value is finite.
bool IsNumberText(std::string_view text);
