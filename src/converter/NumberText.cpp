#include "converter/NumberText.h"

#include <charconv>
#include <limits>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A decimal text that from_chars finds out of range: its magnitude decides between overflow
// (infinity) and underflow (zero), as strtod reports them.
double OutOfRangeValue(std::string_view number, bool negative) {
    size_t i = 0;
    long leadingDigits = 0;  // significant digits before the point
    long leadingZeros = 0;   // zeros after the point before the first significant digit
    bool seenNonZero = false;
    while (i < number.size() && IsDigit(number[i])) {
        if (number[i] != '0' || seenNonZero) {
            seenNonZero = true;
            ++leadingDigits;
        }
        ++i;
    }
    if (i < number.size() && number[i] == '.') {
        ++i;
        while (i < number.size() && IsDigit(number[i])) {
            if (!seenNonZero && number[i] == '0') {
                ++leadingZeros;
            } else {
                seenNonZero = true;
            }
            ++i;
        }
    }
    long exponent = 0;
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        ++i;
        bool negExp = false;
        if (i < number.size() && (number[i] == '+' || number[i] == '-')) {
            negExp = number[i] == '-';
            ++i;
        }
        while (i < number.size() && IsDigit(number[i])) {
            if (exponent < 100000) {
                exponent = exponent * 10 + (number[i] - '0');
            }
            ++i;
        }
        if (negExp) {
            exponent = -exponent;
        }
    }
    const long magnitude = leadingDigits > 0 ? leadingDigits + exponent : exponent - leadingZeros;
    const double v = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -v : v;
}

// Parses the number at the start of text (after blanks) as strtod does; returns where it ends, 0
// when there is no number.
size_t ParseLeadingNumber(std::string_view text, double& value) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size() || text[i] == '-' || text[i] == '+') {
        return 0;  // from_chars would take a second sign
    }
    const char* first = text.data() + i;
    double v = 0;
    auto [ptr, ec] = std::from_chars(first, text.data() + text.size(), v);
    if (ptr == first) {
        return 0;
    }
    if (ec == std::errc::result_out_of_range) {
        value =
            OutOfRangeValue(std::string_view(first, static_cast<size_t>(ptr - first)), negative);
    } else {
        value = negative ? -v : v;
    }
    return static_cast<size_t>(ptr - text.data());
}

}  // namespace

double AtofText(std::string_view text) {
    double v = 0;
    return ParseLeadingNumber(text, v) == 0 ? 0.0 : v;
}

namespace {

// How far text follows the field's number form: sign, digits with an optional point (one digit
// at least), an optional exponent with digits.
struct NumberScan {
    size_t end = 0;         // where the form stops
    bool complete = false;  // a whole number ends there
};

NumberScan ScanNumber(std::string_view text) {
    NumberScan scan;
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
    scan.end = i;
    scan.complete = digits > 0;
    if (digits > 0 && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        size_t expDigits = 0;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++expDigits;
        }
        scan.end = i;
        scan.complete = expDigits > 0;
    }
    return scan;
}

bool IsFieldBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimField(std::string_view text) {
    while (!text.empty() && IsFieldBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsFieldBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

ValueRead ReadValueText(std::string_view text, double& value) {
    text = TrimField(text);
    if (text.empty()) {
        return ValueRead::Empty;
    }
    const NumberScan scan = ScanNumber(text);
    if (!scan.complete || scan.end != text.size()) {
        return ValueRead::Invalid;
    }
    const size_t start = text[0] == '+' || text[0] == '-' ? 1 : 0;
    double v = 0;
    auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + text.size(), v);
    if (ec != std::errc() || ptr != text.data() + text.size()) {
        return ValueRead::Invalid;  // beyond the range of a double
    }
    value = text[0] == '-' ? -v : v;
    return ValueRead::Number;
}

bool IsNumberStart(std::string_view text) {
    text = TrimField(text);
    const NumberScan scan = ScanNumber(text);
    return !text.empty() && !scan.complete && scan.end == text.size();
}

std::string ShortestText(double v) {
    char buf[32];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, ptr) : std::string("0");
}
