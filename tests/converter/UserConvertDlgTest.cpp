/*
 * Drives the conversion dialog through its controls and compares what it shows with what reaches
 * the profile. The fixture owns an in-memory profile, a scripted host and the dialog; a test
 * stores its records, shows the dialog and then presses buttons by id. The dialog moves between
 * list mode, where the fields are locked, and edit mode, which ends with an accepted save or a
 * cancel. Message boxes take their answers from a queue on the host, so the answer has to be
 * queued before the press that asks.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <ostream>
#include <string>

#include "converter/UserConversions.h"
#include "converter/UserConvertDlg.h"
#include "platform/ScriptedHost.h"
#include "profile/MemoryProfile.h"

namespace {

using Dlg = CUserConvertDlg;

// GoogleTest builds a fresh fixture for each test, so records, messages and queued answers do not
// carry over.
class UserConvertDlgTest : public testing::Test {
protected:
    // Appends through the real save code. The list is a throwaway copy, so the fixed number 1 is
    // lost with it; what the dialog later reads is the rate text in the profile. Call this before
    // Open.
    void Store(const std::string& name, const std::string& rate) {
        UnitTable records = LoadUserConversions(m_profile);
        SaveUserConversion(m_profile, records, -1, name, 1, rate);
    }
    // The dialog already exists when Store runs, so it must read the records when it is shown and
    // not in its constructor.
    void Open() { m_dlg.show(); }
    QString Text(int id) const { return m_dlg.Caption(id); }
    void Enter(const char* from, const char* to, const char* rate) {
        CScriptedHost::SetText(m_dlg, Dlg::kFromName, from);
        CScriptedHost::SetText(m_dlg, Dlg::kToName, to);
        CScriptedHost::SetText(m_dlg, Dlg::kRate, rate);
    }
    void Press(int id) { CScriptedHost::Press(m_dlg, id); }
    QListWidget* List() const { return m_dlg.ControlAs<QListWidget>(Dlg::kList); }
    QString Line(int row) const { return List()->item(row)->text(); }
    // newShown is false when the list is full and editShown is false when it is empty; Delete
    // follows Edit.
    void ExpectListMode(bool newShown, bool editShown) {
        EXPECT_FALSE(m_dlg.IsEditMode());
        EXPECT_TRUE(m_dlg.IsControlEnabled(Dlg::kList));
        EXPECT_FALSE(m_dlg.IsControlEnabled(Dlg::kFromName));
        EXPECT_FALSE(m_dlg.IsControlEnabled(Dlg::kRate));
        EXPECT_EQ(m_dlg.IsControlShown(Dlg::kNew), newShown);
        EXPECT_EQ(m_dlg.IsControlShown(Dlg::kEdit), editShown);
        EXPECT_EQ(m_dlg.IsControlShown(Dlg::kDelete), editShown);
        EXPECT_TRUE(m_dlg.IsControlShown(Dlg::kClose));
        EXPECT_FALSE(m_dlg.IsControlShown(Dlg::kSave));
        EXPECT_FALSE(m_dlg.IsControlShown(Dlg::kCancel));
        EXPECT_FALSE(m_dlg.IsControlShown(Dlg::kMem));
    }

    // The order matters: the dialog is built from the profile and the host, so it is declared last
    // and destroyed first.
    CMemoryProfile m_profile;
    CScriptedHost m_host;
    CUserConvertDlg m_dlg{m_profile, m_host, CLogicalScreen(1)};
};

TEST_F(UserConvertDlgTest, OpensEmptyWithNewOnly) {
    Open();
    ExpectListMode(true, false);
    EXPECT_EQ(Text(Dlg::kListLabel), "List(0/60)");
    EXPECT_EQ(Text(Dlg::kFromName), "");
    EXPECT_EQ(Text(Dlg::kRate), "0");
    // With no record to point at, the index stays at -1; with records the dialog opens at 0.
    EXPECT_EQ(m_dlg.EditIndex(), -1);
}

TEST_F(UserConvertDlgTest, OpensOnTheFirstRecord) {
    Store("inch -> cm", "2.54");
    Store("ft -> m", "0.3048");
    Open();
    ExpectListMode(true, true);
    EXPECT_EQ(Text(Dlg::kListLabel), "List(2/60)");
    EXPECT_EQ(Line(1), "ft -> m");
    EXPECT_EQ(List()->currentRow(), 0);
    EXPECT_EQ(Text(Dlg::kFromName), "inch");
    EXPECT_EQ(Text(Dlg::kToName), "cm");
    EXPECT_EQ(Text(Dlg::kRate), "2.54");
    EXPECT_EQ(m_dlg.EditIndex(), 0);

    CScriptedHost::Choose(m_dlg, Dlg::kList, 1);
    EXPECT_EQ(Text(Dlg::kFromName), "ft");
    EXPECT_EQ(Text(Dlg::kRate), "0.3048");
    // Choosing a row fills the fields but leaves this index alone. Pressing Edit is what moves it
    // to the selected row.
    EXPECT_EQ(m_dlg.EditIndex(), 0);
}

TEST_F(UserConvertDlgTest, NewAndSaveWriteTheProfile) {
    Open();
    Press(Dlg::kNew);
    EXPECT_TRUE(m_dlg.IsEditMode());
    EXPECT_FALSE(m_dlg.IsControlEnabled(Dlg::kList));
    EXPECT_TRUE(m_dlg.IsControlShown(Dlg::kMem));
    EXPECT_FALSE(m_dlg.IsControlShown(Dlg::kClose));
    // focusWidget names the child that has the focus within the dialog, even when the window
    // itself is not active, so the check does not depend on the desktop.
    EXPECT_EQ(m_dlg.focusWidget(), m_dlg.Control(Dlg::kFromName));
    EXPECT_EQ(m_host.m_inputPanelShows, 1);

    // The outer blanks must be gone before the two names are joined, or the stored name would not
    // be exactly inch -> cm.
    Enter("  inch ", "cm", "2.54");
    Press(Dlg::kSave);
    EXPECT_TRUE(m_host.m_messages.empty());
    EXPECT_EQ(m_profile.Raw("UserDefine_Convert_0", "ConvType"), "inch -> cm");
    EXPECT_EQ(m_profile.Raw("UserDefine_Convert_0", "Rate"), "2.54");
    EXPECT_EQ(m_profile.Raw("Converter", "UserDefine_TotalNumber"), "1");
    ExpectListMode(true, true);
    EXPECT_EQ(Text(Dlg::kListLabel), "List(1/60)");
    EXPECT_EQ(Line(0), "inch -> cm");
    EXPECT_EQ(List()->currentRow(), 0);
    EXPECT_EQ(Text(Dlg::kFromName), "inch");
    EXPECT_EQ(m_host.m_inputPanelHides, 1);
}

TEST_F(UserConvertDlgTest, NamesHoldTenCharacters) {
    Open();
    Press(Dlg::kNew);
    // Eleven letters go in and the last one, k, is dropped.
    CScriptedHost::SetText(m_dlg, Dlg::kFromName, "abcdefghijk");
    EXPECT_EQ(Text(Dlg::kFromName), "abcdefghij");
}

// The rate is text here because the dialog has to parse it; focus is the id of the control that
// must hold the focus after the refusal.
struct RefusalCase {
    const char* name;
    const char* from;
    const char* to;
    const char* rate;
    const char* message;
    int focus;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

// The fixture is already a Test, so the parameter comes from WithParamInterface; TestWithParam
// would add a second Test base.
class UserConvertRefusal : public UserConvertDlgTest,
                           public testing::WithParamInterface<RefusalCase> {};

TEST_P(UserConvertRefusal, ShowsTheMessageAndFocusesTheField) {
    const RefusalCase& c = GetParam();
    // Gives SamePairTwice a record to clash with and sets the total to 1, which a refused save
    // must not change.
    Store("inch -> cm", "2.54");
    Open();
    Press(Dlg::kNew);
    Enter(c.from, c.to, c.rate);
    m_host.m_messageAnswers.push_back(IDOK);
    Press(Dlg::kSave);
    // Comparing the whole list also proves that exactly one box appeared.
    EXPECT_EQ(m_host.MessageTexts(), QStringList{c.message});
    EXPECT_EQ(m_dlg.focusWidget(), m_dlg.Control(c.focus));
    EXPECT_TRUE(m_dlg.IsEditMode());
    EXPECT_EQ(m_profile.Raw("Converter", "UserDefine_TotalNumber"), "1");
}

// The dialog is stricter than the loader: 1.6km is refused as no number, while a stored rate with
// trailing text is read up to the point where the number ends.
const RefusalCase kRefusals[] = {
    {"FromOnlyBlanks", "   ", "cm", "1", "Please, Input a unit name", Dlg::kFromName},
    {"ToEmpty", "mm", "", "1", "Please, Input a unit name", Dlg::kToName},
    {"ArrowInFrom", "a->b", "c", "1", "Invalid unit name.", Dlg::kFromName},
    {"ArrowInTo", "a", "b->", "1", "Invalid unit name.", Dlg::kToName},
    {"SamePairTwice", "inch", "cm", "3", "inch -> cm exists already.", Dlg::kFromName},
    {"ZeroRate", "mile", "km", "0", "Invalid convert rate", Dlg::kRate},
    {"RateNoNumber", "mile", "km", "1.6km", "Please enter a number.", Dlg::kRate},
};
INSTANTIATE_TEST_SUITE_P(UserConvertDlg, UserConvertRefusal, testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserConvertDlgTest, EditSavesInPlaceAndAcceptsItsOwnName) {
    Store("inch -> cm", "2.54");
    Store("ft -> m", "0.3048");
    Open();
    CScriptedHost::Choose(m_dlg, Dlg::kList, 1);
    Press(Dlg::kEdit);
    EXPECT_EQ(m_dlg.EditIndex(), 1);
    EXPECT_EQ(m_dlg.focusWidget(), m_dlg.Control(Dlg::kRate));
    // The duplicate check has to skip the record being edited, otherwise saving it unchanged would
    // be refused.
    Press(Dlg::kSave);  // unchanged
    EXPECT_TRUE(m_host.m_messages.empty());
    EXPECT_EQ(m_profile.Raw("UserDefine_Convert_1", "Rate"), "0.3048");

    Press(Dlg::kEdit);
    // The trailing zero must reach the profile, since a saved rate keeps the text as typed and is
    // not rebuilt from 304.8.
    Enter("ft", "mm", "304.80");
    Press(Dlg::kSave);
    EXPECT_EQ(Line(1), "ft -> mm");
    EXPECT_EQ(List()->currentRow(), 1);
    EXPECT_EQ(m_profile.Raw("UserDefine_Convert_1", "ConvType"), "ft -> mm");
    EXPECT_EQ(m_profile.Raw("UserDefine_Convert_1", "Rate"), "304.80");
    EXPECT_EQ(m_profile.Raw("Converter", "UserDefine_TotalNumber"), "2");
}

TEST_F(UserConvertDlgTest, CancelShowsTheRecordAgain) {
    Store("inch -> cm", "2.54");
    Open();
    Press(Dlg::kEdit);
    Enter("x", "y", "9");
    Press(Dlg::kCancel);
    ExpectListMode(true, true);
    EXPECT_EQ(Text(Dlg::kFromName), "inch");
    EXPECT_EQ(Text(Dlg::kRate), "2.54");

    // Cancelling a new record falls back to the row selected in the list, not to blank fields.
    Press(Dlg::kNew);
    Press(Dlg::kCancel);
    EXPECT_EQ(Text(Dlg::kToName), "cm");  // the selected record
    EXPECT_EQ(m_profile.Raw("UserDefine_Convert_0", "ConvType"), "inch -> cm");
}

TEST_F(UserConvertDlgTest, SixtyRecordsRefuseEverySave) {
    for (int i = 0; i < 60; ++i) {
        // The number keeps the names distinct, from u0 -> v to u59 -> v.
        Store("u" + std::to_string(i) + " -> v", "2");
    }
    Open();
    ExpectListMode(false, true);
    EXPECT_EQ(Text(Dlg::kListLabel), "List(60/60)");
    // Edit is still offered at 60 records, but the limit looks at the stored count and not at
    // whether the save adds or replaces a record, so this save is refused too.
    Press(Dlg::kEdit);
    m_host.m_messageAnswers.push_back(IDOK);
    Press(Dlg::kSave);
    EXPECT_EQ(m_host.MessageTexts(), QStringList{"Maximum of user-define unit convert is 60"});
    EXPECT_EQ(m_host.m_messages[0].icon, MsgIcon::Stop);
    EXPECT_TRUE(m_dlg.IsEditMode());
}

TEST_F(UserConvertDlgTest, DeleteAsksAndRewrites) {
    Store("a -> b", "0.0000001");
    Store("c -> d", "2");
    Store("e -> f", "3");
    Open();
    CScriptedHost::Choose(m_dlg, Dlg::kList, 1);

    // Each press of Delete asks once, so each is given its own answer; No must leave all three
    // records.
    m_host.m_messageAnswers.push_back(IDNO);
    Press(Dlg::kDelete);
    EXPECT_EQ(List()->count(), 3);
    ASSERT_EQ(m_host.m_messages.size(), 1u);
    EXPECT_EQ(m_host.m_messages[0].text,
              "Are you sure you want to delete the selected unit convert?");
    EXPECT_EQ(m_host.m_messages[0].icon, MsgIcon::Question);
    EXPECT_EQ(m_host.m_messages[0].buttons, MsgButtons::YesNo);

    m_host.m_messageAnswers.push_back(IDYES);
    Press(Dlg::kDelete);
    ASSERT_EQ(List()->count(), 2);
    EXPECT_EQ(Line(1), "e -> f");
    EXPECT_EQ(List()->currentRow(), 1);  // the record that took its place
    EXPECT_EQ(Text(Dlg::kFromName), "e");
    EXPECT_EQ(Text(Dlg::kListLabel), "List(2/60)");
    EXPECT_EQ(m_profile.Raw("Converter", "UserDefine_TotalNumber"), "2");
    // The first record was not deleted, but its rate text still changes, because the remaining
    // records are written back from their numbers.
    EXPECT_EQ(m_profile.Raw("UserDefine_Convert_0", "Rate"), "1e-07");
    EXPECT_EQ(m_profile.Raw("UserDefine_Convert_1", "ConvType"), "e -> f");

    m_host.m_messageAnswers.push_back(IDYES);
    Press(Dlg::kDelete);  // the last one: the new last is shown
    EXPECT_EQ(List()->currentRow(), 0);
    EXPECT_EQ(Text(Dlg::kFromName), "a");
    // The field shows a three-digit exponent while the profile holds 1e-07, so the text on screen
    // cannot be compared with the stored text.
    EXPECT_EQ(Text(Dlg::kRate), "1e-007");

    m_host.m_messageAnswers.push_back(IDYES);
    Press(Dlg::kDelete);
    // Deleting the final record brings back the state of a dialog opened without records.
    ExpectListMode(true, false);
    EXPECT_EQ(Text(Dlg::kFromName), "");
    EXPECT_EQ(Text(Dlg::kRate), "0");
    EXPECT_EQ(m_profile.Raw("Converter", "UserDefine_TotalNumber"), "0");
}

TEST_F(UserConvertDlgTest, MemPutsTheRecalledTextIntoTheRate) {
    // The hook fills the string it is given and returns true; the dialog then puts that text into
    // the rate.
    m_dlg.m_memVars.recall = [](QString& text) {
        text = "3.14";
        return true;
    };
    Open();
    Press(Dlg::kNew);
    Press(Dlg::kMem);
    EXPECT_EQ(Text(Dlg::kRate), "3.14");
}

TEST_F(UserConvertDlgTest, CommandBarActsOnTheLastFieldInEditModeOnly) {
    Store("inch -> cm", "2.54");
    Open();
    auto* to = m_dlg.ControlAs<QLineEdit>(Dlg::kToName);
    to->selectAll();
    Press(Dlg::kCut);  // list mode: nothing
    EXPECT_EQ(Text(Dlg::kToName), "cm");

    Press(Dlg::kEdit);
    // Edit put the focus on the rate, so the field to cut from must be focused first.
    to->setFocus();
    to->selectAll();
    Press(Dlg::kCut);
    EXPECT_EQ(Text(Dlg::kToName), "");
    m_dlg.Control(Dlg::kFromName)->setFocus();
    // The cut text cm lands after inch, which also shows that Cut filled the clipboard.
    Press(Dlg::kPaste);
    EXPECT_EQ(Text(Dlg::kFromName), "inchcm");
}

}  // namespace
