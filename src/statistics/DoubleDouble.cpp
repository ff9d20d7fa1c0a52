#include "statistics/DoubleDouble.h"

#include <cstdint>

#include "format/CellNumber.h"

namespace {

// The powers of ten that a double holds exactly.
constexpr double kExactTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kLargestExactTen = 22;
// Their reciprocals, rounded: enough for the low part of a quotient.
constexpr double kInverseTens[] = {1e0,   1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
                                   1e-8,  1e-9,  1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15,
                                   1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21, 1e-22};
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
    return number.empty() ? DoubleDouble(0.0) : ParseNumberText(number);
}

DoubleDouble ParseNumberText(std::string_view number) {
    size_t i = 0;
    const bool negative = number[0] == '-';
    if (number[0] == '+' || number[0] == '-') {
        ++i;
    }
    // value = significand * 10^exponent. The significand's digits fill two words of 18; zeros
    // after the last other digit wait in pending, so that trailing zeros join the exponent and
    // texts of the same value read the same.
    uint64_t words[2] = {0, 0};
    int stored = 0;
    int pending = 0;
    long exponent = 0;
    bool fraction = false;
    auto store = [&](int digit) {
        uint64_t& w = words[stored < kDigitsPerWord ? 0 : 1];
        w = w * 10 + static_cast<uint64_t>(digit);
        ++stored;
    };
    for (; i < number.size(); ++i) {
        const char c = number[i];
        if (c == '.') {
            fraction = true;
            continue;
        }
        if (c < '0' || c > '9') {
            break;
        }
        if (stored + pending >= kSignificantDigits) {
            exponent += fraction ? 0 : 1;  // a digit beyond what a result can show
            continue;
        }
        exponent -= fraction ? 1 : 0;
        if (c == '0') {
            if (stored > 0) {
                ++pending;
            }
            continue;
        }
        for (; pending > 0; --pending) {
            store(0);
        }
        store(c - '0');
    }
    exponent += pending;
    if (stored == 0) {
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
    // The common case, a short text: one exact division of two doubles.
    constexpr uint64_t kExactInteger = uint64_t{1} << 53;
    if (stored <= kDigitsPerWord && words[0] < kExactInteger && exponent <= 0 &&
        -exponent <= kLargestExactTen) {
        const double m = static_cast<double>(words[0]);
        const double ten = kExactTens[-exponent];
        const double q = m / ten;
        const DoubleDouble p = dd_detail::TwoProduct(q, ten);
        const DoubleDouble v =
            dd_detail::FastTwoSum(q, ((m - p.hi) - p.lo) * kInverseTens[-exponent]);
        return negative ? -v : v;
    }
    DoubleDouble v = FromInteger(words[0]);
    if (stored > kDigitsPerWord) {
        v = v * DoubleDouble(kExactTens[stored - kDigitsPerWord]) + FromInteger(words[1]);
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
