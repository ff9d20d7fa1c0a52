/*
 * Checks the rules for editing the macro list: the texts built from a macro's type, the limits on
 * the stored count, the checks before a save, and the saving and deleting itself. A test sets up
 * an in-memory profile and puts a CMacroStore over it, so records can be written through the store
 * and checked as raw profile entries. CheckMacroSave judges and trims the fields, and SaveMacro or
 * DeleteMacro then changes the records. The caller's count travels by reference and is brought
 * into line with the stored total.
 */
#include <gtest/gtest.h>

#include "engine/FormulaEngine.h"
#include "macros/MacroEdit.h"
#include "profile/MemoryProfile.h"

namespace {

// Slots are numbered from 0 in list order, so a test's indexes follow from the position in the
// braces. The total is written last, from the same counter.
void Fill(CMemoryProfile& profile, std::initializer_list<MacroRecord> records) {
    CMacroStore store(profile);
    int i = 0;
    for (const MacroRecord& r : records) {
        store.Write(i++, r);
    }
    store.WriteCount(i);
}

TEST(MacroStore, ListLinesAndCallTexts) {
    struct Case {
        const char* type;
        const char* line;
        const char* close;
    } cases[] = {
        {"TYPE1 : F(X)", "f(X)", " )"},
        {"TYPE2 : F(X,Y)", "f(X,Y)", " , )"},
        {"TYPE3 : F(X,Y,Z)", "f(X,Y,Z)", " , , )"},
        {"", "f(X,Y,Z)", " , , )"},  // any other type takes three arguments
    };
    for (const Case& c : cases) {
        // The type alone decides the number of arguments, and the closing text carries one comma
        // fewer than that: two arguments give " , )".
        EXPECT_EQ(MacroListLine("f", c.type), c.line) << c.type;
        EXPECT_EQ(MacroCallClose(c.type), c.close) << c.type;
    }
    EXPECT_EQ(MacroCallOpen("v"), "M:v(");
}

TEST(MacroStore, CountOutsideTheLimitsIsClamped) {
    CMemoryProfile profile;
    CMacroStore store(profile);
    EXPECT_EQ(store.ReadCount(), 0);
    // Written straight to the profile, so the out-of-range number is in place when ReadCount has
    // to limit it to 0..60.
    profile.WriteProfileInt("MacroInfo", "TotalNumber", 1000000);
    EXPECT_EQ(store.ReadCount(), 60);
    profile.WriteProfileInt("MacroInfo", "TotalNumber", -4);
    EXPECT_EQ(store.ReadCount(), 0);
}

// Rows often break several rules at once, and the expected message shows which check comes first.
// "a:b" also lacks a type and a formula, yet the name is reported. The order is: full list, name,
// type, blank formula, variables, syntax.
TEST(MacroEdit, SaveChecksInTheirOrder) {
    CMemoryProfile profile;
    Fill(profile, {{"sq", "TYPE1 : F(X)", "x^2"}, {"area", "TYPE2 : F(X,Y)", "x*y/2"}});
    const CMacroStore store(profile);
    struct Case {
        const char* name;
        // The limit is judged by this argument, not by the store, which holds two records even in
        // the rows that pass 60. It applies to a replacement as well as to a new macro.
        int count;
        // -1 stands for a new macro. Otherwise this record is left out of the duplicate search, so
        // "sq" may keep its own name at index 0 but may not take "area".
        int editedIndex;
        MacroRecord fields;
        // Empty when the save may go ahead.
        const char* message;
        MacroField focus;
    } cases[] = {
        {"full", 60, -1, {"", "", ""}, "Maximum of macro is 60", MacroField::None},
        {"full, edited too",
         60,
         0,
         {"sq", "TYPE1 : F(X)", "x^2"},
         "Maximum of macro is 60",
         MacroField::None},
        {"blank name", 2, -1, {"   ", "", ""}, "Macro Name is NULL", MacroField::Name},
        {"colon",
         2,
         -1,
         {"a:b", "", ""},
         "Can not use '(',')',':' in Macro Name.",
         MacroField::Name},
        {"parenthesis",
         2,
         -1,
         {"f(x", "", ""},
         "Can not use '(',')',':' in Macro Name.",
         MacroField::Name},
        {"taken", 2, -1, {" area ", "TYPE1 : F(X)", "x"}, "area exists already.", MacroField::Name},
        {"another's name",
         2,
         0,
         {"area", "TYPE1 : F(X)", "x"},
         "area exists already.",
         MacroField::Name},
        {"no type", 2, -1, {"g", "", "x"}, "Argument Type is NULL", MacroField::Type},
        {"blank formula",
         2,
         -1,
         {"g", "TYPE1 : F(X)", "  "},
         "Macro Expression is NULL",
         MacroField::Formula},
        {"y in TYPE1",
         2,
         -1,
         {"g", "TYPE1 : F(X)", "x+y"},
         "Can not use variable Y",
         MacroField::Formula},
        {"TYPE2 without x",
         2,
         -1,
         {"g", "TYPE2 : F(X,Y)", "y*2"},
         "Argument error : Missing variable X",
         MacroField::Formula},
        {"TYPE3 without z",
         2,
         -1,
         {"g", "TYPE3 : F(X,Y,Z)", "x+y"},
         "Argument error : Missing variable Z",
         MacroField::Formula},
        {"bad syntax",
         2,
         -1,
         {"g", "TYPE1 : F(X)", "2x"},
         "Expression error.",
         MacroField::Formula},
        {"own name", 2, 0, {"sq", "TYPE1 : F(X)", "x^3"}, "", MacroField::None},
        {"case differs", 2, -1, {"Sq", "TYPE1 : F(X)", "X^2"}, "", MacroField::None},
    };
    // Not const, because CheckMacroSave trims the fields in place. That is why " area " is
    // reported as "area exists already.".
    for (Case& c : cases) {
        CFormulaEngine formula;
        const MacroSaveCheck check =
            CheckMacroSave(store, c.count, c.editedIndex, c.fields, formula);
        EXPECT_EQ(check.message, c.message) << c.name;
        EXPECT_EQ(check.focus, c.focus) << c.name;
    }
}

TEST(MacroEdit, NamesACallCannotTellApartAreTaken) {
    // The calculator's line hands "π" and "σ" to the expansion as the same "?".
    CMemoryProfile profile;
    // UTF-8 for "π" in slot 0 and "ä" in slot 1.
    Fill(profile, {{"\xCF\x80", "TYPE1 : F(X)", "x"}, {"\xC3\xA4", "TYPE1 : F(X)", "x"}});
    const CMacroStore store(profile);
    CFormulaEngine formula;
    MacroRecord sigma{"\xCF\x83", "TYPE1 : F(X)", "x"};
    // Both names narrow to "?", so the new one counts as taken, while the message still shows it
    // as it was typed.
    EXPECT_EQ(CheckMacroSave(store, 2, -1, sigma, formula).message, "\xCF\x83 exists already.");
    MacroRecord aUmlaut{"\xC3\xA4", "TYPE1 : F(X)", "x"};
    EXPECT_EQ(CheckMacroSave(store, 2, 1, aUmlaut, formula).message, "");
    MacroRecord other{"\xC3\xB6", "TYPE1 : F(X)", "x"};  // "ö"
    // "ö" has a Latin-1 byte of its own, different from that of "ä", so the two stay distinct.
    EXPECT_EQ(CheckMacroSave(store, 2, -1, other, formula).message, "");
    // "ä" becomes one byte, "π" one "?", and the character outside the 16-bit range two, as many
    // as its UTF-16 units.
    EXPECT_EQ(NarrowMacroName("\xC3\xA4\xCF\x80\xF0\x9F\x98\x80x"), "\xE4???x");
}

TEST(MacroEdit, SaveTrimsBlanks) {
    CMemoryProfile profile;
    const CMacroStore store(profile);
    CFormulaEngine formula;
    MacroRecord fields{"  my area ", "TYPE2 : F(X,Y)", " x*y/2  "};
    ASSERT_EQ(CheckMacroSave(store, 0, -1, fields, formula).message, "");
    // Only the outer blanks go; the one inside the name stays.
    EXPECT_EQ(fields.name, "my area");
    EXPECT_EQ(fields.formula, "x*y/2");
}

TEST(MacroEdit, SaveAppendsOrReplaces) {
    CMemoryProfile profile;
    CMacroStore store(profile);
    int count = 0;
    // The result is the index of the record written: the old count when appending, the edited
    // index when replacing. Only appending raises the count.
    EXPECT_EQ(SaveMacro(store, count, -1, {"sq", "TYPE1 : F(X)", "x^2"}), 0);
    EXPECT_EQ(SaveMacro(store, count, -1, {"cu", "TYPE1 : F(X)", "x^3"}), 1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(profile.GetProfileInt("MacroInfo", "TotalNumber", 0), 2);
    EXPECT_EQ(SaveMacro(store, count, 0, {"sq2", "TYPE1 : F(X)", "x*x"}), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(profile.GetProfileString("Macro0", "Name", ""), "sq2");
    EXPECT_EQ(profile.GetProfileString("Macro1", "Formula", ""), "x^3");
}

TEST(MacroEdit, AnEditOrDeleteFindsItsRecordWhenAnotherInstanceMovedIt) {
    // The editor showed a, b, c; another instance deleted a meanwhile.
    CMemoryProfile profile;
    Fill(profile, {{"b", "TYPE1 : F(X)", "x"}, {"c", "TYPE1 : F(X)", "x+1"}});
    CMacroStore store(profile);
    int count = 3;
    // The last argument is the name the editor showed. Index 1 now holds c, so b is found by name
    // in slot 0, and the stale count of 3 comes back as the stored 2.
    EXPECT_EQ(SaveMacro(store, count, 1, {"b2", "TYPE1 : F(X)", "x*2"}, "b"), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(profile.GetProfileString("Macro0", "Name", ""), "b2");
    EXPECT_EQ(profile.GetProfileString("Macro1", "Name", ""), "c");
    // An edited record that is gone is saved as a new one.
    EXPECT_EQ(SaveMacro(store, count, 2, {"z", "TYPE1 : F(X)", "x"}, "gone"), 2);
    EXPECT_EQ(count, 3);
    // Deleting the line that showed c removes c, wherever it is now.
    EXPECT_EQ(DeleteMacro(store, count, 2, "c"), 1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(profile.GetProfileString("Macro0", "Name", ""), "b2");
    EXPECT_EQ(profile.GetProfileString("Macro1", "Name", ""), "z");
    // With no record of that name nothing is removed, and the index passed in comes back.
    EXPECT_EQ(DeleteMacro(store, count, 0, "gone"), 0);
    EXPECT_EQ(count, 2);
}

TEST(MacroEdit, DeleteRenumbers) {
    struct Case {
        const char* name;
        int count;
        int index;
        // The selection stays at the deleted index, moves to the new last record when the last one
        // went (2 of three gives 1), and is -1 for an empty list.
        int select;
        std::vector<std::string> names;
    } cases[] = {
        {"middle of three", 3, 1, 1, {"a", "c"}},
        {"last of three", 3, 2, 1, {"a", "b"}},
        {"first of three", 3, 0, 0, {"b", "c"}},
        {"only one", 1, 0, -1, {}},
    };
    for (const Case& c : cases) {
        CMemoryProfile profile;
        Fill(profile, {{"a", "TYPE1 : F(X)", "x"},
                       {"b", "TYPE2 : F(X,Y)", "x+y"},
                       {"c", "TYPE3 : F(X,Y,Z)", "x+y+z"}});
        // Fill stored a total of three; this cuts it to the case's count, so "only one" sees just
        // a.
        profile.WriteProfileInt("MacroInfo", "TotalNumber", c.count);
        CMacroStore store(profile);
        int count = c.count;
        EXPECT_EQ(DeleteMacro(store, count, c.index), c.select) << c.name;
        EXPECT_EQ(count, c.count - 1) << c.name;
        // The default of -1 tells a missing entry from a stored 0, which "only one" expects.
        EXPECT_EQ(profile.GetProfileInt("MacroInfo", "TotalNumber", -1), c.count - 1) << c.name;
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) {
            names.push_back(store.Read(i).name);
        }
        EXPECT_EQ(names, c.names) << c.name;
        // The freed record keeps empty entries.
        const std::string freed = "Macro" + std::to_string(c.count - 1);
        // Has tells an entry that is present but empty from one that is absent; reading with an
        // empty default would give "" for both.
        EXPECT_TRUE(profile.Has(freed, "Name")) << c.name;
        EXPECT_EQ(profile.Raw(freed, "Formula"), "") << c.name;
    }
    CMemoryProfile profile;
    Fill(profile, {{"a", "TYPE1 : F(X)", "x"},
                   {"b", "TYPE2 : F(X,Y)", "x+y"},
                   {"c", "TYPE3 : F(X,Y,Z)", "x+y+z"}});
    CMacroStore store(profile);
    int count = 3;
    DeleteMacro(store, count, 1);
    // Type and formula must move down together with the name, or c would be evaluated with the
    // arguments of b.
    EXPECT_EQ(profile.GetProfileString("Macro1", "Type", ""), "TYPE3 : F(X,Y,Z)");
    EXPECT_EQ(profile.GetProfileString("Macro1", "Formula", ""), "x+y+z");
}

}  // namespace
