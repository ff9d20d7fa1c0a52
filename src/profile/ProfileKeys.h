#pragma once

#include <string>

#include "format/BaseMode.h"
#include "format/NumberFormat.h"
#include "profile/Profile.h"

// Where a setting is kept and what an absent entry reads as. Every key the program reads or
// writes is one of the constants below; the list of known entries (IsKnownProfileEntry) is made
// from them.
struct ProfileIntKey {
    const char* section;
    const char* entry;
    int defaultValue;
};

struct ProfileStringKey {
    const char* section;
    const char* entry;
    const char* defaultValue;
};

// A numbered list: its count entry (clamped to 0..cap on reading) and the entries stem1..stemN.
struct ProfileListKey {
    const char* section;
    const char* countEntry;
    const char* stem;
    int cap;
};

// An entry of numbered sections: sectionStem1, sectionStem2, ... each hold one.
struct ProfileRecordKey {
    const char* sectionStem;
    const char* entry;
};

inline int ReadSetting(IProfile& profile, const ProfileIntKey& key) {
    return profile.GetProfileInt(key.section, key.entry, key.defaultValue);
}
inline void WriteSetting(IProfile& profile, const ProfileIntKey& key, int value) {
    profile.WriteProfileInt(key.section, key.entry, value);
}
inline std::string ReadSetting(IProfile& profile, const ProfileStringKey& key) {
    return profile.GetProfileString(key.section, key.entry, key.defaultValue);
}
inline void WriteSetting(IProfile& profile, const ProfileStringKey& key, const std::string& value) {
    profile.WriteProfileString(key.section, key.entry, value);
}
inline int ReadCount(IProfile& profile, const ProfileListKey& key) {
    return ReadProfileCount(profile, key.section, key.countEntry, key.cap);
}
inline void WriteCount(IProfile& profile, const ProfileListKey& key, int count) {
    profile.WriteProfileInt(key.section, key.countEntry, count);
}

namespace ProfileKeys {
// The number settings of the calculator and the matrix calculator.
inline constexpr ProfileIntKey kDisplayType{"Config", "Display Type", DisplayType::kCurrency};
inline constexpr ProfileIntKey kPrecision{"Config", "Precision", 7};
inline constexpr ProfileIntKey kMatrixDisplayType{"Config", "Matrix Display Type",
                                                  DisplayType::kFloating};
inline constexpr ProfileIntKey kMatrixPrecision{"Config", "Matrix Precision", 12};
inline constexpr ProfileIntKey kMatrixDefaultRows{"Config", "Matrix Default Row", 3};
inline constexpr ProfileIntKey kMatrixDefaultCols{"Config", "Matrix Default Col", 3};
inline constexpr ProfileIntKey kMatrixTextAlign{"Config", "Matrix Default Value", 0};
inline constexpr ProfileIntKey kMatrixColumnWidth{"Config", "Matrix Colum Width", 60};
// Degrees (AngleMode::kDegrees).
inline constexpr ProfileIntKey kAngleType{"Config", "Angle Type", 1};
inline constexpr ProfileIntKey kBaseType{"Config", "Base Type", BaseMode::kDecimal};
// The mode the program opens in; the default is no mode of the table (the matrix calculator).
inline constexpr ProfileIntKey kMode{"Config", "Mode", -100};

// The unit converter's choices, -1 for none yet.
inline constexpr ProfileIntKey kClassPos{"Convert", "ClassPos", -1};
inline constexpr ProfileIntKey kInputTypePos{"Convert", "InputTypePos", -1};
inline constexpr ProfileIntKey kOutputTypePos{"Convert", "OutputTypePos", -1};

// The user's conversions: the count, and sections UserDefine_Convert_0.. of a name and a rate.
inline constexpr ProfileIntKey kUserConversionCount{"Converter", "UserDefine_TotalNumber", 0};
inline constexpr ProfileRecordKey kUserConversionName{"UserDefine_Convert_", "ConvType"};
inline constexpr ProfileRecordKey kUserConversionRate{"UserDefine_Convert_", "Rate"};

// The histories of "=", 1-based.
inline constexpr ProfileListKey kCalcHistory{"History", "CalHistoryCount", "CalHistory", 20};
inline constexpr ProfileListKey kGraphHistory{"History", "GrapHistoryCount", "GrapHistory", 20};
inline constexpr ProfileListKey kMatrixHistory{"MHistory", "CalMHistoryCount", "CalMHistory", 20};

// The grapher's equations Fun0..Fun2 and its window.
inline constexpr ProfileListKey kGraphEquations{"Grapher", "Grapher FunTotalNumber", "Fun", 3};
inline constexpr ProfileStringKey kGraphXMin{"Grapher", "X Min", "-10"};
inline constexpr ProfileStringKey kGraphXMax{"Grapher", "X Max", "10"};
inline constexpr ProfileStringKey kGraphYMin{"Grapher", "Y Min", "-10"};
inline constexpr ProfileStringKey kGraphYMax{"Grapher", "Y Max", "10"};

// The macros: the count, and sections Macro0.. of a name, a type and a formula.
inline constexpr ProfileIntKey kMacroCount{"MacroInfo", "TotalNumber", 0};
inline constexpr ProfileRecordKey kMacroName{"Macro", "Name"};
inline constexpr ProfileRecordKey kMacroType{"Macro", "Type"};
inline constexpr ProfileRecordKey kMacroFormula{"Macro", "Formula"};

// The memory variables Var0..
inline constexpr ProfileStringKey kMemoryVar{"MemoryVar", "Var", "0"};

// The window's scale, 0 for the one that fits the screen.
inline constexpr ProfileIntKey kWindowScale{"Window", "Scale", 0};
}  // namespace ProfileKeys
