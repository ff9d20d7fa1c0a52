/*
 * Drives the dialog for one-variable statistics through its controls and checks the list, the
 * total, the enabled buttons and the results. Message boxes, file dialogs, popups and modal
 * dialogs are answered by a scripted host: a test queues the answers first, then presses the
 * button, then reads what the host recorded. A frame object counts mode switches and exits, which
 * shows whether the dialog allowed itself to be left. Rows() gives the list from top to bottom as
 * "X|count" items, and a row that was just added stands at the top.
 */
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QTest>

#include "StatDlgFixture.h"
#include "memory/MemVarDlg.h"
#include "memory/MemoryVars.h"
#include "modes/Commands.h"
#include "modes/ConfigDlg.h"
#include "statistics/Stat1Dlg.h"

namespace {

using S = CStat1Dlg;
constexpr const char* kOverflow = "Out of range(overflow or underflow)";

class Stat1DlgTest : public StatDlgFixture<CStat1Dlg> {
protected:
    // Goes through the same controls as a user would, so an entry can be refused. In that case a
    // message box opens, and its answer has to be queued before the call.
    void Add(const QString& x, const QString& count) {
        SetText(D::kX, x);
        SetText(D::kCount, count);
        Press(D::kAdd);
    }
};

TEST_F(Stat1DlgTest, Opening) {
    EXPECT_EQ(m_dlg->windowTitle(), "Tav Calculator");
    EXPECT_EQ(Text(D::kX), "0");
    EXPECT_EQ(Text(D::kCount), "1");
    EXPECT_EQ(m_dlg->Caption(D::kTotal), "0");
    EXPECT_EQ(Header(0), "X");
    EXPECT_EQ(Header(1), "Count");
    // The casts give the braced list a single element type, since it mixes D and S ids.
    for (int id : {int(D::kSave), int(D::kEdit), int(D::kDelete), int(D::kClear), int(S::kSumX),
                   int(S::kMean)}) {
        EXPECT_FALSE(Enabled(id)) << id;
    }
    EXPECT_TRUE(Enabled(D::kLoad));
    EXPECT_TRUE(Enabled(D::kMem));
    EXPECT_FALSE(Shown(D::kOk));
    EXPECT_FALSE(Shown(D::kCancel));
    EXPECT_EQ(m_dlg->Caption(S::kSampleDeviation), "σ(n-1) of X");
}

TEST_F(Stat1DlgTest, ColumnsFollowTheScale) {
    // These are the widths at scale 1; both must double exactly at scale 2 below.
    EXPECT_EQ(List()->header()->sectionSize(0), 117);
    EXPECT_EQ(List()->header()->sectionSize(1), 45);
    m_dlg->Rescale(CLogicalScreen(2));
    EXPECT_EQ(List()->header()->sectionSize(0), 234);
    EXPECT_EQ(List()->header()->sectionSize(1), 90);
}

TEST_F(Stat1DlgTest, TypedValuesReachTheList) {
    CScriptedHost::Type(*m_dlg, D::kX, "-1.5e3");
    CScriptedHost::Type(*m_dlg, D::kCount, "12");
    // The field keeps the text as typed. Only adding it turns -1.5e3 into the list's own form,
    // -1500.
    EXPECT_EQ(Text(D::kX), "-1.5e3");
    Press(D::kAdd);
    EXPECT_EQ(Rows(), "-1500|12");
}

TEST_F(Stat1DlgTest, TheLongestValuesShowWholeInTheList) {
    Add("-1.5e13", "10000");
    Add("-1.25e-123", "1");
    for (int scale : {1, 2}) {
        m_dlg->Rescale(CLogicalScreen(scale));
        // Row 0 is the value added last. With a sign, 13 digits and a three-digit exponent it has
        // 20 characters, and the cell must show it without cutting it at either scale.
        EXPECT_EQ(ShownCell(0, 0), "-1.250000000000e-123") << scale;
        EXPECT_EQ(ShownCell(1, 0), "-1.500000000000e+013") << scale;
        EXPECT_EQ(ShownCell(1, 1), "10000") << scale;
    }
}

TEST_F(Stat1DlgTest, AddsAtTheTopAndShowsEveryResult) {
    Add("5", "3");
    EXPECT_TRUE(Enabled(D::kClear));
    EXPECT_TRUE(Enabled(D::kSave));
    // The buttons for results depend on the number of rows, not on the total count: one row with
    // count 3 is not enough.
    EXPECT_FALSE(Enabled(S::kSumX));  // one row
    Add("7", "1");
    EXPECT_EQ(Rows(), "7|1 5|3");
    EXPECT_EQ(m_dlg->Caption(D::kTotal), "4");
    EXPECT_EQ(Text(D::kCount), "1");  // Count keeps its value
    const struct {
        int id;
        const char* text;
    } results[] = {{S::kSumX, "22"},
                   {S::kSumX2, "124"},
                   {S::kMean, "5.5"},
                   {S::kSampleDeviation, "1"},
                   {S::kPopulationDeviation, "0.866025403784"}};
    // By hand: the sum is 3 * 5 + 7 = 22, the squares 3 * 25 + 49 = 124 and the mean 22 / 4. The
    // squared deviations add up to 124 - 484 / 4 = 3, giving sqrt(3 / 3) = 1 for the sample and
    // sqrt(3 / 4) for the population.
    for (const auto& r : results) {
        Press(r.id);
        EXPECT_EQ(Result(), r.text) << r.id;
    }
    // The last result is kept as a full double, beyond the twelve decimals on the result line.
    EXPECT_DOUBLE_EQ(m_dlg->LastResult(), std::sqrt(0.75));
}

// Ctrl+V and Ctrl+C in the list, as the keys are typed.
TEST_F(Stat1DlgTest, TheListTakesAPastedColumnWholeOrNotAtAllAndCopiesItsRows) {
    const struct {
        const char* name;
        const char* clipboard;
        const char* rows;     // after the paste, over the row "9|1" added first
        const char* message;  // "" when taken
        const char* xField;   // what X shows afterwards
    } kCases[] = {
        {"values and counts", "1\n2\t3\r\n\n4.5", "1|1 2|3 4.5|1 9|1", "", "0"},
        {"a spreadsheet column", "10\n20\n", "10|1 20|1 9|1", "", "0"},
        {"a word in line 2", "1\nabc\n3", "9|1", "Please enter a number.", "abc"},
        {"a count of 0", "1\t0", "9|1", "Please enter an integer between 1 and 10000.", "1"},
        {"three cells", "1\t2\t3", "9|1", "Clipboard does not hold a data list.", "0"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Clear is disabled while the list is empty, as on the first pass. Its question is then
        // dropped from the record, so that only messages from the paste are compared below.
        if (List()->model()->rowCount() > 0) {
            m_host.m_messageAnswers.push_back(IDYES);
            Press(D::kClear);
            m_host.m_messages.clear();
        }
        Add("9", "1");
        // X is reset so that the last column of the table can tell a refused value, which is put
        // into the field, from a paste that leaves the field alone.
        SetText(D::kX, "0");
        QGuiApplication::clipboard()->setText(c.clipboard);
        // Only a refused paste opens a message box, so only then is an answer queued.
        if (*c.message) {
            m_host.m_messageAnswers.push_back(IDOK);
        }
        QTest::keyClick(List(), Qt::Key_V, Qt::ControlModifier);
        // Pasted rows go above the existing ones but keep their own order, unlike rows added one
        // at a time. A missing count becomes 1 and blank lines are skipped. After a refusal not
        // even the good lines before the bad one remain.
        EXPECT_EQ(Rows(), c.rows);
        EXPECT_EQ(m_host.MessageTexts(), *c.message ? QStringList{c.message} : QStringList{});
        EXPECT_EQ(Text(D::kX), c.xField);
        m_host.m_messages.clear();
    }
    // The last case was refused, so the list holds just 9|1 here.
    QTest::keyClick(List(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "9\t1\n");
    // What Ctrl+C gives, Ctrl+V takes.
    QGuiApplication::clipboard()->setText("1.5\t2\n-3\t1\n");
    QTest::keyClick(List(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(List(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "1.5\t2\n-3\t1\n9\t1\n");
    // The pasted counts 2 and 1 are added to the 1 already there.
    EXPECT_EQ(m_dlg->Caption(D::kTotal), "4");
}

TEST_F(Stat1DlgTest, ValuesKeepOnlyTheDigitsTheListShows) {
    Add("0.1234567890123456", "1");
    Add("1.5e13", "1");
    // The first value typed has sixteen decimals and is cut to twelve; the large one switches to
    // scientific form with thirteen significant digits.
    EXPECT_EQ(Rows(), "1.500000000000e+013|1 0.123456789012|1");
    Press(S::kSumX);
    EXPECT_EQ(m_dlg->LastResult(), 1.5e13 + 0.123456789012);
}

TEST_F(Stat1DlgTest, StoredTextsDoNotFollowThePrecisionSetting) {
    m_store.WriteProfileInt("Config", "Display Type", 0);
    m_store.WriteProfileInt("Config", "Precision", 0);
    // The dialog is built again after the settings are written, so that it starts out with them.
    m_dlg = std::make_unique<CStat1Dlg>(ModeContext{m_frame, m_store, m_host, CLogicalScreen(1)});
    Add("1.5e13", "1");
    Add("1", "1");
    EXPECT_EQ(Rows(), "1|1 1.500000000000e+013|1");
    Press(S::kSumX);
    // The sum 15000000000001 lies just above 1.5e13, so without decimals its mantissa rounds up to
    // 2. LastResult still has the full value.
    EXPECT_EQ(Result(), "2e+013");  // the result line shows the configured precision
    EXPECT_EQ(m_dlg->LastResult(), 1.5e13 + 1);
}

TEST_F(Stat1DlgTest, ConfigRedisplaysTheLastResult) {
    Add("5", "3");
    Add("7", "1");
    Press(S::kMean);
    // The script runs in place of the modal dialog, so it has to be queued before the command that
    // opens it. It chooses fixed notation with three decimals.
    m_host.m_modalScripts.push_back([](QDialog& d) {
        CScriptedHost::Press(d, CConfigDlg::kFixedId);
        CScriptedHost::SetText(d, CConfigDlg::kPrecisionId, "3");
        CScriptedHost::Press(d, CConfigDlg::kOkId);
        return static_cast<int>(QDialog::Accepted);
    });
    m_dlg->OnMenuCommand(Cmd::kConfig);
    // The mean 5.5 appears in the new format although the button was not pressed again.
    EXPECT_EQ(Result(), "5.500");
}

TEST_F(Stat1DlgTest, EqualValuesHaveDeviationZero) {
    for (int i = 0; i < 3; ++i) {
        // 0.1 has no exact binary form, so carelessly rounded sums could leave a tiny remainder,
        // or a negative number under the root. The results must still be exactly 0.
        Add("0.1", "1");
    }
    Press(S::kSampleDeviation);
    EXPECT_EQ(Result(), "0");
    Press(S::kPopulationDeviation);
    EXPECT_EQ(Result(), "0");
}

TEST_F(Stat1DlgTest, RefusedEntryAddsNothing) {
    const struct {
        const char* x;
        const char* count;
        const char* prompt;
    } cases[] = {{"abc", "1", "Please enter a number."},
                 {"5", "0", "Please enter an integer between 1 and 10000."},
                 {"5", "10001", "Please enter an integer between 1 and 10000."},
                 {"5", "2.5", "Please enter an integer."}};
    // The counts 0 and 10001 lie just outside the accepted range at either end, while 2.5 fails
    // earlier, for not being an integer, and gets a different prompt.
    for (const auto& c : cases) {
        m_host.m_messageAnswers.push_back(IDOK);
        Add(c.x, c.count);
        EXPECT_EQ(m_host.m_messages.back().text, c.prompt);
    }
    EXPECT_EQ(Rows(), "");
    EXPECT_EQ(m_dlg->Caption(D::kTotal), "0");
}

TEST_F(Stat1DlgTest, EditChangesTheRowAndTheTotalOnlyWhenTheCountChanges) {
    Add("5", "3");
    Add("7", "1");
    EXPECT_FALSE(Enabled(D::kEdit));
    // Row 1 is 5|3, because 7|1 was added later and stands above it.
    Select(1);
    EXPECT_TRUE(Enabled(D::kEdit));
    EXPECT_TRUE(Enabled(D::kDelete));
    Press(D::kEdit);
    EXPECT_EQ(Text(D::kX), "5");
    EXPECT_EQ(Text(D::kCount), "3");
    EXPECT_TRUE(Shown(D::kOk));
    EXPECT_TRUE(Shown(D::kCancel));
    for (int id : {D::kAdd, D::kTotal, D::kTotalLabel}) {
        EXPECT_FALSE(Shown(id)) << id;
    }
    // While a row is being edited, the list and the buttons that edit, delete, clear, save or load
    // it are off, leaving OK and Cancel as the ways to finish.
    for (int id : {D::kList, D::kEdit, D::kDelete, D::kClear, D::kSave, D::kLoad}) {
        EXPECT_FALSE(Enabled(id)) << id;
    }
    EXPECT_TRUE(m_dlg->ControlAs<QPushButton>(D::kOk)->isDefault());  // Enter stores the row
    SetText(D::kX, "6.25");
    Press(D::kOk);
    EXPECT_TRUE(m_dlg->ControlAs<QPushButton>(D::kAdd)->isDefault());
    // The edited row stays in its place instead of moving to the top, and the total stays 4
    // because its count is still 3.
    EXPECT_EQ(Rows(), "7|1 6.25|3");
    EXPECT_EQ(m_dlg->Caption(D::kTotal), "4");
    EXPECT_TRUE(Shown(D::kAdd));
    EXPECT_FALSE(Shown(D::kOk));
    EXPECT_TRUE(Enabled(D::kLoad));

    Select(0);
    Press(D::kEdit);
    SetText(D::kCount, "10");
    Press(D::kOk);
    EXPECT_EQ(Rows(), "7|10 6.25|3");
    // The total changes by the difference of the counts: 4 - 1 + 10 = 13.
    EXPECT_EQ(m_dlg->Caption(D::kTotal), "13");

    Select(0);
    Press(D::kEdit);
    SetText(D::kX, "99");
    Press(D::kCancel);
    // Cancel drops the 99 typed into the field and brings back the normal set of buttons.
    EXPECT_EQ(Rows(), "7|10 6.25|3");
    EXPECT_TRUE(Shown(D::kTotal));
}

TEST_F(Stat1DlgTest, DeleteAsksAndFollowsTheRowCount) {
    Add("5", "3");
    Add("7", "1");
    m_host.m_messageAnswers = {IDOK};
    // Called directly, because a press could not reach the disabled button; the handler has its
    // own check for a missing selection.
    m_dlg->Data().OnDelete();  // no row selected: the button itself is disabled
    EXPECT_EQ(m_host.MessageTexts(), QStringList{"No items were selected!"});
    EXPECT_EQ(m_host.m_messages.back().icon, MsgIcon::Stop);

    Select(1);
    m_host.m_messageAnswers = {IDNO};
    Press(D::kDelete);
    EXPECT_EQ(m_host.m_messages.back().text, "Are you sure you want to delete the selected data?");
    EXPECT_EQ(m_host.m_messages.back().icon, MsgIcon::Question);
    EXPECT_EQ(Rows(), "7|1 5|3");
    m_host.m_messageAnswers = {IDYES};
    Press(D::kDelete);
    EXPECT_EQ(Rows(), "7|1");
    // Removing 5|3 lowers the total from 4 to 1. One row is too few for the results but still
    // enough to save.
    EXPECT_EQ(m_dlg->Caption(D::kTotal), "1");
    EXPECT_FALSE(Enabled(S::kSumX));
    EXPECT_TRUE(Enabled(D::kSave));
    EXPECT_FALSE(Enabled(D::kDelete));  // nothing selected now
    Select(0);
    m_host.m_messageAnswers = {IDYES};
    Press(D::kDelete);
    // With the last row gone there is nothing left to save or clear.
    EXPECT_FALSE(Enabled(D::kSave));
    EXPECT_FALSE(Enabled(D::kClear));
}

TEST_F(Stat1DlgTest, ClearAsksThenEmptiesAndForgetsTheChanges) {
    Add("5", "3");
    Add("7", "1");
    m_host.m_messageAnswers = {IDNO};
    Press(D::kClear);
    EXPECT_EQ(m_host.m_messages.back().text, "Are you sure you want to delete all data?");
    EXPECT_EQ(Rows(), "7|1 5|3");
    m_host.m_messageAnswers = {IDYES};
    Press(D::kClear);
    EXPECT_EQ(Rows(), "");
    EXPECT_EQ(m_dlg->Caption(D::kTotal), "0");
    for (int id : {int(D::kClear), int(D::kSave), int(D::kEdit), int(D::kDelete), int(S::kSumX)}) {
        EXPECT_FALSE(Enabled(id)) << id;
    }
    // Clearing also resets the changed state, so the mode switches without the offer to save.
    m_dlg->OnMenuCommand(Cmd::kModeCalculator);  // no question
    EXPECT_EQ(m_frame.m_switches, 1);
}

TEST_F(Stat1DlgTest, HeaderSortsAscendingThenDescending) {
    for (const char* x : {"3", "-1", "10", "2.5"}) {
        Add(x, "1");
    }
    Add("3", "7");
    ClickHeader(0);
    // The order is numeric: sorted as texts, 10 would come before 2.5.
    EXPECT_EQ(Rows().toStdString(), "-1|1 2.5|1 3|1 3|7 10|1");
    ClickHeader(0);
    // A second click gives the exact reverse, equal X values included: 3|1 3|7 becomes 3|7 3|1.
    EXPECT_EQ(Rows().toStdString(), "10|1 3|7 3|1 2.5|1 -1|1");
    ClickHeader(1);
    // Sorted by count, only the last row is certain, since the other four all have count 1;
    // section(' ', 4) picks that fifth row.
    EXPECT_EQ(Rows().section(' ', 4), "3|7");
}

TEST_F(Stat1DlgTest, MemoryPopupStoresAndRecalls) {
    Add("5", "3");
    Add("7", "1");
    Press(S::kMean);
    QString stored;
    m_host.m_popupCommands = {D::kStoreMemVar};
    // Reads the value offered for storing and then rejects the dialog, so the test looks at the
    // text without completing the store.
    m_host.m_modalScripts.push_back([&](QDialog& dlg) {
        stored = static_cast<CMemVarDlg&>(dlg).m_valueText;
        return int(QDialog::Rejected);
    });
    Press(D::kMem);
    EXPECT_EQ(PopupTexts(0), (QStringList{"ReCall MemVar", "Store MemVar"}));
    EXPECT_EQ(m_host.m_popups[0].point, QPoint(190, 220));
    EXPECT_EQ(m_host.m_popups[0].align, PopupAlign::Right);
    EXPECT_EQ(stored, "5.5");

    // A character beyond one byte reads as "?", not as its low byte (U+0132 would be "2").
    struct Recall {
        QString text;
        QString x;
    } recalls[] = {
        {"1234.5abc", "1234.5"},
        {QString::fromUtf8("7\u0132"), "7"},
        {QString::fromUtf8("\u05315"), "0"},
    };
    // Recall takes the number at the start of the text and stops at the first character that
    // cannot belong to it. The third text starts with U+0531, whose low byte is "1": read bytewise
    // it would give 15, but here no number is found and X becomes 0.
    for (const Recall& r : recalls) {
        m_host.m_popupCommands = {D::kRecallMemVar};
        m_host.m_modalScripts.push_back([&r](QDialog& dlg) {
            static_cast<CMemVarDlg&>(dlg).m_recalledText = r.text;
            return int(QDialog::Accepted);
        });
        Press(D::kMem);
        EXPECT_EQ(Text(D::kX), r.x) << r.text.toStdString();
    }
}

TEST_F(Stat1DlgTest, StoreIsLeftOutAfterAResultThatCannotBeShown) {
    Add("1e300", "1");
    Add("1e300", "1");
    // The square of 1e300 is 1e600, beyond the largest double of about 1.8e308. There is then no
    // value to store, and the popup offers only the recall.
    Press(S::kSumX2);
    EXPECT_EQ(Result(), kOverflow);
    m_host.m_popupCommands = {0};
    Press(D::kMem);
    EXPECT_EQ(PopupTexts(0), QStringList{"ReCall MemVar"});
}

TEST_F(Stat1DlgTest, SaveAndLoadKeepTheRowsAndTheirOrder) {
    Add("2.5", "3");
    Add("7", "1");
    const QString path = Path("data.txt");
    m_host.m_fileNames = {path};
    Press(D::kSave);
    EXPECT_TRUE(m_host.m_fileDialogs.back().save);
    EXPECT_EQ(m_host.m_fileDialogs.back().filter, "TXT(*.txt)");
    // The file has one line per row from top to bottom, with a tab between value and count and
    // CRLF at the end.
    EXPECT_EQ(Contents(path), "7\t1\r\n2.5\t3\r\n");
    EXPECT_FALSE(m_dlg->Data().Modified());

    m_host.m_messageAnswers = {IDYES};
    // The list is emptied so that the rows seen after loading can only come from the file. The
    // save has reset the changed state, so the one question here is the one Clear asks.
    Press(D::kClear);
    m_host.m_fileNames = {path};
    Press(D::kLoad);
    // Loading keeps the order of the file, although rows added by hand go on top.
    EXPECT_EQ(Rows(), "7|1 2.5|3");
    EXPECT_EQ(m_dlg->Caption(D::kTotal), "4");
    EXPECT_TRUE(Enabled(S::kSumX));
}

TEST_F(Stat1DlgTest, LoadAndSaveRunOffTheWindowAndACancelChangesNothing) {
    Add("2.5", "3");
    const QString path = Path("data.txt");
    Write(path, "9\t2\r\n");
    m_host.m_cancelLongWork = true;
    // The single answer is for the offer to save before loading; Save itself asks nothing.
    m_host.m_messageAnswers = {IDNO};
    m_host.m_fileNames = {path};
    Press(D::kLoad);
    m_host.m_fileNames = {Path("other.txt")};
    Press(D::kSave);
    EXPECT_EQ(m_host.m_longWorks, (QStringList{"Loading data...", "Saving data..."}));
    // Answering No to that offer does not discard anything yet: when the load is then cancelled,
    // the rows and their changed state are as before.
    EXPECT_EQ(Rows(), "2.5|3");
    EXPECT_TRUE(m_dlg->Data().Modified());
    EXPECT_FALSE(QFile::exists(Path("other.txt")));
    EXPECT_EQ(m_host.MessageTexts(), QStringList{"Do you want to save changes to Data?"});
}

TEST_F(Stat1DlgTest, LoadedButtonsFollowTheRowCount) {
    for (const char* x : {"1", "2", "3", "4", "5"}) {
        Add(x, "1");
    }
    const QString path = Path("one.txt");
    Write(path, "9\t2\r\n");
    m_host.m_messageAnswers = {IDNO};  // do not save the five rows
    m_host.m_fileNames = {path};
    Press(D::kLoad);
    EXPECT_EQ(m_host.m_messages.back().text, "Do you want to save changes to Data?");
    EXPECT_EQ(Rows(), "9|2");
    EXPECT_TRUE(Enabled(D::kSave));
    EXPECT_TRUE(Enabled(D::kClear));
    // Five rows had switched the results on; the single loaded row must switch them off again,
    // even with a count of 2.
    EXPECT_FALSE(Enabled(S::kSumX));
}

TEST_F(Stat1DlgTest, RefusedFileLeavesTheListAsItWas) {
    Add("5", "3");
    const QString path = Path("bad.txt");
    // The first line is not a number, so the whole file is refused, including the valid row after
    // it.
    Write(path, "Temperature\r\n20\t1\r\n");
    for (const QString& file : {path, Path("missing.txt")}) {
        m_host.m_fileNames = {file};
        // Two answers per file: No to the offer to save, then OK to the error. The offer returns
        // for the second file because the refused load left the list marked as changed.
        m_host.m_messageAnswers = {IDNO, IDOK};  // not saved first
        Press(D::kLoad);
        EXPECT_EQ(m_host.m_messages.back().text, "File Error");
        EXPECT_EQ(m_host.m_messages.back().icon, MsgIcon::Stop);
        EXPECT_EQ(Rows(), "5|3");
        EXPECT_EQ(m_dlg->Caption(D::kTotal), "3");
    }
}

// A file with more rows than a list holds is refused whole, before it is read.
TEST_F(Stat1DlgTest, FileWithTooManyRowsIsRefused) {
    Add("5", "3");
    const QString path = Path("big.txt");
    std::string data;
    data.reserve(4 * (CStatList::kMaxRows + 1));
    // The <= writes one row more than the limit, so this is the smallest file that must be
    // refused. Each row takes four bytes, as reserved above.
    for (size_t i = 0; i <= CStatList::kMaxRows; ++i) {
        data += "1 1\n";
    }
    Write(path, data);
    m_host.m_fileNames = {path};
    m_host.m_messageAnswers = {IDNO, IDOK};
    Press(D::kLoad);
    EXPECT_EQ(m_host.m_messages.back().text, path + " has more than 5000000 rows.");
    EXPECT_EQ(m_host.m_messages.back().icon, MsgIcon::Stop);
    EXPECT_EQ(Rows(), "5|3");
    EXPECT_EQ(m_dlg->Caption(D::kTotal), "3");
}

TEST_F(Stat1DlgTest, ModeSwitchOffersToSaveChangedData) {
    Add("5", "1");
    Add("7", "1");
    const QString path = Path("saved.txt");
    m_host.m_messageAnswers = {IDYES};
    m_host.m_fileNames = {path};
    m_dlg->OnMenuCommand(Cmd::kModeGrapher);
    EXPECT_EQ(m_host.MessageTexts(), QStringList{"Do you want to save changes to Data?"});
    EXPECT_EQ(m_host.m_messages.back().icon, MsgIcon::Question);
    // Yes leads through the save dialog first, and the switch follows only once the file is
    // written.
    EXPECT_EQ(Contents(path), "7\t1\r\n5\t1\r\n");
    EXPECT_EQ(m_frame.m_mode, Mode::kGrapher);
    EXPECT_EQ(m_frame.m_switches, 1);
}

TEST_F(Stat1DlgTest, FailedSaveKeepsTheModeAndTheChanges) {
    Add("5", "1");
    Add("7", "1");
    // The directory does not exist, so the file cannot be created and the save fails.
    const QString unwritable = Path("no-such-directory/data.txt");
    m_host.m_messageAnswers = {IDYES, IDOK};
    m_host.m_fileNames = {unwritable};
    m_dlg->OnMenuCommand(Cmd::kExit);
    EXPECT_EQ(m_host.MessageTexts(),
              (QStringList{"Do you want to save changes to Data?", "File Error"}));
    // A failed save counts as not being allowed to leave: the exit is dropped and the data stays
    // marked as changed.
    EXPECT_EQ(m_frame.m_exits, 0);
    EXPECT_TRUE(m_dlg->Data().Modified());
    // Asked again next time; No lets it go.
    m_host.m_messageAnswers = {IDNO};
    m_dlg->OnMenuCommand(Cmd::kExit);
    EXPECT_EQ(m_frame.m_exits, 1);
}

TEST_F(Stat1DlgTest, FailedSaveStopsTheLoadThatOfferedIt) {
    Add("5", "1");
    Add("7", "1");
    m_host.m_messageAnswers = {IDYES, IDOK};
    // The single file name is used up by the save dialog; the load must stop before it asks for a
    // second one.
    m_host.m_fileNames = {Path("no-such-directory/data.txt")};
    Press(D::kLoad);
    EXPECT_EQ(m_host.MessageTexts(),
              (QStringList{"Do you want to save changes to Data?", "File Error"}));
    ASSERT_EQ(m_host.m_fileDialogs.size(), 1u);  // no open dialog after it
    EXPECT_EQ(Rows(), "7|1 5|1");
}

// Every way out of a changed list asks, whatever its count; Cancel stays in the mode with
// the data, No lets it go, and a list without changes or rows goes without a word.
TEST_F(Stat1DlgTest, EveryWayOutAsksAndCancelStays) {
    struct Case {
        int command;
        int answer;
        bool left;
    };
    const Case cases[] = {
        {Cmd::kModeMatrix, IDCANCEL, false},
        {Cmd::kModeMatrix, IDNO, true},
        {Cmd::kModeCalculator, IDCANCEL, false},
        {Cmd::kModeGrapher, IDNO, true},
        {Cmd::kModeStat2, IDCANCEL, false},
        {Cmd::kExit, IDCANCEL, false},
        {Cmd::kExit, IDNO, true},
    };
    Add("5", "1");  // total count 1
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        SCOPED_TRACE(c.answer);
        m_host.m_messages.clear();
        m_host.m_messageAnswers = {c.answer};
        // The counters run on over all cases, so each case compares with their values before the
        // command. Adding both covers leaving by a mode switch as well as by exit.
        const int switches = m_frame.m_switches;
        const int exits = m_frame.m_exits;
        m_dlg->OnMenuCommand(c.command);
        EXPECT_EQ(m_host.MessageTexts(), QStringList{"Do you want to save changes to Data?"});
        EXPECT_EQ(m_host.m_messages.back().buttons, MsgButtons::YesNoCancel);
        EXPECT_EQ(m_frame.m_switches + m_frame.m_exits - switches - exits, c.left ? 1 : 0);
        // The frame here only records the switch, so the same dialog goes on to the next case.
        // Answering No leaves the list and its changed state alone, which is why every later case
        // is asked again.
        EXPECT_EQ(Rows(), "5|1");
    }
    m_host.m_messages.clear();
    m_dlg->OnMenuCommand(Cmd::kModeStat1);  // its own mode does nothing
    EXPECT_TRUE(m_host.m_messages.empty());
    m_host.m_messageAnswers = {IDYES};
    Press(D::kClear);
    m_host.m_messages.clear();
    m_dlg->OnMenuCommand(Cmd::kModeMatrix);  // no rows, nothing to ask
    EXPECT_TRUE(m_host.m_messages.empty());
}

TEST_F(Stat1DlgTest, ASaveCancelledAfterYesKeepsTheMode) {
    Add("5", "1");
    m_host.m_messageAnswers = {IDYES};
    // An empty file name stands for a cancelled save dialog. Nothing was saved after the Yes, so
    // the dialog stays in its mode and the changes stay pending.
    m_host.m_fileNames = {QString()};
    m_dlg->OnMenuCommand(Cmd::kModeGrapher);
    EXPECT_EQ(m_frame.m_switches, 0);
    EXPECT_TRUE(m_dlg->Data().Modified());
}

// Typed without an extension, the name gets the filter's, which its own Load lists.
TEST_F(Stat1DlgTest, SaveAddsTheFiltersExtension) {
    Add("5", "2");
    for (const char* name : {"s1", "s2.dat"}) {
        m_host.m_fileNames = {Path(name)};
        Press(D::kSave);
    }
    // Only a name without an extension is completed: s1 becomes s1.txt, while s2.dat is kept as
    // typed.
    EXPECT_EQ(Contents(Path("s1.txt")), "5\t2\r\n");
    EXPECT_EQ(Contents(Path("s2.dat")), "5\t2\r\n");
    EXPECT_EQ(m_host.m_fileDialogs[0].filter, "TXT(*.txt)");
    EXPECT_EQ(m_host.m_fileDialogs[0].defaultSuffix, "txt");
}

}  // namespace
