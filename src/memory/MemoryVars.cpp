/*
 * Keeps the memory variables as numbered text entries in the profile; reads and writes go to the
 * profile object directly and nothing is cached here.
 */
#include "memory/MemoryVars.h"

#include <cstdio>

#include "profile/ProfileKeys.h"

using ProfileKeys::kMemoryVar;

std::string CMemoryVars::Read(int index) const {
    return m_profile.GetProfileString(kMemoryVar.section, NumberedEntry(kMemoryVar.entry, index),
                                      kMemoryVar.defaultValue);
}

void CMemoryVars::Write(int index, const std::string& text) {
    m_profile.WriteProfileString(kMemoryVar.section, NumberedEntry(kMemoryVar.entry, index), text);
}

void CMemoryVars::ClearAll() {
    CProfileWrites group(m_profile);
    for (int i = 0; i < MAX_MEMVARS; ++i) {
        Clear(i);
    }
}

std::string CMemoryVars::LineText(int index, const std::string& text) {
    char head[32];
    // Index 0 gives "Mem01 = " and 19 gives "Mem20 = ". Only this head has to fit the buffer; the
    // text is appended as a std::string of any length.
    std::snprintf(head, sizeof head, "Mem%.2d = ", index + 1);
    return head + text;
}

std::vector<std::string> CMemoryVars::ListLines() const {
    std::vector<std::string> lines;
    lines.reserve(MAX_MEMVARS);
    for (int i = 0; i < MAX_MEMVARS; ++i) {
        lines.push_back(LineText(i, Read(i)));
    }
    return lines;
}
