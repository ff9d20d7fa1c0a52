#include "engine/EngineMath.h"

#include <cmath>

#include "format/Int32.h"

namespace engine_math {

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kInv90 = 0.011111111111111112;
constexpr double kTwoOverPi = 0.6366197723675814;

// The shift count is the non-negative remainder of the integer count modulo 256.
int ShiftCount(double right) {
    return ((ToInt32(right) % 256) + 256) % 256;
}

// fmod(d, m) == 0 for m > 0. An exact multiple of m divides to a whole quotient, so a quotient
// with a fraction settles it without the costlier fmod.
bool IsMultipleOf(double d, double m) {
    const double q = d / m;
    if (std::fabs(q) < 4503599627370496.0 && q != static_cast<double>(static_cast<int64_t>(q))) {
        return false;
    }
    return std::fmod(d, m) == 0;
}

}  // namespace

bool IsInt32Value(double v) {
    return std::isfinite(v) && static_cast<double>(ToInt32(v)) == v;
}

// Once the product is infinite it stays so, which keeps operands near 2^31 from costing seconds.
double Factorial(double x) {
    if (!IsInt32Value(x)) {
        return -1.0;
    }
    const int32_t n = ToInt32(x);
    if (n == 0) {
        return 1.0;
    }
    if (n < 0) {
        return -1.0;
    }
    double product = 1.0;
    for (int32_t k = n; k >= 1 && !std::isinf(product); --k) {
        product *= k;
    }
    return product;
}

double ShiftLeft(double left, double right) {
    const int count = ShiftCount(right);
    if (count >= 32) {
        return 0.0;
    }
    return static_cast<int32_t>(static_cast<uint32_t>(ToInt32(left)) << count);
}

double ShiftRight(double left, double right) {
    const int32_t a = ToInt32(left);
    const int count = ShiftCount(right);
    if (count >= 32) {
        return a < 0 ? -1.0 : 0.0;
    }
    return a >> count;
}

bool ComputeFunction(int32_t code, double x, bool deg, double& result, const char*& failArg) {
    failArg = nullptr;
    const auto fail = [&failArg](const char* arg) {
        failArg = arg;
        return false;
    };
    switch (code) {
        case 41: {  // sin
            const double d = deg ? x : x * kRadToDeg;
            result = IsMultipleOf(d, 180.0) ? 0.0 : std::sin(deg ? x * kDegToRad : x);
            return true;
        }
        case 42: {  // cos: exactly 0 at every odd multiple of 90 degrees, either sign
            const double d = std::fabs(deg ? x : x * kRadToDeg);
            // fmod(d, 180) is 90 only for an odd multiple of 90, a multiple of 90 in particular.
            result = IsMultipleOf(d, 90.0) && std::fmod(d, 180.0) == 90.0
                         ? 0.0
                         : std::cos(deg ? x * kDegToRad : x);
            return true;
        }
        case 43: {  // tan
            const double a = std::fabs(x);
            if (deg) {
                if (std::fmod(a * kInv90, 2.0) == 1.0 && std::fmod(a, 90.0) == 0) {
                    return fail("tan");
                }
                result = std::fmod(x, 180.0) == 0 ? 0.0 : std::tan(x * kDegToRad);
            } else {
                if (std::fmod(a * kTwoOverPi, 2.0) == 1.0 && std::fmod(a * kRadToDeg, 90.0) == 0) {
                    return fail("tan");
                }
                result = std::fmod(x * kRadToDeg, 180.0) == 0 ? 0.0 : std::tan(x);
            }
            return true;
        }
        case 44:
            if (x < -1 || x > 1) {
                return fail("asin");
            }
            result = deg ? std::asin(x) * kRadToDeg : std::asin(x);
            return true;
        case 45:
            if (x < -1 || x > 1) {
                return fail("acos");
            }
            result = deg ? std::acos(x) * kRadToDeg : std::acos(x);
            return true;
        case 46:
            result = deg ? std::atan(x) * kRadToDeg : std::atan(x);
            return true;
        case 47:
            if (!(x > 0)) {
                return fail("log");
            }
            result = std::log10(x);
            return true;
        case 48:
            if (!(x > 0)) {
                return fail("ln");
            }
            result = std::log(x);
            return true;
        case 49:
            result = std::exp(x);
            return true;
        case 50:
            result = std::sinh(x);
            return true;
        case 51:
            result = std::cosh(x);
            return true;
        case 52:
            result = std::tanh(x);
            return true;
        case 53:
            if (x < 0) {  // sqrt 0 is 0
                return fail("sqrt");
            }
            result = std::pow(x, 0.5);
            return true;
        case 54:
            result = std::fabs(x);
            return true;
        case 55: {
            double whole;
            std::modf(x, &whole);
            result = whole;
            return true;
        }
        case 56: {
            double whole;
            result = std::modf(x, &whole);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace engine_math
