#pragma once

#include <cstdint>

// The angle units, as the store keeps them ("Config"/"Angle Type") and as m_angleMode holds them.
namespace AngleMode {
inline constexpr int32_t kDegrees = 1;
inline constexpr int32_t kRadians = 2;

// A stored or handed-over number as a mode: 1 is degrees, any other number radians.
constexpr int32_t FromNumber(int number) {
    return number == kDegrees ? kDegrees : kRadians;
}
// What the DEG/RAD key does.
constexpr int32_t Toggled(int32_t mode) {
    return mode == kDegrees ? kRadians : kDegrees;
}
// The caption of the angle key and of the plot window's angle label.
constexpr const char* Caption(int32_t mode) {
    return mode == kRadians ? "RAD" : "DEG";
}
}  // namespace AngleMode
