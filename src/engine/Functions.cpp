/*
 * Computes the named functions in double precision and finds a function's table entry from its
 * code. FunctionOfCode reads an array built at compile time from kFunctions, and the entry's apply
 * pointer leads to one of the functions here. They share one contract: false means x is outside
 * the domain and result is left unwritten, while true can still come with an infinite or NaN
 * result. Sin, Cos and Tan test the angle in degrees first, so that their zeros come out exact.
 */
#include "engine/Functions.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kInv90 = 0.011111111111111112;
constexpr double kTwoOverPi = 0.6366197723675814;

constexpr int32_t kFirstCode = static_cast<int32_t>(FunctionCode::kSin);
constexpr int32_t kLastCode = static_cast<int32_t>(FunctionCode::kFrac);

// kFunctions by code, for the evaluator.
struct CCodeIndex {
    // Indexed by code minus kFirstCode, so sin (41) is entry 0 and frac (56) entry 15. A code
    // without a function would stay nullptr.
    const CalcFunction* entries[kLastCode - kFirstCode + 1] = {};
    constexpr CCodeIndex() {
        for (const CalcFunction& f : engine_shared::kFunctions) {
            entries[static_cast<int32_t>(f.code) - kFirstCode] = &f;
        }
    }
};
constexpr CCodeIndex kByCode;

// fmod(d, m) == 0 for m > 0. An exact multiple of m divides to a whole quotient, so a quotient
// with a fraction settles it without the costlier fmod.
bool IsMultipleOf(double d, double m) {
    const double q = d / m;
    // From 2^52 up every double is whole, so the test would tell nothing; the bound also keeps the
    // cast within int64_t.
    if (std::fabs(q) < 4503599627370496.0 && q != static_cast<double>(static_cast<int64_t>(q))) {
        return false;
    }
    // A whole quotient may be the product of rounding, so the exact remainder decides.
    return std::fmod(d, m) == 0;
}

}  // namespace

namespace engine_functions {

bool Sin(double x, bool deg, double& result) {
    const double d = deg ? x : x * kRadToDeg;
    // At 180 degrees std::sin would give about 1.2e-16, because pi is not exact in a double.
    result = IsMultipleOf(d, 180.0) ? 0.0 : std::sin(deg ? x * kDegToRad : x);
    return true;
}

// Exactly 0 at every odd multiple of 90 degrees, either sign.
bool Cos(double x, bool deg, double& result) {
    // fmod keeps the sign of its first operand: without fabs, -90 would leave -90 and miss the
    // comparison with 90.
    const double d = std::fabs(deg ? x : x * kRadToDeg);
    // fmod(d, 180) is 90 only for an odd multiple of 90, a multiple of 90 in particular.
    result = IsMultipleOf(d, 90.0) && std::fmod(d, 180.0) == 90.0
                 ? 0.0
                 : std::cos(deg ? x * kDegToRad : x);
    return true;
}

bool Tan(double x, bool deg, double& result) {
    const double a = std::fabs(x);
    if (deg) {
        // The first test picks odd quotients, the second confirms an exact multiple. 90 gives 1
        // and remainder 0, a pole; 180 gives 2 and goes on to the exact zero below.
        if (std::fmod(a * kInv90, 2.0) == 1.0 && std::fmod(a, 90.0) == 0) {
            return false;
        }
        result = std::fmod(x, 180.0) == 0 ? 0.0 : std::tan(x * kDegToRad);
    } else {
        if (std::fmod(a * kTwoOverPi, 2.0) == 1.0 && std::fmod(a * kRadToDeg, 90.0) == 0) {
            return false;
        }
        result = std::fmod(x * kRadToDeg, 180.0) == 0 ? 0.0 : std::tan(x);
    }
    return true;
}

bool Asin(double x, bool deg, double& result) {
    if (x < -1 || x > 1) {
        return false;
    }
    result = deg ? std::asin(x) * kRadToDeg : std::asin(x);
    return true;
}

bool Acos(double x, bool deg, double& result) {
    if (x < -1 || x > 1) {
        return false;
    }
    result = deg ? std::acos(x) * kRadToDeg : std::acos(x);
    return true;
}

bool Atan(double x, bool deg, double& result) {
    result = deg ? std::atan(x) * kRadToDeg : std::atan(x);
    return true;
}

bool Sinh(double x, bool, double& result) {
    result = std::sinh(x);
    return true;
}

bool Cosh(double x, bool, double& result) {
    result = std::cosh(x);
    return true;
}

bool Tanh(double x, bool, double& result) {
    result = std::tanh(x);
    return true;
}

bool Log(double x, bool, double& result) {
    // Written as a negation so that NaN is refused along with zero and negative numbers.
    if (!(x > 0)) {
        return false;
    }
    result = std::log10(x);
    return true;
}

bool Ln(double x, bool, double& result) {
    if (!(x > 0)) {
        return false;
    }
    result = std::log(x);
    return true;
}

bool Exp(double x, bool, double& result) {
    result = std::exp(x);
    return true;
}

// sqrt 0 is 0.
bool Sqrt(double x, bool, double& result) {
    if (x < 0) {
        return false;
    }
    result = std::pow(x, 0.5);
    return true;
}

bool Abs(double x, bool, double& result) {
    result = std::fabs(x);
    return true;
}

bool Int(double x, bool, double& result) {
    double whole;
    // modf cuts toward zero: -2.5 gives -2 here and -0.5 in Frac.
    std::modf(x, &whole);
    result = whole;
    return true;
}

bool Frac(double x, bool, double& result) {
    double whole;
    result = std::modf(x, &whole);
    return true;
}

}  // namespace engine_functions

namespace engine_shared {

const CalcFunction* FunctionOfCode(int32_t code) {
    // Must come before the lookup, which has no bounds check of its own.
    if (code < kFirstCode || code > kLastCode) {
        return nullptr;
    }
    return kByCode.entries[code - kFirstCode];
}

}  // namespace engine_shared
