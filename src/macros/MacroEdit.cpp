#include "macros/MacroEdit.h"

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
    formula.m_argType = MacroArgType(fields.type);
    fields.formula = TrimSpaces(fields.formula);
    if (fields.formula.empty()) {
        return {"Macro Expression is NULL", MacroField::Formula};
    }
    formula.Parse(fields.formula);
    if (!formula.m_resultText.empty()) {
        return {formula.m_resultText, MacroField::Formula};
    }
    return {};
}

int SaveMacro(CMacroStore& store, int& count, int editedIndex, const MacroRecord& record) {
    // The count is read again under the store's lock: a macro another instance saved meanwhile
    // keeps its record.
    CProfileWrites group(store.Profile());
    count = store.ReadCount();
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

int DeleteMacro(CMacroStore& store, int& count, int index) {
    CProfileWrites group(store.Profile());
    count = store.ReadCount();
    if (index < 0 || index >= count) {
        return index;
    }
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
