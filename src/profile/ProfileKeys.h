#pragma once

#include <string>

#include "profile/Profile.h"

// Where a setting is kept and what an absent entry reads as. Every key the program reads or
// writes is one of the constants below; the list of known entries is made from them.
struct ProfileIntKey {
    const char* section;
    const char* entry;
    int defaultValue;
};

// A numbered list: its count entry (clamped to 0..cap on reading) and the entries stem1..stemN.
struct ProfileListKey {
    const char* section;
    const char* countEntry;
    const char* stem;
    int cap;
};

inline int ReadSetting(IProfile& profile, const ProfileIntKey& key) {
    return profile.GetProfileInt(key.section, key.entry, key.defaultValue);
}
inline void WriteSetting(IProfile& profile, const ProfileIntKey& key, int value) {
    profile.WriteProfileInt(key.section, key.entry, value);
}

namespace ProfileKeys {
inline constexpr ProfileIntKey kAngleType{"Config", "Angle Type", 1};

inline constexpr ProfileListKey kCalcHistory{"History", "CalHistoryCount", "CalHistory", 20};
inline constexpr ProfileListKey kGraphHistory{"History", "GrapHistoryCount", "GrapHistory", 20};
inline constexpr ProfileListKey kMatrixHistory{"MHistory", "CalMHistoryCount", "CalMHistory", 20};
}  // namespace ProfileKeys
