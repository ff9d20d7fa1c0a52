/*
 * Decides whether a section and entry pair belongs to a setting the program knows. A table built
 * at compile time from the key constants holds one pattern for the section and one for the entry
 * in each row, and IsKnownProfileEntry searches it for a row that fits both names. A pattern is
 * either an exact name or a stem followed by a decimal index.
 */
#include <cstring>
#include <string>

#include "profile/Profile.h"
#include "profile/ProfileKeys.h"

namespace {

// A numbered name: the stem followed by a decimal index as "%s%d" writes it.
bool MatchesStem(const std::string& name, const char* stem, bool numbered) {
    const size_t n = std::strlen(stem);
    // A name shorter than the stem fails here too, so the subtraction below cannot wrap.
    if (name.compare(0, n, stem) != 0) {
        return false;
    }
    if (!numbered) {
        return name.size() == n;
    }
    // Nine digits at most keep the index within a 32-bit int, and "%s%d" writes no leading zero.
    // With the stem "Item", "Item0" and "Item12" match, but "Item" and "Item07" do not.
    const size_t digits = name.size() - n;
    if (digits == 0 || digits > 9 || (digits > 1 && name[n] == '0')) {
        return false;
    }
    for (size_t i = n; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') {
            return false;
        }
    }
    return true;
}

struct KnownEntry {
    const char* section;
    bool sectionNumbered;
    const char* entry;
    bool entryNumbered;
};

constexpr KnownEntry Known(const ProfileIntKey& k) {
    return {k.section, false, k.entry, false};
}
constexpr KnownEntry Known(const ProfileStringKey& k) {
    return {k.section, false, k.entry, false};
}
// A record numbers its section and keeps plain entry names, the reverse of a list's items.
constexpr KnownEntry Known(const ProfileRecordKey& k) {
    return {k.sectionStem, true, k.entry, false};
}
constexpr KnownEntry KnownCount(const ProfileListKey& k) {
    return {k.section, false, k.countEntry, false};
}
constexpr KnownEntry KnownItems(const ProfileListKey& k) {
    return {k.section, false, k.stem, true};
}
// For a string key whose entry is itself a stem, so one key covers a numbered family.
constexpr KnownEntry KnownItems(const ProfileStringKey& k) {
    return {k.section, false, k.entry, true};
}

using namespace ProfileKeys;

constexpr KnownEntry kKnown[] = {
    Known(kDisplayType),
    Known(kPrecision),
    Known(kMatrixDisplayType),
    Known(kMatrixPrecision),
    Known(kMatrixDefaultRows),
    Known(kMatrixDefaultCols),
    Known(kMatrixTextAlign),
    Known(kMatrixColumnWidth),
    Known(kAngleType),
    Known(kBaseType),
    Known(kMode),
    Known(kClassPos),
    Known(kInputTypePos),
    Known(kOutputTypePos),
    Known(kUserConversionCount),
    Known(kUserConversionName),
    Known(kUserConversionRate),
    KnownCount(kCalcHistory),
    KnownItems(kCalcHistory),
    KnownCount(kGraphHistory),
    KnownItems(kGraphHistory),
    KnownCount(kMatrixHistory),
    KnownItems(kMatrixHistory),
    KnownCount(kGraphEquations),
    KnownItems(kGraphEquations),
    Known(kGraphXMin),
    Known(kGraphXMax),
    Known(kGraphYMin),
    Known(kGraphYMax),
    Known(kMacroCount),
    Known(kMacroName),
    Known(kMacroType),
    Known(kMacroFormula),
    KnownItems(kMemoryVar),
    Known(kWindowScale),
};

}  // namespace

bool IsKnownProfileEntry(const std::string& section, const std::string& entry) {
    for (const KnownEntry& k : kKnown) {
        // Both names must fit the same row; a known entry under some other known section is not
        // enough.
        if (MatchesStem(section, k.section, k.sectionNumbered) &&
            MatchesStem(entry, k.entry, k.entryNumbered)) {
            return true;
        }
    }
    return false;
}
