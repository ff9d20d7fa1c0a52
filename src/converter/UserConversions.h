#pragma once

#include <string>

#include "converter/UnitTables.h"

class IProfile;

// The user's own conversions in the profile: "Converter"/"UserDefine_TotalNumber" and, per
// record i, section "UserDefine_Convert_<i>" with "ConvType" (the name "from -> to") and "Rate"
// (decimal text). Records at or above the count are ignored, never deleted.

inline constexpr int kMaxUserConversions = 60;
inline constexpr int kMaxUnitNameLength = 10;

// The stored count, as the editor and the converter hold it: 0..60.
int ReadUserConversionCount(IProfile& profile);
// Records 0..count-1 as {name, rate}; rates read with atof.
UnitTable LoadUserConversions(IProfile& profile);

void WriteUserConversion(IProfile& profile, int index, const std::string& name,
                         const std::string& rateText);
void WriteUserConversionCount(IProfile& profile, int count);

// Removes record index, moving the later ones up, and rewrites every remaining record (rates
// as the shortest text of the same double) and the count. Does nothing for a bad index. The
// list is read again under the store's lock first, so records holds the stored list afterwards.
void DeleteUserConversion(IProfile& profile, UnitTable& records, int index);

// from + " -> " + to.
std::string MakeConversionName(const std::string& from, const std::string& to);

// Leading and trailing blanks removed.
std::string TrimBlanks(const std::string& text);

// The editor's Save checks. Each failure names its message and the field that gets the focus.
enum class UserField { None, FromName, ToName, Rate };
struct SaveCheck {
    std::string message;  // "" when the check passes
    UserField focus = UserField::None;
    bool Passed() const { return message.empty(); }
};

// First check of every Save, editing included: "Maximum of user-define unit convert is 60".
SaveCheck CheckSaveLimit(int count);

// The checks after the field validation, in their order, on the trimmed names: empty names,
// "->" inside a name, a name another record (not editIndex) has, a rate of 0.
SaveCheck CheckSaveFields(const std::string& from, const std::string& to, double rate,
                          const UnitTable& records, int editIndex);

// Stores a checked record: a new one (editIndex -1) becomes record count and raises the count,
// an edited one replaces record editIndex. The rate text is written as typed. Returns the
// record's index, or -1 when the list is full. As with a delete, records is read again under the
// store's lock first: records other instances saved meanwhile are kept, and an edited record is
// found by its name if it moved.
int SaveUserConversion(IProfile& profile, UnitTable& records, int editIndex,
                       const std::string& name, double rate, const std::string& rateText);
