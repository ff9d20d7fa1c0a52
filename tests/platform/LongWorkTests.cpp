/*
 * Tests running work on another thread while the window stays responsive. RunLongWork keeps the
 * event loop going until the work ends or is cancelled, and its result tells which. Work may
 * outlive a cancelled call, so anything it touches is held by shared_ptr, and these tests wait for
 * it to finish before they end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/LogicalScreen.h"
#include "platform/QtHost.h"

namespace {

using namespace std::chrono_literals;

// Runs until cancelled, or for a minute at most.
void SpinUntilCancelled(const std::atomic<bool>& cancelled) {
    // The limit of 60000 rounds keeps a lost cancel from hanging the test run.
    for (int i = 0; i < 60000 && !cancelled; ++i) {
        std::this_thread::sleep_for(1ms);
    }
}

// Null when no modal widget is up or it is of another kind.
QProgressDialog* ShownProgress() {
    return qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
}

// The window is declared before the host that points to it, so it is destroyed after it.
class LongWork : public ::testing::Test {
protected:
    QWidget m_window;
    CQtHost m_host{&m_window, CLogicalScreen(1)};
    void SetUp() override { m_window.show(); }
};

TEST_F(LongWork, AShortWorkEndsWithItsResultAndShowsNoProgress) {
    auto result = std::make_shared<int>(0);
    bool progressSeen = false;
    QTimer probe;
    // Looks every 5 ms during the work, because a dialog shown briefly would be gone by the time
    // the call returns.
    QObject::connect(&probe, &QTimer::timeout, [&] { progressSeen |= ShownProgress() != nullptr; });
    probe.start(5);
    EXPECT_TRUE(
        m_host.RunLongWork("Working...", [result](const std::atomic<bool>&) { *result = 42; }));
    EXPECT_EQ(*result, 42);
    EXPECT_FALSE(progressSeen);
    EXPECT_FALSE(m_host.LongWorkRunning());
}

TEST_F(LongWork, ALongWorkShowsItsProgressAndEscCancelsIt) {
    QString shownText;
    // Waits 300 ms past the delay, so that the dialog has had time to appear.
    QTimer::singleShot(CQtHost::kProgressDelayMs + 300, [&] {
        if (QProgressDialog* progress = ShownProgress()) {
            shownText = progress->labelText();
            QTest::keyClick(progress, Qt::Key_Escape);
        }
    });
    auto cancelledSeen = std::make_shared<std::atomic<bool>>(false);
    const bool ended =
        m_host.RunLongWork("Loading data...", [cancelledSeen](const std::atomic<bool>& c) {
            SpinUntilCancelled(c);
            *cancelledSeen = c.load();
        });
    EXPECT_FALSE(ended);
    EXPECT_EQ(shownText, "Loading data...");
    EXPECT_EQ(ShownProgress(), nullptr);
    // The call can return before the worker has noticed the flag, so allow it about a second.
    for (int i = 0; i < 1000 && !*cancelledSeen; ++i) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(*cancelledSeen) << "the work was told to stop";
    for (int i = 0; i < 1000 && m_host.WorksStillRunning() > 0; ++i) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(m_host.WorksStillRunning(), 0);
}

TEST_F(LongWork, CancelEndsTheWaitEvenWhenTheWorkDoesNotListen) {
    // Captured by value in the work, which still reads it after the call has returned.
    auto release = std::make_shared<std::atomic<bool>>(false);
    QTimer::singleShot(50, [&] {
        EXPECT_TRUE(m_host.LongWorkRunning());
        m_host.CancelLongWork();
    });
    EXPECT_FALSE(m_host.RunLongWork("Working...", [release](const std::atomic<bool>&) {
        while (!*release) {
            std::this_thread::sleep_for(1ms);
        }
    }));
    // The abandoned work is still counted until it ends by itself.
    EXPECT_EQ(m_host.WorksStillRunning(), 1);
    *release = true;
    for (int i = 0; i < 1000 && m_host.WorksStillRunning() > 0; ++i) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(m_host.WorksStillRunning(), 0);
}

TEST_F(LongWork, TheWindowKeepsPaintingWhileTheWorkRuns) {
    int timerTicks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++timerTicks; });
    ticker.start(10);
    // 200 ms of work leaves room for about 20 ticks of 10 ms; asking for more than 5 tolerates a
    // slow machine.
    EXPECT_TRUE(m_host.RunLongWork(
        "Working...", [](const std::atomic<bool>&) { std::this_thread::sleep_for(200ms); }));
    EXPECT_GT(timerTicks, 5) << "the event loop ran during the work";
}

}  // namespace
