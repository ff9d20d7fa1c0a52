#include "macros/MacroStore.h"

#include "engine/NarrowText.h"
#include "profile/Profile.h"

namespace {

const std::string kInfoSection = "MacroInfo";
const std::string kCountEntry = "TotalNumber";

std::string Section(int index) {
    return NumberedEntry("Macro", index);
}

}  // namespace

int MacroArgType(std::string_view type) {
    if (type == kMacroTypes[0]) {
        return 0;
    }
    if (type == kMacroTypes[1]) {
        return 1;
    }
    return 2;
}

std::string MacroListLine(const std::string& name, std::string_view type) {
    static constexpr const char* kSuffix[3] = {"(X)", "(X,Y)", "(X,Y,Z)"};
    return name + kSuffix[MacroArgType(type)];
}

std::string MacroCallOpen(const std::string& name) {
    return "M:" + name + "(";
}

std::string MacroCallClose(std::string_view type) {
    static constexpr const char* kClose[3] = {" )", " , )", " , , )"};
    return kClose[MacroArgType(type)];
}

// A hand-edited count outside 0..60 would have every list walk the store for ever; read it as
// the nearest count the editor can write.
int CMacroStore::ReadCount() const {
    return ReadProfileCount(m_profile, kInfoSection, kCountEntry, MAX_MACROS);
}

void CMacroStore::WriteCount(int count) {
    m_profile.WriteProfileInt(kInfoSection, kCountEntry, count);
}

MacroRecord CMacroStore::Read(int index) const {
    const std::string section = Section(index);
    return {m_profile.GetProfileString(section, "Name", ""),
            m_profile.GetProfileString(section, "Type", ""),
            m_profile.GetProfileString(section, "Formula", "")};
}

void CMacroStore::Write(int index, const MacroRecord& record) {
    const std::string section = Section(index);
    m_profile.WriteProfileString(section, "Name", record.name);
    m_profile.WriteProfileString(section, "Type", record.type);
    m_profile.WriteProfileString(section, "Formula", record.formula);
}

std::string NarrowMacroName(std::string_view name) {
    return NarrowText(name);
}

int CMacroStore::FindMacro(const std::string& name, int count) const {
    for (int i = 0; i < count; ++i) {
        const std::string stored = m_profile.GetProfileString(Section(i), "Name", "");
        if (stored == name || NarrowMacroName(stored) == name) {
            return i;
        }
    }
    return -1;
}

std::string CMacroStore::GetMacroType(int index) const {
    return m_profile.GetProfileString(Section(index), "Type", "");
}

std::string CMacroStore::GetMacroFormula(int index) const {
    return m_profile.GetProfileString(Section(index), "Formula", "");
}
