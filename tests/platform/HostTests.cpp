/*
 * Checks how a screen size becomes a whole-number scale and how two hosts handle modal requests: a
 * scripted host that answers from queues filled beforehand and records what it was asked, and a Qt
 * host that shows real widgets. A modal call on the Qt host blocks, so those tests first queue a
 * zero-delay timer. Its callback runs in the nested event loop, finds the active modal or popup
 * widget, copies what it shows into locals and closes it. The call then returns and the copied
 * values are compared. Queuing the timer after the call would leave nothing to end the wait.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "platform/DialogBase.h"
#include "platform/LogicalScreen.h"
#include "platform/QtHost.h"
#include "platform/ScriptedHost.h"

namespace {

// The table fits 320 pixels of height per step of scale plus a fixed 80: 2 * 320 + 80 = 720 is
// exactly enough for scale 2, and 3 * 320 + 80 = 1040 for scale 3, while 1000 falls back to 2. An
// area too small even for scale 1 still gives 1, so callers get a usable scale.
TEST(LogicalScreen, LargestWholeScaleThatFitsAtAll) {
    struct Case {
        const char* name;
        QSize available;
        int scale;
    } cases[] = {
        {"full HD with task bar", {1920, 1040}, 3},
        {"full HD with taller panels", {1920, 1000}, 2},
        {"exactly scale 2", {496, 720}, 2},
        {"one pixel short of scale 2", {496, 719}, 1},
        {"small desktop", {800, 600}, 1},
        {"smaller than the screen", {200, 200}, 1},
        {"4K", {3840, 2100}, 6},
        {"wide but low", {3840, 500}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CLogicalScreen::MaxScale(c.available), c.scale) << c.name;
    }
}

// Two thirds of 960 is 640, which is 2 * 320, so scale 2 just fits; at 959 it no longer does.
// Width still limits the result: 500 x 3000 has height for scale 6 but gets 2. The 1920 x 1040 row
// shows the difference from the largest scale, 2 here against 3 above.
TEST(LogicalScreen, AutomaticScaleKeepsTheWindowWithinTwoThirdsOfTheHeight) {
    struct Case {
        const char* name;
        QSize available;
        int scale;
    } cases[] = {
        {"full HD with task bar", {1920, 1040}, 2},
        {"full HD with taller panels", {1920, 1000}, 2},
        {"two thirds exactly scale 2", {1920, 960}, 2},
        {"one pixel short", {1920, 959}, 1},
        {"1440p", {2560, 1400}, 2},
        {"4K", {3840, 2100}, 4},
        {"narrow and tall", {500, 3000}, 2},
        {"small desktop", {800, 600}, 1},
        {"smaller than the screen", {200, 200}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CLogicalScreen::ChooseScale(c.available), c.scale) << c.name;
    }
}

// At scale 3 the physical pixel (5, 6) lies in logical pixel (1, 2), and a logical rectangle grows
// in position and size alike.
TEST(LogicalScreen, MapsPixelsToTheLogicalPixelTheyLieIn) {
    const CLogicalScreen screen(3);
    EXPECT_EQ(screen.ToLogical(QPoint(5, 6)), QPoint(1, 2));
    // Division has to round down, not towards zero: -1 / 3 in C++ is 0, which would count a pixel
    // left of the origin as part of logical column 0.
    EXPECT_EQ(screen.ToLogical(QPoint(-1, -3)), QPoint(-1, -1));
    EXPECT_EQ(screen.ToPhysical(QRect(1, 2, 3, 4)), QRect(3, 6, 9, 12));
    // A scale of 0 is raised to 1, which keeps the division in the mapping defined.
    EXPECT_EQ(CLogicalScreen(0).Scale(), 1);
    // Font sizes are in pixels and grow with the scale: 33 is 3 * 11 and 27 is 3 * 9.
    EXPECT_EQ(screen.NormalFont().pixelSize(), 33);
    EXPECT_EQ(screen.SmallFont().pixelSize(), 27);
}

// Each answer queue is filled before the requests are made, and the records are checked after
// them, so a request for which no answer was queued would show up as a test failure.
TEST(ScriptedHost, AnswersFromItsQueuesAndRecordsEveryRequest) {
    CScriptedHost host;
    host.m_messageAnswers = {IDYES};
    host.m_popupCommands = {32790};
    // Open and save dialogs draw from this one queue in the order they are requested, so the first
    // name goes to the open dialog and the second to the save dialog.
    host.m_fileNames = {"/tmp/a.txt", "/tmp/b.bmp"};

    EXPECT_EQ(host.MessageBox("Are you sure you want to clear all?", "Tav Calculator",
                              MsgIcon::Question, MsgButtons::YesNo),
              IDYES);
    // The two flags after the text are checked and enabled, so "Recall" is a checked item that
    // cannot be chosen.
    const std::vector<MenuItem> items = {
        {32790, "Store"}, MenuItem::Separator(), {32791, "Recall", true, false}};
    EXPECT_EQ(host.TrackPopupMenu(items, QPoint(238, 100), PopupAlign::Right), 32790);
    EXPECT_EQ(host.GetOpenFileName("Open", "Text files (*.txt)"), "/tmp/a.txt");
    EXPECT_EQ(host.GetSaveFileName("Save", "Bitmap files (*.bmp)", "bmp"), "/tmp/b.bmp");
    // Show, hide, show must count as two shows and one hide: the host counts requests instead of
    // keeping just the last state.
    host.ShowInputPanel(true);
    host.ShowInputPanel(false);
    host.ShowInputPanel(true);

    // The size checks are ASSERTs because the lines after them index into the vector; going on
    // with an empty one would be undefined behaviour.
    ASSERT_EQ(host.m_messages.size(), 1u);
    EXPECT_EQ(host.m_messages[0].caption, "Tav Calculator");
    EXPECT_EQ(host.m_messages[0].icon, MsgIcon::Question);
    EXPECT_EQ(host.m_messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(host.MessageTexts(), QStringList{"Are you sure you want to clear all?"});
    ASSERT_EQ(host.m_popups.size(), 1u);
    EXPECT_EQ(host.m_popups[0].point, QPoint(238, 100));
    EXPECT_EQ(host.m_popups[0].align, PopupAlign::Right);
    // The separator is recorded as an item of its own, which puts "Recall" at index 2.
    ASSERT_EQ(host.m_popups[0].items.size(), 3u);
    EXPECT_EQ(host.m_popups[0].items[2].text, "Recall");
    EXPECT_FALSE(host.m_popups[0].items[2].enabled);
    ASSERT_EQ(host.m_fileDialogs.size(), 2u);
    EXPECT_FALSE(host.m_fileDialogs[0].save);
    EXPECT_TRUE(host.m_fileDialogs[1].save);
    EXPECT_EQ(host.m_fileDialogs[1].defaultSuffix, "bmp");
    EXPECT_EQ(host.m_inputPanelShows, 2);
    EXPECT_EQ(host.m_inputPanelHides, 1);
}

// A modal script takes the place of the user: RunModal shows the dialog, runs the script on it and
// hands back the script's return value.
TEST(ScriptedHost, ModalScriptPressesControlsById) {
    const ControlTable table = {
        {1002, CtrlKind::Edit, "", 10, 10, 100, 14},
        {1, CtrlKind::DefPushButton, "OK", 10, 30, 40, 16},
        {2, CtrlKind::PushButton, "Cancel", 60, 30, 40, 16, CtrlDisabled},
    };
    CScriptedHost host;
    CDialogBase dialog(table, "Matrix Size", host, CLogicalScreen(1));
    // The script's press of control 1 reaches this handler, and accept() sets the result that the
    // script then returns.
    dialog.OnCommand(1, [&dialog] { dialog.accept(); });

    // Runs inside RunModal while the dialog is on screen, so the controls can be filled and
    // pressed as a user would.
    host.m_modalScripts.push_back([](QDialog& shown) {
        EXPECT_TRUE(shown.isVisible());
        CScriptedHost::SetText(shown, 1002, "4");
        CScriptedHost::Press(shown, 1);
        return shown.result();
    });
    EXPECT_EQ(host.RunModal(dialog), QDialog::Accepted);
    // Text typed by the script can still be read from the dialog after it has closed.
    EXPECT_EQ(dialog.Caption(1002), "4");
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(host.m_modals.size(), 1u);
    EXPECT_EQ(host.m_modals[0].title, "Matrix Size");
    EXPECT_EQ(host.m_modals[0].result, QDialog::Accepted);

    // Pressing a disabled or absent control is reported as a failure instead of being ignored, so
    // a script cannot pass without having done anything. The macro catches that expected failure;
    // unlike its fatal counterpart it allows the statement to use locals such as dialog.
    EXPECT_NONFATAL_FAILURE(CScriptedHost::Press(dialog, 2),
                            "Button 2 (\"Cancel\") cannot be pressed: disabled");
    EXPECT_NONFATAL_FAILURE(CScriptedHost::Press(dialog, 7), "No control 7 in \"Matrix Size\"");
}

// With empty queues each request reports a failure that does not stop the test and then returns a
// cautious answer: OK for a box with just that button, No for a yes/no question, command 0, an
// empty file name, or Rejected.
TEST(ScriptedHost, UnexpectedModalsFailTheTest) {
    CScriptedHost host;
    int answer = 0;
    EXPECT_NONFATAL_FAILURE(answer = host.MessageBox("Expression is null.", "Tav Calculator",
                                                     MsgIcon::Stop, MsgButtons::Ok),
                            "Unexpected message box: \"Expression is null.\"");
    EXPECT_EQ(answer, IDOK);
    EXPECT_NONFATAL_FAILURE(answer = host.MessageBox("Are you sure?", "Tav Calculator",
                                                     MsgIcon::Question, MsgButtons::YesNo),
                            "Unexpected message box: \"Are you sure?\"");
    EXPECT_EQ(answer, IDNO);
    EXPECT_NONFATAL_FAILURE(
        answer = host.TrackPopupMenu({{1, "Store"}, {2, "Recall"}}, QPoint(), PopupAlign::Left),
        "Unexpected popup menu: Store, Recall");
    EXPECT_EQ(answer, 0);
    // Starts non-empty, so that the empty string checked below must have come from the call.
    QString name = "x";
    EXPECT_NONFATAL_FAILURE(name = host.GetSaveFileName("Save Graph", "*.bmp", "bmp"),
                            "Unexpected save file dialog: \"Save Graph\"");
    EXPECT_EQ(name, "");
    QDialog dialog;
    dialog.setWindowTitle("Constants");
    EXPECT_NONFATAL_FAILURE(answer = host.RunModal(dialog),
                            "Unexpected modal dialog: \"Constants\"");
    EXPECT_EQ(answer, QDialog::Rejected);
    EXPECT_EQ(host.m_messages.size(), 2u);  // recorded all the same
}

TEST(QtHost, MessageBoxShowsTextCaptionIconAndButtons) {
    QWidget origin;
    origin.show();
    CQtHost host(&origin, CLogicalScreen(1));
    QString text, caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    // Capturing locals by reference works because MessageBox does not return before this callback
    // has closed the box.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Stops the callback before a null box is used; an ASSERT in a lambda leaves the lambda,
        // not the test.
        ASSERT_NE(box, nullptr);
        text = box->text();
        caption = box->windowTitle();
        icon = box->icon();
        buttons = box->standardButtons();
        // Clicking a button ends the nested event loop, and the button clicked decides the IDNO
        // returned below.
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(host.MessageBox("Are you sure you want to delete it?", "Tav Calculator",
                              MsgIcon::Question, MsgButtons::YesNo),
              IDNO);
    EXPECT_EQ(text, "Are you sure you want to delete it?");
    EXPECT_EQ(caption, "Tav Calculator");
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
}

// Escape has to give the same answer as the Cancel button; if it counted as No, a user backing out
// would lose the changes the question is about.
TEST(QtHost, YesNoCancelBoxAnswersCancelForCancelAndEscape) {
    QWidget origin;
    origin.show();
    CQtHost host(&origin, CLogicalScreen(1));
    for (const bool escape : {false, true}) {
        QMessageBox::StandardButtons buttons;
        // Queued anew in each round, since a single-shot timer fires once and each round opens its
        // own box.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            buttons = box->standardButtons();
            if (escape) {
                QTest::keyClick(box, Qt::Key_Escape);
            } else {
                box->button(QMessageBox::Cancel)->click();
            }
        });
        EXPECT_EQ(host.MessageBox("Do you want to save changes to Data?", "Statistics",
                                  MsgIcon::Question, MsgButtons::YesNoCancel),
                  IDCANCEL);
        EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    }
}

// What counts is a dot in the last part of the path: the one in the folder "v1.2" does not stop
// "g1" from becoming "g1.bmp". An existing extension stays whatever its kind or case. An empty
// path stays empty, so a cancelled dialog does not turn into a file called ".txt".
TEST(WithDefaultSuffix, AddsTheSuffixOnlyToANameWithoutOne) {
    struct Case {
        const char* path;
        const char* suffix;
        const char* expected;
    };
    const Case cases[] = {
        {"/home/u/s1", "txt", "/home/u/s1.txt"},
        {"/home/u/s1.csv", "txt", "/home/u/s1.csv"},
        {"/home/u/v1.2/g1", "bmp", "/home/u/v1.2/g1.bmp"},
        {"/home/u/g1.BMP", "bmp", "/home/u/g1.BMP"},
        {"/home/u/m1", "", "/home/u/m1"},
        {"", "txt", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithDefaultSuffix(c.path, c.suffix), c.expected) << c.path;
    }
}

// The save dialog opens in the home folder with no name when no folder was used yet, and in the
// folder last used afterwards; a name typed without an extension gets the filter's.
TEST(QtHost, SaveDialogStartsEmptyAtHomeThenInTheLastFolder) {
    QTemporaryDir home;
    // The folder must exist before the dialog is asked to save into it.
    ASSERT_TRUE(QDir(home.path()).mkdir("work"));
    const QByteArray savedHome = qgetenv("HOME");
    // The home folder is looked up through this variable, so the test sees a known, nearly empty
    // folder.
    qputenv("HOME", home.path().toUtf8());  // without a Documents folder
    QWidget origin;
    origin.show();
    CQtHost host(&origin, CLogicalScreen(1));
    struct Case {
        const char* typed;
        QString openedIn;
        QString returned;
    };
    // The order matters: the first round saves into "work", which is why the second opens there
    // and its bare name resolves to "work/g2.png". That name keeps its own extension.
    const Case cases[] = {
        {"work/g1", home.path(), home.filePath("work/g1.bmp")},
        {"g2.png", home.filePath("work"), home.filePath("work/g2.png")},
    };
    for (const Case& c : cases) {
        QString directory;
        // A marker that differs from the empty text expected, so the check fails if the callback
        // never read the field.
        QString prefilled = "(none)";
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            directory = dialog->directory().absolutePath();
            // This is the object name of the name field in Qt's own file dialog; a native dialog
            // would have no such child.
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            prefilled = name->text();
            name->setText(c.typed);
            // Called by name because accept() is protected in QFileDialog.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        EXPECT_EQ(host.GetSaveFileName("Save As", "BMP(*.bmp)", "bmp"), c.returned);
        EXPECT_EQ(directory, c.openedIn);
        EXPECT_EQ(prefilled, "");
    }
    // Puts the variable back for tests that run later in this process.
    qputenv("HOME", savedHome);
}

TEST(QtHost, PopupMenuIsTrackedAtTheScaledPointAndReturnsTheCommand) {
    QWidget origin;
    origin.setGeometry(100, 50, 480, 640);
    origin.show();
    CQtHost host(&origin, CLogicalScreen(2));
    // The host takes logical points: (200, 30) at scale 2 is widget pixel (400, 60), which is then
    // turned into screen coordinates.
    const QPoint point = origin.mapToGlobal(QPoint(400, 60));
    QRect geometry;
    QStringList texts;
    bool recallChecked = false;
    bool clearEnabled = true;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        geometry = menu->geometry();
        for (QAction* action : menu->actions()) {
            texts << (action->isSeparator() ? "-" : action->text());
        }
        // Separators are actions too, so index 1 is "Recall" and index 3 is "Clear".
        recallChecked = menu->actions()[1]->isChecked();
        clearEnabled = menu->actions()[3]->isEnabled();
        // Return triggers the active item, so it has to be set first; this also closes the menu
        // and lets the call return.
        menu->setActiveAction(menu->actions()[1]);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    const std::vector<MenuItem> items = {{32790, "Store"},
                                         {32791, "Recall", true},
                                         MenuItem::Separator(),
                                         {32792, "Clear", false, false}};
    EXPECT_EQ(host.TrackPopupMenu(items, QPoint(200, 30), PopupAlign::Right), 32791);
    EXPECT_EQ(texts, (QStringList{"Store", "Recall", "-", "Clear"}));
    EXPECT_TRUE(recallChecked);
    EXPECT_FALSE(clearEnabled);
    // QRect::right() is left + width - 1, hence the + 1. Right alignment puts the menu's right
    // edge at the point, with the top at the point's height.
    EXPECT_EQ(geometry.right() + 1, point.x());
    EXPECT_EQ(geometry.top(), point.y());
}

// A single "&" in a Qt menu text marks a shortcut letter and is not drawn, so the host doubles
// each one: "&&x" goes in with two and comes out with four.
TEST(QtHost, PopupTextsAreShownAsGiven) {
    QWidget origin;
    origin.show();
    CQtHost host(&origin, CLogicalScreen(1));
    QStringList texts;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions()) {
            texts << action->text();
            // An empty mnemonic shows that no letter was taken as a shortcut.
            EXPECT_TRUE(QKeySequence::mnemonic(action->text()).isEmpty());
        }
        // Closing without a choice ends the call; just the texts matter here.
        menu->close();
    });
    host.TrackPopupMenu({{1, "A&B+1"}, {2, "&&x"}}, QPoint(10, 10), PopupAlign::Left);
    // "&&" is how a menu shows one "&".
    EXPECT_EQ(texts, (QStringList{"A&&B+1", "&&&&x"}));
}

}  // namespace
