/*
 * Runs the main frame with an in-memory store and follows settings as one mode's dialog replaces
 * another. The frame builds dialogs through Factory, menu commands on the live dialog trigger the
 * switch or exit, and Settle lets the pending work finish before the store is read. The dialogs
 * share nothing but the store, so the order of reading and writing decides which angle mode each
 * one opens with.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include "app/TavMain.h"
#include "calculator/CalcDlg.h"
#include "calculator/CalcKeypad.h"
#include "modes/CommandBar.h"
#include "modes/Commands.h"
#include "platform/ScriptedHost.h"
#include "profile/MemoryProfile.h"

namespace {

// A grapher as far as the angle mode goes: it reads "Angle Type" when it opens and writes it
// back when it goes.
class CAngleDlg : public CModeDlg {
public:
    // The angle mode is read through m_profile, which belongs to the base class and is therefore
    // ready by the time this member is initialised. A missing entry counts as 1.
    explicit CAngleDlg(const ModeContext& context)
        : CModeDlg({}, MenuResource(129), context),
          m_angleMode(m_profile.GetProfileInt("Config", "Angle Type", 1)) {}
    // Called here while the object is still a CAngleDlg, so that virtual calls made during the
    // teardown reach this class's SaveSettings. From a base destructor they no longer would.
    ~CAngleDlg() override { DestroyWindow(); }
    int m_angleMode;

protected:
    void SaveSettings() override { m_profile.WriteProfileInt("Config", "Angle Type", m_angleMode); }
};

std::unique_ptr<CModeDlg> Factory(int mode, const ModeContext& context) {
    if (mode == Mode::kCalculator) {
        return std::make_unique<CCalcDlg>(context);
    }
    return std::make_unique<CAngleDlg>(context);
}

// The second call is needed because processEvents() alone doesn't carry out deleteLater() requests
// made outside an event loop. It comes last so that it also catches deletions posted by the first.
void Settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The two dialogs hold different values that trade places in the store: the entry starts at 1,
// becomes 2 when the calculator goes, 1 when the grapher goes, and 2 again at exit.
TEST(CalcModeSwitch, TheNewDialogReadsTheStoreBeforeTheOldOneWritesIt) {
    CMemoryProfile store;
    store.WriteProfileInt("Config", "Angle Type", 1);
    CScriptedHost host;
    bool quit = false;
    TavMain frame(store, host, CLogicalScreen(1), Factory, [&quit] { quit = true; });
    frame.OnFirstPaint();
    auto* calc = dynamic_cast<CCalcDlg*>(frame.LiveDialog());
    ASSERT_NE(calc, nullptr);
    calc->ControlAs<QPushButton>(CalcKeys::kAngle)->click();
    EXPECT_EQ(calc->Caption(CalcKeys::kAngle), "RAD");

    calc->OnMenuCommand(Cmd::kModeGrapher);
    Settle();
    auto* grapher = dynamic_cast<CAngleDlg*>(frame.LiveDialog());
    ASSERT_NE(grapher, nullptr);
    EXPECT_EQ(grapher->m_angleMode, 1);                            // opened in DEG
    EXPECT_EQ(store.GetProfileInt("Config", "Angle Type", 0), 2);  // the calculator's RAD

    grapher->OnMenuCommand(Cmd::kModeCalculator);
    Settle();
    // The earlier calculator is gone after the first switch, so the pointer must be fetched again
    // from the frame.
    calc = dynamic_cast<CCalcDlg*>(frame.LiveDialog());
    ASSERT_NE(calc, nullptr);
    EXPECT_EQ(calc->Caption(CalcKeys::kAngle), "RAD");
    EXPECT_EQ(store.GetProfileInt("Config", "Angle Type", 0), 1);  // the grapher's DEG again

    calc->OnMenuCommand(Cmd::kExit);
    Settle();
    EXPECT_TRUE(quit);
    EXPECT_EQ(store.GetProfileInt("Config", "Mode", 0), 1);
    EXPECT_EQ(store.GetProfileInt("Config", "Angle Type", 0), 2);
}

TEST(CalcModeSwitch, ClosingWritesTheStoreOnceAndTheFrameOnceMore) {
    CMemoryProfile store;
    for (int i = 1; i <= 20; ++i) {
        // Each entry's text is its own number, so an entry that moved to another position would be
        // noticed. The total of 2 expected below leaves no room for these seeding calls.
        store.SetRaw("History", NumberedEntry("CalHistory", i), std::to_string(i));
    }
    store.SetRaw("History", "CalHistoryCount", "20");
    CScriptedHost host;
    TavMain frame(store, host, CLogicalScreen(1), Factory, [] {});
    frame.OnFirstPaint();
    ASSERT_NE(frame.LiveDialog(), nullptr);
    frame.LiveDialog()->OnMenuCommand(Cmd::kExit);
    Settle();
    // The calculator's 26 entries in one replacement of the file, then "Mode".
    EXPECT_EQ(store.m_replacements, 2);
    EXPECT_EQ(store.Raw("History", "CalHistory20"), "20");
    EXPECT_EQ(store.Raw("Config", "Mode"), "1");
}

}  // namespace
