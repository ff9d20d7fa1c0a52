/*
 * Checks the command bar that goes with a mode dialog, both inside a running frame and built
 * alone. The first test sends one frame through five modes and compares the two menus, flattened
 * to text, with a table of expected entries. The second builds a bar from one menu description and
 * collects the numbers its callback receives when entries are triggered.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QRegularExpression>
#include <QToolButton>

#include "app/ModeFactory.h"
#include "app/TavMain.h"
#include "modes/Commands.h"
#include "platform/ScriptedHost.h"
#include "profile/MemoryProfile.h"

namespace {

// A text as the menu shows it: the mnemonic marker is an underline, not a character.
QString Shown(QString text) {
    // The lookahead keeps an ampersand that stands before another one, so "&File" gives "File" and
    // "A&&B" gives "A&B".
    return text.remove(QRegularExpression("&(?!&)"));
}

// A menu as text: one entry per line, "-" for a separator, "*" before a checked entry.
QStringList Entries(const QMenu* menu) {
    QStringList entries;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            entries << "-";
        } else {
            entries << (action->isChecked() ? "*" : "") + Shown(action->text());
        }
    }
    return entries;
}

TEST(CommandBarTest, EachModeHasTheMenusOfItsResource) {
    struct Case {
        int command;
        QStringList file;
        QStringList mode;
    };
    const Case cases[] = {
        {Cmd::kModeCalculator,
         {"About...", "-", "Config...", "Edit Unit Convert", "Edit Macro", "-", "Exit"},
         {"*Scientific Calculator", "Matrix Calculator", "1-Var Statistics", "2-Var Statistics",
          "Function Plotter"}},
        {Cmd::kModeGrapher,
         {"About...", "Config...", "Edit Macro...", "Exit"},
         {"Scientific Calculator", "Matrix Calculator", "1-Var Statistics", "2-Var Statistics",
          "*Function Plotter"}},
        {Cmd::kModeStat1,
         {"About...", "Config...", "Exit"},
         {"Scientific Calculator", "Matrix Calculator", "*1-Var Statistics", "2-Var Statistics",
          "Function Plotter"}},
        {Cmd::kModeStat2,
         {"About...", "Config...", "Exit"},
         {"Scientific Calculator", "Matrix Calculator", "1-Var Statistics", "*2-Var Statistics",
          "Function Plotter"}},
        {Cmd::kModeMatrix,
         {"About...", "Config...", "Edit Macro", "Exit"},
         {"Scientific Calculator", "*Matrix Calculator", "1-Var Statistics", "2-Var Statistics",
          "Function Plotter"}},
    };
    CMemoryProfile profile;
    CScriptedHost host;
    TavMain frame(profile, host, CLogicalScreen(1), CreateModeDialog, [] {});
    // The frame has no live dialog before its first paint, so the loop would have nothing to send
    // commands to.
    frame.OnFirstPaint();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode.join(", ").toStdString());
        // The dialog is fetched again after the command because a switch replaces it. The first
        // case names the mode already running, so it checks the bar from the start.
        frame.LiveDialog()->OnMenuCommand(c.command);
        CCommandBar* bar = frame.LiveDialog()->CommandBar();
        EXPECT_EQ(Shown(bar->FileMenu()->title()), "File");
        EXPECT_EQ(Shown(bar->ModeMenu()->title()), "Mode");
        EXPECT_EQ(Entries(bar->FileMenu()), c.file);
        EXPECT_EQ(Entries(bar->ModeMenu()), c.mode);
        for (int command : {Cmd::kCut, Cmd::kCopy, Cmd::kPaste}) {
            EXPECT_NE(bar->Button(command), nullptr) << command;
        }
        EXPECT_EQ(bar->Button(Cmd::kCut)->text(), "Cut");
        EXPECT_EQ(bar->Button(Cmd::kCopy)->text(), "Copy");
        EXPECT_EQ(bar->Button(Cmd::kPaste)->text(), "Paste");
    }
}

TEST(CommandBarTest, MenuEntriesCarryTheirCommandIds) {
    const CommandBarDesc desc = MenuResource(130);
    std::vector<int> chosen;
    CCommandBar bar(
        desc, CLogicalScreen(1), QFont(), [&](int id) { chosen.push_back(id); }, nullptr);
    for (int id : {Cmd::kAbout, Cmd::kConfig, Cmd::kEditUnitConvert, Cmd::kEditMacro, Cmd::kExit,
                   Cmd::kModeCalculator, Cmd::kModeMatrix, Cmd::kModeStat1, Cmd::kModeStat2,
                   Cmd::kModeGrapher}) {
        // Stops the test before a missing entry is dereferenced on the next line.
        ASSERT_NE(bar.Action(id), nullptr) << id;
        bar.Action(id)->trigger();
    }
    bar.Button(Cmd::kCopy)->click();
    // Written as plain numbers so that a changed Cmd constant fails here even though the loop
    // above uses the names. The order is that of the loop, and the last number, 57634, comes from
    // the Copy button.
    const std::vector<int> expected = {32779, 32781, 32821, 32793, 32780, 32828,
                                       32835, 32833, 32834, 32829, 57634};
    EXPECT_EQ(chosen, expected);
    // Triggering a checkable action normally flips its mark, and four other mode entries were
    // triggered after this one; the mark must survive both.
    EXPECT_TRUE(bar.Action(Cmd::kModeCalculator)->isChecked());  // stays checked
}

}  // namespace
