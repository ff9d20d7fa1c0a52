#pragma once

#include <string>

#include "converter/UnitTables.h"
#include "format/NumberFormat.h"

// The from-name and to-name of a conversion name "from -> to": the text before "->" less the
// blank in front of it, and the text from the third character after the start of "->".
void SplitConversionName(const std::string& name, std::string& from, std::string& to);

// Temperature conversion 0..5 in list order ("Celsius -> Fahrenheit" .. "Kelvin -> Fahrenheit").
double ConvertTemperature(int conversion, double v);

// The converter's own number format: always Currency-punctuated, automatic decimals, the given
// decimals in exponent form.
CNumberFormat MakeConverterFormat(int exponentPrecision);

// One category's table and the conversion between its entries, with the texts the converter
// shows. Shared by the converter dialog and tavcalc.
class CUnitConverter {
public:
    explicit CUnitConverter(int exponentPrecision = 12);

    void SetExponentPrecision(int exponentPrecision);

    // Fills m_table for a category position; userTable is the table of User Define. An unknown
    // position leaves the table empty.
    void LoadCategory(int category, const UnitTable& userTable = {});
    bool IsTwoLine() const { return IsTwoLineCategory(m_category); }

    // Converts v from entry input to entry output (output is not used in the two-line
    // categories). Returns false and changes nothing when an entry is not in the table.
    // Otherwise m_shownText is the text for the result field: the one-line result, the three
    // lines "v from\r\n=\r\nr to", or the out-of-range text.
    bool Convert(double v, int input, int output);

    int m_category = -1;
    UnitTable m_table;
    CNumberFormat m_format;

    double m_result = 0;
    std::string m_valueText;   // r as formatted, with separators ("1,609.344")
    std::string m_resultText;  // r without separators ("1609.344"), or the out-of-range text
    std::string m_shownText;
    std::string m_errorText;  // "" or "Out of range(overflow or underflow)"
};
