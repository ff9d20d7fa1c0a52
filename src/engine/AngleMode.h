#pragma once

#include <cstdint>

// The angle units, as the store keeps them ("Config"/"Angle Type") and as m_angleMode holds them.
namespace AngleMode {
inline constexpr int32_t kDegrees = 1;
inline constexpr int32_t kRadians = 2;
}  // namespace AngleMode
