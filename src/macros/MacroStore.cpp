/*
 * Keeps the calculator's macros in the settings store and builds the texts that show a macro in a
 * list or call it in an expression. CMacroStore has no cache: a record's index picks its section,
 * and its methods go straight to the profile. The free functions turn a record's type string into
 * a code and use that code to choose the matching suffix or closing text.
 */
#include "macros/MacroStore.h"

#include "engine/EngineShared.h"
#include "engine/NarrowText.h"
#include "profile/ProfileKeys.h"

namespace {

using namespace ProfileKeys;

std::string Section(int index) {
    return NumberedEntry(kMacroName.sectionStem, index);
}

}  // namespace

// The code is also the index into kSuffix and kClose below, so the three codes have to stay 0, 1
// and 2 in this order.
int MacroArgType(std::string_view type) {
    if (type == kMacroTypes[0]) {
        return FormulaArgs::kX;
    }
    if (type == kMacroTypes[1]) {
        return FormulaArgs::kXY;
    }
    return FormulaArgs::kXYZ;
}

std::string MacroListLine(const std::string& name, std::string_view type) {
    static constexpr const char* kSuffix[3] = {"(X)", "(X,Y)", "(X,Y,Z)"};
    return name + kSuffix[MacroArgType(type)];
}

// With the name "area" and the second type, a selected 3 becomes "M:area(" + "3" + " , )", which
// leaves the second argument to be typed.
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
    return ReadProfileCount(m_profile, kMacroCount.section, kMacroCount.entry, MAX_MACROS);
}

void CMacroStore::WriteCount(int count) {
    WriteSetting(m_profile, kMacroCount, count);
}

MacroRecord CMacroStore::Read(int index) const {
    const std::string section = Section(index);
    return {m_profile.GetProfileString(section, kMacroName.entry, ""),
            m_profile.GetProfileString(section, kMacroType.entry, ""),
            m_profile.GetProfileString(section, kMacroFormula.entry, "")};
}

// The stored count stays as it is: a record added past the end is not listed until WriteCount
// raises the count.
void CMacroStore::Write(int index, const MacroRecord& record) {
    const std::string section = Section(index);
    m_profile.WriteProfileString(section, kMacroName.entry, record.name);
    m_profile.WriteProfileString(section, kMacroType.entry, record.type);
    m_profile.WriteProfileString(section, kMacroFormula.entry, record.formula);
}

std::string NarrowMacroName(std::string_view name) {
    return NarrowText(name);
}

// The lowest index wins among equal names, and a count of 0 gives -1. Names beyond 0xFF narrow to
// "?", so "π" is found under "?" as well.
int CMacroStore::FindMacro(const std::string& name, int count) const {
    for (int i = 0; i < count; ++i) {
        const std::string stored = m_profile.GetProfileString(Section(i), kMacroName.entry, "");
        if (stored == name || NarrowMacroName(stored) == name) {
            return i;
        }
    }
    return -1;
}

std::string CMacroStore::GetMacroType(int index) const {
    return m_profile.GetProfileString(Section(index), kMacroType.entry, "");
}

std::string CMacroStore::GetMacroFormula(int index) const {
    return m_profile.GetProfileString(Section(index), kMacroFormula.entry, "");
}
