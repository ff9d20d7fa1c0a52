/*
 * Drives the converter dialog through a scripted host and checks the captions it shows and the
 * public fields it hands back. One in-memory profile, one host and one dialog are shared by the
 * steps of a test. Open() fills in value and positions and shows the dialog; typing, choosing and
 * pressing then lead to a new conversion, a message, a popup or a nested editor. Message answers,
 * popup commands and modal scripts have to be queued on the host before the action that uses them.
 * Saved user conversions have to be in the profile before the category that lists them is opened.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QComboBox>
#include <QLineEdit>
#include <string>
#include <vector>

#include "converter/ConverterDlg.h"
#include "converter/UserConversions.h"
#include "platform/ScriptedHost.h"
#include "profile/MemoryProfile.h"

namespace {

using Dlg = CConverterDlg;

class ConverterDlgTest : public testing::Test {
protected:
    // Opens the dialog as the calculator does.
    void Open(const char* value, int classPos, int input, int output) {
        // The fields are the dialog's input as well as its output: they are set before show(), and
        // afterwards hold whatever positions the dialog really took.
        m_dlg.m_valueText = value;
        m_dlg.m_classPos = classPos;
        m_dlg.m_inputTypePos = input;
        m_dlg.m_outputTypePos = output;
        m_dlg.show();
    }
    QString Text(int id) const { return m_dlg.Caption(id); }
    // Gives -1 when the list has no entry selected.
    int Selected(int id) const { return m_dlg.ControlAs<QComboBox>(id)->currentIndex(); }
    void Type(const char* text) { CScriptedHost::SetText(m_dlg, Dlg::kValue, text); }
    void Mem(int command) {
        // The popup is answered while the button is being pressed, so its command has to be
        // waiting in the queue first.
        m_host.m_popupCommands.push_back(command);
        CScriptedHost::Press(m_dlg, Dlg::kMem);
    }
    // Loads the records afresh each time, so a second call adds to the first; index -1 stands for
    // a new record. The rate text has six decimals, so 2.54 is stored as "2.540000". The dialog
    // already exists when a test calls this, so the records have to be found later than its
    // construction.
    void AddUserConversion(const std::string& name, double rate) {
        UnitTable records = LoadUserConversions(m_profile);
        SaveUserConversion(m_profile, records, -1, name, rate, std::to_string(rate));
    }

    // Profile and host are declared before the dialog because it is constructed with them; members
    // are destroyed in reverse order, so the dialog also goes first.
    CMemoryProfile m_profile;
    CScriptedHost m_host;
    CConverterDlg m_dlg{m_profile, m_host, CLogicalScreen(1)};
};

// A position of -1 means that nothing was stored. All three become 0, and the fields are updated
// to match, so 1 acre converts to 1 acre.
TEST_F(ConverterDlgTest, NoStoredPositionsOpenAreaWithAcresToItself) {
    Open("1", -1, -1, -1);
    EXPECT_EQ(Text(Dlg::kCategory), "01. Area");
    EXPECT_EQ(Text(Dlg::kInputUnit), "Acres");
    EXPECT_EQ(Text(Dlg::kOutputUnit), "Acres");
    EXPECT_EQ(Text(Dlg::kResult), "1");
    EXPECT_EQ(m_dlg.m_classPos, 0);
    EXPECT_EQ(m_dlg.m_inputTypePos, 0);
    EXPECT_EQ(m_dlg.m_outputTypePos, 0);
    EXPECT_FALSE(m_dlg.IsTwoLineLayout());
    EXPECT_EQ(m_dlg.ControlAs<QComboBox>(Dlg::kCategory)->count(), 15);
}

TEST_F(ConverterDlgTest, StoredLengthPositionsConvertAtOnce) {
    // In category 6, Length, position 18 is Miles and 14 is Kilometers. The result must be there
    // after show() without any typing.
    Open("1", 6, 18, 14);
    EXPECT_EQ(Text(Dlg::kInputUnit), "Miles");
    EXPECT_EQ(Text(Dlg::kOutputUnit), "Kilometers");
    EXPECT_EQ(Text(Dlg::kResult), "1.609344");
    EXPECT_EQ(Text(Dlg::kValue), "1");
    EXPECT_TRUE(m_dlg.IsControlShown(Dlg::kResult));
    EXPECT_FALSE(m_dlg.IsControlShown(Dlg::kMultiLineResult));
}

TEST_F(ConverterDlgTest, EveryChangeConvertsAndIsKept) {
    Open("1", 6, 18, 14);
    Type("1000");
    EXPECT_EQ(Text(Dlg::kResult), "1,609.344");
    // The caption has thousands separators, while the text handed back to the opener has none.
    EXPECT_EQ(m_dlg.m_resultText, "1609.344");
    CScriptedHost::Choose(m_dlg, Dlg::kOutputUnit, 16);  // Meters
    EXPECT_EQ(Text(Dlg::kResult), "1,609,344");
    EXPECT_EQ(m_dlg.m_outputTypePos, 16);
    CScriptedHost::Choose(m_dlg, Dlg::kInputUnit, 9);  // Feet
    EXPECT_EQ(Text(Dlg::kResult), "304.8");
    EXPECT_EQ(m_dlg.m_inputTypePos, 9);

    // A new category puts both units back to entry 0 but keeps the typed value, hence 1,000 bits
    // from 1000.
    CScriptedHost::Choose(m_dlg, Dlg::kCategory, 1);
    EXPECT_EQ(Text(Dlg::kInputUnit), "Bits");
    EXPECT_EQ(Text(Dlg::kOutputUnit), "Bits");
    EXPECT_EQ(Text(Dlg::kResult), "1,000");
    EXPECT_EQ(m_dlg.m_classPos, 1);
    EXPECT_EQ(m_dlg.m_inputTypePos, 0);
    EXPECT_EQ(m_dlg.m_outputTypePos, 0);
}

// In a two-line category an entry of the input list is a whole conversion, so the output list is
// hidden and the multi-line control replaces the plain result.
TEST_F(ConverterDlgTest, TemperatureShowsThreeLines) {
    Open("100", 11, 0, 0);
    EXPECT_TRUE(m_dlg.IsTwoLineLayout());
    EXPECT_TRUE(m_dlg.IsControlShown(Dlg::kMultiLineResult));
    EXPECT_FALSE(m_dlg.IsControlShown(Dlg::kResult));
    EXPECT_FALSE(m_dlg.IsControlShown(Dlg::kOutputUnit));
    EXPECT_EQ(Text(Dlg::kMultiLineResult), "100 Celsius\n=\n212 Fahrenheit");
    // Entry 4 is Kelvin to Celsius: 100 - 273.15 = -173.15. The output position stays 0, and the
    // plain result text holds just the number without its unit.
    CScriptedHost::Choose(m_dlg, Dlg::kInputUnit, 4);
    EXPECT_EQ(Text(Dlg::kMultiLineResult), "100 Kelvin\n=\n-173.15 Celsius");
    EXPECT_EQ(m_dlg.m_inputTypePos, 4);
    EXPECT_EQ(m_dlg.m_outputTypePos, 0);
    EXPECT_EQ(m_dlg.m_resultText, "-173.15");

    CScriptedHost::Choose(m_dlg, Dlg::kCategory, 6);
    EXPECT_FALSE(m_dlg.IsTwoLineLayout());
    EXPECT_TRUE(m_dlg.IsControlShown(Dlg::kOutputUnit));
}

// The Length table ends at index 23, so 30 selects nothing and the result stays "0" even when a
// new value is typed. Choosing a real entry makes the pair complete, and the 5 typed earlier is
// converted at once.
TEST_F(ConverterDlgTest, PositionsBeyondTheListsConvertNothing) {
    Open("1", 6, 30, 2);
    EXPECT_EQ(Selected(Dlg::kInputUnit), -1);
    EXPECT_EQ(Text(Dlg::kResult), "0");
    Type("5");
    EXPECT_EQ(Text(Dlg::kResult), "0");
    CScriptedHost::Choose(m_dlg, Dlg::kInputUnit, 3);  // Centimeters to Cables
    EXPECT_EQ(Text(Dlg::kResult), "0.000273403325");
}

TEST_F(ConverterDlgTest, ValueFieldRefusesWhatIsNoNumber) {
    Open("1", 6, 18, 14);
    // Empty text and beginnings of a number are passed over quietly while typing; the result of
    // the last complete value stays on show.
    Type("");
    Type("-");
    Type("-2e");
    EXPECT_TRUE(m_host.m_messages.empty());
    EXPECT_EQ(Text(Dlg::kResult), "1.609344");
    // "1,5" can't grow into a number, so it brings up the message, and that needs an answer queued
    // beforehand. The old result survives the refusal too.
    m_host.m_messageAnswers.push_back(IDOK);
    Type("1,5");
    ASSERT_EQ(m_host.MessageTexts(), QStringList{"Please enter a number."});
    EXPECT_EQ(Text(Dlg::kResult), "1.609344");
    Type("-2");
    EXPECT_EQ(Text(Dlg::kResult), "-3.218688");
}

TEST_F(ConverterDlgTest, OkValidatesTheValueFirst) {
    for (const char* value : {"", "abc", "-", "1e-"}) {
        SCOPED_TRACE(value);
        // The same dialog is reused for each value, so it is opened again with 1 to start every
        // round from a valid conversion.
        Open("1", 6, 18, 14);  // Miles to Kilometers
        EXPECT_EQ(Text(Dlg::kResult), "1.609344");
        if (std::string(value) == "abc") {
            m_host.m_messageAnswers.push_back(IDOK);  // typing it is refused already
        }
        Type(value);
        // Drops the message that typing "abc" caused, so that the check below sees just the one
        // from OK. OK is stricter than typing: "", "-" and "1e-" pass quietly in the field but are
        // refused here.
        m_host.m_messages.clear();
        m_host.m_messageAnswers.push_back(IDOK);
        CScriptedHost::Press(m_dlg, Dlg::kOk);
        EXPECT_EQ(m_host.MessageTexts(), QStringList{"Please enter a number."});
        EXPECT_NE(m_dlg.result(), QDialog::Accepted);
        EXPECT_TRUE(m_dlg.isVisible());
    }
}

TEST_F(ConverterDlgTest, OverflowBlocksOkAndTheResultEntries) {
    // One AU is about 1.496e23 picometers, so 1e308 of them exceed the largest double, about
    // 1.8e308.
    Open("1e308", 6, 0, 22);  // AU to Picometers
    EXPECT_EQ(Text(Dlg::kResult), "Out of range(overflow or underflow)");
    EXPECT_EQ(m_dlg.ErrorText(), "Out of range(overflow or underflow)");

    // Command 0 picks no entry; the press is only there to have the menu recorded. While the
    // result is an error, the entries that would use it, Memory +, Memory - and Store MemVar, are
    // left out. The empty text is an item of its own.
    Mem(0);
    ASSERT_EQ(m_host.m_popups.size(), 1u);
    std::vector<QString> items;
    for (const MenuItem& item : m_host.m_popups[0].items) {
        items.push_back(item.text);
    }
    EXPECT_EQ(items, (std::vector<QString>{"Memory Recall", "Memory Clear", "", "ReCall MemVar"}));

    m_host.m_messageAnswers.push_back(IDOK);
    CScriptedHost::Press(m_dlg, Dlg::kOk);
    EXPECT_EQ(m_host.MessageTexts(), QStringList{"Converting value is error"});
    EXPECT_EQ(m_host.m_messages[0].icon, MsgIcon::Stop);
    EXPECT_TRUE(m_dlg.isVisible());

    // A convertible value clears the error, and OK works again. The text handed back keeps twelve
    // decimals and a three-digit exponent.
    Type("1");
    EXPECT_EQ(m_dlg.ErrorText(), "");
    CScriptedHost::Press(m_dlg, Dlg::kOk);
    EXPECT_EQ(m_dlg.result(), QDialog::Accepted);
    EXPECT_EQ(m_dlg.m_resultText, "1.495985500000e+023");
}

// Memory works on the result, not on the value: 5 + 5 gives 10, recall puts 10 into the value
// field and converts it, and taking that result away leaves 0.
TEST_F(ConverterDlgTest, MemoryRegisterThroughThePopup) {
    Open("5", 6, 16, 16);  // Meters to Meters
    Mem(Dlg::kMemoryPlus);
    Mem(Dlg::kMemoryPlus);
    EXPECT_EQ(m_dlg.m_memory, 10);
    // This reference is read only before the next Mem(), which records another popup.
    const CScriptedHost::Popup& popup = m_host.m_popups[0];
    EXPECT_EQ(popup.point, QPoint(189, 58));
    EXPECT_EQ(popup.align, PopupAlign::Right);
    ASSERT_EQ(popup.items.size(), 7u);
    EXPECT_EQ(popup.items[0].text, "Memory +");
    EXPECT_EQ(popup.items[1].text, "Memory -");
    EXPECT_EQ(popup.items[6].text, "Store MemVar");

    Mem(Dlg::kMemoryRecall);
    EXPECT_EQ(Text(Dlg::kValue), "10");
    EXPECT_EQ(Text(Dlg::kResult), "10");
    Mem(Dlg::kMemoryMinus);
    EXPECT_EQ(m_dlg.m_memory, 0);

    // Starts again from an empty memory. The 7 is typed so that recall has something to replace.
    // The recalled text must come without separators, since the value field refuses a comma.
    Mem(Dlg::kMemoryClear);
    Type("1234.5");
    Mem(Dlg::kMemoryPlus);
    Type("7");
    Mem(Dlg::kMemoryRecall);
    EXPECT_EQ(Text(Dlg::kValue), "1234.5");  // no separators
    EXPECT_EQ(Text(Dlg::kResult), "1,234.5");
}

TEST_F(ConverterDlgTest, RecallOfAnOverflowedMemoryPutsNothing) {
    Open("5", 6, 16, 16);  // Meters to Meters
    // HUGE_VAL is infinity, which has no text the value field could hold. The 5 therefore stays,
    // yet the result shows the range error although 5 meters would convert.
    m_dlg.m_memory = HUGE_VAL;
    Mem(Dlg::kMemoryRecall);
    EXPECT_EQ(Text(Dlg::kValue), "5");
    EXPECT_EQ(Text(Dlg::kResult), "Out of range(overflow or underflow)");
}

TEST_F(ConverterDlgTest, MemoryVariables) {
    QString stored;
    // The callback fills in the text and returns true to say there was one. Its trailing zeros are
    // dropped on the way into the field, and 2.5 miles then give 4.02336 kilometers.
    m_dlg.m_memVars.recall = [](QString& text) {
        text = "2.50000";
        return true;
    };
    m_dlg.m_memVars.store = [&stored](const QString& text) { stored = text; };
    Open("1000", 6, 18, 14);
    Mem(Dlg::kStoreMemVar);
    // The stored text is the plain result, without the separator that the caption shows.
    EXPECT_EQ(stored, "1609.344");
    Mem(Dlg::kRecallMemVar);
    EXPECT_EQ(Text(Dlg::kValue), "2.5");
    EXPECT_EQ(Text(Dlg::kResult), "4.02336");
}

// Cancel rejects the dialog but doesn't roll anything back: the output unit chosen meanwhile and
// the memory, 3 miles as 4828.032 meters, are still in the fields.
TEST_F(ConverterDlgTest, CancelStillHandsBackPositionsAndMemory) {
    Open("3", 6, 18, 14);
    CScriptedHost::Choose(m_dlg, Dlg::kOutputUnit, 16);
    Mem(Dlg::kMemoryPlus);
    CScriptedHost::Press(m_dlg, Dlg::kCancel);
    EXPECT_EQ(m_dlg.result(), QDialog::Rejected);
    EXPECT_EQ(m_dlg.m_classPos, 6);
    EXPECT_EQ(m_dlg.m_inputTypePos, 18);
    EXPECT_EQ(m_dlg.m_outputTypePos, 16);
    EXPECT_DOUBLE_EQ(m_dlg.m_memory, 4828.032);
}

// A record's name is split at its arrow into the two unit names, and its rate multiplies the
// value: 3 * 2.54 = 7.62 and 3 * 2 = 6.
TEST_F(ConverterDlgTest, UserConversionsAreTheirOwnCategory) {
    AddUserConversion("inch -> cm", 2.54);
    AddUserConversion("a -> b", 2);
    Open("3", 14, 0, 0);
    EXPECT_TRUE(m_dlg.IsTwoLineLayout());
    EXPECT_EQ(Text(Dlg::kMultiLineResult), "3 inch\n=\n7.62 cm");
    CScriptedHost::Choose(m_dlg, Dlg::kInputUnit, 1);
    EXPECT_EQ(Text(Dlg::kMultiLineResult), "3 a\n=\n6 b");
}

// Unlike the built-in Length category, where a position past the end selects nothing, the user
// category falls back to its first record and corrects the field.
TEST_F(ConverterDlgTest, StoredUserPositionBeyondTheRecordsTakesTheFirst) {
    AddUserConversion("inch -> cm", 2.54);
    Open("1", 14, 5, 0);
    EXPECT_EQ(Selected(Dlg::kInputUnit), 0);
    EXPECT_EQ(Text(Dlg::kMultiLineResult), "1 inch\n=\n2.54 cm");
    EXPECT_EQ(m_dlg.m_inputTypePos, 0);
}

// At opening, an empty user category gives way to Area without running the editor; only choosing
// the category by hand does that.
TEST_F(ConverterDlgTest, StoredUserCategoryWithoutRecordsOpensArea) {
    Open("1", 14, 3, 0);
    EXPECT_EQ(Text(Dlg::kCategory), "01. Area");
    EXPECT_FALSE(m_dlg.IsTwoLineLayout());
    EXPECT_EQ(Text(Dlg::kResult), "1");
    EXPECT_EQ(m_dlg.m_classPos, 0);
    EXPECT_TRUE(m_host.m_modals.empty());
}

TEST_F(ConverterDlgTest, EmptyUserCategoryRunsTheEditorAndFallsBackToArea) {
    Open("1", 6, 18, 14);
    // Answer and script are both used up inside the Choose() below: the message comes first, then
    // the editor runs as a modal dialog.
    m_host.m_messageAnswers.push_back(IDOK);
    m_host.m_modalScripts.push_back([](QDialog& editor) {
        CScriptedHost::Press(editor, 1006);  // Close
        return int(QDialog::Rejected);
    });
    CScriptedHost::Choose(m_dlg, Dlg::kCategory, 14);
    EXPECT_EQ(m_host.MessageTexts(), QStringList{"Not exist saved user-define unit convert"});
    ASSERT_EQ(m_host.m_modals.size(), 1u);
    EXPECT_EQ(m_host.m_modals[0].title, "Edit Unit Convert");
    EXPECT_EQ(Text(Dlg::kCategory), "01. Area");
    EXPECT_EQ(Text(Dlg::kInputUnit), "Acres");
    EXPECT_EQ(Text(Dlg::kResult), "1");
    EXPECT_EQ(m_dlg.m_classPos, 0);
    EXPECT_FALSE(m_dlg.IsTwoLineLayout());
}

TEST_F(ConverterDlgTest, ConversionSavedInTheEditorIsUsedAtOnce) {
    Open("3", -1, -1, -1);
    m_host.m_messageAnswers.push_back(IDOK);
    // The script returns Rejected even after saving, just like the one that saves nothing, so the
    // outcome has to depend on the records and not on the editor's return code. New is pressed
    // before the names and the rate are filled in.
    m_host.m_modalScripts.push_back([](QDialog& editor) {
        CScriptedHost::Press(editor, 1002);  // New
        CScriptedHost::SetText(editor, 1050, "inch");
        CScriptedHost::SetText(editor, 1001, "cm");
        CScriptedHost::SetText(editor, 1008, "2.54");
        CScriptedHost::Press(editor, 1005);  // Save
        CScriptedHost::Press(editor, 1006);  // Close
        return int(QDialog::Rejected);
    });
    CScriptedHost::Choose(m_dlg, Dlg::kCategory, 14);
    EXPECT_EQ(Text(Dlg::kCategory), "15. User Define");
    EXPECT_TRUE(m_dlg.IsTwoLineLayout());
    EXPECT_EQ(Text(Dlg::kMultiLineResult), "3 inch\n=\n7.62 cm");
    EXPECT_EQ(m_dlg.m_classPos, 14);
}

TEST_F(ConverterDlgTest, ExponentPrecisionOfTheOpener) {
    // Has to be set before Open(), which already converts. Three decimals round 1.4959855e23 to
    // 1.496e+023.
    m_dlg.m_exponentPrecision = 3;
    Open("1", 6, 0, 22);
    EXPECT_EQ(Text(Dlg::kResult), "1.496e+023");
}

TEST_F(ConverterDlgTest, CommandBarWorksOnTheValueField) {
    Open("12", 6, 18, 14);
    auto* value = m_dlg.ControlAs<QLineEdit>(Dlg::kValue);
    value->selectAll();
    // Cutting leaves the field empty, which converts nothing, so the result for 12 miles,
    // 19.312128, stays.
    CScriptedHost::Press(m_dlg, Dlg::kCut);
    EXPECT_EQ(Text(Dlg::kValue), "");
    EXPECT_EQ(Text(Dlg::kResult), "19.312128");
    // The first paste brings 12 back, and the second goes in at the cursor behind it. The focus
    // must end up in the value field despite the button presses.
    CScriptedHost::Press(m_dlg, Dlg::kPaste);
    CScriptedHost::Press(m_dlg, Dlg::kPaste);
    EXPECT_EQ(Text(Dlg::kValue), "1212");
    EXPECT_EQ(m_dlg.focusWidget(), value);
}

}  // namespace
