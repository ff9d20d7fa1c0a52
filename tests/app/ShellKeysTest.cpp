/*
 * Drives the main window with key clicks and reads back what a user would notice: the live mode,
 * menu entries, window sizes and stored settings. A test starts the frame on a simulated desktop
 * and sends keys to the focused widget, so that shortcuts and mnemonics are reached the usual way.
 * Switching modes replaces the live dialog, hence pointers into it have to be fetched again
 * afterwards. The later tests change the scale at run time and compare the layout with the one at
 * scale 1, or with a window built at the target scale.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <map>
#include <memory>

#include <QAction>
#include <QMenu>

#include "app/ModeFactory.h"
#include "app/TavMain.h"
#include "calculator/CalcKeypad.h"
#include "modes/AboutDlg.h"
#include "modes/Commands.h"
#include "platform/QtHost.h"
#include "platform/ScriptedHost.h"
#include "profile/MemoryProfile.h"

namespace {

// The largest factor that fits is 3: the window is 240 x 320 at scale 1, so 3 needs a height of
// 960, while 4 would need 1280 and only 1040 are there.
const QSize kFullHd(1920, 1040);

// The main window on a full HD desktop, with the real mode dialogs.
class ShellTest : public ::testing::Test {
protected:
    void Start(IHost& host, int scale) {
        m_frame = std::make_unique<TavMain>(m_profile, host, CLogicalScreen(scale),
                                            CreateModeDialog, [this] { ++m_quits; });
        // Set before the first paint, so the scale limits follow kFullHd and not the screen of the
        // machine running the test.
        m_frame->SetAvailableSize(kFullHd);
        m_frame->OnFirstPaint();
        m_frame->show();
        m_frame->activateWindow();
        // Shortcuts and focus work only in an active window, so keys sent earlier could be lost.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
    }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::ControlModifier) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : m_frame.get(), static_cast<Qt::Key>(key), mods);
    }

    // Gives the mode of the open dialog, or 0 if there is none. Pending deletions are carried out
    // first, so dialog pointers taken before a switch are dead after this call.
    int LiveMode() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return m_frame->LiveDialog() ? m_frame->LiveDialog()->OwnMode() : 0;
    }

    CMemoryProfile m_profile;
    CScriptedHost m_host;
    std::unique_ptr<TavMain> m_frame;
    int m_quits = 0;
};

// A menu's entries as "text|shortcut", the text with its mnemonic marker.
QStringList Keys(const QMenu* menu) {
    // Separators are left out. An action without a shortcut ends in a bare bar, as in
    // "&Config...|".
    QStringList entries;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            entries << action->text() + "|" + action->shortcut().toString();
        }
    }
    return entries;
}

TEST_F(ShellTest, MenusShowTheirMnemonicsAndKeys) {
    Start(m_host, 1);
    const CCommandBar* bar = m_frame->LiveDialog()->CommandBar();
    EXPECT_EQ(bar->FileMenu()->title(), "&File");
    EXPECT_EQ(bar->ModeMenu()->title(), "&Mode");
    EXPECT_EQ(Keys(bar->FileMenu()),
              QStringList({"&About...|F1", "&Config...|", "Edit &Unit Convert|", "Edit &Macro|",
                           "E&xit|Ctrl+Q"}));
    EXPECT_EQ(Keys(bar->ModeMenu()),
              QStringList({"&Scientific Calculator|Ctrl+1", "&Matrix Calculator|Ctrl+2",
                           "&1-Var Statistics|Ctrl+3", "&2-Var Statistics|Ctrl+4",
                           "&Function Plotter|Ctrl+5"}));
}

TEST_F(ShellTest, ModeKeysSwitchInTheModeMenusOrderFromEveryMode) {
    Start(m_host, 1);
    // The steps run on from one another, so each key is pressed in the mode the previous one
    // opened. The second Ctrl+5 is pressed with the plotter already open and must leave it open.
    const struct {
        int key;
        int mode;
    } steps[] = {{Qt::Key_2, Mode::kMatrix},  {Qt::Key_3, Mode::kStat1},
                 {Qt::Key_4, Mode::kStat2},   {Qt::Key_5, Mode::kGrapher},
                 {Qt::Key_5, Mode::kGrapher}, {Qt::Key_1, Mode::kCalculator}};
    for (const auto& s : steps) {
        Key(s.key);
        EXPECT_EQ(LiveMode(), s.mode) << "Ctrl+" << char('0' + s.key - Qt::Key_0);
        EXPECT_EQ(m_frame->Mode(), s.mode);
    }
}

TEST_F(ShellTest, F1OpensAboutAndCtrlQExits) {
    Start(m_host, 1);
    Key(Qt::Key_2);  // from a mode other than the calculator
    bool about = false;
    // Queued before F1 is pressed, because the dialog is run, and the script consumed, during that
    // key click.
    m_host.m_modalScripts.push_back([&](QDialog& dialog) {
        about = dynamic_cast<CAboutDlg*>(&dialog) != nullptr;
        return int(QDialog::Accepted);
    });
    Key(Qt::Key_F1, Qt::NoModifier);
    EXPECT_TRUE(about);
    EXPECT_EQ(m_quits, 0);
    Key(Qt::Key_Q);
    EXPECT_EQ(m_quits, 1);
    // Leaving stores the mode that was open, here the matrix mode reached by Ctrl+2.
    EXPECT_EQ(m_profile.GetProfileInt("Config", "Mode", 0), Mode::kMatrix);
}

TEST_F(ShellTest, AltLettersOpenTheMenus) {
    Start(m_host, 1);
    const CCommandBar* bar = m_frame->LiveDialog()->CommandBar();
    Key(Qt::Key_M, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->ModeMenu()->isVisible(); }));
    // Inside the open menu, 1 is the mnemonic of "&1-Var Statistics". It is unrelated to Ctrl+1,
    // which opens the scientific calculator.
    QTest::keyClick(bar->ModeMenu(), Qt::Key_1);
    EXPECT_EQ(LiveMode(), Mode::kStat1);
    // The switch replaced the dialog and LiveMode() flushed the old one's deletion, so the earlier
    // bar pointer must not be used again.
    bar = m_frame->LiveDialog()->CommandBar();
    Key(Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->FileMenu()->isVisible(); }));
    QTest::keyClick(bar->FileMenu(), Qt::Key_X);
    EXPECT_EQ(m_quits, 1);
}

TEST_F(ShellTest, ScaleKeysResizeTheWindowAndTheStoreRemembersTheChoice) {
    Start(m_host, 1);
    // Each step starts from the scale the previous one left. At the limits, 3 and 1, a further key
    // changes neither window nor store. Ctrl+0 stores 0 for automatic, which picks 2 on this
    // desktop although 3 would fit.
    const struct {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
        QSize window;
        int stored;
    } steps[] = {
        {"Ctrl+Plus", Qt::Key_Plus, Qt::ControlModifier, {480, 640}, 2},
        {"Ctrl+= (Plus without Shift)", Qt::Key_Equal, Qt::ControlModifier, {720, 960}, 3},
        {"Ctrl+Plus at the largest that fits", Qt::Key_Plus, Qt::ControlModifier, {720, 960}, 3},
        {"Ctrl+Minus", Qt::Key_Minus, Qt::ControlModifier, {480, 640}, 2},
        {"Ctrl+Minus", Qt::Key_Minus, Qt::ControlModifier, {240, 320}, 1},
        {"Ctrl+Minus at 1", Qt::Key_Minus, Qt::ControlModifier, {240, 320}, 1},
        {"Ctrl+0: automatic", Qt::Key_0, Qt::ControlModifier, {480, 640}, 0},
    };
    for (const auto& s : steps) {
        Key(s.key, s.mods);
        EXPECT_EQ(m_frame->size(), s.window) << s.name;
        EXPECT_EQ(m_frame->ClientArea()->size(), s.window) << s.name;
        ASSERT_NE(m_frame->LiveDialog(), nullptr);
        EXPECT_EQ(m_frame->LiveDialog()->size(), s.window) << s.name;
        // The fallback of -1 tells a missing entry from a stored 0, which stands for automatic.
        EXPECT_EQ(m_profile.GetProfileInt("Window", "Scale", -1), s.stored) << s.name;
    }
    // The keypad follows: "=" keeps its place in logical pixels.
    m_frame->SetScale(3);
    const QWidget* equals = m_frame->LiveDialog()->Control(CalcKeys::kEquals);
    // Measured by a lambda run on the spot, which leaves the window at scale 1; the next call
    // brings it back to 3. The button pointer stays good throughout because a rescale moves the
    // existing controls and does not rebuild them.
    const QRect at1 = [&] {
        m_frame->SetScale(1);
        return equals->geometry();
    }();
    m_frame->SetScale(3);
    EXPECT_EQ(equals->geometry(), QRect(at1.topLeft() * 3, at1.size() * 3));
    // Fonts too, on keys with a style sheet of their own.
    EXPECT_EQ(m_frame->LiveDialog()->Control(CalcKeys::kDigit7)->font().pixelSize(), 33);
    EXPECT_EQ(m_frame->LiveDialog()->CommandBar()->font().pixelSize(), 33);
}

TEST_F(ShellTest, TheStoredFactorStartsTheNextRun) {
    QString note;
    EXPECT_EQ(TavMain::StartScale(m_profile, 0, kFullHd, note), 2);  // automatic
    m_profile.WriteProfileInt("Window", "Scale", 3);
    EXPECT_EQ(TavMain::StartScale(m_profile, 0, kFullHd, note), 3);
    EXPECT_EQ(TavMain::StartScale(m_profile, 1, kFullHd, note), 1);  // --scale wins
    EXPECT_EQ(note, "");
    // A request that is too large is cut to the largest factor that fits, with a note, and does
    // not fall back on the stored value. Here both happen to be 3.
    EXPECT_EQ(TavMain::StartScale(m_profile, 5, kFullHd, note), 3);
    EXPECT_EQ(note, "scale 5 does not fit the screen (1920 x 1040); using 3");
    m_profile.WriteProfileInt("Window", "Scale", 9);
    note.clear();
    // Scale 2 needs a height of 640 and this screen has 600, so the stored 9 comes down to 1.
    EXPECT_EQ(TavMain::StartScale(m_profile, 0, QSize(800, 600), note), 1);
    EXPECT_EQ(note, "scale 9 does not fit the screen (800 x 600); using 1");
    // Nothing of the calculator's own sections is touched.
    EXPECT_EQ(m_profile.GetProfileInt("Config", "Scale", -1), -1);
}

TEST_F(ShellTest, AToolDialogCoversTheClientAreaAtEveryScale) {
    // A real host, since the scripted one would not put a dialog on the screen to be measured.
    CQtHost host(nullptr, CLogicalScreen(1));
    Start(host, 1);
    host.SetOrigin(m_frame->ClientArea());
    // Moved off its starting place, so a dialog that ignores the window's position cannot match by
    // chance.
    m_frame->move(130, 70);
    for (int scale : {1, 2, 3}) {
        SCOPED_TRACE(scale);
        m_frame->SetScale(scale);
        QRect seen;
        // Has to be queued before the click below, which does not return until the dialog closes.
        // Without a modal dialog, seen stays an empty rectangle and the comparison fails.
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                seen = modal->geometry();
                static_cast<QDialog*>(modal)->reject();
            }
        });
        // The Cnv key opens the unit converter.
        m_frame->LiveDialog()->ControlAs<QPushButton>(CalcKeys::kConvert)->click();
        const QWidget* client = m_frame->ClientArea();
        EXPECT_EQ(seen, QRect(client->mapToGlobal(QPoint(0, 0)), client->size()));
    }
}

// Every control of every mode, laid out again at scale 2, stands where and as large as in a
// dialog built at scale 2.
TEST_F(ShellTest, EveryModeRescalesLikeADialogBuiltAtThatScale) {
    // Maps object names to a text of position, size and font. Controls are recognised by a name
    // that is a number, their id; the command bar is the one exception let in by name.
    const auto controls = [](const QWidget* dialog) {
        std::map<std::string, std::string> out;
        for (const QWidget* w : dialog->findChildren<QWidget*>()) {
            bool id = false;
            w->objectName().toInt(&id);
            // The dialog's own controls; the tool dialogs it keeps are windows of their own.
            if (w->window() != dialog->window()) {
                continue;
            }
            if ((id || w->objectName() == "CommandBar") && !w->isHidden()) {
                const QRect g = w->geometry();
                out[w->objectName().toStdString()] = QString("%1,%2 %3x%4 font %5")
                                                         .arg(g.x())
                                                         .arg(g.y())
                                                         .arg(g.width())
                                                         .arg(g.height())
                                                         .arg(w->font().pixelSize())
                                                         .toStdString();
            }
        }
        return out;
    };
    for (int mode :
         {Mode::kCalculator, Mode::kMatrix, Mode::kStat1, Mode::kStat2, Mode::kGrapher}) {
        SCOPED_TRACE(mode);
        // Two stores, so the scale or mode that one window saves cannot reach the other.
        CMemoryProfile storeA;
        CMemoryProfile storeB;
        TavMain rescaled(storeA, m_host, CLogicalScreen(1), CreateModeDialog, [] {});
        TavMain built(storeB, m_host, CLogicalScreen(2), CreateModeDialog, [] {});
        for (TavMain* frame : {&rescaled, &built}) {
            frame->SetAvailableSize(kFullHd);
            frame->OnFirstPaint();
            frame->SetMode(mode);
            frame->SwitchMode();
            frame->show();
        }
        rescaled.SetScale(2);
        QCoreApplication::processEvents();
        EXPECT_EQ(rescaled.size(), built.size());
        const auto got = controls(rescaled.LiveDialog());
        const auto want = controls(built.LiveDialog());
        // The loop below walks the wanted controls and would miss a surplus one in the rescaled
        // dialog; comparing the counts catches it.
        EXPECT_EQ(got.size(), want.size());
        for (const auto& [id, place] : want) {
            EXPECT_EQ(got.count(id) ? got.at(id) : "missing", place) << "control " << id;
        }
        // controls() skips these dialogs as windows of their own, so their scale is checked here.
        // They have to follow even while they are not open.
        for (QDialog* tool : rescaled.LiveDialog()->findChildren<QDialog*>()) {
            if (auto* kept = dynamic_cast<CDialogBase*>(tool)) {
                EXPECT_EQ(kept->Screen().Scale(), 2) << kept->windowTitle().toStdString();
            }
        }
    }
}

}  // namespace
