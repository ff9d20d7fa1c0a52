#pragma once

#include <cmath>
#include <string_view>

// A real number as the unevaluated sum of two doubles, hi + lo with |lo| at most half an ulp of
// hi: about 106 bits, so a decimal list text of up to 31 digits is held exactly enough that
// 10000000.1 - 10000000.2 is -0.1 to thirty digits. The statistics form their sums in it and
// round to double once, for the result.
struct DoubleDouble {
    double hi = 0;
    double lo = 0;

    constexpr DoubleDouble() = default;
    constexpr DoubleDouble(double v) : hi(v) {}  // NOLINT: a double is exact in it
    constexpr DoubleDouble(double h, double l) : hi(h), lo(l) {}

    double ToDouble() const { return hi + lo; }
    long double ToLongDouble() const {
        return static_cast<long double>(hi) + static_cast<long double>(lo);
    }
    static DoubleDouble FromLongDouble(long double v) {
        const double h = static_cast<double>(v);
        return {h, static_cast<double>(v - static_cast<long double>(h))};
    }
};

namespace dd_detail {

inline DoubleDouble TwoSum(double a, double b) {
    const double s = a + b;
    const double v = s - a;
    return {s, (a - (s - v)) + (b - v)};
}

inline DoubleDouble FastTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// Without a fused multiply-add instruction std::fma is a library call; Dekker's splitting is
// faster then. Products beyond about 2^996 overflow in the split; the statistics scale their
// powers well below that.
inline DoubleDouble TwoProduct(double a, double b) {
    const double p = a * b;
#ifdef __FMA__
    return {p, std::fma(a, b, -p)};
#else
    constexpr double kSplit = 134217729.0;  // 2^27 + 1
    const double ca = kSplit * a;
    const double ah = ca - (ca - a);
    const double al = a - ah;
    const double cb = kSplit * b;
    const double bh = cb - (cb - b);
    const double bl = b - bh;
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
#endif
}

}  // namespace dd_detail

inline DoubleDouble operator-(const DoubleDouble& a) {
    return {-a.hi, -a.lo};
}

inline DoubleDouble operator+(const DoubleDouble& a, const DoubleDouble& b) {
    const DoubleDouble s = dd_detail::TwoSum(a.hi, b.hi);
    const DoubleDouble t = dd_detail::TwoSum(a.lo, b.lo);
    DoubleDouble r = dd_detail::FastTwoSum(s.hi, s.lo + t.hi);
    r = dd_detail::FastTwoSum(r.hi, r.lo + t.lo);
    // Beyond the range the parts give inf - inf; the sum is the infinite part.
    return std::isfinite(r.hi) ? r : DoubleDouble(a.hi + b.hi);
}

inline DoubleDouble operator-(const DoubleDouble& a, const DoubleDouble& b) {
    return a + -b;
}

inline DoubleDouble operator*(const DoubleDouble& a, const DoubleDouble& b) {
    DoubleDouble p = dd_detail::TwoProduct(a.hi, b.hi);
    p.lo += a.hi * b.lo + a.lo * b.hi;
    const DoubleDouble r = dd_detail::FastTwoSum(p.hi, p.lo);
    return std::isfinite(r.hi) ? r : DoubleDouble(a.hi * b.hi);
}

inline DoubleDouble operator*(const DoubleDouble& a, double b) {
    DoubleDouble p = dd_detail::TwoProduct(a.hi, b);
    p.lo += a.lo * b;
    const DoubleDouble r = dd_detail::FastTwoSum(p.hi, p.lo);
    return std::isfinite(r.hi) ? r : DoubleDouble(a.hi * b);
}

inline DoubleDouble operator/(const DoubleDouble& a, const DoubleDouble& b) {
    const double q1 = a.hi / b.hi;
    if (!std::isfinite(q1) || q1 == 0) {
        return q1;
    }
    const DoubleDouble r = a - b * DoubleDouble(q1);
    return dd_detail::FastTwoSum(q1, r.hi / b.hi);
}

// a / b for doubles, to the precision of the pair.
inline DoubleDouble Divide(double a, double b) {
    const double q = a / b;
    if (!std::isfinite(q) || q == 0) {
        return q;
    }
    const DoubleDouble p = dd_detail::TwoProduct(q, b);
    return dd_detail::FastTwoSum(q, ((a - p.hi) - p.lo) / b);
}

// Adding to a running sum: the rounding is bounded by that of the sum of the magnitudes (the
// sums' error bounds count with it), at half the cost of the exact-to-the-last-bit addition.
inline DoubleDouble& operator+=(DoubleDouble& a, const DoubleDouble& b) {
    const DoubleDouble s = dd_detail::TwoSum(a.hi, b.hi);
    const DoubleDouble r = dd_detail::FastTwoSum(s.hi, s.lo + (a.lo + b.lo));
    a = std::isfinite(r.hi) ? r : DoubleDouble(s.hi);
    return a;
}

inline bool operator==(const DoubleDouble& a, const DoubleDouble& b) {
    return a.hi == b.hi && a.lo == b.lo;
}

inline bool operator<(const DoubleDouble& a, const DoubleDouble& b) {
    return a.hi < b.hi || (a.hi == b.hi && a.lo < b.lo);
}

inline DoubleDouble Abs(const DoubleDouble& a) {
    return a.hi < 0 || (a.hi == 0 && a.lo < 0) ? -a : a;
}

inline DoubleDouble Scale(const DoubleDouble& a, int exponent) {
    return {std::ldexp(a.hi, exponent), std::ldexp(a.lo, exponent)};
}

// a times a power of two given as a double: exact, and cheaper than Scale.
inline DoubleDouble Times(const DoubleDouble& a, double powerOfTwo) {
    return {a.hi * powerOfTwo, a.lo * powerOfTwo};
}

// NaN for a negative argument, as the square root of a double.
inline DoubleDouble Sqrt(const DoubleDouble& a) {
    if (!(a.hi > 0) || !std::isfinite(a.hi)) {
        return std::sqrt(a.hi);
    }
    const double s = std::sqrt(a.hi);
    const DoubleDouble r = a - dd_detail::TwoProduct(s, s);
    return dd_detail::FastTwoSum(s, r.hi / (2 * s));
}

// ln(1 + a) and e^a to the precision of a long double, enough for the results to round right.
inline DoubleDouble Log1p(const DoubleDouble& a) {
    return DoubleDouble::FromLongDouble(std::log1p(a.ToLongDouble()));
}

inline DoubleDouble Exp(const DoubleDouble& a) {
    return DoubleDouble::FromLongDouble(std::exp(a.ToLongDouble()));
}

inline DoubleDouble Log(const DoubleDouble& a) {
    return DoubleDouble::FromLongDouble(std::log(a.ToLongDouble()));
}

// A list text as the number its digits say, read as ParseCellNumber reads it (the leading number
// of the first 47 characters; 0 when there is none) but to about 32 significant digits. Texts
// of the same value give the same result ("0.10" and "1e-1").
DoubleDouble ParseDoubleDouble(std::string_view text);
// The same for a text that is one number and nothing else (IsNumberText), as a data file's
// tokens are.
DoubleDouble ParseNumberText(std::string_view number);
