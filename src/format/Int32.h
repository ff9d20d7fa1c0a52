#pragma once

#include <cmath>
#include <cstdint>

// The one conversion of a double to a 32-bit integer, used by the shifts, the bitwise operators
// and the base display: truncate toward zero, then take the value modulo 2^32 as a two's-complement
// pattern (FFFFFFFF is -1, 2^32 is 0). The caller has checked that the value is finite.
inline int32_t ToInt32(double v) {
    double t = std::trunc(v);
    double m = std::fmod(t, 4294967296.0);  // exact for every finite double
    if (m < 0) {
        m += 4294967296.0;
    }
    return static_cast<int32_t>(static_cast<uint32_t>(m));
}
