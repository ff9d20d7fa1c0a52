/*
 * Tests the macro editor, the macro list, the macro key and the way from a stored macro to a
 * calculated value. Dialogs run modally through a scripted host: a test queues a script and the
 * answers for message boxes and popups, then RunModal calls the script with the open dialog. The
 * editor switches between browsing, where the fields are locked, and editing, where the list is
 * locked. Saved records go into a profile, from which the list dialog and the evaluation read them
 * again. Queued scripts and answers must be in place before the press that uses them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "engine/CalcEngine.h"
#include "engine/FormulaEngine.h"
#include "macros/MacroEditDlg.h"
#include "macros/MacroExpansion.h"
#include "macros/MacroListDlg.h"
#include "macros/MacroStore.h"
#include "memory/MemVarDlg.h"
#include "platform/ExpressionLine.h"
#include "platform/ScriptedHost.h"
#include "profile/MemoryProfile.h"
#include "profile/SettingsProfile.h"

namespace {

using Host = CScriptedHost;
using Dlg = CMacroEditDlg;

// Writes the records to consecutive slots from 0 and then the count. The count is stored
// separately, so records without it would not be listed.
void Fill(IProfile& profile, std::initializer_list<MacroRecord> records) {
    CMacroStore store(profile);
    int i = 0;
    for (const MacroRecord& r : records) {
        store.Write(i++, r);
    }
    store.WriteCount(i);
}

const MacroRecord kSq{"sq", "TYPE1 : F(X)", "x^2"};
const MacroRecord kArea{"area", "TYPE2 : F(X,Y)", "x*y/2"};
const MacroRecord kVol{"v", "TYPE3 : F(X,Y,Z)", "x*y*z"};

// Gives null if the control is of another class than asked for; the callers use the result at
// once, so the class must fit the id.
template <class T>
T* Ctl(QWidget& d, int id) {
    return qobject_cast<T*>(Host::FindControl(d, id));
}

QStringList Lines(QWidget& d, int id) {
    QStringList lines;
    auto* list = Ctl<QListWidget>(d, id);
    for (int i = 0; i < list->count(); ++i) {
        lines << list->item(i)->text();
    }
    return lines;
}

// The buttons shown, in id order.
std::vector<int> Shown(QWidget& d) {
    std::vector<int> shown;
    for (int id : {Dlg::kNew, Dlg::kEdit, Dlg::kDelete, Dlg::kSave, Dlg::kClose, Dlg::kCancel,
                   Dlg::kMem, Dlg::kVariables, Dlg::kFunctions}) {
        // isHidden tells whether the button itself was hidden, whereas isVisible would also be
        // false whenever its dialog is not on screen.
        if (!Host::FindControl(d, id)->isHidden()) {
            shown.push_back(id);
        }
    }
    return shown;
}

// While a macro is edited, New, Edit, Delete and Close make way for Save and Cancel, so the list
// can't change under an unfinished edit.
const std::vector<int> kEditState = {Dlg::kSave, Dlg::kCancel, Dlg::kMem, Dlg::kVariables,
                                     Dlg::kFunctions};

struct Fields {
    QString name;
    QString type;
    QString formula;
    // EXPECT_EQ compares whole field sets with this and prints them with the stream operator
    // below.
    bool operator==(const Fields&) const = default;
};

Fields FieldsOf(QWidget& d) {
    return {Ctl<QLineEdit>(d, Dlg::kName)->text(), Ctl<QComboBox>(d, Dlg::kType)->currentText(),
            Ctl<QPlainTextEdit>(d, Dlg::kFormula)->toPlainText()};
}

// A negative type leaves the type box alone, which is how the tests reach Save without a type
// chosen.
void Type(QWidget& d, const QString& name, int type, const QString& formula) {
    Host::SetText(d, Dlg::kName, name);
    if (type >= 0) {
        Host::Choose(d, Dlg::kType, type);
    }
    Host::SetText(d, Dlg::kFormula, formula);
}

std::ostream& operator<<(std::ostream& os, const Fields& f) {
    return os << f.name.toStdString() << " | " << f.type.toStdString() << " | "
              << f.formula.toStdString();
}

class MacroEditDlgTest : public ::testing::Test {
protected:
    // Runs the editor with the count in the store and the script; returns the count handed back.
    int Run(const std::function<void(QDialog&)>& script) {
        CMacroEditDlg dlg(m_profile, m_host, CLogicalScreen());
        // The editor doesn't start from the stored count by itself here: the caller hands it over
        // in m_count and reads the changed value from there afterwards.
        dlg.m_count = CMacroStore(m_profile).ReadCount();
        // The lambda refers to the script by reference. That holds because RunModal calls it
        // before this function returns.
        m_host.m_modalScripts.push_back([&](QDialog& d) {
            // Focus moves only inside the active window.
            d.activateWindow();
            QApplication::processEvents();
            script(d);
            return d.result();
        });
        m_host.RunModal(dlg);
        return dlg.m_count;
    }

    CMemoryProfile m_profile;
    Host m_host;
};

// With an empty store only New and Close are offered. Type row 1 is the one with two arguments,
// which is why the list shows (X,Y). Name and formula are stored without their outer blanks, and
// the blank inside the name stays.
TEST_F(MacroEditDlgTest, FirstMacroOnAnEmptyStore) {
    const int count = Run([&](QDialog& d) {
        EXPECT_EQ(Ctl<QLabel>(d, Dlg::kListCaption)->text(), "List(0/60)");
        EXPECT_EQ(Shown(d), (std::vector<int>{Dlg::kNew, Dlg::kClose}));
        EXPECT_FALSE(Host::FindControl(d, Dlg::kName)->isEnabled());
        Host::Press(d, Dlg::kNew);
        EXPECT_EQ(Shown(d), kEditState);
        EXPECT_FALSE(Host::FindControl(d, Dlg::kList)->isEnabled());
        EXPECT_TRUE(Host::FindControl(d, Dlg::kFormula)->isEnabled());
        Type(d, "  my area ", 1, " x*y/2 ");
        Host::Press(d, Dlg::kSave);
        EXPECT_EQ(Lines(d, Dlg::kList), QStringList{"my area(X,Y)"});
        EXPECT_EQ(Ctl<QLabel>(d, Dlg::kListCaption)->text(), "List(1/60)");
        EXPECT_EQ(Shown(d), (std::vector<int>{Dlg::kNew, Dlg::kEdit, Dlg::kDelete, Dlg::kClose}));
        EXPECT_EQ(FieldsOf(d), (Fields{"my area", "TYPE2 : F(X,Y)", "x*y/2"}));
        Host::Press(d, Dlg::kClose);
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    EXPECT_EQ(count, 1);
    // The store is already up to date at this point; Save wrote both the record and the count.
    EXPECT_EQ(m_profile.GetProfileInt("MacroInfo", "TotalNumber", 0), 1);
    EXPECT_EQ(CMacroStore(m_profile).Read(0).name, "my area");
    EXPECT_EQ(CMacroStore(m_profile).Read(0).formula, "x*y/2");
    EXPECT_GT(m_host.m_inputPanelShows, 0);
    EXPECT_GT(m_host.m_inputPanelHides, 0);
}

TEST_F(MacroEditDlgTest, SaveFailuresShowTheirMessageAndMoveTheFocus) {
    Fill(m_profile, {kSq, kArea});
    // The focus column names the field to correct. The fourth case relies on New leaving the type
    // box empty. The last two compare the formula with the type: Y is not an argument of TYPE1,
    // and TYPE2 needs X as well as Y.
    struct Case {
        const char* name;
        int type;
        const char* formula;
        const char* message;
        int focus;
    } cases[] = {
        {"   ", 0, "x", "Macro Name is NULL", Dlg::kName},
        {"a(b", 0, "x", "Can not use '(',')',':' in Macro Name.", Dlg::kName},
        {"area", 0, "x", "area exists already.", Dlg::kName},
        {"g", -1, "x", "Argument Type is NULL", Dlg::kType},
        {"g", 0, " ", "Macro Expression is NULL", Dlg::kFormula},
        {"g", 0, "x+y", "Can not use variable Y", Dlg::kFormula},
        {"g", 1, "y", "Argument error : Missing variable X", Dlg::kFormula},
    };
    Run([&](QDialog& d) {
        for (const Case& c : cases) {
            Host::Press(d, Dlg::kNew);
            Type(d, c.name, c.type, c.formula);
            // The host needs an answer ready for the message box that Save is about to open.
            m_host.m_messageAnswers.push_back(IDOK);
            Host::Press(d, Dlg::kSave);
            ASSERT_FALSE(m_host.m_messages.empty());
            EXPECT_EQ(m_host.m_messages.back().text, c.message);
            EXPECT_EQ(m_host.m_messages.back().icon, MsgIcon::Stop);
            EXPECT_EQ(QApplication::focusWidget(), Host::FindControl(d, c.focus)) << c.message;
            // A refused Save stays in the editing state, so the entries can be corrected; Cancel
            // then leads back for the next case.
            EXPECT_EQ(Shown(d), kEditState) << c.message;
            Host::Press(d, Dlg::kCancel);
        }
    });
    EXPECT_EQ(m_host.m_messages.size(), std::size(cases));
    EXPECT_EQ(m_profile.GetProfileInt("MacroInfo", "TotalNumber", 0), 2);
}

TEST_F(MacroEditDlgTest, EditInPlaceAndCancel) {
    Fill(m_profile, {kSq, kArea});
    // One answer is enough, since only the first Save in this script is refused.
    m_host.m_messageAnswers = {IDOK};
    Run([&](QDialog& d) {
        EXPECT_EQ(Lines(d, Dlg::kList), QStringList({"sq(X)", "area(X,Y)"}));
        EXPECT_EQ(FieldsOf(d), (Fields{"sq", "TYPE1 : F(X)", "x^2"}));  // record 0 at opening
        Host::Choose(d, Dlg::kList, 1);
        EXPECT_EQ(FieldsOf(d), (Fields{"area", "TYPE2 : F(X,Y)", "x*y/2"}));

        Host::Press(d, Dlg::kEdit);
        // The record being edited is area, so sq belongs to another macro and is refused. Cancel
        // must bring back the stored fields and keep row 1 selected.
        Type(d, "sq", 1, "x*y");
        Host::Press(d, Dlg::kSave);  // another macro's name
        EXPECT_EQ(m_host.MessageTexts().back(), "sq exists already.");
        Host::Press(d, Dlg::kCancel);
        EXPECT_EQ(FieldsOf(d), (Fields{"area", "TYPE2 : F(X,Y)", "x*y/2"}));
        EXPECT_EQ(Ctl<QListWidget>(d, Dlg::kList)->currentRow(), 1);

        Host::Press(d, Dlg::kEdit);
        // The check for an existing name has to skip the record being edited, or no formula could
        // be changed without renaming the macro.
        Type(d, "area", 2, "x*y*z/2");  // its own name
        Host::Press(d, Dlg::kSave);
        EXPECT_EQ(Lines(d, Dlg::kList), QStringList({"sq(X)", "area(X,Y,Z)"}));
        EXPECT_EQ(Ctl<QListWidget>(d, Dlg::kList)->currentRow(), 1);

        Host::Press(d, Dlg::kNew);
        Type(d, "x", 0, "x");
        Host::Press(d, Dlg::kCancel);  // back to the selected line
        EXPECT_EQ(FieldsOf(d), (Fields{"area", "TYPE3 : F(X,Y,Z)", "x*y*z/2"}));
    });
    EXPECT_EQ(CMacroStore(m_profile).Read(1).formula, "x*y*z/2");
    EXPECT_EQ(m_profile.GetProfileInt("MacroInfo", "TotalNumber", 0), 2);
}

// With 60 records New is hidden, but Edit is still offered. The limit is checked on every Save
// without regard to whether it adds a record, so saving an unchanged macro is refused too.
TEST_F(MacroEditDlgTest, SixtyMacrosRefuseEvenAnEdit) {
    CMacroStore store(m_profile);
    for (int i = 0; i < 60; ++i) {
        store.Write(i, {"m" + std::to_string(i), "TYPE1 : F(X)", "x"});
    }
    store.WriteCount(60);
    m_host.m_messageAnswers = {IDOK};
    Run([&](QDialog& d) {
        EXPECT_EQ(Ctl<QLabel>(d, Dlg::kListCaption)->text(), "List(60/60)");
        EXPECT_EQ(Shown(d), (std::vector<int>{Dlg::kEdit, Dlg::kDelete, Dlg::kClose}));
        Host::Press(d, Dlg::kEdit);
        Host::Press(d, Dlg::kSave);
        Host::Press(d, Dlg::kCancel);
    });
    EXPECT_EQ(m_host.MessageTexts(), QStringList{"Maximum of macro is 60"});
}

TEST_F(MacroEditDlgTest, DeleteRenumbers) {
    Fill(m_profile, {kSq, kArea, kVol});
    // One answer for each of the four presses of Delete, in that order.
    m_host.m_messageAnswers = {IDNO, IDYES, IDYES, IDYES};
    const int count = Run([&](QDialog& d) {
        Host::Choose(d, Dlg::kList, 1);
        Host::Press(d, Dlg::kDelete);  // No
        EXPECT_EQ(Lines(d, Dlg::kList).size(), 3);
        // Macros are numbered without gaps, so the records behind the deleted one move down a
        // slot. The selection stays on row 1, which now holds v.
        Host::Press(d, Dlg::kDelete);  // Yes: the third moves up and is shown
        EXPECT_EQ(Lines(d, Dlg::kList), QStringList({"sq(X)", "v(X,Y,Z)"}));
        EXPECT_EQ(Ctl<QListWidget>(d, Dlg::kList)->currentRow(), 1);
        EXPECT_EQ(FieldsOf(d), (Fields{"v", "TYPE3 : F(X,Y,Z)", "x*y*z"}));
        EXPECT_EQ(Ctl<QLabel>(d, Dlg::kListCaption)->text(), "List(2/60)");
        Host::Press(d, Dlg::kDelete);  // the last line: the new last one is shown
        EXPECT_EQ(FieldsOf(d), (Fields{"sq", "TYPE1 : F(X)", "x^2"}));
        Host::Press(d, Dlg::kDelete);  // the only one
        EXPECT_EQ(Lines(d, Dlg::kList), QStringList{});
        EXPECT_EQ(FieldsOf(d), (Fields{"", "", ""}));
        EXPECT_EQ(Shown(d), (std::vector<int>{Dlg::kNew, Dlg::kClose}));
        EXPECT_EQ(Ctl<QLabel>(d, Dlg::kListCaption)->text(), "List(0/60)");
        Host::Press(d, Dlg::kClose);
    });
    EXPECT_EQ(count, 0);
    EXPECT_EQ(m_host.MessageTexts().front(), "Are you sure you want to delete the selected macro?");
    EXPECT_EQ(m_host.m_messages.front().icon, MsgIcon::Question);
    // The default of -1 tells a stored count of 0 from a count that was never written.
    EXPECT_EQ(m_profile.GetProfileInt("MacroInfo", "TotalNumber", -1), 0);
    // The slot that became free keeps its key with an empty name. The count, not the presence of
    // the key, says how many macros exist.
    EXPECT_TRUE(m_profile.Has("Macro0", "Name"));
    EXPECT_EQ(m_profile.Raw("Macro0", "Name"), "");
}

TEST_F(MacroEditDlgTest, VariablesPopupByType) {
    // The popup offers the variables the type allows, and all three while no type is chosen. Its
    // commands count from 1, so 2 means Y; 0 means that the popup was closed without a choice. The
    // shorter the menu, the lower its anchor: 138 for three items, 154 for two, 173 for one.
    struct Case {
        int type;
        int anchorY;
        QStringList items;
        int choice;
        const char* formula;
    } cases[] = {
        {0, 173, {"X"}, 1, "2*x"},
        {1, 154, {"X", "Y"}, 2, "2*y"},
        {2, 138, {"X", "Y", "Z"}, 3, "2*z"},
        {-1, 138, {"X", "Y", "Z"}, 0, "2*"},  // no type yet; nothing chosen
    };
    Run([&](QDialog& d) {
        for (const Case& c : cases) {
            Host::Press(d, Dlg::kNew);
            Type(d, "f", c.type, "2*");
            // The variable goes in at the caret, which therefore has to stand behind "2*".
            Ctl<QPlainTextEdit>(d, Dlg::kFormula)->moveCursor(QTextCursor::End);
            m_host.m_popupCommands.push_back(c.choice);
            Host::Press(d, Dlg::kVariables);
            const Host::Popup& popup = m_host.m_popups.back();
            QStringList items;
            for (const MenuItem& item : popup.items) {
                items << item.text;
            }
            EXPECT_EQ(items, c.items) << c.formula;
            EXPECT_EQ(popup.point, QPoint(83, c.anchorY)) << c.formula;
            EXPECT_EQ(Ctl<QPlainTextEdit>(d, Dlg::kFormula)->toPlainText(), c.formula);
            Host::Press(d, Dlg::kCancel);
        }
    });
}

TEST_F(MacroEditDlgTest, FunctionPopupEditsLikeTheKeys) {
    // The selection from selStart to selEnd is what the function is applied to; equal values mean
    // only a caret. A selected 8 becomes (8)^(1/) with the caret at 7, before the closing bracket
    // where the root's degree belongs. With nothing selected, the root, X! and nPr attach to the
    // text before the caret without brackets. Pi replaces the selection: the 2 of 2*x gives Pi*x.
    struct Case {
        const char* item;
        const char* text;
        int selStart, selEnd;
        const char* formula;
        int caret;
    } cases[] = {
        {"SIN(X)", "x", 0, 1, "sin(x)", 6},
        {"ABS(X)", "", 0, 0, "abs()", 4},
        {"XthR(X)", "8", 0, 1, "(8)^(1/)", 7},
        {"XthR(X)", "x", 1, 1, "x^(1/)", 5},
        {"X!", "x", 1, 1, "x!", 2},
        {"nCr", "x", 0, 1, "(x)C", 4},
        {"%", "x", 0, 1, "(x)%", 4},
        {"nPr", "x", 1, 1, "xP", 2},
        {"Pi", "2*x", 0, 1, "Pi*x", 2},
    };
    Run([&](QDialog& d) {
        Host::Press(d, Dlg::kNew);
        auto* formula = Ctl<QPlainTextEdit>(d, Dlg::kFormula);
        for (const Case& c : cases) {
            formula->setPlainText(c.text);
            QTextCursor cursor = formula->textCursor();
            cursor.setPosition(c.selStart);
            cursor.setPosition(c.selEnd, QTextCursor::KeepAnchor);
            // textCursor returns a copy, so the selection takes effect only when the copy is set
            // again.
            formula->setTextCursor(cursor);
            int command = 0;
            int n = 0;
            // The popup is opened twice. The first time it is closed with 0, just to learn the
            // command number that belongs to the item's text; the second time that number is
            // chosen.
            m_host.m_popupCommands.push_back(0);
            Host::Press(d, Dlg::kFunctions);
            for (const MenuItem& item : m_host.m_popups.back().items) {
                // Command 0 marks a separator. The menu's 24 entries contain two of them, which
                // leaves 22 functions.
                if (item.command != 0) {
                    ++n;
                    if (item.text == c.item) {
                        command = item.command;
                    }
                }
            }
            EXPECT_EQ(n, 22);
            m_host.m_popupCommands.push_back(command);
            Host::Press(d, Dlg::kFunctions);
            EXPECT_EQ(formula->toPlainText(), c.formula) << c.item;
            EXPECT_EQ(formula->textCursor().position(), c.caret) << c.item;
        }
    });
    QStringList texts;
    for (const MenuItem& item : m_host.m_popups.front().items) {
        texts << (item.command == 0 ? QString("-") : item.text);
    }
    EXPECT_EQ(texts, QStringList({"ABS(X)",  "ACOS(X)", "ASIN(X)", "ATAN(X)", "COS(X)",  "COSH(X)",
                                  "EXP(X)",  "FRAC(X)", "INT(X)",  "LN(X)",   "LOG(X)",  "SIN(X)",
                                  "SINH(X)", "SQRT(X)", "TAN(X)",  "TANH(X)", "XthR(X)", "-",
                                  "%",       "X!",      "nPr",     "nCr",     "-",       "Pi"}));
    EXPECT_EQ(m_host.m_popups.front().point, QPoint(110, 138));
}

TEST_F(MacroEditDlgTest, MemInsertsARecalledValue) {
    m_profile.WriteProfileString("MemoryVar", "Var2", "3.14");
    Run([&](QDialog& d) {
        // This script is queued while the editor's own is running, so it is the next one in line
        // when Mem opens the second dialog.
        m_host.m_modalScripts.push_back([](QDialog& memvar) {
            EXPECT_EQ(Ctl<QPushButton>(memvar, CMemVarDlg::kOk)->text(), "Recall");
            // Row 2 belongs to Var2, the value stored above.
            Host::Choose(memvar, CMemVarDlg::kList, 2);
            Host::Press(memvar, CMemVarDlg::kOk);
            return memvar.result();
        });
        Host::Press(d, Dlg::kNew);
        Host::SetText(d, Dlg::kFormula, "x*");
        Ctl<QPlainTextEdit>(d, Dlg::kFormula)->moveCursor(QTextCursor::End);
        Host::Press(d, Dlg::kMem);
        EXPECT_EQ(Ctl<QPlainTextEdit>(d, Dlg::kFormula)->toPlainText(), "x*3.14");
    });
    // The editor's own modal ran first, then the memory variables inside it.
    ASSERT_EQ(m_host.m_modals.size(), 2u);
    EXPECT_EQ(m_host.m_modals[1].className, "CMemVarDlg");
}

TEST_F(MacroEditDlgTest, LimitsAndClipboard) {
    Fill(m_profile, {kSq});
    Run([&](QDialog& d) {
        auto* name = Ctl<QLineEdit>(d, Dlg::kName);
        auto* formula = Ctl<QPlainTextEdit>(d, Dlg::kFormula);
        EXPECT_EQ(name->maxLength(), 20);
        formula->selectAll();
        Host::Press(d, Dlg::kCut);  // browse state: only the focus moves
        EXPECT_EQ(formula->toPlainText(), "x^2");

        Host::Press(d, Dlg::kNew);
        // A text set as a whole is cut to 150 characters as well, not just typed input.
        Host::SetText(d, Dlg::kFormula, QString(160, u'1'));
        EXPECT_EQ(formula->toPlainText().size(), 150);
        Host::SetText(d, Dlg::kFormula, QString(148, u'1'));
        formula->moveCursor(QTextCursor::End);
        // After 148 characters there is room for two, so "+2" goes in and "34" is dropped.
        formula->insertPlainText("+234");  // as much as fits
        EXPECT_EQ(formula->toPlainText(), QString(148, u'1') + "+2");

        Host::SetText(d, Dlg::kFormula, "x+1");
        // Cut and Paste work on the field that has the focus, so the formula must have it first.
        formula->setFocus();
        formula->selectAll();
        Host::Press(d, Dlg::kCut);
        EXPECT_EQ(formula->toPlainText(), "");
        Host::Press(d, Dlg::kPaste);
        EXPECT_EQ(formula->toPlainText(), "x+1");
        Host::Press(d, Dlg::kCancel);
    });
}

TEST(MacroListDlg, PicksARecord) {
    CMemoryProfile profile;
    Fill(profile, {kSq, kArea, kVol});
    Host host;
    CMacroListDlg dlg(profile, host, CLogicalScreen());
    // The list shows as many records as m_count says, so it must be set before the dialog runs.
    dlg.m_count = 3;
    host.m_modalScripts.push_back([](QDialog& d) {
        EXPECT_EQ(Lines(d, CMacroListDlg::kList), QStringList({"sq(X)", "area(X,Y)", "v(X,Y,Z)"}));
        EXPECT_EQ(Ctl<QLabel>(d, CMacroListDlg::kFormula)->text(), "x^2");
        Host::Choose(d, CMacroListDlg::kList, 2);
        EXPECT_EQ(Ctl<QLabel>(d, CMacroListDlg::kFormula)->text(), "x*y*z");
        Host::Press(d, CMacroListDlg::kOk);
        return d.result();
    });
    EXPECT_EQ(host.RunModal(dlg), QDialog::Accepted);
    // The index is the record's number in the store, counted from 0, and the formula comes back
    // with it.
    EXPECT_EQ(dlg.m_selectedIndex, 2);
    EXPECT_EQ(dlg.m_formulaText, "x*y*z");

    CMacroListDlg cancelled(profile, host, CLogicalScreen());
    cancelled.m_count = 3;
    host.m_modalScripts.push_back([](QDialog& d) {
        Host::Press(d, CMacroListDlg::kCancel);
        return d.result();
    });
    EXPECT_EQ(host.RunModal(cancelled), QDialog::Rejected);
    // -1 says that nothing was picked. The row highlighted at opening must not count as a choice
    // when the dialog is cancelled.
    EXPECT_EQ(cancelled.m_selectedIndex, -1);

    CMacroListDlg escaped(profile, host, CLogicalScreen());
    escaped.m_count = 3;
    host.m_modalScripts.push_back([](QDialog& d) {
        d.reject();  // Escape
        return d.result();
    });
    host.RunModal(escaped);
    EXPECT_EQ(escaped.m_selectedIndex, -1);
}

TEST(MacroKey, InsertsACallSkeleton) {
    CMemoryProfile profile;
    Fill(profile, {kSq, kArea, kVol});
    Host host;
    QPlainTextEdit line;
    // The skeleton has one blank place for each argument, so the commas are one fewer than the
    // arguments: none for sq, two for v.
    struct Case {
        int row;
        const char* text;
    } cases[] = {{0, "M:sq( )"}, {1, "M:area( , )"}, {2, "M:v( , , )"}};
    // The script takes the case by reference and runs within the same pass of the loop, before the
    // reference ends.
    for (const Case& c : cases) {
        host.m_modalScripts.push_back([&](QDialog& d) {
            Host::Choose(d, CMacroListDlg::kList, c.row);
            Host::Press(d, CMacroListDlg::kOk);
            return d.result();
        });
        int count = 3;
        QString open, close;
        ASSERT_TRUE(RunMacroKey(profile, host, CLogicalScreen(), nullptr, count, open, close));
        line.clear();
        // The macro key hands back the text before and after the caret. The last argument is one
        // less than the length of the opening part, and the caret ends up right behind that part,
        // ready for the first argument.
        WrapSelection(&line, open, close, static_cast<int>(open.size()) - 1);
        EXPECT_EQ(line.toPlainText(), c.text);
        EXPECT_EQ(line.textCursor().position(), open.size());  // right after the "("
    }
}

TEST(MacroKey, WithoutMacrosOpensTheEditor) {
    CMemoryProfile profile;
    Host host;
    // The answer is for the notice that no macro is saved, which comes before the editor opens.
    host.m_messageAnswers = {IDOK};
    host.m_modalScripts.push_back([](QDialog& d) {
        Host::Press(d, Dlg::kNew);
        Type(d, "sq", 0, "x^2");
        Host::Press(d, Dlg::kSave);
        Host::Press(d, Dlg::kClose);
        return d.result();
    });
    int count = 0;
    QString open, close;
    // False means there is nothing to insert, even though a macro was defined meanwhile. The count
    // is updated all the same, so the next press of the key can offer the list.
    EXPECT_FALSE(RunMacroKey(profile, host, CLogicalScreen(), nullptr, count, open, close));
    EXPECT_EQ(host.MessageTexts(), QStringList{"Not exist saved macro"});
    EXPECT_EQ(count, 1);
}

// Defined in the editor, the program ends, a new store object reads the file: the calls work.
TEST(MacroRoundTrip, ThroughTheSettingsFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Tav Calculator.conf");
    {
        // The inner block ends this profile's life before the second one is created, so the macros
        // can reach the second only through the file.
        CSettingsProfile profile(path);
        Host host;
        CMacroEditDlg dlg(profile, host, CLogicalScreen());
        host.m_modalScripts.push_back([](QDialog& d) {
            for (const MacroRecord& r : {kSq, kArea, kVol}) {
                Host::Press(d, Dlg::kNew);
                // MacroArgType turns the type text into the row of the type box that Type expects.
                Type(d, QString::fromStdString(r.name), MacroArgType(r.type),
                     QString::fromStdString(r.formula));
                Host::Press(d, Dlg::kSave);
            }
            Host::Press(d, Dlg::kClose);
            return d.result();
        });
        host.RunModal(dlg);
        EXPECT_EQ(dlg.m_count, 3);
    }
    CSettingsProfile profile(path);
    const CMacroStore store(profile);
    ASSERT_EQ(store.ReadCount(), 3);
    // Index 1 is the second macro saved, so the order of saving is the order in the file.
    EXPECT_EQ(store.GetMacroType(1), "TYPE2 : F(X,Y)");
    EXPECT_EQ(store.GetMacroType(2), "TYPE3 : F(X,Y,Z)");
    CFormulaEngine formula;
    CCalcEngine engine;
    const MacroContext context{store.ReadCount(), 1, 1};
    EXPECT_EQ(
        EvaluateWithMacros("M:sq(3)+M:area(3,4)+M:v(1,2,3)", profile, context, formula, engine),
        "");
    // 3^2 is 9, 3*4/2 is 6 and 1*2*3 is 6, together 21. The values differ in their arguments, so a
    // call that reached the wrong macro would be noticed.
    EXPECT_EQ(engine.Result(), 21);
}

}  // namespace
