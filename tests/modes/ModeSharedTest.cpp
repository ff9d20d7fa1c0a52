/*
 * Checks the helpers that the calculator modes share: the stored angle unit, the capped history
 * with its popup, blank trimming and the conversion of text to and from single bytes. Settings and
 * histories go through an in-memory profile, so a test can write raw entries, load them and look
 * at what is saved. The popup goes to a scripted host, which gets its answer before the call and
 * records what it was asked to show.
 */
#include <gtest/gtest.h>

#include "modes/AngleSetting.h"
#include "modes/HistoryPopup.h"
#include "modes/ModeHistory.h"
#include "modes/ModeText.h"
#include "modes/TextCrossing.h"
#include "platform/ScriptedHost.h"
#include "profile/MemoryProfile.h"

namespace {

// A missing entry and "1" mean degrees; the other numbers tried, 0 and -1 among them, are read as
// radians. Toggling has to change the mode and, done twice, give it back.
TEST(AngleSetting, ReadsAnyNumberButOneAsRadians) {
    struct Case {
        const char* stored;  // nullptr: no entry
        int32_t mode;
        const char* caption;
    } cases[] = {
        {nullptr, AngleMode::kDegrees, "DEG"}, {"1", AngleMode::kDegrees, "DEG"},
        {"2", AngleMode::kRadians, "RAD"},     {"0", AngleMode::kRadians, "RAD"},
        {"7", AngleMode::kRadians, "RAD"},     {"-1", AngleMode::kRadians, "RAD"},
    };
    for (const Case& c : cases) {
        CMemoryProfile store;
        if (c.stored != nullptr) {
            store.WriteProfileString("Config", "Angle Type", c.stored);
        }
        const int32_t mode = AngleMode::Read(store);
        EXPECT_EQ(mode, c.mode) << (c.stored ? c.stored : "absent");
        EXPECT_STREQ(AngleMode::Caption(mode), c.caption);
        EXPECT_EQ(AngleMode::Toggled(AngleMode::Toggled(mode)), mode);
        EXPECT_NE(AngleMode::Toggled(mode), mode);
    }
    CMemoryProfile store;
    AngleMode::Write(store, AngleMode::kRadians);
    EXPECT_EQ(store.GetProfileString("Config", "Angle Type", ""), "2");
}

TEST(ModeHistory, EachKeyKeepsItsCapAndSkipsRepeats) {
    for (const ProfileListKey& key :
         {ProfileKeys::kCalcHistory, ProfileKeys::kGraphHistory, ProfileKeys::kMatrixHistory}) {
        SCOPED_TRACE(key.stem);
        CModeHistory h(key);
        h.AddHistory("=[D]3");
        h.AddHistory("1+2");
        h.AddHistory("1+2");
        EXPECT_EQ(h.Entries(), (std::vector<std::string>{"=[D]3", "1+2"}));
        h.AddHistory("=[D]3");  // only a repeat of the newest is skipped
        EXPECT_EQ(h.Count(), 3);
        // Three entries plus thirty make 33, and the cap of 20 drops the oldest 13: the first
        // three and e0 to e9. Entry counts from 1, so Entry(1) is e10.
        for (int i = 0; i < 30; ++i) {
            h.AddHistory("e" + std::to_string(i));
        }
        ASSERT_EQ(h.Count(), 20);
        EXPECT_EQ(h.Entry(1), "e10");
        EXPECT_EQ(h.Newest(), "e29");
    }
}

TEST(ModeHistory, LoadClampsTheCountAndSaveWritesTheList) {
    struct Case {
        ProfileListKey key;
        const char* section;
        const char* count;
        const char* stem;
    } cases[] = {
        {ProfileKeys::kCalcHistory, "History", "CalHistoryCount", "CalHistory"},
        {ProfileKeys::kGraphHistory, "History", "GrapHistoryCount", "GrapHistory"},
        {ProfileKeys::kMatrixHistory, "MHistory", "CalMHistoryCount", "CalMHistory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stem);
        CMemoryProfile store;
        // With 25 entries stored, loading keeps the first 20, so "20" becomes the newest. Adding
        // beyond the cap drops from the other end.
        store.WriteProfileInt(c.section, c.count, 25);
        for (int i = 1; i <= 25; ++i) {
            store.WriteProfileString(c.section, c.stem + std::to_string(i), std::to_string(i));
        }
        CModeHistory h(c.key);
        h.Load(store);
        ASSERT_EQ(h.Count(), 20);
        EXPECT_EQ(h.Entry(1), "1");
        EXPECT_EQ(h.Newest(), "20");

        CMemoryProfile out;
        h.Save(out);
        EXPECT_EQ(out.GetProfileInt(c.section, c.count, 0), 20);
        EXPECT_EQ(out.GetProfileString(c.section, std::string(c.stem) + "20", ""), "20");
        EXPECT_FALSE(out.Has(c.section, std::string(c.stem) + "21"));

        // The history still holds 20 entries here, so this also shows that Load replaces the old
        // contents; a negative count loads as none.
        store.WriteProfileInt(c.section, c.count, -3);
        h.Load(store);
        EXPECT_TRUE(h.Empty());
    }
}

TEST(HistoryPopup, ListsTheNewestFirstAndGivesTheChosenEntry) {
    CModeHistory h(ProfileKeys::kCalcHistory);
    CScriptedHost host;
    host.m_popupCommands = {1};
    EXPECT_EQ(RunHistoryPopup(host, h, QPoint(195, 95), PopupAlign::Right), nullptr);
    EXPECT_TRUE(host.m_popups.empty());  // nothing to offer: no popup

    // An item's command is the entry's position in the history counted from 1, though the list
    // runs newest first: the top item of four has command 4, and command 3 gives the sin entry.
    // That entry has 21 characters, so at a limit of 20 its first 17 are shown with three dots,
    // while the entry of exactly 20 stays whole. The result is the full entry, not the shortened
    // text.
    for (const char* e : {"1+2", "=[D]3", "sin(30)+cos(60)+tan(4", "12345678901234567890"}) {
        h.AddHistory(e);
    }
    struct Case {
        int longest;
        int command;
        QStringList texts;
        const char* chosen;  // nullptr: none
    } cases[] = {
        {20,
         3,
         {"12345678901234567890", "sin(30)+cos(60)+t...", "=[D]3", "1+2"},
         "sin(30)+cos(60)+tan(4"},
        {23, 1, {"12345678901234567890", "sin(30)+cos(60)+tan(4", "=[D]3", "1+2"}, "1+2"},
        {20, 0, {"12345678901234567890", "sin(30)+cos(60)+t...", "=[D]3", "1+2"}, nullptr},
    };
    for (const Case& c : cases) {
        host.m_popups.clear();
        // One answer for the one popup; command 0 means that nothing was chosen.
        host.m_popupCommands = {c.command};
        const std::string* chosen =
            RunHistoryPopup(host, h, QPoint(35, 198), PopupAlign::Left, c.longest);
        ASSERT_EQ(host.m_popups.size(), 1u);
        QStringList texts;
        for (const MenuItem& item : host.m_popups[0].items) {
            texts << item.text;
        }
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(host.m_popups[0].items.front().command, 4);
        EXPECT_EQ(host.m_popups[0].point, QPoint(35, 198));
        EXPECT_EQ(host.m_popups[0].align, PopupAlign::Left);
        if (c.chosen == nullptr) {
            EXPECT_EQ(chosen, nullptr);
        } else {
            ASSERT_NE(chosen, nullptr);
            EXPECT_EQ(*chosen, c.chosen);
        }
    }
}

// Blank means the space character: a tab stays, as do blanks inside and after the text.
TEST(ModeText, RemovesOnlyTheLeadingBlanks) {
    struct Case {
        const char* text;
        const char* expression;
    } cases[] = {
        {"  1+2", "1+2"}, {"1 + 2  ", "1 + 2  "}, {"   ", ""}, {"", ""}, {"\t1", "\t1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithoutLeadingBlanks(std::string_view(c.text)), c.expression)
            << '"' << c.text << '"';
        EXPECT_EQ(WithoutLeadingBlanks(QString(c.text)), QString(c.expression));
    }
    EXPECT_EQ(WithoutLeadingBlanks(QString::fromUtf8("  \u03c0 ")), QString::fromUtf8("\u03c0 "));
}

// Characters up to U+00FF become the byte of the same value and come back unchanged; a higher one
// becomes a question mark, which the way back can't undo. U+1F600 gives two marks because QString
// holds it as two UTF-16 units.
TEST(TextCrossing, ACharacterBeyondOneByteCrossesAsAQuestionMark) {
    struct Case {
        QString shown;
        // The literal for the multiplication sign is split before the 3, since a hex escape would
        // otherwise take in that digit too.
        std::string engine;
        QString back;
    } cases[] = {
        {"sin(30)+2", "sin(30)+2", "sin(30)+2"},
        {QString::fromUtf8("2\u00d73"),
         "2\xd7"
         "3",
         QString::fromUtf8("2\u00d73")},
        {QString::fromUtf8("45\u00b0"), "45\xb0", QString::fromUtf8("45\u00b0")},
        {QString::fromUtf8("\u03c0*2"), "?*2", "?*2"},
        {QString::fromUtf8("\u0101"), "?", "?"},  // not its low byte
        {QString::fromUtf8("1+\U0001F600"), "1+??", "1+??"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const std::string engine = ToEngineText(c.shown);
        EXPECT_EQ(engine, c.engine) << c.shown.toStdString();
        EXPECT_EQ(FromEngineText(engine), c.back) << c.shown.toStdString();
    }
}

}  // namespace
