#include "statistics/DoubleDouble.h"

#include <cstdint>

#include "format/CellNumber.h"

namespace {

// The powers of ten that a double holds exactly.
constexpr double kExactTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kLargestExactTen = 22;
// More digits than these cannot change a result that is rounded to double.
constexpr int kSignificantDigits = 36;
constexpr int kDigitsPerWord = 18;
constexpr long kLargestStep = 300;

DoubleDouble FromInteger(uint64_t v) {
    const double hi = static_cast<double>(v);
    // v - hi is below 2^11 in magnitude and wraps to its signed value.
    const auto rest = static_cast<int64_t>(v - static_cast<uint64_t>(hi));
    return dd_detail::FastTwoSum(hi, static_cast<double>(rest));
}

DoubleDouble PowerOfTen(int k) {
    DoubleDouble p = 1.0;
    while (k > kLargestExactTen) {
        p = p * DoubleDouble(kExactTens[kLargestExactTen]);
        k -= kLargestExactTen;
    }
    return p * DoubleDouble(kExactTens[k]);
}

}  // namespace

DoubleDouble ParseDoubleDouble(std::string_view text) {
    const std::string_view number = CellNumberPrefix(text);
    if (number.empty()) {
        return 0.0;
    }
    size_t i = 0;
    const bool negative = number[0] == '-';
    if (number[0] == '+' || number[0] == '-') {
        ++i;
    }
    // The significant digits without leading zeros; value = digits * 10^exponent.
    char digits[kSignificantDigits];
    int count = 0;
    long exponent = 0;
    bool fraction = false;
    for (; i < number.size(); ++i) {
        const char c = number[i];
        if (c == '.') {
            fraction = true;
            continue;
        }
        if (c < '0' || c > '9') {
            break;
        }
        if (count == 0 && c == '0') {
            exponent -= fraction ? 1 : 0;
            continue;
        }
        if (count < kSignificantDigits) {
            digits[count++] = c;
            exponent -= fraction ? 1 : 0;
        } else if (!fraction) {
            ++exponent;
        }
    }
    if (count == 0) {
        return 0.0;
    }
    if (i < number.size()) {  // the exponent, which the prefix holds only with its digits
        ++i;
        const bool down = number[i] == '-';
        if (number[i] == '+' || number[i] == '-') {
            ++i;
        }
        long e = 0;
        for (; i < number.size(); ++i) {
            if (e < 10000) {
                e = e * 10 + (number[i] - '0');
            }
        }
        exponent += down ? -e : e;
    }
    // Trailing zeros go into the exponent, so equal values read the same.
    while (digits[count - 1] == '0') {
        --count;
        ++exponent;
    }
    uint64_t words[2] = {0, 0};
    const int first = count < kDigitsPerWord ? count : kDigitsPerWord;
    for (int k = 0; k < count; ++k) {
        uint64_t& w = words[k < first ? 0 : 1];
        w = w * 10 + static_cast<uint64_t>(digits[k] - '0');
    }
    // The common case, a short text: one division of two exact doubles.
    constexpr uint64_t kExactInteger = uint64_t{1} << 53;
    if (count == first && words[0] < kExactInteger && exponent <= 0 &&
        -exponent <= kLargestExactTen) {
        const DoubleDouble v = Divide(static_cast<double>(words[0]), kExactTens[-exponent]);
        return negative ? -v : v;
    }
    DoubleDouble v = FromInteger(words[0]);
    if (count > first) {
        v = v * DoubleDouble(kExactTens[count - first]) + FromInteger(words[1]);
    }
    // Beyond 10^300 in two steps, so values near the ends of the range do not overflow early.
    while (exponent > 0) {
        const long step = exponent < kLargestStep ? exponent : kLargestStep;
        v = v * PowerOfTen(static_cast<int>(step));
        exponent -= step;
    }
    while (exponent < 0) {
        const long step = -exponent < kLargestStep ? -exponent : kLargestStep;
        v = v / PowerOfTen(static_cast<int>(step));
        exponent += step;
    }
    return negative ? -v : v;
}
