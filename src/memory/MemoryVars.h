#pragma once

#include <string>
#include <vector>

class IProfile;

inline constexpr int MAX_MEMVARS = 20;

// The twenty memory variables Mem01 .. Mem20 in the settings store: section "MemoryVar",
// entries "Var0" .. "Var19", each a number text, "0" when absent. Indexes here are 0 .. 19.
class CMemoryVars {
public:
    explicit CMemoryVars(IProfile& profile) : m_profile(profile) {}

    std::string Read(int index) const;
    void Write(int index, const std::string& text);
    void Clear(int index) { Write(index, "0"); }
    void ClearAll();

    // "Mem%.2d = " and the text: "Mem03 = 3.14".
    static std::string LineText(int index, const std::string& text);
    // The dialog's list, in cell order.
    std::vector<std::string> ListLines() const;

private:
    IProfile& m_profile;
};
