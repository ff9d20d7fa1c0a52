/*
 * Drives the memory variable dialog and the constants dialog without a user. A test queues a
 * script and the message box answers on the scripted host, then calls RunModal; the script presses
 * buttons and inspects controls while the dialog is open, and its return value becomes the modal
 * result. Afterwards the test checks the dialog's output fields, the profile and the messages the
 * host recorded. Answers are used up in order, so their list must match the sequence of messages a
 * script provokes.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "memory/ConstantsDlg.h"
#include "memory/MemVarDlg.h"
#include "platform/ScriptedHost.h"
#include "profile/MemoryProfile.h"
#include "profile/SettingsProfile.h"

namespace {

using Host = CScriptedHost;

QStringList Lines(QWidget& dlg) {
    auto* list = qobject_cast<QListWidget*>(Host::FindControl(dlg, CMemVarDlg::kList));
    QStringList lines;
    for (int i = 0; i < list->count(); ++i) {
        lines << list->item(i)->text();
    }
    return lines;
}

int SelectedRow(QWidget& dlg) {
    auto* list = qobject_cast<QListWidget*>(Host::FindControl(dlg, CMemVarDlg::kList));
    // The selection is read rather than the current row, since Qt keeps the two apart and a list
    // can have a current row with nothing selected. The result is -1 when there is no selection.
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.front());
}

QString Caption(QWidget& dlg, int id) {
    QWidget* control = Host::FindControl(dlg, id);
    // A control that is not a push button is taken to be a label; an id of another kind would give
    // a null pointer here.
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        return button->text();
    }
    return qobject_cast<QLabel*>(control)->text();
}

TEST(MemVarDlg, RecallOnFirstStart) {
    CMemoryProfile profile;
    Host host;
    CMemVarDlg dlg(profile, host, CLogicalScreen());
    dlg.m_mode = CMemVarDlg::kRecall;
    // The script runs inside RunModal, after the answers and the profile entry below have been
    // set.
    host.m_modalScripts.push_back([](QDialog& d) {
        EXPECT_EQ(Caption(d, CMemVarDlg::kOk), "Recall");
        const QStringList lines = Lines(d);
        EXPECT_EQ(lines.size(), 20);
        EXPECT_EQ(lines.front(), "Mem01 = 0");
        EXPECT_EQ(lines.back(), "Mem20 = 0");
        EXPECT_EQ(SelectedRow(d), -1);
        Host::Press(d, CMemVarDlg::kOk);  // nothing selected: a message, still open
        EXPECT_TRUE(d.isVisible());
        // Row 6 is the entry Var6, shown under the label Mem07.
        Host::Choose(d, CMemVarDlg::kList, 6);
        Host::Press(d, CMemVarDlg::kOk);
        return d.result();
    });
    host.m_messageAnswers = {IDOK};
    // Written after the dialog object was built, so the test passes only if the dialog reads the
    // variables when it opens or recalls, not in its constructor.
    profile.WriteProfileString("MemoryVar", "Var6", "-1.5e-007");
    EXPECT_EQ(host.RunModal(dlg), QDialog::Accepted);
    EXPECT_EQ(dlg.m_recalledText, "-1.5e-007");
    ASSERT_EQ(host.m_messages.size(), 1u);
    EXPECT_EQ(host.m_messages[0].text, "Please select a memory variable");
    EXPECT_EQ(host.m_messages[0].icon, MsgIcon::Stop);
}

TEST(MemVarDlg, StoreClearAndClearAll) {
    CMemoryProfile profile;
    Host host;
    CMemVarDlg dlg(profile, host, CLogicalScreen());
    dlg.m_mode = CMemVarDlg::kStore;
    dlg.m_valueText = "3.14";
    // In order: Yes to clearing the selected variable, OK to the prompt for a selection, No and
    // then Yes to clearing them all. The press on Clear without a selection uses none of them.
    host.m_messageAnswers = {IDYES, IDOK, IDNO, IDYES};
    host.m_modalScripts.push_back([&](QDialog& d) {
        EXPECT_EQ(Caption(d, CMemVarDlg::kOk), "Store");
        Host::Choose(d, CMemVarDlg::kList, 2);
        Host::Press(d, CMemVarDlg::kOk);
        EXPECT_EQ(Lines(d)[2], "Mem03 = 3.14");
        EXPECT_EQ(profile.Raw("MemoryVar", "Var2"), "3.14");
        EXPECT_EQ(SelectedRow(d), 2);  // stays selected for the next store
        // A second store in the same run shows that storing leaves the dialog open. It also puts
        // 3.14 into Var4, which gives the Clear below something to remove.
        Host::Choose(d, CMemVarDlg::kList, 4);
        Host::Press(d, CMemVarDlg::kOk);
        EXPECT_TRUE(d.isVisible());

        Host::Press(d, CMemVarDlg::kClear);  // Yes
        EXPECT_EQ(Lines(d)[4], "Mem05 = 0");
        EXPECT_EQ(profile.Raw("MemoryVar", "Var4"), "0");
        // Clearing drops the selection, unlike storing. The next press on Store therefore brings
        // up the prompt instead of writing.
        EXPECT_EQ(SelectedRow(d), -1);
        Host::Press(d, CMemVarDlg::kOk);        // "Please select..."
        Host::Press(d, CMemVarDlg::kClear);     // no selection: nothing asked
        Host::Press(d, CMemVarDlg::kClearAll);  // No
        // Mem03 still has its value after the No, so the question is asked before anything is
        // cleared.
        EXPECT_EQ(Lines(d)[2], "Mem03 = 3.14");
        Host::Press(d, CMemVarDlg::kClearAll);  // Yes
        EXPECT_EQ(Lines(d)[2], "Mem03 = 0");
        EXPECT_EQ(profile.Raw("MemoryVar", "Var2"), "0");
        Host::Press(d, CMemVarDlg::kClose);
        return d.result();
    });
    // Close ends the dialog as rejected even though values were stored: stores take effect at once
    // and do not depend on the result.
    EXPECT_EQ(host.RunModal(dlg), QDialog::Rejected);
    EXPECT_EQ(host.MessageTexts(),
              QStringList({"Are you sure you want to clear the selected variable?",
                           "Please select a memory variable",
                           "Are you sure you want to clear all variable?",
                           "Are you sure you want to clear all variable?"}));
    EXPECT_EQ(host.m_messages[0].icon, MsgIcon::Question);
    EXPECT_EQ(host.m_messages[0].buttons, MsgButtons::YesNo);
}

// Stored, the program ends, a new store object reads the file: recalled.
TEST(MemVarDlg, SurvivesARestart) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Tav Calculator.conf");
    {
        // The inner scope destroys the dialog and its profile before the same file is opened again
        // below, so the value can only come from the file.
        CSettingsProfile profile(path);
        Host host;
        CMemVarDlg dlg(profile, host, CLogicalScreen());
        // The mode is not set here, so the test also relies on a new dialog starting out in store
        // mode.
        dlg.m_valueText = "2.5";
        host.m_modalScripts.push_back([](QDialog& d) {
            Host::Choose(d, CMemVarDlg::kList, 19);
            Host::Press(d, CMemVarDlg::kOk);
            Host::Press(d, CMemVarDlg::kClose);
            return d.result();
        });
        host.RunModal(dlg);
    }
    // A second profile object on the same path plays the part of the restarted program.
    CSettingsProfile profile(path);
    Host host;
    CMemVarDlg dlg(profile, host, CLogicalScreen());
    dlg.m_mode = CMemVarDlg::kRecall;
    host.m_modalScripts.push_back([](QDialog& d) {
        EXPECT_EQ(Lines(d)[19], "Mem20 = 2.5");
        Host::Choose(d, CMemVarDlg::kList, 19);
        Host::Press(d, CMemVarDlg::kOk);
        return d.result();
    });
    EXPECT_EQ(host.RunModal(dlg), QDialog::Accepted);
    EXPECT_EQ(dlg.m_recalledText, "2.5");
}

class ConstantsDlgTest : public ::testing::Test {
protected:
    void Write(const QByteArray& bytes) {
        QFile file(m_dir.filePath("constable.dat"));
        // A failed assertion returns from this helper only; the calling test goes on without the
        // file.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    std::vector<std::string> Dirs() const {
        // The search directories are byte strings in the file system's encoding, hence encodeName
        // rather than a fixed conversion.
        return {QFile::encodeName(m_dir.path()).toStdString()};
    }

    QTemporaryDir m_dir;
    Host m_host;
};

QTreeWidget* ListOf(QWidget& dlg) {
    return qobject_cast<QTreeWidget*>(Host::FindControl(dlg, CConstantsDlg::kList));
}

TEST_F(ConstantsDlgTest, ListsRecordsAndReturnsTheValue) {
    // Four tagged records but three rows: the last one has no semicolon and is dropped. The
    // leading comment goes with the first tag. The byte b5 is not valid UTF-8 by itself, so it
    // survives only if names are converted byte by byte.
    Write("Comment\r\n[1]Half=0.5;\r\n[2]E=a=b;\r\n[3]\xb5=1;\r\n[4]Lost=2");
    CConstantsDlg dlg(m_host, CLogicalScreen());
    dlg.m_searchDirs = Dirs();
    m_host.m_messageAnswers = {IDOK};
    m_host.m_modalScripts.push_back([](QDialog& d) {
        QTreeWidget* list = ListOf(d);
        EXPECT_EQ(list->headerItem()->text(0), "Name");
        EXPECT_EQ(list->headerItem()->text(1), "Value");
        EXPECT_EQ(list->columnWidth(0), 220);
        EXPECT_EQ(list->columnWidth(1), 150);
        EXPECT_EQ(list->topLevelItemCount(), 3);
        EXPECT_EQ(list->topLevelItem(2)->text(0), QString(QChar(0xb5)));  // one byte, one char
        Host::Press(d, CConstantsDlg::kOk);                               // nothing selected
        EXPECT_TRUE(d.isVisible());
        // Selecting a row must refresh the two labels below the list. The first row is selected
        // afterwards, so the returned 0.5 shows that the latest selection counts.
        list->setCurrentItem(list->topLevelItem(1));
        EXPECT_EQ(Caption(d, CConstantsDlg::kName), "E");
        EXPECT_EQ(Caption(d, CConstantsDlg::kValue), "a=b");
        list->setCurrentItem(list->topLevelItem(0));
        Host::Press(d, CConstantsDlg::kOk);
        return d.result();
    });
    EXPECT_EQ(m_host.RunModal(dlg), QDialog::Accepted);
    EXPECT_EQ(dlg.m_valueText, "0.5");
    EXPECT_EQ(m_host.MessageTexts(), QStringList{"Please select a constant"});
}

TEST_F(ConstantsDlgTest, MissingFileIsReported) {
    CConstantsDlg dlg(m_host, CLogicalScreen());
    dlg.m_searchDirs = Dirs();
    // One answer is for the missing file, reported as the dialog opens, and one for the prompt
    // when OK is pressed on the empty list.
    m_host.m_messageAnswers = {IDOK, IDOK};
    m_host.m_modalScripts.push_back([](QDialog& d) {
        EXPECT_EQ(ListOf(d)->topLevelItemCount(), 0);
        Host::Press(d, CConstantsDlg::kOk);
        // The dialog stays usable after the load error and has to be closed explicitly.
        Host::Press(d, CConstantsDlg::kCancel);
        return d.result();
    });
    EXPECT_EQ(m_host.RunModal(dlg), QDialog::Rejected);
    EXPECT_EQ(dlg.m_valueText, "");
    EXPECT_EQ(m_host.MessageTexts(),
              QStringList({m_dir.path() + "/constable.dat file was not found.",
                           "Please select a constant"}));
    EXPECT_EQ(m_host.m_messages[0].icon, MsgIcon::Stop);
}

TEST(ConstantsSearch, ExecutableDirectoryFirst) {
    const std::vector<std::string> dirs = ConstantsSearchDirectories();
    // At least two directories are required so that the first and last entries checked below are
    // different ones.
    ASSERT_GE(dirs.size(), 2u);
    EXPECT_EQ(dirs.front(),
              QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
    EXPECT_NE(dirs.back().find("/tav-calculator"), std::string::npos);
}

}  // namespace
