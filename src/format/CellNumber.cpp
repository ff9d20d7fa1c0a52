#include "format/CellNumber.h"

#include <charconv>
#include <cmath>
#include <cstddef>

namespace {

constexpr size_t kCellChars = 47;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The length of the number at the start of text (sign included), 0 when there is none.
size_t NumberLength(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return 0;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) {
                ++j;
            }
            i = j;
        }
    }
    return i;
}

// Converts a complete number text as NumberLength measured it; beyond a double's range it
// gives infinity or zero with the number's sign.
double Convert(std::string_view number) {
    bool negative = false;
    if (number.front() == '+' || number.front() == '-') {
        negative = number.front() == '-';
        number.remove_prefix(1);
    }
    double v = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), v);
    (void)end;
    if (ec == std::errc::result_out_of_range) {
        // Beyond the range: the magnitude of mantissa times ten to the exponent decides.
        const size_t e = number.find_first_of("eE");
        double mantissa = 0;
        std::from_chars(number.data(), number.data() + e, mantissa);
        long exponent = 0;
        for (size_t k = e + 1; k < number.size(); ++k) {
            if (IsDigit(number[k]) && exponent < 100000) {
                exponent = exponent * 10 + (number[k] - '0');
            }
        }
        if (number[e + 1] == '-') {
            exponent = -exponent;
        }
        v = std::log10(mantissa) + static_cast<double>(exponent) > 0 ? HUGE_VAL : 0.0;
    }
    return negative ? -v : v;
}

}  // namespace

std::string_view CellNumberPrefix(std::string_view text) {
    text = text.substr(0, kCellChars);
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    text.remove_prefix(i);
    return text.substr(0, NumberLength(text));
}

double ParseCellNumber(std::string_view text) {
    const std::string_view number = CellNumberPrefix(text);
    return number.empty() ? 0.0 : Convert(number);
}

long double ParseCellNumberExtended(std::string_view text) {
    const double rounded = ParseCellNumber(text);
    if (rounded == 0 || !std::isfinite(rounded)) {
        return rounded;
    }
    text = text.substr(0, kCellChars);
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    std::string_view number = text.substr(0, NumberLength(text));
    const bool negative = number.front() == '-';
    if (number.front() == '+' || number.front() == '-') {
        number.remove_prefix(1);
    }
    long double v = 0;
    std::from_chars(number.data(), number.data() + number.size(), v);
    return negative ? -v : v;
}

bool IsNumberText(std::string_view text) {
    if (text.empty() || NumberLength(text) != text.size()) {
        return false;
    }
    // A number with fewer than 300 digits and an exponent below 300 is finite, which saves the
    // conversion for the texts of every data file.
    size_t k = 0;
    while (k < text.size() && text[k] != 'e' && text[k] != 'E') {
        ++k;
    }
    long exponent = 0;
    for (++k; k < text.size(); ++k) {
        if (IsDigit(text[k]) && exponent < 1000) {
            exponent = exponent * 10 + (text[k] - '0');
        }
    }
    if (text.size() + static_cast<size_t>(exponent) < 300) {
        return true;
    }
    return std::isfinite(Convert(text));
}
