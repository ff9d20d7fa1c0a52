/*
 * Tests the settings dialog from the owner's side: settings are read into public fields, a modal
 * run edits them, and OK writes them to the profile. The fixture's Run queues the user's actions
 * on the scripted host and then runs the dialog, so assertions inside an action see it while it is
 * open. The two tabs share the display type buttons and the precision edit, and many tests turn on
 * when these controls are copied to and from the fields. The profile's log shows whether anything
 * was written.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QTabBar>
#include <functional>
#include <string>
#include <vector>

#include "modes/ConfigDlg.h"
#include "platform/ScriptedHost.h"
#include "profile/MemoryProfile.h"

namespace {

using Log = std::vector<std::string>;
using Id = CConfigDlg::Id;

class ConfigDlgTest : public ::testing::Test {
protected:
    // Runs the dialog as its owner does, with the user's actions in act.
    int Run(const std::function<void(CConfigDlg&)>& act) {
        // The script must be queued before the dialog runs, as the host plays it during the modal
        // run. The action is captured by value, so it lives as long as the queued script. The cast
        // to a reference throws if some other dialog is run.
        m_host.m_modalScripts.push_back([act](QDialog& dialog) {
            act(dynamic_cast<CConfigDlg&>(dialog));
            return dialog.result();
        });
        return m_dialog.Run();
    }

    static void Press(CConfigDlg& d, int id) { CScriptedHost::Press(d, id); }
    static void Type(CConfigDlg& d, int id, const char* text) {
        CScriptedHost::SetText(d, id, text);
    }
    static void ChooseTab(CConfigDlg& d, int tab) {
        // Changing the index fires the tab bar's signal just as a click would, so the dialog can
        // check its values and turn the change back.
        d.ControlAs<QTabBar>(Id::kTabId)->setCurrentIndex(tab);
    }

    bool Writes() const {
        for (const std::string& line : m_profile.m_log) {
            // rfind with position 0 tests for a prefix: write entries in the log start with "W ".
            if (line.rfind("W ", 0) == 0) {
                return true;
            }
        }
        return false;
    }

    void SetUp() override {
        // The settings are read once before logging starts, so the log covers only what a test
        // does afterwards. Fields a test changes after this are what the next run shows.
        m_dialog.ReadSettings();
        m_profile.m_logging = true;
    }

    // The dialog works with this profile and host, so they are declared before it: members are
    // built in this order and destroyed in reverse.
    CMemoryProfile m_profile;
    CScriptedHost m_host;
    CConfigDlg m_dialog{m_profile, m_host, CLogicalScreen(1)};
};

TEST_F(ConfigDlgTest, ReadsTheStoreWithItsDefaults) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> stored;
        int expected[8];  // display type, precision, matrix type, precision, rows, cols,
                          // align, width
    };
    // Entries that are missing, not a number or empty all lead to the same defaults, such as 7 for
    // the precision and 60 for the column width.
    const Case cases[] = {
        {"empty store", {}, {3, 7, 0, 12, 3, 3, 0, 60}},
        {"stored values",
         {{"Display Type", "1"},
          {"Precision", "4"},
          {"Matrix Display Type", "2"},
          {"Matrix Precision", "6"},
          {"Matrix Default Row", "4"},
          {"Matrix Default Col", "2"},
          {"Matrix Default Value", "1"},
          {"Matrix Colum Width", "80"}},
         {1, 4, 2, 6, 4, 2, 1, 80}},
        {"unreadable entries",
         {{"Precision", "seven"}, {"Matrix Colum Width", ""}},
         {3, 7, 0, 12, 3, 3, 0, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMemoryProfile profile;
        for (const auto& [entry, text] : c.stored) {
            // Stored as raw text, since an integer write could not produce an entry like "seven".
            profile.SetRaw("Config", entry, text);
        }
        CConfigDlg dialog(profile, m_host, CLogicalScreen(1));
        dialog.ReadSettings();
        // The order must match the expected array, which is compared by position.
        const int got[8] = {dialog.m_displayType,       dialog.m_precision,
                            dialog.m_matrixDisplayType, dialog.m_matrixPrecision,
                            dialog.m_matrixDefaultRows, dialog.m_matrixDefaultCols,
                            dialog.m_matrixTextAlign,   dialog.m_matrixColumnWidth};
        // Copied into vectors because comparing the arrays themselves would compare addresses.
        EXPECT_EQ(std::vector<int>(got, got + 8), std::vector<int>(c.expected, c.expected + 8));
    }
}

TEST_F(ConfigDlgTest, DefaultsDisableThePrecisionOnBothTabs) {
    // An empty profile gives type 3, currency, on the Normal tab and type 0, floating, on the
    // Matrix tab. Neither uses the precision, so the edit shows 7 and then 12 but is disabled both
    // times.
    Run([](CConfigDlg& d) {
        EXPECT_EQ(d.windowTitle(), "Tav Calculator");
        EXPECT_EQ(d.CurrentTab(), CConfigDlg::kNormalTab);
        EXPECT_EQ(d.Caption(Id::kFormattingLabelId), "Normal Display Formatting");
        EXPECT_TRUE(d.IsControlChecked(Id::kCurrencyId));
        EXPECT_EQ(d.Caption(Id::kPrecisionId), "7");
        EXPECT_FALSE(d.IsControlEnabled(Id::kPrecisionId));
        ChooseTab(d, CConfigDlg::kMatrixTab);
        EXPECT_EQ(d.Caption(Id::kFormattingLabelId), "Matrix Display Formatting");
        EXPECT_TRUE(d.IsControlChecked(Id::kFloatingId));
        EXPECT_EQ(d.Caption(Id::kPrecisionId), "12");
        EXPECT_FALSE(d.IsControlEnabled(Id::kPrecisionId));
        Press(d, Id::kCancelId);
    });
}

TEST_F(ConfigDlgTest, DisplayTypeButtonsEnableThePrecision) {
    struct Case {
        int radio;
        bool enabled;
    };
    // Enabled and disabled types alternate, so each press has to change the state of the edit; one
    // that did nothing would be noticed.
    const Case cases[] = {{Id::kFixedId, true},
                          {Id::kFloatingId, false},
                          {Id::kScientificId, true},
                          {Id::kCurrencyId, false},
                          {Id::kEngineeringId, true}};
    Run([&](CConfigDlg& d) {
        for (const Case& c : cases) {
            Press(d, c.radio);
            EXPECT_EQ(d.IsControlEnabled(Id::kPrecisionId), c.enabled) << c.radio;
        }
        Press(d, Id::kCancelId);
    });
}

TEST_F(ConfigDlgTest, TheMatrixTabsTypeDecidesThePrecisionThere) {
    // Only the matrix type is changed, to 2 for scientific. The Normal tab keeps currency, so the
    // shared precision edit must go from disabled to enabled with the tab change alone.
    m_dialog.m_matrixDisplayType = 2;
    Run([](CConfigDlg& d) {
        EXPECT_FALSE(d.IsControlEnabled(Id::kPrecisionId));
        ChooseTab(d, CConfigDlg::kMatrixTab);
        EXPECT_TRUE(d.IsControlChecked(Id::kScientificId));
        EXPECT_TRUE(d.IsControlEnabled(Id::kPrecisionId));
        Press(d, Id::kCancelId);
    });
}

TEST_F(ConfigDlgTest, TheStartTabChoosesTheTabAndItsControls) {
    struct Case {
        int startTab;
        int tab;
        bool matrixControls;
        const char* label;
    };
    // A start tab that does not exist, here 7, falls back to the Normal tab.
    const Case cases[] = {{0, 0, false, "Normal Display Formatting"},
                          {1, 1, true, "Matrix Display Formatting"},
                          {7, 0, false, "Normal Display Formatting"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startTab);
        // The same dialog object is run again with another start tab, so controls hidden or shown
        // by one run must be set afresh by the next.
        m_dialog.m_startTab = c.startTab;
        Run([&](CConfigDlg& d) {
            EXPECT_EQ(d.CurrentTab(), c.tab);
            EXPECT_EQ(d.Caption(Id::kFormattingLabelId), c.label);
            for (int id : {Id::kRowsId, Id::kColsId, Id::kTextAlignId, Id::kColumnWidthId,
                           Id::kRecommendMarkId, Id::kRecommendNoteId}) {
                // These controls belong to the Matrix tab only and have to disappear on the Normal
                // tab.
                EXPECT_EQ(d.IsControlShown(id), c.matrixControls) << id;
            }
            Press(d, Id::kCancelId);
        });
    }
    m_dialog.m_startTab = 1;
    Run([](CConfigDlg& d) {
        EXPECT_EQ(d.Caption(Id::kRecommendMarkId), "(R)");
        EXPECT_EQ(d.Caption(Id::kRecommendNoteId), ", (R) = Recommend");
        EXPECT_EQ(d.Caption(Id::kRowsId), "3");
        EXPECT_EQ(d.Caption(Id::kColsId), "3");
        EXPECT_EQ(d.Caption(Id::kTextAlignId), "Left");
        EXPECT_EQ(d.Caption(Id::kColumnWidthId), "60");
        Press(d, Id::kCancelId);
    });
}

TEST_F(ConfigDlgTest, BadValuesAreRefusedAtOkWithTheFrameworksPrompt) {
    struct Case {
        const char* precision;
        const char* width;
        const char* prompt;
    };
    // The numbers lie just outside the limits, 0 to 12 for the precision and 25 to 100 for the
    // width. An empty edit gets a prompt without a range, because there is no number to compare.
    const Case cases[] = {{"13", "60", "Please enter an integer between 0 and 12."},
                          {"-1", "60", "Please enter an integer between 0 and 12."},
                          {"", "60", "Please enter an integer."},
                          {"5", "24", "Please enter an integer between 25 and 100."},
                          {"5", "101", "Please enter an integer between 25 and 100."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.precision) + " / " + c.width);
        // The host is shared by the cases, so messages from the previous one would spoil the count
        // below.
        m_host.m_messages.clear();
        m_host.m_messageAnswers.push_back(IDOK);
        m_dialog.m_startTab = 1;
        const int result = Run([&](CConfigDlg& d) {
            // The fixed type comes first because it enables the precision edit, which the default
            // matrix type leaves disabled.
            Press(d, Id::kFixedId);
            Type(d, Id::kPrecisionId, c.precision);
            Type(d, Id::kColumnWidthId, c.width);
            Press(d, Id::kOkId);
            EXPECT_TRUE(d.isVisible());  // stays open
            // A refused OK does not end the dialog, so the script must leave by Cancel, which also
            // makes the result Rejected.
            Press(d, Id::kCancelId);
        });
        EXPECT_EQ(result, QDialog::Rejected);
        ASSERT_EQ(m_host.m_messages.size(), 1u);
        EXPECT_EQ(m_host.m_messages[0].text, c.prompt);
        EXPECT_EQ(m_host.m_messages[0].buttons, MsgButtons::Ok);
    }
    // Checked once after the loop: the log was not cleared in between, so it covers the runs of
    // all the cases.
    EXPECT_FALSE(Writes());
}

TEST_F(ConfigDlgTest, APrecisionOf13IsRefusedAtATabChange) {
    m_host.m_messageAnswers.push_back(IDOK);
    Run([](CConfigDlg& d) {
        Press(d, Id::kFixedId);
        Type(d, Id::kPrecisionId, "13");
        ChooseTab(d, CConfigDlg::kMatrixTab);
        // The refused change puts the tab and its label back to Normal. The edit returns to the
        // stored 7 instead of keeping the bad 13, while the newly pressed Fixed button stays
        // pressed.
        EXPECT_EQ(d.CurrentTab(), CConfigDlg::kNormalTab);
        EXPECT_EQ(d.Caption(Id::kFormattingLabelId), "Normal Display Formatting");
        EXPECT_EQ(d.Caption(Id::kPrecisionId), "7");  // the Normal tab's stored precision
        EXPECT_TRUE(d.IsControlChecked(Id::kFixedId));
        Press(d, Id::kCancelId);
    });
    EXPECT_EQ(m_host.MessageTexts(), QStringList{"Please enter an integer between 0 and 12."});
    // The fields keep type 3 and precision 7: a refused tab change must not save half of the tab,
    // such as the type without the precision.
    EXPECT_EQ(m_dialog.m_displayType, 3);
    EXPECT_EQ(m_dialog.m_precision, 7);
}

TEST_F(ConfigDlgTest, OkWritesAllEightEntries) {
    const int result = Run([](CConfigDlg& d) {
        // The precision edit is used twice, once per tab. The 4 is saved when the Normal tab is
        // left and the 9 when OK is pressed on the Matrix tab, so both must arrive in their own
        // entries.
        Press(d, Id::kFixedId);
        Type(d, Id::kPrecisionId, "4");
        ChooseTab(d, CConfigDlg::kMatrixTab);
        Press(d, Id::kEngineeringId);
        Type(d, Id::kPrecisionId, "9");
        // The lists are chosen by index and the sizes start at 1, so index 3 means 4 rows and
        // index 1 means 2 columns. The alignment is stored as the index itself.
        CScriptedHost::Choose(d, Id::kRowsId, 3);
        CScriptedHost::Choose(d, Id::kColsId, 1);
        CScriptedHost::Choose(d, Id::kTextAlignId, 1);
        Type(d, Id::kColumnWidthId, "75");
        Press(d, Id::kOkId);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    const Log expected = {"W Config/Display Type=1",         "W Config/Precision=4",
                          "W Config/Matrix Display Type=4",  "W Config/Matrix Precision=9",
                          "W Config/Matrix Default Row=4",   "W Config/Matrix Default Col=2",
                          "W Config/Matrix Default Value=1", "W Config/Matrix Colum Width=75"};
    // The whole log is compared, which fixes the order of the entries and rules out a second write
    // of any of them.
    EXPECT_EQ(m_profile.m_log, expected);
    EXPECT_EQ(m_dialog.m_matrixDefaultRows, 4);
    EXPECT_EQ(m_dialog.m_matrixDefaultCols, 2);
    EXPECT_TRUE(m_host.m_messages.empty());
}

TEST_F(ConfigDlgTest, StoredValuesOutOfRangeAreBroughtIntoRangeWhenItOpens) {
    struct Case {
        const char* entry;
        int stored;
        const char* written;
    } cases[] = {
        {"Matrix Colum Width", 10, "25"}, {"Matrix Colum Width", 500, "100"},
        {"Precision", 20, "12"},          {"Matrix Precision", -3, "0"},
        {"Display Type", 7, "4"},         {"Matrix Display Type", -1, "4"},
        {"Matrix Default Row", 0, "1"},   {"Matrix Default Value", 5, "1"},
    };
    // Numbers outside a range go to its nearest end: a width of 10 becomes 25 and 500 becomes 100,
    // a precision of 20 becomes 12 and -3 becomes 0. The display type is different, as both 7 and
    // -1 become 4, the last type.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        CMemoryProfile profile;
        profile.WriteProfileInt("Config", c.entry, c.stored);
        CConfigDlg dialog(profile, m_host, CLogicalScreen(1));
        dialog.ReadSettings();
        m_host.m_modalScripts.push_back([](QDialog& d) {
            auto& config = dynamic_cast<CConfigDlg&>(d);
            // OK is pressed without visiting the Matrix tab, so the matrix values must already
            // have been corrected when the dialog opened.
            Press(config, Id::kOkId);  // on the Normal tab
            return d.result();
        });
        EXPECT_EQ(dialog.Run(), QDialog::Accepted);
        // The correction is silent: the user gets no prompt for a number they did not type.
        EXPECT_TRUE(m_host.m_messages.empty());
        EXPECT_EQ(profile.Raw("Config", c.entry), c.written);
    }
    // The Matrix tab can be left again.
    CMemoryProfile profile;
    // Leaving a tab checks its numbers. If the stored width of 10 reached the edit unchanged, the
    // move back to the Normal tab would be refused with a prompt and the user would be held on the
    // Matrix tab.
    profile.WriteProfileInt("Config", "Matrix Colum Width", 10);
    CConfigDlg dialog(profile, m_host, CLogicalScreen(1));
    dialog.ReadSettings();
    m_host.m_modalScripts.push_back([](QDialog& d) {
        auto& config = dynamic_cast<CConfigDlg&>(d);
        ChooseTab(config, CConfigDlg::kMatrixTab);
        ChooseTab(config, CConfigDlg::kNormalTab);
        EXPECT_EQ(config.ControlAs<QTabBar>(Id::kTabId)->currentIndex(), CConfigDlg::kNormalTab);
        Press(config, Id::kCancelId);
        return d.result();
    });
    dialog.Run();
    EXPECT_TRUE(m_host.m_messages.empty());
}

TEST_F(ConfigDlgTest, RowsAndColumnsAreWrittenAsChosen) {
    Run([](CConfigDlg& d) {
        ChooseTab(d, CConfigDlg::kMatrixTab);
        // Rows and columns get different values so that swapping the two entries would fail the
        // test.
        CScriptedHost::Choose(d, Id::kRowsId, 3);
        CScriptedHost::Choose(d, Id::kColsId, 1);
        Press(d, Id::kOkId);
    });
    EXPECT_EQ(m_profile.Raw("Config", "Matrix Default Row"), "4");
    EXPECT_EQ(m_profile.Raw("Config", "Matrix Default Col"), "2");
}

TEST_F(ConfigDlgTest, CancelWritesNothing) {
    const int result = Run([](CConfigDlg& d) {
        // Both edits stay on the Normal tab. Without a tab change nothing is copied into the
        // fields, so Cancel leaves them at 3 and 7.
        Press(d, Id::kScientificId);
        Type(d, Id::kPrecisionId, "3");
        Press(d, Id::kCancelId);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(Writes());
    EXPECT_EQ(m_dialog.m_displayType, 3);
    EXPECT_EQ(m_dialog.m_precision, 7);
}

TEST_F(ConfigDlgTest, ATabChangeKeepsTheLeftTabsValuesEvenAfterCancel) {
    Run([](CConfigDlg& d) {
        Press(d, Id::kFixedId);
        Type(d, Id::kPrecisionId, "4");
        ChooseTab(d, CConfigDlg::kMatrixTab);
        Press(d, Id::kCancelId);
    });
    // Leaving the Normal tab copied its controls into the fields, and Cancel does not undo that.
    // Only the profile stays untouched, so fields and stored settings can differ after a cancelled
    // run.
    EXPECT_EQ(m_dialog.m_displayType, 1);
    EXPECT_EQ(m_dialog.m_precision, 4);
    // The Matrix tab was open but was left by Cancel, so its type is still the default 0.
    EXPECT_EQ(m_dialog.m_matrixDisplayType, 0);
    EXPECT_FALSE(Writes());

    // The next run opens with the owner's fields.
    Run([](CConfigDlg& d) {
        // The second run does not read the profile again; it shows the fixed type and the 4 that
        // the cancelled run left behind.
        EXPECT_TRUE(d.IsControlChecked(Id::kFixedId));
        EXPECT_EQ(d.Caption(Id::kPrecisionId), "4");
        Press(d, Id::kCancelId);
    });
}

TEST_F(ConfigDlgTest, TheNumberEditsShowTheInputPanel) {
    Run([&](CConfigDlg& d) {
        for (int id : {Id::kPrecisionId, Id::kColumnWidthId}) {
            // The focus event is sent straight to the edit, so the test needs neither an active
            // window nor an edit that could take the focus: with the defaults the precision edit
            // is disabled and the width edit is hidden on the Normal tab.
            QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
            QCoreApplication::sendEvent(d.Control(id), &focus);
        }
        Press(d, Id::kCancelId);
    });
    // Two edits received the focus once each, which makes two requests for the panel.
    EXPECT_EQ(m_host.m_inputPanelShows, 2);
}

}  // namespace
