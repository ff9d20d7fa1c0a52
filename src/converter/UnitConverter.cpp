/*
 * Computes a conversion between entries of a loaded category and prepares the texts to display. A
 * category is loaded before converting, because entry positions are checked against the table held
 * at that moment. Ordinary categories work with two unit sizes, while temperatures and user
 * conversions apply one list entry and show both sides. The number format is shared state that
 * carries the plain text and error text from formatting to the results.
 */
#include "converter/UnitConverter.h"

namespace {

// The double nearest 5/9, as the conversions are defined with it.
constexpr double kFiveNinths = 0.5555555555555556;

}  // namespace

// In "Celsius -> Kelvin" p is 8, so from takes 7 characters and to starts at 11. A name without
// "->" goes whole into from.
void SplitConversionName(const std::string& name, std::string& from, std::string& to) {
    const size_t p = name.find("->");
    if (p == std::string::npos) {
        from = name;
        to.clear();
        return;
    }
    // With p at 0, p - 1 would wrap to a huge length and take the whole name. The size test in the
    // next statement keeps substr from throwing on a start past the end.
    from = name.substr(0, p == 0 ? 0 : p - 1);
    to = p + 3 < name.size() ? name.substr(p + 3) : std::string();
}

// Celsius and Fahrenheit meet at -40, so shifting by 40 leaves a pure ratio: 100 Celsius gives 140
// * 1.8 - 40 = 212.
double ConvertTemperature(int conversion, double v) {
    switch (conversion) {
        case 0:
            return (v + 40) * 1.8 - 40;
        case 1:
            return v + 273.15;
        case 2:
            return (v + 40) * kFiveNinths - 40;
        case 3:
            return (v + 40) * kFiveNinths - 40 + 273.15;
        case 4:
            return v - 273.15;
        case 5:
            return (v - 273.15 + 40) * 1.8 - 40;
        default:
            return v;
    }
}

CNumberFormat MakeConverterFormat(int exponentPrecision) {
    CNumberFormat format(FormatVariants::Converter());
    format.m_variant.exponentPrecision = exponentPrecision;
    return format;
}

CUnitConverter::CUnitConverter(int exponentPrecision)
    : m_format(MakeConverterFormat(exponentPrecision)) {}

void CUnitConverter::SetExponentPrecision(int exponentPrecision) {
    m_format.m_variant.exponentPrecision = exponentPrecision;
}

void CUnitConverter::LoadCategory(int category, const UnitTable& userTable) {
    m_category = category;
    m_table.clear();
    if (category == Category::kUserDefine) {
        for (const UnitEntry& e : userTable) {
            if (m_table.size() == kMaxUnits) {
                break;
            }
            m_table.push_back(e);
        }
        return;
    }
    auto defs =
        category == Category::kTemperature ? TemperatureConversions() : BuiltInUnits(category);
    for (const UnitDef& d : defs) {
        m_table.push_back({d.name, d.size});
    }
}

bool CUnitConverter::Convert(double v, int input, int output) {
    const int size = static_cast<int>(m_table.size());
    const bool twoLine = IsTwoLine();
    if (input < 0 || input >= size || (!twoLine && (output < 0 || output >= size))) {
        return false;
    }
    // Cleared before formatting, so that an error read further down belongs to this conversion.
    m_format.m_errorText.clear();
    std::string shown;
    if (!twoLine) {
        // 1 mile in kilometers is 1 / 1000 * 1609.344 = 1.609344.
        m_result = (v / m_table[output].size) * m_table[input].size;
        shown = m_format.FormatNumber(m_result);
        m_valueText = shown;
    } else {
        m_result = m_category == Category::kTemperature ? ConvertTemperature(input, v)
                                                        : v * m_table[input].size;
        std::string from;
        std::string to;
        SplitConversionName(m_table[input].name, from, to);
        const std::string valueText = m_format.FormatNumber(v);
        // The result is formatted after v, because m_plainText is read below as the text of the
        // result.
        m_valueText = m_format.FormatNumber(m_result);
        shown = valueText + " " + from + "\r\n=\r\n" + m_valueText + " " + to;
    }
    m_resultText = m_format.m_plainText;
    m_errorText = m_format.m_errorText;
    m_shownText = m_errorText.empty() ? shown : m_errorText;
    return true;
}
