#pragma once

#include <string>
#include <string_view>

// Number texts of the converter, independent of the C locale's decimal point.

// atof: leading blanks skipped, the longest leading number counts, 0 when there is none.
double AtofText(std::string_view text);

enum class ValueRead {
    Empty,    // nothing but blanks: converts nothing
    Invalid,  // not a number: refused by the field validation
    Number,
};

// The converter's value field, read as the field validation reads it: blanks around one decimal
// number (sign, digits with an optional point, an optional exponent) within a double's range.
ValueRead ReadValueText(std::string_view text, double& value);

// The beginning of a number that is not one yet, as while typing "-5" or "1e-5": "-", ".", "1e-".
bool IsNumberStart(std::string_view text);

// The shortest decimal text that reads back as exactly v (1e-07, 2.54, 0.1).
std::string ShortestText(double v);
