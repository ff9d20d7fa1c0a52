/*
 * Loads the angle mode through FromNumber and saves it as given.
 */
#include "modes/AngleSetting.h"

#include "profile/ProfileKeys.h"

// Stops the build if the setting's default is no longer degrees.
static_assert(ProfileKeys::kAngleType.defaultValue == AngleMode::kDegrees);

namespace AngleMode {

int32_t Read(IProfile& profile) {
    return FromNumber(ReadSetting(profile, ProfileKeys::kAngleType));
}

void Write(IProfile& profile, int32_t mode) {
    WriteSetting(profile, ProfileKeys::kAngleType, mode);
}

}  // namespace AngleMode
