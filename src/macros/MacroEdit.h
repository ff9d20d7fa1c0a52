#pragma once

#include <string>

#include "macros/MacroStore.h"

class CFormulaEngine;

// The editor's Save and Delete on the store, apart from the widgets so that the dialog and the
// tests share them.

// The control a failed check sends the focus to.
enum class MacroField { None, Name, Type, Formula };

struct MacroSaveCheck {
    std::string message;  // "" when the record may be written
    MacroField focus = MacroField::None;
};

// The checks of Save in their order: the 60 limit, the name (trimmed of blanks in place), its
// characters, its uniqueness among records 0 .. count-1 other than editedIndex, the type, the
// formula (trimmed in place) and its parse for the type's variables. editedIndex is -1 for a
// new macro.
MacroSaveCheck CheckMacroSave(const CMacroStore& store, int count, int editedIndex,
                              MacroRecord& fields, CFormulaEngine& formula);

// Writes a checked record: a new one (editedIndex -1) to index count, then count + 1 and
// "TotalNumber"; an edited one in place. Returns the index written, -1 when 60 are stored.
// The count is read again under the store's lock first. With editedName (the name the edited
// record had when the editor loaded it), an edit finds its record by that name when another
// instance moved it, and is added anew when it is gone.
int SaveMacro(CMacroStore& store, int& count, int editedIndex, const MacroRecord& record,
              const std::string& editedName = "");

// Removes record index and moves the later ones down; the last record's entries become "".
// Returns the index to select afterwards, -1 when no macro remains. With name, the record of
// that name is removed wherever it is now, and nothing when it is gone.
int DeleteMacro(CMacroStore& store, int& count, int index, const std::string& name = "");

// Blanks (" " only) off both ends.
std::string TrimSpaces(const std::string& text);
