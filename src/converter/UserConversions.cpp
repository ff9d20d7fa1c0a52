/*
 * Keeps the user's conversions in the profile as numbered records plus a count, and checks new
 * ones before they are stored. The caller holds a copy of the list, which a save or delete
 * replaces with the stored list before changing it, because several instances may share the
 * profile. Both do this inside one write group and find the wanted record again by its old name.
 * The checks work on the caller's copy and come before the save, which tests nothing but the limit
 * itself.
 */
#include "converter/UserConversions.h"

#include "converter/NumberText.h"
#include "profile/ProfileKeys.h"

using namespace ProfileKeys;

namespace {

std::string RecordSection(int index) {
    return NumberedEntry(kUserConversionName.sectionStem, index);
}

}  // namespace

int ReadUserConversionCount(IProfile& profile) {
    return ReadProfileCount(profile, kUserConversionCount.section, kUserConversionCount.entry,
                            kMaxUserConversions);
}

UnitTable LoadUserConversions(IProfile& profile) {
    const int count = ReadUserConversionCount(profile);
    UnitTable records;
    records.reserve(static_cast<size_t>(count));
    // A record without entries still takes its place, as an empty name with rate 0, so that a
    // position in the table stays equal to the record number in the profile.
    for (int i = 0; i < count; ++i) {
        const std::string section = RecordSection(i);
        UnitEntry e;
        e.name = profile.GetProfileString(section, kUserConversionName.entry, "");
        e.size = AtofText(profile.GetProfileString(section, kUserConversionRate.entry, "0"));
        records.push_back(std::move(e));
    }
    return records;
}

void WriteUserConversion(IProfile& profile, int index, const std::string& name,
                         const std::string& rateText) {
    const std::string section = RecordSection(index);
    profile.WriteProfileString(section, kUserConversionName.entry, name);
    profile.WriteProfileString(section, kUserConversionRate.entry, rateText);
}

void WriteUserConversionCount(IProfile& profile, int count) {
    WriteSetting(profile, kUserConversionCount, count);
}

namespace {

// Where the record that was at index in an older copy of the list is now: still at index, or
// the first record of the same name, or -1 when another instance removed it.
int Locate(const UnitTable& records, const std::string& name, int index) {
    // The given position is tried first, so that with duplicate names the record the user picked
    // wins over an earlier one.
    if (index >= 0 && index < static_cast<int>(records.size()) &&
        records[static_cast<size_t>(index)].name == name) {
        return index;
    }
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

void DeleteUserConversion(IProfile& profile, UnitTable& records, int index) {
    if (index < 0 || index >= static_cast<int>(records.size())) {
        return;
    }
    // Copied before the reload, which replaces the records this name comes from.
    const std::string name = records[static_cast<size_t>(index)].name;
    // The list is read again under the store's lock, so a record another instance saved
    // meanwhile is kept.
    CProfileWrites group(profile);
    records = LoadUserConversions(profile);
    index = Locate(records, name, index);
    // The record is already gone, so nothing is written, but records now holds the stored list.
    if (index < 0) {
        return;
    }
    records.erase(records.begin() + index);
    // Deleting record 1 of 3 writes the old record 2 into section 1 and sets the count to 2.
    // Section 2 keeps its old text, which the count hides from loading.
    for (size_t i = 0; i < records.size(); ++i) {
        WriteUserConversion(profile, static_cast<int>(i), records[i].name,
                            ShortestText(records[i].size));
    }
    WriteUserConversionCount(profile, static_cast<int>(records.size()));
}

std::string MakeConversionName(const std::string& from, const std::string& to) {
    return from + " -> " + to;
}

std::string TrimBlanks(const std::string& text) {
    static constexpr const char* kBlanks = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos) {
        return std::string();
    }
    const size_t last = text.find_last_not_of(kBlanks);
    // In "  km " first is 2 and last is 3, so 2 characters are taken.
    return text.substr(first, last - first + 1);
}

SaveCheck CheckSaveLimit(int count) {
    if (count >= kMaxUserConversions) {
        return {"Maximum of user-define unit convert is " + std::to_string(kMaxUserConversions),
                UserField::None};
    }
    return {};
}

SaveCheck CheckSaveFields(const std::string& from, const std::string& to, double rate,
                          const UnitTable& records, int editIndex) {
    if (from.empty()) {
        return {"Please, Input a unit name", UserField::FromName};
    }
    if (to.empty()) {
        return {"Please, Input a unit name", UserField::ToName};
    }
    // SplitConversionName cuts at the first "->", so a from-name "a->b" would come back as
    // different units.
    if (from.find("->") != std::string::npos) {
        return {"Invalid unit name.", UserField::FromName};
    }
    if (to.find("->") != std::string::npos) {
        return {"Invalid unit name.", UserField::ToName};
    }
    const std::string name = MakeConversionName(from, to);
    for (size_t i = 0; i < records.size(); ++i) {
        // An edited record may keep its own name. For a new one editIndex is -1, which matches no
        // position. Names are compared exactly, so "Km" and "km" are different.
        if (static_cast<int>(i) != editIndex && records[i].name == name) {
            return {name + " exists already.", UserField::FromName};
        }
    }
    if (rate == 0) {
        return {"Invalid convert rate", UserField::Rate};
    }
    return {};
}

int SaveUserConversion(IProfile& profile, UnitTable& records, int editIndex,
                       const std::string& name, double rate, const std::string& rateText) {
    // Taken from the list as the caller knew it, before the reload can move or drop the record.
    const bool edit = editIndex >= 0 && editIndex < static_cast<int>(records.size());
    const std::string oldName = edit ? records[static_cast<size_t>(editIndex)].name : "";
    CProfileWrites group(profile);
    records = LoadUserConversions(profile);
    const int index = edit ? Locate(records, oldName, editIndex) : -1;
    // An edited record that another instance removed also comes here and is appended as a new one.
    // The limit is tested on the reloaded list, which may have grown since CheckSaveLimit.
    if (index < 0) {
        if (records.size() >= static_cast<size_t>(kMaxUserConversions)) {
            return -1;
        }
        const int added = static_cast<int>(records.size());
        records.push_back({name, rate});
        // The record is written before the count that makes it visible.
        WriteUserConversion(profile, added, name, rateText);
        WriteUserConversionCount(profile, added + 1);
        return added;
    }
    records[static_cast<size_t>(index)] = {name, rate};
    WriteUserConversion(profile, index, name, rateText);
    return index;
}
