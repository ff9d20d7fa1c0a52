/*
 * Runs the main window over a settings file that outlives it, so a test can end the program and
 * start it again. Start() builds store and window, Choose() triggers a command of the live dialog,
 * and Restart() exits by command and then starts anew on the same file.
 */
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

#include "app/ModeFactory.h"
#include "app/TavMain.h"
#include "modes/Commands.h"
#include "platform/ScriptedHost.h"
#include "profile/SettingsProfile.h"

// The whole window over the real settings file and state folder of a temporary home, driven as
// a user does: commands from the live dialog's command bar, restarts.
class CSessionTest : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("XDG_STATE_HOME", m_dir.filePath("state").toUtf8(), 1); }
    void TearDown() override {
        m_frame.reset();
        m_profile.reset();
    }
    void Start() {
        // The window goes before the profile it was built on, and the old profile goes before a
        // new one opens the same file.
        m_frame.reset();
        m_profile.reset();
        m_profile = std::make_unique<CSettingsProfile>(m_dir.filePath("Tav Calculator.conf"));
        m_frame = std::make_unique<TavMain>(*m_profile, m_host, CLogicalScreen(1), CreateModeDialog,
                                            [] {});
        m_frame->OnFirstPaint();
    }
    void Restart() {
        Choose(Cmd::kExit);
        Start();
    }
    void Choose(int command) {
        CModeDlg* live = m_frame->LiveDialog();
        ASSERT_NE(live, nullptr);
        QAction* action = live->CommandBar()->Action(command);
        ASSERT_NE(action, nullptr) << command;
        action->trigger();
        // A command may replace the live dialog; flushing here lets the next call meet the new one
        // alone.
        FlushDeletes();
    }
    static void FlushDeletes() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QTemporaryDir m_dir;
    CScriptedHost m_host;
    std::unique_ptr<CSettingsProfile> m_profile;
    std::unique_ptr<TavMain> m_frame;
};
