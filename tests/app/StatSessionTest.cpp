#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

#include "SessionFixture.h"
#include "statistics/StatDlgBase.h"

namespace {

using D = CStatDataList;

// A changed statistics list through the whole window and the real settings file: asked about
// on every way out, kept in the state file when the program ends without a chance to ask.
class StatSessionTest : public CSessionTest {
protected:
    CStatDlgBase* Stat() const { return dynamic_cast<CStatDlgBase*>(m_frame->LiveDialog()); }
    void AddRow(const char* x) {
        Stat()->ControlAs<QLineEdit>(D::kX)->setText(x);
        Stat()->ControlAs<QPushButton>(D::kAdd)->click();
    }
    QString Rows() const {
        QStringList rows;
        const QAbstractItemModel* list = Stat()->ControlAs<QTreeView>(D::kList)->model();
        for (int i = 0; i < list->rowCount(); ++i) {
            rows << list->index(i, 0).data().toString() + '|' + list->index(i, 1).data().toString();
        }
        return rows.join(' ');
    }
    QString StateFile() const { return m_dir.filePath("state/tav-calculator/statistics1.txt"); }
    // The session ends: the frame is told to exit, as on a signal or the desktop's logout.
    void EndSession() {
        m_frame->Exit();
        FlushDeletes();
    }
};

TEST_F(StatSessionTest, TheCloseButtonAsksAndCancelKeepsTheWindow) {
    Start();
    Choose(Cmd::kModeStat1);
    AddRow("4");
    m_host.m_messageAnswers = {IDCANCEL};
    EXPECT_FALSE(m_frame->close());
    EXPECT_EQ(m_host.MessageTexts(), QStringList{"Do you want to save changes to Data?"});
    ASSERT_NE(Stat(), nullptr);
    EXPECT_EQ(Rows(), "4|1");
    m_host.m_messageAnswers = {IDNO};
    EXPECT_TRUE(m_frame->close());
    EXPECT_FALSE(QFile::exists(StateFile()));
}

TEST_F(StatSessionTest, ASessionEndKeepsTheListForTheNextStart) {
    Start();
    Choose(Cmd::kModeStat1);
    AddRow("4");
    AddRow("9");
    EndSession();  // no question where none can be answered
    EXPECT_TRUE(m_host.m_messages.empty());
    ASSERT_TRUE(QFile::exists(StateFile()));

    Start();
    Choose(Cmd::kModeStat1);
    EXPECT_EQ(Rows(), "9|1 4|1");
    EXPECT_TRUE(Stat()->Data().Modified());
    // Still unsaved: the next way out asks, and No lets the rows go for good.
    m_host.m_messageAnswers = {IDNO};
    Choose(Cmd::kModeMatrix);
    EXPECT_EQ(m_host.MessageTexts(), QStringList{"Do you want to save changes to Data?"});
    EXPECT_FALSE(QFile::exists(StateFile()));
    Choose(Cmd::kModeStat1);
    EXPECT_EQ(Rows(), "");
}

TEST_F(StatSessionTest, ADamagedStateFileIsSetAsideAndTheModeOpensEmpty) {
    QDir().mkpath(m_dir.filePath("state/tav-calculator"));
    QFile file(StateFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a number\r\n");
    file.close();
    Start();
    Choose(Cmd::kModeStat1);
    EXPECT_EQ(Rows(), "");
    EXPECT_TRUE(m_host.m_messages.empty());
    EXPECT_FALSE(QFile::exists(StateFile()));
    const QStringList setAside = QDir(m_dir.filePath("state/tav-calculator"))
                                     .entryList({"statistics1.txt.corrupt-*"}, QDir::Files);
    EXPECT_EQ(setAside.size(), 1);
}

}  // namespace
