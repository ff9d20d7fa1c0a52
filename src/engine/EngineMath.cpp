#include "engine/EngineMath.h"

#include <cmath>

#include "format/Int32.h"

namespace engine_math {

namespace {

// The shift count is the non-negative remainder of the integer count modulo 256.
int ShiftCount(double right) {
    return ((ToInt32(right) % 256) + 256) % 256;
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

}  // namespace engine_math
