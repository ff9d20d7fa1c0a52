#include <cstring>
#include <string>

#include "profile/Profile.h"

namespace {

// A numbered name: the stem followed by a decimal index as "%s%d" writes it.
bool MatchesStem(const std::string& name, const char* stem, bool numbered) {
    const size_t n = std::strlen(stem);
    if (name.compare(0, n, stem) != 0) {
        return false;
    }
    if (!numbered) {
        return name.size() == n;
    }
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

constexpr KnownEntry kKnown[] = {
    {"Config", false, "Display Type", false},
    {"Config", false, "Precision", false},
    {"Config", false, "Matrix Display Type", false},
    {"Config", false, "Matrix Precision", false},
    {"Config", false, "Matrix Default Row", false},
    {"Config", false, "Matrix Default Col", false},
    {"Config", false, "Matrix Default Value", false},
    {"Config", false, "Matrix Colum Width", false},
    {"Config", false, "Angle Type", false},
    {"Config", false, "Base Type", false},
    {"Config", false, "Mode", false},
    {"Convert", false, "ClassPos", false},
    {"Convert", false, "InputTypePos", false},
    {"Convert", false, "OutputTypePos", false},
    {"Converter", false, "UserDefine_TotalNumber", false},
    {"UserDefine_Convert_", true, "ConvType", false},
    {"UserDefine_Convert_", true, "Rate", false},
    {"History", false, "CalHistoryCount", false},
    {"History", false, "CalHistory", true},
    {"History", false, "GrapHistoryCount", false},
    {"History", false, "GrapHistory", true},
    {"MHistory", false, "CalMHistoryCount", false},
    {"MHistory", false, "CalMHistory", true},
    {"Grapher", false, "Grapher FunTotalNumber", false},
    {"Grapher", false, "Fun", true},
    {"Grapher", false, "X Min", false},
    {"Grapher", false, "X Max", false},
    {"Grapher", false, "Y Min", false},
    {"Grapher", false, "Y Max", false},
    {"MacroInfo", false, "TotalNumber", false},
    {"Macro", true, "Name", false},
    {"Macro", true, "Type", false},
    {"Macro", true, "Formula", false},
    {"MemoryVar", false, "Var", true},
    {"Window", false, "Scale", false},
};

}  // namespace

bool IsKnownProfileEntry(const std::string& section, const std::string& entry) {
    for (const KnownEntry& k : kKnown) {
        if (MatchesStem(section, k.section, k.sectionNumbered) &&
            MatchesStem(entry, k.entry, k.entryNumbered)) {
            return true;
        }
    }
    return false;
}
