/*
 * Builds one dialog of type Dlg per test and drives it through its controls, without a user, a
 * real store or a real host. SetUp makes a scratch directory, then the dialog, and shows it;
 * TearDown takes them down in reverse. The helpers find controls by id or read the list through
 * its Qt model, so a test compares plain strings. What the dialog asks of its surroundings ends up
 * in the fake frame, the store and the scripted host, where the test can look it up.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "modes/Frame.h"
#include "platform/ScriptedHost.h"
#include "profile/MemoryProfile.h"
#include "statistics/StatDlgBase.h"

// Records what the dialog asks of its frame and acts on none of it: a mode is stored, and switches
// and exits are counted.
class CFakeFrame : public IFrame {
public:
    int Mode() const override { return m_mode; }
    void SetMode(int mode) override { m_mode = mode; }
    void SwitchMode() override { ++m_switches; }
    bool IsClosing() const override { return false; }
    void Exit() override { ++m_exits; }
    void EndFrame() override {}
    int m_mode = 0;
    int m_switches = 0;
    int m_exits = 0;
};

// A statistics dialog on the scripted host with an in-memory store and a scratch directory.
template <class Dlg>
class StatDlgFixture : public testing::Test {
protected:
    using D = CStatDataList;

    void SetUp() override {
        // Process id and test name together keep tests that run at the same time out of each
        // other's files.
        m_dir = std::filesystem::temp_directory_path() /
                ("tav-statdlg-" + std::to_string(::getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
        ::setenv("XDG_STATE_HOME", (m_dir / "state").c_str(), 1);
        // The dialog comes after the directory and XDG_STATE_HOME, so both are in place while its
        // constructor runs.
        m_dlg = std::make_unique<Dlg>(ModeContext{m_frame, m_store, m_host, CLogicalScreen(1)});
        m_dlg->show();
    }
    void TearDown() override {
        // The dialog goes first, while its directory still exists.
        m_dlg.reset();
        std::filesystem::remove_all(m_dir);
    }

    void Press(int id) {
        // The template keyword is needed because the type of m_dlg depends on Dlg. A failed ASSERT
        // leaves Press only, so the calling test runs on after it.
        auto* b = m_dlg->template ControlAs<QPushButton>(id);
        ASSERT_NE(b, nullptr) << id;
        ASSERT_TRUE(b->isEnabled()) << id;
        ASSERT_FALSE(b->isHidden()) << id;
        b->click();
    }
    void SetText(int id, const QString& text) {
        m_dlg->template ControlAs<QLineEdit>(id)->setText(text);
    }
    QString Text(int id) const { return m_dlg->template ControlAs<QLineEdit>(id)->text(); }
    bool Enabled(int id) const { return m_dlg->IsControlEnabled(id); }
    bool Shown(int id) const { return m_dlg->IsControlShown(id); }
    QTreeView* List() const { return m_dlg->template ControlAs<QTreeView>(D::kList); }
    QString Cell(int row, int column) const {
        return List()->model()->index(row, column).data().toString();
    }
    QString Header(int column) const {
        return List()->model()->headerData(column, Qt::Horizontal).toString();
    }
    // The rows top to bottom, cells "|"-joined: "7|1 5|3".
    QString Rows() const {
        QStringList rows;
        const QAbstractItemModel* model = List()->model();
        for (int i = 0; i < model->rowCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c) {
                cells << Cell(i, c);
            }
            rows << cells.join('|');
        }
        return rows.join(' ');
    }
    // A cell's text as the list draws it, shortened to its column when too long.
    QString ShownCell(int row, int column) const {
        QTreeView* list = List();
        // The margin is taken off both sides: with a style margin of 2 and a section of 80 pixels,
        // the text gets 80 - 2 * 3 = 74.
        const int margin =
            list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
        return QFontMetrics(list->font())
            .elidedText(Cell(row, column), list->textElideMode(),
                        list->header()->sectionSize(column) - 2 * margin);
    }
    void Select(int row) { List()->setCurrentIndex(List()->model()->index(row, 0)); }
    // Emits the signal directly, so no mouse position or visible header is needed.
    void ClickHeader(int column) { emit List()->header()->sectionClicked(column); }
    QString Result() const { return m_dlg->ResultText(); }
    QString Path(const char* name) const { return QString::fromStdString((m_dir / name).string()); }
    static std::string Contents(const QString& path) {
        std::ifstream in(path.toStdString(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Write(const QString& path, const std::string& data) {
        std::ofstream(path.toStdString(), std::ios::binary) << data;
    }
    QStringList PopupTexts(size_t i) const {
        QStringList texts;
        // at() throws when fewer than i + 1 popups were recorded, which fails the test instead of
        // reading past the end.
        for (const MenuItem& m : m_host.m_popups.at(i).items) {
            texts << m.text;
        }
        return texts;
    }

    CFakeFrame m_frame;
    CMemoryProfile m_store;
    CScriptedHost m_host;
    std::filesystem::path m_dir;
    // Declared last, so it is destroyed before the frame, store and host that were handed to it.
    std::unique_ptr<Dlg> m_dlg;
};
