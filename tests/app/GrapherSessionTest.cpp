#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/ModeFactory.h"
#include "app/TavMain.h"
#include "grapher/GrapherDlg.h"
#include "grapher/GrapherKeypad.h"
#include "modes/Commands.h"
#include "platform/ScriptedHost.h"
#include "profile/SettingsProfile.h"

using namespace GrapherKeys;

namespace {

void FlushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class GrapherSessionTest : public ::testing::Test {
protected:
    void Start() {
        m_profile = std::make_unique<CSettingsProfile>(m_dir.filePath("Tav Calculator.conf"));
        m_frame = std::make_unique<TavMain>(*m_profile, m_host, CLogicalScreen(1), CreateModeDialog,
                                            [] {});
        m_frame->OnFirstPaint();
    }
    void Restart() {
        Choose(Cmd::kExit);
        m_frame.reset();
        m_profile.reset();
        Start();
    }
    void Choose(int command) {
        CModeDlg* live = m_frame->LiveDialog();
        ASSERT_NE(live, nullptr);
        QAction* action = live->CommandBar()->Action(command);
        ASSERT_NE(action, nullptr) << command;
        action->trigger();
        FlushDeletes();
    }
    CGrapherDlg* Grapher() const { return dynamic_cast<CGrapherDlg*>(m_frame->LiveDialog()); }
    QLineEdit* Edit(int id) const { return Grapher()->ControlAs<QLineEdit>(id); }
    QStringList Equations() const {
        QStringList items;
        for (int i = 0; i < Grapher()->EquationList()->count(); ++i) {
            items << Grapher()->EquationList()->itemText(i);
        }
        return items;
    }
    QStringList History() const {
        QStringList items;
        for (const std::string& e : Grapher()->History().Entries()) {
            items << QString::fromStdString(e);
        }
        return items;
    }
    void Add(const QString& text) {
        Grapher()->FormulaField()->setText(text);
        Grapher()->ControlAs<QPushButton>(kAdd)->click();
    }
    void TearDown() override {
        m_frame.reset();
        m_profile.reset();
    }

    QTemporaryDir m_dir;
    CScriptedHost m_host;
    std::unique_ptr<CSettingsProfile> m_profile;
    std::unique_ptr<TavMain> m_frame;
};

// What the grapher holds comes back after another mode and after a restart, through the real
// settings file: the new dialog reads the store before the old one writes.
TEST_F(GrapherSessionTest, EquationsWindowAngleAndHistorySurviveAModeSwitchAndARestart) {
    Start();
    Choose(Cmd::kModeGrapher);
    ASSERT_NE(Grapher(), nullptr);
    const QStringList equations = {"sin x ", "x^2/10", "1/x  "};
    for (const QString& e : equations) {
        Add(e);
    }
    Grapher()->ControlAs<QPushButton>(kAngle)->click();
    const char* const window[4] = {" -2.50 ", "1e1", "-0", "+20"};
    const int edits[4] = {kXMin, kXMax, kYMin, kYMax};
    for (int i = 0; i < 4; ++i) {
        Edit(edits[i])->setText(window[i]);
    }
    auto expectAsLeft = [&](const char* when) {
        ASSERT_NE(Grapher(), nullptr) << when;
        EXPECT_EQ(Equations(), equations) << when;
        EXPECT_EQ(History(), equations) << when;
        EXPECT_EQ(Grapher()->Caption(kAngle), "RAD") << when;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Edit(edits[i])->text(), window[i]) << when;
        }
    };

    Choose(Cmd::kModeCalculator);
    Choose(Cmd::kModeGrapher);
    expectAsLeft("after the calculator");
    Restart();
    Choose(Cmd::kModeGrapher);
    expectAsLeft("after a restart");
    EXPECT_TRUE(m_host.m_messages.empty());
}

}  // namespace
