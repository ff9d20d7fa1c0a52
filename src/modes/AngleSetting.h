#pragma once

#include <cstdint>

#include "engine/AngleMode.h"

class IProfile;

// The angle mode every mode shares ("Config"/"Angle Type"): a stored number other than 1 reads
// as radians.
namespace AngleMode {
int32_t Read(IProfile& profile);
void Write(IProfile& profile, int32_t mode);
}  // namespace AngleMode
