#include "format/CellNumber.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>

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

// A number of at most 19 significant digits and a power of ten within 10^27, as the digits
// times (or divided by) that power: both are exact in a long double, so the one operation rounds
// correctly. False for anything else.
bool FastExtended(std::string_view number, long double& v) {
    uint64_t digits = 0;
    int significant = 0;
    int scale = 0;
    size_t i = 0;
    bool point = false;
    for (; i < number.size(); ++i) {
        const char c = number[i];
        if (c == '.') {
            point = true;
            continue;
        }
        if (!IsDigit(c)) {
            break;
        }
        if (digits == 0 && c == '0') {
            scale -= point ? 1 : 0;  // leading zeros count only behind the point
            continue;
        }
        if (++significant > 19) {
            return false;
        }
        digits = digits * 10 + static_cast<uint64_t>(c - '0');
        scale -= point ? 1 : 0;
    }
    if (i < number.size()) {  // the exponent
        int exponent = 0;
        size_t j = i + 1;
        const bool negative = j < number.size() && number[j] == '-';
        if (j < number.size() && (number[j] == '+' || number[j] == '-')) {
            ++j;
        }
        for (; j < number.size(); ++j) {
            if (exponent > 1000) {
                return false;
            }
            exponent = exponent * 10 + (number[j] - '0');
        }
        scale += negative ? -exponent : exponent;
    }
    if (digits == 0) {
        v = 0;
        return true;
    }
    if (scale < -27 || scale > 27) {
        return false;
    }
    long double power = 1;
    for (int k = 0; k < (scale < 0 ? -scale : scale); ++k) {
        power *= 10;
    }
    const auto m = static_cast<long double>(digits);
    v = scale < 0 ? m / power : m * power;
    return true;
}

long double ParseCellNumberExtended(std::string_view text) {
    text = text.substr(0, kCellChars);
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    std::string_view number = text.substr(0, NumberLength(text));
    if (number.empty()) {
        return 0;
    }
    const bool negative = number.front() == '-';
    if (number.front() == '+' || number.front() == '-') {
        number.remove_prefix(1);
    }
    long double v = 0;
    if (!FastExtended(number, v)) {
        // Beyond a double's range the double's reading (infinite or 0) stands.
        const double rounded = ParseCellNumber(text);
        if (rounded == 0 || !std::isfinite(rounded)) {
            return rounded;
        }
        std::from_chars(number.data(), number.data() + number.size(), v);
    }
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
