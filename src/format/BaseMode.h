#pragma once

#include <cstdint>

// The number bases, as the store keeps them ("Config"/"Base Type") and as m_baseMode holds them.
namespace BaseMode {
inline constexpr int32_t kDecimal = 1;
inline constexpr int32_t kHexadecimal = 2;
inline constexpr int32_t kBinary = 3;
inline constexpr int32_t kOctal = 4;

// The bases whose numbers are 32-bit integers.
constexpr bool IsInteger(int32_t base) {
    return base == kHexadecimal || base == kBinary || base == kOctal;
}
}  // namespace BaseMode
