/*
 * Drives the frame window through its first paint, mode switches, modal dialogs and exit. Some
 * tests use the real mode dialogs; others pass a probe factory whose dialogs leave a trace in the
 * profile's log, so a test can compare the whole order of reads, writes and the final quit with a
 * list. The fixture holds the profile, the scripted host and the frame, and its helpers act
 * through the live dialog's command bar and then flush deferred deletions.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <string>
#include <vector>

#include "app/ModeFactory.h"
#include "app/TavMain.h"
#include "macros/MacroEditDlg.h"
#include "macros/MacroStore.h"
#include "modes/AboutDlg.h"
#include "modes/Commands.h"
#include "modes/ConfigDlg.h"
#include "platform/ScriptedHost.h"
#include "profile/MemoryProfile.h"

namespace {

using Log = std::vector<std::string>;

// A mode dialog that reads one entry when it opens and writes one when it is destroyed, so
// the log shows when each happens.
class CProbeDlg : public CModeDlg {
public:
    // The bar comes from the menu resource of the given mode, so the fixture finds the same
    // commands in a probe as in the real dialog. The single edit, 1001, serves the clipboard test.
    CProbeDlg(int mode, const ModeContext& context)
        : CModeDlg({{1001, CtrlKind::Edit, "", 4, 4, 232, 20}},
                   MenuResource(MenuResourceOfMode(mode)), context),
          m_mode(mode) {
        // The value is dropped; the read is made for its log line, for example "R Probe/Open5" for
        // mode 5.
        m_profile.GetProfileInt("Probe", "Open" + std::to_string(mode), 0);
    }

    // Like a dialog that asks before it lets the application end.
    void OnMenuCommand(int id) override {
        // The read comes before the decision, so the log shows that the dialog was asked even when
        // it declines. Declining means not passing the command to the base class, which is what
        // carries the exit further.
        if (id == Cmd::kExit) {
            m_profile.GetProfileInt("Probe", "Exit asked", 0);
            if (m_declineExit) {
                return;
            }
        }
        CModeDlg::OnMenuCommand(id);
    }
    bool m_declineExit = false;

protected:
    // Writes the mode as the value, so the log tells which of two dialogs was saved: leaving mode
    // 5 gives "W Probe/Close=5".
    void SaveSettings() override { m_profile.WriteProfileInt("Probe", "Close", m_mode); }
    QWidget* ClipboardTarget() const override { return Control(1001); }

private:
    int m_mode;
};

// Has the shape of a ModeFactory, so a test can hand it to Start in place of CreateModeDialog.
std::unique_ptr<CModeDlg> CreateProbe(int mode, const ModeContext& context) {
    return std::make_unique<CProbeDlg>(mode, context);
}

// Qt destroys an object passed to deleteLater only when its DeferredDelete event is handled, and
// these tests mostly run no event loop. The null receiver means the events of all objects are
// delivered.
void FlushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class FrameTest : public ::testing::Test {
protected:
    void Start(ModeFactory factory = CreateModeDialog) {
        // The quit callback writes to the profile's own log, which puts "quit" in one sequence
        // with the reads and writes. An earlier frame still held here would be destroyed only
        // after the new one is built, so a test that starts repeatedly resets m_frame first.
        m_frame =
            std::make_unique<TavMain>(m_profile, m_host, CLogicalScreen(1), std::move(factory),
                                      [this] { m_profile.m_log.push_back("quit"); });
        m_frame->OnFirstPaint();
    }

    // What the user does: choose a command from the live dialog's command bar.
    void Choose(int command) {
        // A failed ASSERT returns from Choose only; the calling test carries on and reports its
        // own failures.
        CModeDlg* live = m_frame->LiveDialog();
        ASSERT_NE(live, nullptr);
        QAction* action = live->CommandBar()->Action(command);
        ASSERT_NE(action, nullptr) << command;
        action->trigger();
        // Clears away the replaced dialog before the test looks at slots, counts or the log.
        FlushDeletes();
    }

    // Counts the children of the client area rather than the filled slots, so a dialog that left
    // its slot without being destroyed still shows up.
    int DialogCount() const {
        int count = 0;
        for (QObject* child : m_frame->ClientArea()->children()) {
            count += dynamic_cast<CModeDlg*>(child) != nullptr;
        }
        return count;
    }

    // The order of these members matters: they are destroyed from last to first, and the frame
    // still writes to the profile and logs "quit" while it is being destroyed.
    CMemoryProfile m_profile;
    CScriptedHost m_host;
    std::unique_ptr<TavMain> m_frame;
};

TEST_F(FrameTest, EveryStartOpensTheCalculatorInSlot2) {
    struct Case {
        const char* name;
        const char* storedMode;  // nullptr: first start
    };
    const Case cases[] = {{"first start", nullptr},
                          {"after the matrix", "5"},
                          {"after the grapher", "2"},
                          {"garbage", "x"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMemoryProfile profile;
        // A null leaves the entry missing, as on a first start. The other values are set raw
        // because "x" could not be written as an integer.
        if (c.storedMode) {
            profile.SetRaw("Config", "Mode", c.storedMode);
        }
        TavMain frame(profile, m_host, CLogicalScreen(1), CreateModeDialog, [] {});
        EXPECT_FALSE(frame.FirstPaintDone());
        EXPECT_EQ(frame.LiveDialog(), nullptr);
        frame.OnFirstPaint();
        EXPECT_EQ(frame.Mode(), 1);
        EXPECT_EQ(frame.CurrentSlot(), 2);
        EXPECT_EQ(frame.Slot(1), nullptr);
        ASSERT_NE(frame.Slot(2), nullptr);
        EXPECT_EQ(frame.Slot(2)->OwnMode(), Mode::kCalculator);
        frame.OnFirstPaint();  // later paints start nothing
        EXPECT_EQ(frame.CurrentSlot(), 2);
    }
}

TEST_F(FrameTest, ThePaintStartsTheFirstMode) {
    Start();
    EXPECT_EQ(m_frame->windowTitle(), "Tav Calculator");
    EXPECT_EQ(m_frame->ClientArea()->size(), QSize(240, 320));
    // A scale of 2 doubles the client area from 240 x 320 to 480 x 640.
    TavMain scaled(m_profile, m_host, CLogicalScreen(2), CreateModeDialog, [] {});
    EXPECT_EQ(scaled.ClientArea()->size(), QSize(480, 640));
    scaled.show();
    // OnFirstPaint is not called by hand here. The dialog has to come from showing the window,
    // which needs events to run, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return scaled.LiveDialog() != nullptr; }));
    EXPECT_TRUE(scaled.FirstPaintDone());
    ASSERT_NE(scaled.LiveDialog(), nullptr);
    EXPECT_EQ(scaled.LiveDialog()->size(), QSize(480, 640));
    EXPECT_TRUE(scaled.LiveDialog()->isVisible());
}

// The calculator starts in slot 2, the matrix takes the empty slot 1, and the next calculator
// takes slot 2 again. After each switch the slot that was left must be null and one dialog must
// remain.
TEST_F(FrameTest, SwitchingToTheMatrixAndBackUsesSlot1ThenSlot2) {
    Start();
    Choose(Cmd::kModeMatrix);
    EXPECT_EQ(m_frame->Mode(), 5);
    EXPECT_EQ(m_frame->CurrentSlot(), 1);
    ASSERT_NE(m_frame->Slot(1), nullptr);
    EXPECT_EQ(m_frame->Slot(1)->OwnMode(), Mode::kMatrix);
    EXPECT_EQ(m_frame->Slot(2), nullptr);
    EXPECT_EQ(DialogCount(), 1);

    Choose(Cmd::kModeCalculator);
    EXPECT_EQ(m_frame->Mode(), 1);
    EXPECT_EQ(m_frame->CurrentSlot(), 2);
    EXPECT_EQ(m_frame->Slot(1), nullptr);
    ASSERT_NE(m_frame->Slot(2), nullptr);
    EXPECT_EQ(m_frame->Slot(2)->OwnMode(), Mode::kCalculator);
    EXPECT_EQ(DialogCount(), 1);
}

TEST_F(FrameTest, EachModeCommandOpensItsDialog) {
    struct Case {
        int command;
        int mode;
        int id;
        const char* text;
    };
    // The calculator is last because the frame starts in it; placed first, its command would
    // switch nothing. Id 1000 occurs in several dialogs with different meanings, so the caption is
    // checked together with the mode.
    const Case cases[] = {
        {Cmd::kModeGrapher, 2, 1000, "-10"},  // the grapher's X min
        {Cmd::kModeStat1, 3, 1000, "0"},      // the statistics' X field
        {Cmd::kModeStat2, 4, 1000, "0"},
        {Cmd::kModeMatrix, 5, 1002, "M CLS"},  // the matrix calculator's clear-cells key
        {Cmd::kModeCalculator, 1, 1000, "0"},  // the calculator's result line
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Choose(c.command);
        EXPECT_EQ(m_frame->Mode(), c.mode);
        ASSERT_NE(m_frame->LiveDialog(), nullptr);
        EXPECT_EQ(m_frame->LiveDialog()->OwnMode(), c.mode);
        EXPECT_EQ(m_frame->LiveDialog()->Caption(c.id), c.text);
        EXPECT_EQ(DialogCount(), 1);
    }
}

TEST_F(FrameTest, EveryNumberWithoutAModeOpensTheMatrixCalculator) {
    Start();
    // These numbers are set directly since the menus offer no command for them. The frame itself
    // holds -100 until its first switch.
    for (int mode : {0, 6, -100, 32767}) {
        SCOPED_TRACE(mode);
        m_frame->SetMode(mode);
        m_frame->SwitchMode();
        FlushDeletes();
        ASSERT_NE(m_frame->LiveDialog(), nullptr);
        EXPECT_EQ(m_frame->LiveDialog()->OwnMode(), Mode::kMatrix);
        EXPECT_TRUE(m_frame->LiveDialog()->CommandBar()->Action(Cmd::kModeMatrix)->isChecked());
    }
}

// The same pointer before and after shows that the dialog was kept, not replaced by another
// calculator. The check mark must also survive the trigger.
TEST_F(FrameTest, TheOwnModeCommandDoesNothing) {
    Start();
    CModeDlg* live = m_frame->LiveDialog();
    Choose(Cmd::kModeCalculator);
    EXPECT_EQ(m_frame->LiveDialog(), live);
    EXPECT_EQ(m_frame->CurrentSlot(), 2);
    EXPECT_TRUE(live->CommandBar()->Action(Cmd::kModeCalculator)->isChecked());
}

TEST_F(FrameTest, TheNewDialogReadsTheStoreBeforeTheOldOneWrites) {
    // Logging is on before Start so that the frame's own read of the stored mode is caught as the
    // first line.
    m_profile.m_logging = true;
    Start(CreateProbe);
    Choose(Cmd::kModeMatrix);
    Choose(Cmd::kModeGrapher);
    // Mode 5 opens before mode 1 closes, and mode 2 before mode 5 closes. A new dialog therefore
    // sees the store as it was before the old dialog saved, and values both need cannot be passed
    // through it.
    const Log expected = {"R Config/Mode",   "R Probe/Open1", "R Probe/Open5",
                          "W Probe/Close=1", "R Probe/Open2", "W Probe/Close=5"};
    EXPECT_EQ(m_profile.m_log, expected);
}

TEST_F(FrameTest, ExitSavesTheDialogThenWritesTheModeThenQuits) {
    struct Case {
        int command;  // the mode to leave from
        const char* mode;
    };
    const Case cases[] = {{Cmd::kModeCalculator, "1"},
                          {Cmd::kModeGrapher, "2"},
                          {Cmd::kModeStat1, "3"},
                          {Cmd::kModeStat2, "4"},
                          {Cmd::kModeMatrix, "5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Gives each round an empty log. No frame refers to the profile at this point, because the
        // previous round ended by resetting it.
        m_profile = CMemoryProfile();
        Start(CreateProbe);
        Choose(c.command);
        // Switched on only now, so the reads made while starting and changing mode stay out of the
        // expected list.
        m_profile.m_logging = true;
        m_frame->show();
        Choose(Cmd::kExit);
        const Log expected = {"R Probe/Exit asked", std::string("W Probe/Close=") + c.mode,
                              std::string("W Config/Mode=") + c.mode, "quit"};
        EXPECT_EQ(m_profile.m_log, expected);
        EXPECT_TRUE(m_frame->IsClosing());
        EXPECT_FALSE(m_frame->isVisible());
        EXPECT_EQ(m_frame->Slot(1), nullptr);
        EXPECT_EQ(m_frame->Slot(2), nullptr);
        EXPECT_EQ(DialogCount(), 0);
        // Destroying a frame that was never closed does save and quit, so this shows that a
        // finished exit is not repeated.
        m_frame.reset();  // nothing more is written
        EXPECT_EQ(m_profile.m_log, expected);
    }
}

// The log must match that of the Exit command, including the question to the dialog, so closing
// the window may not bypass the dialog's own handling.
TEST_F(FrameTest, ClosingTheWindowIsExit) {
    Start(CreateProbe);
    Choose(Cmd::kModeStat2);
    m_frame->show();
    m_profile.m_logging = true;
    m_frame->close();
    const Log expected = {"R Probe/Exit asked", "W Probe/Close=4", "W Config/Mode=4", "quit"};
    EXPECT_EQ(m_profile.m_log, expected);
}

TEST_F(FrameTest, ADialogThatDeclinesKeepsTheWindowOpen) {
    Start(CreateProbe);
    // The cast holds because Start was given CreateProbe.
    static_cast<CProbeDlg*>(m_frame->LiveDialog())->m_declineExit = true;
    m_frame->show();
    m_profile.m_logging = true;
    // QWidget::close returns false when the close event is not accepted. Nothing may be saved in
    // that case: the log holds the question alone.
    EXPECT_FALSE(m_frame->close());
    EXPECT_TRUE(m_frame->isVisible());
    EXPECT_FALSE(m_frame->IsClosing());
    EXPECT_NE(m_frame->LiveDialog(), nullptr);
    EXPECT_EQ(m_profile.m_log, Log{"R Probe/Exit asked"});
}

TEST_F(FrameTest, AClosedWindowStartsNoModeWhenTheQueuedFirstSwitchArrives) {
    m_profile.m_logging = true;
    m_frame = std::make_unique<TavMain>(m_profile, m_host, CLogicalScreen(1), CreateProbe,
                                        [this] { m_profile.m_log.push_back("quit"); });
    // No events are processed between show and close, so the first switch has not run yet; the
    // call to OnFirstPaint below plays its late arrival.
    m_frame->show();
    m_frame->close();
    m_frame->OnFirstPaint();
    EXPECT_EQ(m_frame->LiveDialog(), nullptr);
    EXPECT_EQ(DialogCount(), 0);
    EXPECT_EQ(m_frame->Mode(), -100);
    // There is no dialog to ask or save, so only the frame's lines appear. The mode written is
    // -100, the value held before any switch.
    const Log expected = {"R Config/Mode", "W Config/Mode=-100", "quit"};
    EXPECT_EQ(m_profile.m_log, expected);
}

TEST_F(FrameTest, AFrameDestroyedWithoutExitStillSavesInOrder) {
    Start(CreateProbe);
    m_profile.m_logging = true;
    // Destruction saves the dialog, then the mode, then quits, as Exit does, but without "Exit
    // asked".
    m_frame.reset();
    const Log expected = {"W Probe/Close=1", "W Config/Mode=1", "quit"};
    EXPECT_EQ(m_profile.m_log, expected);
}

TEST_F(FrameTest, AboutShowsIconTitleAndVersion) {
    Start();
    QString title, version;
    bool hasIcon = false;
    // The script must be queued before the command, since the modal dialog opens and ends inside
    // Choose. It copies what it sees into locals for the checks that follow.
    m_host.m_modalScripts.push_back([&](QDialog& dialog) {
        // Casting to a reference throws if some other dialog was opened, which fails the test.
        auto& about = dynamic_cast<CAboutDlg&>(dialog);
        title = about.Caption(CAboutDlg::kTitleId);
        version = about.Caption(CAboutDlg::kVersionId);
        auto* icon = about.ControlAs<QLabel>(CAboutDlg::kIconId);
        hasIcon = icon != nullptr && !icon->pixmap().isNull();
        CScriptedHost::Press(dialog, CAboutDlg::kOkId);
        return dialog.result();
    });
    Choose(Cmd::kAbout);
    EXPECT_EQ(title, "Tav Calculator for Pocket PC");
    EXPECT_EQ(version, "Ver 2.51");
    EXPECT_TRUE(hasIcon);
    ASSERT_EQ(m_host.m_modals.size(), 1u);
    EXPECT_EQ(m_host.m_modals[0].result, QDialog::Accepted);
}

TEST_F(FrameTest, ConfigFromTheMenuOpensWithTheStoredSettings) {
    // Stored before the start and different in kind: type 1 has to appear as the checked Fixed
    // button, precision 4 as the text "4".
    m_profile.WriteProfileInt("Config", "Display Type", 1);
    m_profile.WriteProfileInt("Config", "Precision", 4);
    Start();
    bool fixedChecked = false;
    QString precision;
    m_host.m_modalScripts.push_back([&](QDialog& dialog) {
        auto& config = dynamic_cast<CConfigDlg&>(dialog);
        fixedChecked = config.IsControlChecked(CConfigDlg::kFixedId);
        precision = config.Caption(CConfigDlg::kPrecisionId);
        CScriptedHost::Press(dialog, CConfigDlg::kCancelId);
        return dialog.result();
    });
    Choose(Cmd::kConfig);
    EXPECT_TRUE(fixedChecked);
    EXPECT_EQ(precision, "4");
    EXPECT_EQ(m_host.m_modals.size(), 1u);
}

TEST_F(FrameTest, EditMacroOpensTheMacroEditorInEveryModeWhoseMenuHasIt) {
    struct Case {
        int modeCommand;
        const char* entry;
    };
    const Case cases[] = {{Cmd::kModeCalculator, "Edit Macro"},
                          {Cmd::kModeMatrix, "Edit Macro"},
                          {Cmd::kModeGrapher, "Edit Macro..."}};
    // Filling the store through its own class keeps the test free of the storage format. One
    // record and a count of 1 should give a single list line, "sq(X)", which shows the name and
    // not the formula.
    CMacroStore store(m_profile);
    store.Write(0, MacroRecord{"sq", "TYPE1 : F(X)", "x^2"});
    store.WriteCount(1);
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        Choose(c.modeCommand);
        // The expected text is given its mnemonic marker here: "Edit Macro..." becomes "Edit
        // &Macro...".
        EXPECT_EQ(m_frame->LiveDialog()->CommandBar()->Action(Cmd::kEditMacro)->text(),
                  QString(c.entry).replace("Macro", "&Macro"));
        QStringList lines;
        m_host.m_modalScripts.push_back([&](QDialog& dialog) {
            // If the control is missing or is no list, lines stays empty and the comparison after
            // the command fails.
            auto* list = CScriptedHost::FindControl(dialog, CMacroEditDlg::kList);
            if (auto* widget = qobject_cast<QListWidget*>(list)) {
                for (int i = 0; i < widget->count(); ++i) {
                    lines << widget->item(i)->text();
                }
            }
            CScriptedHost::Press(dialog, CMacroEditDlg::kClose);
            return dialog.result();
        });
        Choose(Cmd::kEditMacro);
        EXPECT_EQ(lines, QStringList{"sq(X)"});
        ASSERT_FALSE(m_host.m_modals.empty());
        // The host's record grows from round to round, so the last element is the one from this
        // round.
        EXPECT_EQ(m_host.m_modals.back().className, "CMacroEditDlg");
    }
}

TEST_F(FrameTest, ConfigOpensOnTheTabOfTheMode) {
    struct Case {
        int modeCommand;
        const char* tab;
    };
    // The matrix stands between modes that expect "Normal", which shows that the tab follows the
    // current mode and not the tab shown last time.
    const Case cases[] = {{Cmd::kModeCalculator, "Normal"},
                          {Cmd::kModeMatrix, "Matrix"},
                          {Cmd::kModeStat1, "Normal"},
                          {Cmd::kModeStat2, "Normal"},
                          {Cmd::kModeGrapher, "Normal"}};
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        Choose(c.modeCommand);
        QString tab;
        m_host.m_modalScripts.push_back([&](QDialog& dialog) {
            if (auto* tabs = qobject_cast<QTabBar*>(
                    CScriptedHost::FindControl(dialog, CConfigDlg::kTabId))) {
                tab = tabs->tabText(tabs->currentIndex());
            }
            CScriptedHost::Press(dialog, CConfigDlg::kCancelId);
            return dialog.result();
        });
        Choose(Cmd::kConfig);
        EXPECT_EQ(tab, c.tab);
    }
}

TEST_F(FrameTest, ClipboardButtonsActOnTheDialogsTarget) {
    Start(CreateProbe);
    CModeDlg* live = m_frame->LiveDialog();
    auto* line = live->ControlAs<QLineEdit>(1001);
    ASSERT_NE(line, nullptr);
    line->setText("sin 30");
    line->selectAll();
    // Cutting all the text and pasting it twice gives "sin 30sin 30", which proves that the cut
    // filled the clipboard as well as emptying the line.
    live->CommandBar()->Button(Cmd::kCut)->click();
    EXPECT_EQ(line->text(), "");
    live->CommandBar()->Button(Cmd::kPaste)->click();
    live->CommandBar()->Button(Cmd::kPaste)->click();
    EXPECT_EQ(line->text(), "sin 30sin 30");
    line->setSelection(0, 3);
    live->CommandBar()->Button(Cmd::kCopy)->click();
    // Moving the cursor drops the selection; otherwise the paste would replace the copied "sin"
    // with itself and the text would not grow.
    line->setCursorPosition(line->text().size());
    live->CommandBar()->Button(Cmd::kPaste)->click();
    EXPECT_EQ(line->text(), "sin 30sin 30sin");
}

}  // namespace
