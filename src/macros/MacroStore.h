#pragma once

#include <string>
#include <string_view>

class IProfile;

inline constexpr int MAX_MACROS = 60;
inline constexpr int kMacroNameMax = 20;
inline constexpr int kMacroFormulaMax = 150;

// The three type strings, in the order of the editor's type list.
inline constexpr const char* kMacroTypes[3] = {"TYPE1 : F(X)", "TYPE2 : F(X,Y)",
                                               "TYPE3 : F(X,Y,Z)"};

struct MacroRecord {
    std::string name;
    std::string type;
    std::string formula;
};

// The formula engine's variable set for a type (a FormulaArgs code): "TYPE1 : F(X)" kX, "TYPE2 :
// F(X,Y)" kXY, anything else kXYZ.
int MacroArgType(std::string_view type);
// A line of the editor's and the picker's lists: the name and "(X)", "(X,Y)" or "(X,Y,Z)".
std::string MacroListLine(const std::string& name, std::string_view type);
// The texts the Mac keys wrap around the selection: "M:" name "(" and " )", " , )", " , , )".
std::string MacroCallOpen(const std::string& name);
std::string MacroCallClose(std::string_view type);

// A stored name (UTF-8) as the expression line hands it to the engine: each UTF-16 unit as one
// byte, "?" for units beyond 0xFF. "ä" gives "\xE4", "π" gives "?".
std::string NarrowMacroName(std::string_view name);

// The macro records in the settings store: "MacroInfo"/"TotalNumber" and one section
// "Macro<i>" per record with "Name", "Type" and "Formula". Every call reads or writes the
// store at once, so the calculator sees what the editor saved.
class CMacroStore {
public:
    explicit CMacroStore(IProfile& profile) : m_profile(profile) {}
    IProfile& Profile() const { return m_profile; }

    int ReadCount() const;  // "TotalNumber", default 0
    void WriteCount(int count);

    MacroRecord Read(int index) const;
    void Write(int index, const MacroRecord& record);

    // Index (0 .. count-1) of the first record whose name equals name, as stored or as the
    // calculator's line narrows it (NarrowMacroName), or -1.
    int FindMacro(const std::string& name, int count) const;
    // The record's "Type", "" when absent.
    std::string GetMacroType(int index) const;
    std::string GetMacroFormula(int index) const;

private:
    IProfile& m_profile;
};
