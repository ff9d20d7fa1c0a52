#include "macros/MacroEdit.h"

#include <algorithm>

#include "engine/FormulaEngine.h"
#include "profile/Profile.h"

std::string TrimSpaces(const std::string& text) {
    const std::string::size_type first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return "";
    }
    const std::string::size_type last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

MacroSaveCheck CheckMacroSave(const CMacroStore& store, int count, int editedIndex,
                              MacroRecord& fields, CFormulaEngine& formula) {
    // Comes first, so an edited macro cannot be saved at 60 either.
    if (count >= MAX_MACROS) {
        return {"Maximum of macro is " + std::to_string(MAX_MACROS), MacroField::None};
    }
    fields.name = TrimSpaces(fields.name);
    if (fields.name.empty()) {
        return {"Macro Name is NULL", MacroField::Name};
    }
    if (fields.name.find_first_of(":()") != std::string::npos) {
        return {"Can not use '(',')',':' in Macro Name.", MacroField::Name};
    }
    for (int i = 0; i < count; ++i) {
        // Names a call cannot tell apart count as the same name.
        if (i != editedIndex &&
            NarrowMacroName(store.Read(i).name) == NarrowMacroName(fields.name)) {
            return {fields.name + " exists already.", MacroField::Name};
        }
    }
    if (fields.type.empty()) {
        return {"Argument Type is NULL", MacroField::Type};
    }
    formula.SetArgType(MacroArgType(fields.type));
    fields.formula = TrimSpaces(fields.formula);
    if (fields.formula.empty()) {
        return {"Macro Expression is NULL", MacroField::Formula};
    }
    formula.Parse(fields.formula);
    if (!formula.ResultText().empty()) {
        return {formula.ResultText(), MacroField::Formula};
    }
    return {};
}

namespace {

// Where the record named name, once at index, is now; -1 when it is gone. An empty name keeps
// the index as it is.
int Locate(const CMacroStore& store, int count, int index, const std::string& name) {
    if (name.empty() || (index >= 0 && index < count && store.Read(index).name == name)) {
        return index;
    }
    for (int i = 0; i < count; ++i) {
        if (store.Read(i).name == name) {
            return i;
        }
    }
    return -1;
}

}  // namespace

int SaveMacro(CMacroStore& store, int& count, int editedIndex, const MacroRecord& record,
              const std::string& editedName) {
    // The count is read again under the store's lock: a macro another instance saved meanwhile
    // keeps its record.
    CProfileWrites group(store.Profile());
    count = store.ReadCount();
    if (editedIndex >= 0) {
        editedIndex = Locate(store, count, editedIndex, editedName);
    }
    if (editedIndex < 0 || editedIndex >= count) {
        if (count >= MAX_MACROS) {
            return -1;
        }
        const int index = count;
        store.Write(index, record);
        ++count;
        store.WriteCount(count);
        return index;
    }
    store.Write(editedIndex, record);
    return editedIndex;
}

int DeleteMacro(CMacroStore& store, int& count, int index, const std::string& name) {
    CProfileWrites group(store.Profile());
    count = store.ReadCount();
    const int located = Locate(store, count, index, name);
    if (located < 0 || located >= count) {
        if (name.empty()) {
            return index;
        }
        // Gone already: the selection stays where it can.
        return count == 0 ? -1 : std::min(std::max(index, 0), count - 1);
    }
    index = located;
    for (int i = index; i <= count - 2; ++i) {
        store.Write(i, store.Read(i + 1));
    }
    store.Write(count - 1, MacroRecord{});
    --count;
    store.WriteCount(count);
    if (count == 0) {
        return -1;
    }
    return index < count ? index : count - 1;
}
