/*
 * Runs the calculator dialog on a fake frame, a store in memory and a scripted host that answers
 * popups, message boxes and modal dialogs from queues. A test presses keys or sets the expression
 * line, evaluates, and reads back the line, caret, result, captions and history. Answers must be
 * queued before the press that needs them, since the popup or dialog runs within that click.
 * Frame, store and host outlive the dialog, so reopening it shows what was saved. The keyboard
 * tests at the end send real key events to the expression line and therefore need an active
 * window.
 */
#include <gtest/gtest.h>
#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTreeWidget>
#include <memory>

#include "calculator/CalcDlg.h"
#include "calculator/CalcKeypad.h"
#include "converter/ConverterDlg.h"
#include "converter/UserConvertDlg.h"
#include "macros/MacroEditDlg.h"
#include "memory/ConstantsDlg.h"
#include "memory/MemVarDlg.h"
#include "modes/Commands.h"
#include "modes/ConfigDlg.h"
#include "modes/Frame.h"
#include "platform/ScriptedHost.h"
#include "profile/MemoryProfile.h"

using namespace CalcKeys;

namespace {

// Stands in for the main window: it remembers the requested mode and counts switches, but replaces
// no dialog, so the one under test stays alive.
class CFakeFrame : public IFrame {
public:
    int Mode() const override { return m_mode; }
    void SetMode(int mode) override { m_mode = mode; }
    void SwitchMode() override { ++m_switches; }
    bool IsClosing() const override { return false; }
    void Exit() override {}
    void EndFrame() override {}
    int m_mode = 1;
    int m_switches = 0;
};

class CalcDlgTest : public testing::Test {
protected:
    void Open() {
        // The old dialog saves its settings as it is destroyed. Without this reset the new one
        // would be built, and would read the store, before the old one had written to it.
        m_dlg.reset();
        m_dlg =
            std::make_unique<CCalcDlg>(ModeContext{m_frame, m_store, m_host, CLogicalScreen(1)});
        m_dlg->show();
    }
    void TearDown() override { m_dlg.reset(); }

    // Demands a key the user could really press: click() does nothing on a disabled button but
    // does work on a hidden one, so both states are checked first.
    void Press(int id) {
        auto* b = m_dlg->ControlAs<QPushButton>(id);
        ASSERT_NE(b, nullptr) << id;
        ASSERT_TRUE(b->isEnabled()) << id;
        ASSERT_FALSE(b->isHidden()) << id;
        b->click();
    }
    void Type(const QString& text) { m_dlg->ExpressionLine()->insertPlainText(text); }
    void SetLine(const QString& text) { m_dlg->ExpressionLine()->setPlainText(text); }
    QString Line() const { return m_dlg->ExpressionLine()->toPlainText(); }
    void Select(int start, int end) {
        QTextCursor c = m_dlg->ExpressionLine()->textCursor();
        c.setPosition(start);
        // Moving the position while keeping the anchor puts the caret at the end of the selection,
        // so Select(1, 3) on "12345" marks "23" with the caret at 3. Equal arguments just place
        // the caret.
        c.setPosition(end, QTextCursor::KeepAnchor);
        m_dlg->ExpressionLine()->setTextCursor(c);
    }
    int Caret() const { return m_dlg->ExpressionLine()->textCursor().position(); }
    // Replaces the whole line, presses "=" and returns what the result line shows, which is a
    // message if the evaluation failed.
    QString Evaluate(const QString& text) {
        SetLine(text);
        Press(kEquals);
        return m_dlg->ResultText();
    }
    // Texts of the i-th popup shown since the test began, counted from 0. Entries with command 0
    // are separators and appear as "-".
    QStringList PopupTexts(size_t i) const {
        QStringList texts;
        for (const MenuItem& m : m_host.m_popups.at(i).items) {
            texts << (m.command == 0 ? QString("-") : m.text);
        }
        return texts;
    }
    QString KeyCaption(int id) const { return m_dlg->Caption(id); }
    bool Enabled(int id) const { return m_dlg->IsControlEnabled(id); }
    bool Shown(int id) const { return m_dlg->IsControlShown(id); }

    CFakeFrame m_frame;
    CMemoryProfile m_store;
    CScriptedHost m_host;
    std::unique_ptr<CCalcDlg> m_dlg;
};

TEST_F(CalcDlgTest, FirstStartDefaults) {
    Open();
    EXPECT_EQ(m_dlg->ResultText(), "0");
    EXPECT_EQ(KeyCaption(kAngle), "DEG");
    EXPECT_EQ(KeyCaption(kBase), "DEC");
    EXPECT_FALSE(Enabled(kHistory));
    EXPECT_EQ(Line(), "");
    EXPECT_EQ(m_dlg->windowTitle(), "Tav Calculator");
    EXPECT_EQ(m_dlg->m_configDlg->m_displayType, 3);
    EXPECT_EQ(m_dlg->m_configDlg->m_precision, 7);
}

TEST_F(CalcDlgTest, KeysBuildTheExpressionAndEqualsShowsTheResult) {
    Open();
    for (int id : {kDigit1, kPlus, kDigit2}) {
        Press(id);
    }
    EXPECT_EQ(Line(), "1+2");
    Press(kEquals);
    EXPECT_EQ(m_dlg->ResultText(), "3");
    // The history runs from oldest to newest, and a result is filed just before its expression.
    // The letter in brackets names the base the result was shown in.
    EXPECT_EQ(m_dlg->History().Entries(), (std::vector<std::string>{"=[D]3", "1+2"}));
    EXPECT_TRUE(Enabled(kHistory));
    // The whole line is selected for the next key.
    EXPECT_EQ(m_dlg->ExpressionLine()->textCursor().selectedText(), "1+2");
    // Evaluating the same expression again right away adds no second pair, so the count stays at
    // 2.
    Press(kEquals);
    EXPECT_EQ(m_dlg->History().Count(), 2);
}

TEST_F(CalcDlgTest, ResultsAndMessages) {
    Open();
    struct Case {
        const char* input;
        // The cases share one dialog, and the history check below depends on their order. Leading
        // blanks do not disturb the evaluation but are kept in the history, and 100c2 is 100 * 99
        // / 2 = 4950.
        const char* shown;
    } cases[] = {
        {"", "Expression is null."},
        {"   ", "Expression is null."},
        {"1/0", "Division exceeded calculation limit."},
        {"  2*3", "6"},
        {"1234567.891", "1,234,567.891"},
        {"100c2", "4,950"},
        {"sin(", "Not matched '(' and ')'."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Evaluate(c.input), c.shown) << c.input;
    }
    // Failures and empty lines record only the expression; an empty line records nothing.
    EXPECT_EQ(m_dlg->History().Entries(),
              (std::vector<std::string>{"1/0", "=[D]6", "  2*3", "=[D]1,234,567.891", "1234567.891",
                                        "=[D]4,950", "100c2", "sin("}));
}

// One edit: the starting text and selection, the keys pressed in order, then the line and caret
// they must leave. Equal selStart and selEnd mean a bare caret.
struct EditCase {
    const char* name;
    const char* text;
    int selStart, selEnd;
    std::vector<int> keys;
    const char* expected;
    int caret;
};

TEST_F(CalcDlgTest, KeyEditsOnTheSelection) {
    Open();
    // Focus is only meaningful in the active window.
    m_dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_dlg.get()));
    // Keys treat a selection differently. Plus goes behind it, times and the functions put it in
    // brackets, a digit replaces it. With "23" marked in "12345", times gives "1(23)*45" with the
    // caret at 6, right after the sign. A bracket pair left open for input has the caret inside
    // it: "(8)^(1/)" leaves it at 7, before the last bracket.
    const EditCase cases[] = {
        {"plus_after_selection", "12345", 1, 3, {kPlus}, "123+45", 4},
        {"times_wraps", "12345", 1, 3, {kTimes}, "1(23)*45", 6},
        {"parens_empty", "", 0, 0, {kParens}, "()", 1},
        {"parens_selection", "2+3", 0, 3, {kParens}, "(2+3)", 5},
        {"sin_empty", "", 0, 0, {kSin}, "sin()", 4},
        {"digit_replaces", "12345", 1, 3, {kDigit9}, "1945", 2},
        {"root_of_selection", "8", 0, 1, {kShiftOff, kSqrt}, "(8)^(1/)", 7},
        {"square_selection", "3", 0, 1, {kSquare}, "(3)^2", 5},
        {"exp_key", "2", 1, 1, {kExp, kDigit3}, "2E3", 3},
        {"backspace_at_start", "12", 0, 0, {kBackspace}, "12", 0},
        {"delete_at_end", "12", 2, 2, {kDelete}, "12", 2},
        {"backspace", "12", 2, 2, {kBackspace}, "1", 1},
        {"delete_selection", "12345", 1, 3, {kDelete}, "145", 1},
        {"clear", "12345", 2, 2, {kClear}, "", 0},
    };
    for (const EditCase& c : cases) {
        // Shift stays on after a key, so the root case would hand it on to the next one. The
        // button shown while it is on is kShiftOn; Press() would fail on it while hidden, hence
        // the test of m_shift.
        if (m_dlg->m_shift) {
            Press(kShiftOn);
        }
        SetLine(c.text);
        Select(c.selStart, c.selEnd);
        for (int k : c.keys) {
            // A key takes the focus when clicked; its handler gives it back to the line.
            m_dlg->ControlAs<QPushButton>(k)->setFocus();
            ASSERT_FALSE(m_dlg->ExpressionLine()->hasFocus()) << c.name;
            Press(k);
        }
        EXPECT_EQ(Line(), c.expected) << c.name;
        EXPECT_EQ(Caret(), c.caret) << c.name;
        EXPECT_TRUE(m_dlg->ExpressionLine()->hasFocus()) << c.name;
    }
}

TEST_F(CalcDlgTest, RootKeyComputes) {
    Open();
    SetLine("8");
    Select(0, 1);
    // Two buttons share the shift function: kShiftOff is shown while shift is off and turns it on.
    // The square root key then types a root with the degree left open, and the digit 3 lands in
    // the gap.
    Press(kShiftOff);
    Press(kSqrt);
    Press(kDigit3);
    EXPECT_EQ(Line(), "(8)^(1/3)");
    Press(kEquals);
    EXPECT_EQ(m_dlg->ResultText(), "2");
}

TEST_F(CalcDlgTest, ShiftStaysOnAcrossKeys) {
    Open();
    Press(kShiftOff);
    EXPECT_FALSE(Shown(kShiftOff));
    EXPECT_TRUE(Shown(kShiftOn));
    // Digits have no second meaning, so "2" and "3" arrive unchanged while the key between them
    // types its shifted sign.
    Press(kDigit2);
    Press(kPi);  // X!
    Press(kDigit3);
    EXPECT_EQ(Line(), "2!3");
    EXPECT_EQ(KeyCaption(kSin), "ASIN");
    EXPECT_EQ(KeyCaption(kPercent), "FRAC");
    Press(kShiftOn);
    EXPECT_EQ(KeyCaption(kSin), "SIN");
    EXPECT_EQ(KeyCaption(kTanh), "TANH");
    EXPECT_EQ(KeyCaption(kPower), "Y^X");
}

TEST_F(CalcDlgTest, AngleKeyToggles) {
    Open();
    Press(kAngle);
    EXPECT_EQ(KeyCaption(kAngle), "RAD");
    // The same result from pi and from 180 shows that the key changes the evaluation and not just
    // its own caption.
    EXPECT_EQ(Evaluate("cos pi"), "-1");
    Press(kAngle);
    EXPECT_EQ(KeyCaption(kAngle), "DEG");
    EXPECT_EQ(Evaluate("cos 180"), "-1");
}

TEST_F(CalcDlgTest, BaseSwitchShowsTheLastResultInEachBase) {
    Open();
    EXPECT_EQ(Evaluate("10+5"), "15");
    // Only the last result is converted; the line is not evaluated again. That would show: "10+5"
    // read as hexadecimal gives 15, while the 15 computed in decimal has to appear as F.
    struct Step {
        int command;
        const char* caption;
        const char* shown;
    } steps[] = {{CCalcDlg::kHexadecimal, "HEX", "F"},
                 {CCalcDlg::kBinary, "BIN", "1111"},
                 {CCalcDlg::kOctal, "OCT", "17"},
                 {CCalcDlg::kDecimal, "DEC", "15"}};
    for (const Step& s : steps) {
        m_host.m_popupCommands.push_back(s.command);
        Press(kBase);
        EXPECT_EQ(KeyCaption(kBase), s.caption);
        EXPECT_EQ(m_dlg->ResultText(), s.shown);
        EXPECT_EQ(Line(), "10+5");
    }
    // The popup lists the bases by size, which is not the order of the numbers SwitchBase() takes:
    // 1 is DEC, 2 HEX, 3 BIN and 4 OCT.
    EXPECT_EQ(PopupTexts(0), (QStringList{"Binary", "Octal", "Decimal", "Hexadecimal"}));
    EXPECT_EQ(m_host.m_popups[0].point, QPoint(80, 90));
}

TEST_F(CalcDlgTest, BaseLayouts) {
    Open();
    // Goes through HEX on purpose: the letter keys shown there have to disappear again in BIN.
    m_dlg->SwitchBase(2);
    m_dlg->SwitchBase(3);
    for (int id : {kDigit0, kDigit1, kDoubleZero}) {
        EXPECT_TRUE(Enabled(id)) << id;
    }
    for (int id : {kDigit2, kDigit7, kDigit9, kDot, kExp, kMac, kConvert, kShiftOff}) {
        EXPECT_FALSE(Enabled(id)) << id;
    }
    for (int id : {kHexA, kHexF}) {
        EXPECT_FALSE(Shown(id)) << id;
    }
    EXPECT_EQ(KeyCaption(kPercent), "NOT");
    EXPECT_EQ(KeyCaption(kPi), "AND");
    EXPECT_EQ(KeyCaption(kCombination), "OR");
    EXPECT_EQ(KeyCaption(kLog), "XOR");
    EXPECT_EQ(KeyCaption(kLn), "XNOR");
    m_dlg->SwitchBase(2);
    for (int id : {kDigit2, kDigit9, kHexA, kHexF}) {
        EXPECT_TRUE(Enabled(id) && Shown(id)) << id;
    }
    EXPECT_FALSE(Shown(kSin));
    Press(kHexF);
    Press(kHexF);
    // In the integer modes this key types the operator with a blank on either side, which keeps it
    // apart from the hexadecimal digits around it.
    Press(kPi);
    Press(kDigit7);
    EXPECT_EQ(Line(), "FF AND 7");
    Press(kEquals);
    EXPECT_EQ(m_dlg->ResultText(), "7");
}

TEST_F(CalcDlgTest, ShiftAcrossIntegerModes) {
    Open();
    // Shift is on when the base changes. BIN has captions of its own and disables the shift
    // button, but the state is kept: back in DEC the shifted captions return without another
    // press.
    Press(kShiftOff);
    m_dlg->SwitchBase(3);
    EXPECT_EQ(KeyCaption(kTanh), "<<");
    EXPECT_EQ(KeyCaption(kPower), ">>");
    EXPECT_FALSE(Enabled(kShiftOn));
    m_dlg->SwitchBase(1);
    EXPECT_TRUE(Enabled(kShiftOn));
    EXPECT_EQ(KeyCaption(kPi), "X!");
    EXPECT_EQ(KeyCaption(kCombination), "nPr");
    EXPECT_EQ(KeyCaption(kLog), "10^X");
    EXPECT_EQ(KeyCaption(kLn), "EXP");
    EXPECT_EQ(KeyCaption(kPercent), "FRAC");
}

TEST_F(CalcDlgTest, StoredBaseTypeOpensInThatBase) {
    m_store.WriteProfileInt("Config", "Base Type", 4);
    Open();
    EXPECT_EQ(KeyCaption(kBase), "OCT");
    EXPECT_FALSE(Enabled(kDigit8));
    EXPECT_FALSE(Enabled(kDigit9));
    EXPECT_TRUE(Enabled(kDigit7));
    m_dlg.reset();  // it writes its own base when it goes
    // Written while no dialog exists; a live one would overwrite it with its own base on closing.
    m_store.WriteProfileInt("Config", "Base Type", 2);
    Open();
    EXPECT_EQ(KeyCaption(kBase), "HEX");
    EXPECT_TRUE(Shown(kHexA));
    EXPECT_EQ(m_dlg->ResultText(), "0");
}

TEST_F(CalcDlgTest, HistoryPopupRecallsAcrossBases) {
    Open();
    m_dlg->SwitchBase(2);
    EXPECT_EQ(Evaluate("ff"), "FF");
    EXPECT_EQ(m_dlg->History().Entries(), (std::vector<std::string>{"=[H]FF", "ff"}));
    m_dlg->SwitchBase(1);
    SetLine("");
    // Commands number the history from 1 at the oldest entry, although the popup shows the newest
    // on top. The recalled result is converted to the current base, FF to 255.
    m_host.m_popupCommands.push_back(1);  // the oldest entry: =[H]FF
    Press(kHistory);
    EXPECT_EQ(Line(), "255");
    EXPECT_EQ(PopupTexts(0), (QStringList{"ff", "=[H]FF"}));
    EXPECT_EQ(m_host.m_popups[0].point, QPoint(195, 95));
    EXPECT_EQ(m_host.m_popups[0].align, PopupAlign::Right);
    // Entry 2 is the expression. It comes back as typed, with no conversion, and is inserted
    // behind the 255 already in the line.
    m_host.m_popupCommands.push_back(2);
    Press(kHistory);
    EXPECT_EQ(Line(), "255ff");
}

TEST_F(CalcDlgTest, HistoryRecallUsesFloatingPoint) {
    Open();
    // Fixed display with two decimals, which gives the history the text "1234.50". Recall turns
    // that back into a number and writes it without the padding zero.
    m_dlg->m_configDlg->m_displayType = 1;
    m_dlg->m_configDlg->m_precision = 2;
    EXPECT_EQ(Evaluate("1/4"), "0.25");
    EXPECT_EQ(Evaluate("1234.5"), "1234.50");
    SetLine("");
    m_host.m_popupCommands.push_back(3);  // =[D]1234.50
    Press(kHistory);
    EXPECT_EQ(Line(), "1234.5");
}

TEST_F(CalcDlgTest, HistoryKeepsTwentyAndShortensLongEntries) {
    Open();
    // Eleven evaluations file 22 entries and the limit is 20, so the pair of "1+0" drops out and
    // the oldest entry left is the result of "2+0".
    for (int i = 1; i <= 11; ++i) {
        Evaluate(QString("%1+0").arg(i));
    }
    ASSERT_EQ(m_dlg->History().Count(), 20);
    EXPECT_EQ(m_dlg->History().Entries().front(), "=[D]2");
    EXPECT_EQ(m_dlg->History().Entries().back(), "11+0");
    Evaluate("123456789+123456789+1");
    // Command 0 closes the popup without a choice; the test is about the texts. The expression has
    // 21 characters and is cut to 17 plus three dots, 20 in all, while the result entry is short
    // enough to stay whole.
    m_host.m_popupCommands.push_back(0);
    Press(kHistory);
    EXPECT_EQ(PopupTexts(0).front(), "123456789+1234567...");
    EXPECT_EQ(PopupTexts(0).at(1), "=[D]246,913,579");
}

TEST_F(CalcDlgTest, MemoryRegister) {
    Open();
    Evaluate("2+3");
    // Three answers for the three presses below. Clearing the line does not touch the last result,
    // so 5 is added twice and 10 recalled; the subtraction further down then leaves 5.
    m_host.m_popupCommands = {CCalcDlg::kMemoryPlus, CCalcDlg::kMemoryPlus,
                              CCalcDlg::kMemoryRecall};
    SetLine("");
    Press(kMemory);
    Press(kMemory);
    Press(kMemory);
    EXPECT_EQ(Line(), "10");
    EXPECT_EQ(PopupTexts(0), (QStringList{"Memory +", "Memory -", "Memory Recall", "Memory Clear",
                                          "-", "ReCall MemVar", "Store MemVar", "-", "Constants"}));
    EXPECT_EQ(m_host.m_popups[0].point, QPoint(189, 138));
    m_host.m_popupCommands = {CCalcDlg::kMemoryMinus, CCalcDlg::kMemoryRecall};
    SetLine("");
    Press(kMemory);
    Press(kMemory);
    EXPECT_EQ(Line(), "5");
}

// An overflowed register has no number to recall: the line stays, the result line tells why.
TEST_F(CalcDlgTest, RecallOfAnOverflowedMemoryInsertsNothing) {
    Open();
    // A double ends near 1.8e308, so adding this value twice overflows the register. Both
    // additions go through quietly and the recall is what reports it.
    Evaluate("1e308");
    m_host.m_popupCommands = {CCalcDlg::kMemoryPlus, CCalcDlg::kMemoryPlus,
                              CCalcDlg::kMemoryRecall};
    Press(kMemory);
    Press(kMemory);
    SetLine("7+");
    Press(kMemory);
    EXPECT_EQ(Line(), "7+");
    EXPECT_EQ(m_dlg->ResultText(), "Out of range(overflow or underflow)");
}

TEST_F(CalcDlgTest, MemoryPopupAfterAFailure) {
    Open();
    Evaluate("1/0");
    // Dismisses the popup. With no valid last result the entries that would store one, Memory +,
    // Memory - and Store MemVar, are missing.
    m_host.m_popupCommands.push_back(0);
    Press(kMemory);
    EXPECT_EQ(PopupTexts(0), (QStringList{"Memory Recall", "Memory Clear", "-", "ReCall MemVar",
                                          "-", "Constants"}));
}

TEST_F(CalcDlgTest, StateSurvivesReopening) {
    Open();
    Press(kAngle);
    m_dlg->SwitchBase(2);
    Evaluate("a+1");
    // The register belongs to the open dialog and is not saved: after reopening it is 0, while
    // angle, base and history come back from the store.
    m_dlg->m_memory = 7;
    Open();
    EXPECT_EQ(KeyCaption(kAngle), "RAD");
    EXPECT_EQ(KeyCaption(kBase), "HEX");
    EXPECT_EQ(m_dlg->History().Entries(), (std::vector<std::string>{"=[H]B", "a+1"}));
    EXPECT_TRUE(Enabled(kHistory));
    EXPECT_EQ(Line(), "");
    EXPECT_EQ(m_dlg->m_memory, 0);
    EXPECT_EQ(m_store.GetProfileInt("Config", "Angle Type", 0), 2);
    EXPECT_EQ(m_store.GetProfileInt("Config", "Base Type", 0), 2);
    // The position was written as -1, as no conversion has been chosen. The fallback of 0 differs
    // from it, so a missing entry would fail here.
    EXPECT_EQ(m_store.GetProfileInt("Convert", "ClassPos", 0), -1);
}

TEST_F(CalcDlgTest, ConfigRedisplaysTheLastResult) {
    Open();
    Evaluate("2.5");
    // Chooses fixed display with three decimals and confirms. The result line has to change from
    // 2.5 to 2.500 without "=" being pressed again.
    m_host.m_modalScripts.push_back([](QDialog& d) {
        CScriptedHost::Press(d, CConfigDlg::kFixedId);
        CScriptedHost::SetText(d, CConfigDlg::kPrecisionId, "3");
        CScriptedHost::Press(d, CConfigDlg::kOkId);
        return static_cast<int>(QDialog::Accepted);
    });
    m_dlg->OnMenuCommand(32781);
    EXPECT_EQ(m_dlg->ResultText(), "2.500");
    EXPECT_EQ(m_store.GetProfileInt("Config", "Display Type", 0), 1);
}

// The converter opens with the last result, 0 included; only no result at all gives 1.
TEST_F(CalcDlgTest, ConverterOpensWithTheLastResult) {
    struct Case {
        const char* expression;  // nullptr: none evaluated
        const char* handed;
    } cases[] = {{nullptr, "1"}, {"1/0", "1"}, {"5-5", "0"}, {"0-2.5", "-2.5"}, {"", "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression ? c.expression : "(none)");
        // A new dialog for each case, so the result of the previous one cannot be handed over in
        // its place.
        Open();
        if (c.expression != nullptr) {
            Evaluate(c.expression);
        }
        QString handed;
        // Reads the value before anything is chosen, then rejects, so nothing travels back to the
        // calculator.
        m_host.m_modalScripts.push_back([&handed](QDialog& d) {
            handed = static_cast<CConverterDlg&>(d).m_valueText;
            return static_cast<int>(QDialog::Rejected);
        });
        Press(kConvert);
        EXPECT_EQ(handed, c.handed);
    }
}

TEST_F(CalcDlgTest, ConverterHandsValuesAndPositionsBackAndForth) {
    Open();
    Evaluate("1234.5");
    SetLine("");
    m_dlg->m_memory = 4;
    QString handed;
    m_host.m_modalScripts.push_back([&handed](QDialog& d) {
        auto& c = static_cast<CConverterDlg&>(d);
        handed = c.m_valueText;
        // Positions in the lists count from 0, so category 6 is the one labelled 07. One mile is
        // 1.609344 kilometers, the text expected in the line afterwards.
        CScriptedHost::Choose(d, CConverterDlg::kCategory, 6);     // 07. Length
        CScriptedHost::Choose(d, CConverterDlg::kInputUnit, 18);   // Miles
        CScriptedHost::Choose(d, CConverterDlg::kOutputUnit, 14);  // Kilometers
        CScriptedHost::SetText(d, CConverterDlg::kValue, "1");
        // The memory register is shared with the converter: a value changed there must be found in
        // the calculator once the converter has been accepted.
        c.m_memory = 9;
        CScriptedHost::Press(d, CConverterDlg::kOk);
        return static_cast<int>(QDialog::Accepted);
    });
    Press(kConvert);
    EXPECT_EQ(handed, "1234.5");  // no thousands separators
    EXPECT_EQ(Line(), "1.609344");
    EXPECT_EQ(m_dlg->m_memory, 9);
    EXPECT_EQ(m_dlg->m_classPos, 6);
    EXPECT_EQ(m_dlg->m_inputTypePos, 18);
    EXPECT_EQ(m_dlg->m_outputTypePos, 14);
    // The chosen positions reach the store when the dialog is destroyed, so they are read after
    // that.
    m_dlg.reset();
    EXPECT_EQ(m_store.GetProfileInt("Convert", "ClassPos", -1), 6);
    EXPECT_EQ(m_store.GetProfileInt("Convert", "OutputTypePos", -1), 14);
}

TEST_F(CalcDlgTest, EditUnitConvertRunsTheEditor) {
    Open();
    bool editor = false;
    m_host.m_modalScripts.push_back([&editor](QDialog& d) {
        editor = dynamic_cast<CUserConvertDlg*>(&d) != nullptr;
        return static_cast<int>(QDialog::Rejected);
    });
    m_dlg->OnMenuCommand(32821);
    EXPECT_EQ(m_host.m_modals.size(), 1u);
    EXPECT_TRUE(editor) << "the user conversion editor ran";
}

// Writes one macro record as the program stores it. The total is set to index + 1, so macros have
// to be defined from 0 upwards without gaps; defining a lower index last would hide the later
// ones.
void DefineMacro(CMemoryProfile& store, int index, const char* name, const char* type,
                 const char* formula) {
    const std::string section = "Macro" + std::to_string(index);
    store.WriteProfileString(section, "Name", name);
    store.WriteProfileString(section, "Type", type);
    store.WriteProfileString(section, "Formula", formula);
    store.WriteProfileInt("MacroInfo", "TotalNumber", index + 1);
}

TEST_F(CalcDlgTest, MacroCallsInTheExpression) {
    DefineMacro(m_store, 0, "f", "TYPE1 : F(X)", "x/3");
    DefineMacro(m_store, 1, "area", "TYPE2 : F(X,Y)", "x*y/2");
    Open();
    EXPECT_EQ(Evaluate("0+M:f(1)"), "0.333333333333");
    // The call is a term like any other: 3 * 4 / 2 = 6, times 2, plus 1 gives 13.
    EXPECT_EQ(Evaluate("1+M:area(3,4)*2"), "13");
    EXPECT_EQ(Evaluate("M:f(2)"), "0.666666666667");
    EXPECT_EQ(m_dlg->History().Entries().back(), "M:f(2)");
    EXPECT_EQ(m_dlg->History().Entries().at(m_dlg->History().Count() - 2), "=[D]0.666666666667");
    // Taken after three successful calls, so the comparison below shows what the failed one adds.
    // A plain expression that fails, such as 1/0, does get an entry.
    const int before = m_dlg->History().Count();
    EXPECT_EQ(Evaluate("M:nothing(1)"), "Macro Name error");
    EXPECT_EQ(m_dlg->History().Count(), before);  // a failed call leaves the history alone
}

TEST_F(CalcDlgTest, MacroNamesOutsideAsciiCanBeCalled) {
    // As the editor stores them: UTF-8.
    DefineMacro(m_store, 0, "\xC3\xA4", "TYPE1 : F(X)", "x*2");
    // A hex escape runs on for as long as hex digits follow; "r" is not one, so the second byte
    // ends where it should.
    DefineMacro(m_store, 1, "\xCF\x80r", "TYPE1 : F(X)", "x+1");
    Open();
    EXPECT_EQ(Evaluate(QString::fromUtf8("M:\xC3\xA4(3)")), "6");
    EXPECT_EQ(Evaluate(QString::fromUtf8("1+M:\xCF\x80r(3)")), "5");
}

TEST_F(CalcDlgTest, ADamagedMacroCountIsReadAsTheMost) {
    DefineMacro(m_store, 0, "f", "TYPE1 : F(X)", "x/3");
    m_store.WriteProfileInt("MacroInfo", "TotalNumber", 2147483647);
    Open();
    // Switched on after opening, so the log holds the reads of this evaluation and not those of
    // the start. The most is 60 records, numbered 0 to 59.
    m_store.m_logging = true;
    EXPECT_EQ(Evaluate("M:nothing(1)"), "Macro Name error");
    // One name read per record the editor can hold, not one per count.
    EXPECT_EQ(std::count(m_store.m_log.begin(), m_store.m_log.end(), "R Macro59/Name"), 1);
    EXPECT_EQ(std::count(m_store.m_log.begin(), m_store.m_log.end(), "R Macro60/Name"), 0);
}

TEST_F(CalcDlgTest, MacKeyWithoutMacrosOpensTheEditor) {
    Open();
    // OK to the message that no macro exists is what leads on to the editor, so both the answer
    // and the editor's script must be waiting before the key is pressed.
    m_host.m_messageAnswers.push_back(IDOK);
    bool editor = false;
    m_host.m_modalScripts.push_back([&editor](QDialog& d) {
        editor = dynamic_cast<CMacroEditDlg*>(&d) != nullptr;
        return static_cast<int>(QDialog::Rejected);
    });
    Press(kMac);
    EXPECT_EQ(m_host.MessageTexts(), QStringList{"Not exist saved macro"});
    EXPECT_EQ(m_host.m_modals.size(), 1u);
    EXPECT_TRUE(editor) << "the macro editor ran";
}

TEST_F(CalcDlgTest, StoreMemVarIsDecimalAndRecallFollowsTheBase) {
    Open();
    m_dlg->SwitchBase(2);
    Evaluate("ff");
    m_host.m_popupCommands.push_back(CCalcDlg::kStoreMemVar);
    m_host.m_modalScripts.push_back([](QDialog& d) {
        CScriptedHost::Choose(d, CMemVarDlg::kList, 2);
        CScriptedHost::Press(d, CMemVarDlg::kOk);
        // Pressing OK in the dialog does the storing; the variable is written although the script
        // reports Rejected. The value kept is decimal, 255 for the FF on display.
        return static_cast<int>(QDialog::Rejected);
    });
    Press(kMemory);
    EXPECT_EQ(m_store.GetProfileString("MemoryVar", "Var2", ""), "255");

    SetLine("");
    m_host.m_popupCommands.push_back(CCalcDlg::kRecallMemVar);
    m_host.m_modalScripts.push_back([](QDialog& d) {
        CScriptedHost::Choose(d, CMemVarDlg::kList, 2);
        CScriptedHost::Press(d, CMemVarDlg::kOk);
        // Recall does go by the outcome, so the script passes on the result that pressing OK gave
        // the dialog. The stored 255 is then typed in the current base, as FF.
        return static_cast<int>(d.result());
    });
    Press(kMemory);
    EXPECT_EQ(Line(), "FF");
}

TEST_F(CalcDlgTest, ConstantsInsertTheirValueText) {
    Open();
    m_host.m_popupCommands.push_back(CCalcDlg::kConstants);
    auto pickPlanck = [](QDialog& d) {
        auto* list =
            qobject_cast<QTreeWidget*>(CScriptedHost::FindControl(d, CConstantsDlg::kList));
        const auto found = list->findItems("Planck constant h (J s)", Qt::MatchExactly, 0);
        EXPECT_EQ(found.size(), 1);
        // Guards the access to the first match: with an empty list the expectation above has
        // failed already and front() would be invalid.
        if (found.size() == 1) {
            list->setCurrentItem(found.front());
        }
        CScriptedHost::Press(d, CConstantsDlg::kOk);
        return static_cast<int>(d.result());
    };
    m_host.m_modalScripts.push_back(pickPlanck);
    Press(kMemory);
    EXPECT_EQ(Line(), "6.62607015e-34");
    // In the integer modes the value arrives as a number of that base.
    m_dlg->SwitchBase(2);
    SetLine("");
    m_host.m_popupCommands.push_back(CCalcDlg::kConstants);
    m_host.m_modalScripts.push_back(pickPlanck);
    Press(kMemory);
    EXPECT_EQ(Line(), "0");
}

TEST_F(CalcDlgTest, MacKeyWrapsTheSelectionInACall) {
    DefineMacro(m_store, 0, "v", "TYPE3 : F(X,Y,Z)", "x*y*z");
    Open();
    auto pickFirst = [](QDialog& d) {
        CScriptedHost::Press(d, 1);  // OK with line 0 selected
        return static_cast<int>(d.result());
    };
    // Without a selection the call is typed with a blank for each of the three arguments, and the
    // caret goes to 4, right behind the opening bracket. With "2" selected, that text becomes the
    // first argument.
    m_host.m_modalScripts.push_back(pickFirst);
    Press(kMac);
    EXPECT_EQ(Line(), "M:v( , , )");
    EXPECT_EQ(Caret(), 4);
    SetLine("2");
    Select(0, 1);
    m_host.m_modalScripts.push_back(pickFirst);
    Press(kMac);
    EXPECT_EQ(Line(), "M:v(2 , , )");
}

TEST_F(CalcDlgTest, CutCopyPasteActOnTheExpressionLine) {
    Open();
    SetLine("12345");
    Select(1, 3);
    m_dlg->OnMenuCommand(57635);  // Cut
    EXPECT_EQ(Line(), "145");
    // Puts the caret at the end of "145", so the "23" just cut is appended. Copying "14" then
    // replaces the clipboard, and the last paste adds it behind the five characters.
    Select(3, 3);
    m_dlg->OnMenuCommand(57637);  // Paste
    EXPECT_EQ(Line(), "14523");
    Select(0, 2);
    m_dlg->OnMenuCommand(57634);  // Copy
    Select(5, 5);
    m_dlg->OnMenuCommand(57637);
    EXPECT_EQ(Line(), "1452314");
}

// Keys of the expression line beyond the edit control's own.
class CalcKeyboardTest : public CalcDlgTest {
protected:
    // Shortcuts and focus need an active window, so the dialog is activated and waited for before
    // the expression line takes the focus.
    void OpenActive() {
        Open();
        m_dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_dlg.get()));
        m_dlg->ExpressionLine()->setFocus();
    }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(m_dlg->ExpressionLine(), static_cast<Qt::Key>(key), mods);
    }
};

TEST_F(CalcKeyboardTest, NoLineBreakFromTheKeyboard) {
    OpenActive();
    // Shift with Enter would otherwise put a line break into a QPlainTextEdit. None of these
    // combinations may change the text, whichever of the two Enter keys is used.
    const Qt::KeyboardModifiers modifiers[] = {Qt::ShiftModifier, Qt::ControlModifier,
                                               Qt::AltModifier,
                                               Qt::ShiftModifier | Qt::KeypadModifier};
    for (Qt::KeyboardModifiers mods : modifiers) {
        SetLine("1+2");
        Key(Qt::Key_Return, mods);
        Key(Qt::Key_Enter, mods);
        EXPECT_EQ(Line(), "1+2");
    }
    Key(Qt::Key_Return);  // Enter alone is "="
    EXPECT_EQ(m_dlg->ResultText(), "3");
}

TEST_F(CalcKeyboardTest, EscapeClearsTheLineAsClrDoes) {
    OpenActive();
    EXPECT_EQ(Evaluate("1+2"), "3");
    // Escape closes a QDialog by default. Here it empties the line instead, keeps the last result
    // and leaves the dialog open.
    Key(Qt::Key_Escape);
    EXPECT_EQ(Line(), "");
    EXPECT_EQ(m_dlg->ResultText(), "3");
    EXPECT_TRUE(m_dlg->isVisible());
}

TEST_F(CalcKeyboardTest, UpAndDownStepThroughTheHistoryNewestFirst) {
    OpenActive();
    Evaluate("1+2");
    Evaluate("1000*2");
    SetLine("");
    // Going up passes through expressions and results in turn, and a result comes without its
    // separators, 2000 and not 2,000. At the oldest entry Up stays put; Down past the newest
    // restores the empty line, and one more Down changes nothing.
    const struct {
        int key;
        const char* line;
    } steps[] = {
        {Qt::Key_Up, "1000*2"}, {Qt::Key_Up, "2000"},     {Qt::Key_Up, "1+2"},
        {Qt::Key_Up, "3"},      {Qt::Key_Up, "3"},        {Qt::Key_Down, "1+2"},
        {Qt::Key_Down, "2000"}, {Qt::Key_Down, "1000*2"}, {Qt::Key_Down, ""},
        {Qt::Key_Down, ""},
    };
    for (const auto& s : steps) {
        Key(s.key);
        EXPECT_EQ(Line(), s.line) << (s.key == Qt::Key_Up ? "Up" : "Down") << " to " << s.line;
    }
    // The first step replaces the selection, as PB would, and Down past the newest entry gives
    // the replaced text back.
    SetLine("2*()");
    // Position 2 lies between "*" and the opening bracket, so the entry appears there and the rest
    // of the line stays around it.
    Select(2, 2);
    Key(Qt::Key_Up);
    EXPECT_EQ(Line(), "2*1000*2()");
    Key(Qt::Key_Down);
    EXPECT_EQ(Line(), "2*()");
}

TEST_F(CalcKeyboardTest, UpAndDownMoveTheCaretInsideAMultiLineText) {
    OpenActive();
    Evaluate("7");
    SetLine("12\n34");
    // Position 4 is behind the "3", column 1 of the second line; the line break counts as one
    // character. Up leads to the same column of the first line, position 1. History is reached
    // only when there is no line left to move to.
    Select(4, 4);
    Key(Qt::Key_Up);
    EXPECT_EQ(Line(), "12\n34");
    EXPECT_EQ(Caret(), 1);
    Key(Qt::Key_Down);
    EXPECT_EQ(Line(), "12\n34");
    EXPECT_EQ(Caret(), 4);
    Key(Qt::Key_Down);  // now on the last line
    EXPECT_EQ(Line(), "12\n34");
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);  // first line: the newest entry goes in at the caret
    // The caret stood at column 1, so the "7" goes between "1" and "2".
    EXPECT_EQ(Line(), "172\n34");
}

TEST_F(CalcKeyboardTest, CopyResultWithoutSeparatorsInTheCurrentBase) {
    OpenActive();
    const struct {
        int base;
        const char* expression;
        const char* shown;
        const char* copied;
    } cases[] = {
        {1, "1234*5678", "7,006,652", "7006652"},
        {1, "-1234.5", "-1,234.5", "-1234.5"},
        {2, "FF", "FF", "FF"},
        {3, "101+1", "110", "110"},
        {1, "1/0", "Division exceeded calculation limit.", "Division exceeded calculation limit."},
    };
    for (const auto& c : cases) {
        m_dlg->SwitchBase(c.base);
        EXPECT_EQ(Evaluate(c.expression), c.shown);
        // Emptied before the key, so a copy that does not happen cannot pass on the text of the
        // previous case.
        QGuiApplication::clipboard()->clear();
        Key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.copied) << c.expression;
    }
    // A result shown in DEC and copied after switching to HEX is copied as shown: in HEX.
    m_dlg->SwitchBase(1);
    Evaluate("255");
    m_dlg->SwitchBase(2);
    Key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "FF");
}

TEST_F(CalcKeyboardTest, ResultLineContextMenuCopiesTheResult) {
    OpenActive();
    Evaluate("1234*5678");
    QGuiApplication::clipboard()->clear();
    // The first popup is dismissed and the second chooses the copy, one answer for each of the two
    // requests. The signal is emitted directly, which spares the test a simulated right click.
    m_host.m_popupCommands = {0, Cmd::kCopyResult};
    QWidget* result = m_dlg->Control(kResult);
    for (int i = 0; i < 2; ++i) {
        emit result->customContextMenuRequested(QPoint(10, 5));
    }
    ASSERT_EQ(m_host.m_popups.size(), 2u);
    EXPECT_EQ(PopupTexts(0), QStringList{"Copy Result\tCtrl+Shift+C"});
    EXPECT_EQ(m_host.m_popups[0].point, QPoint(12, 67));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "7006652");
    EXPECT_EQ(Line(), "1234*5678");  // Copy, Cut and Paste still act on the expression line
}

// A negative result of an integer mode is recorded as its 32-bit two's complement and comes
// back with its sign, by PB and by Up.
TEST_F(CalcKeyboardTest, NegativeIntegerResultsComeBackSigned) {
    struct Case {
        int base;
        const char* expression;
        const char* entry;
        const char* recalled;
    } cases[] = {
        {2, "0-1", "=[H]FFFFFFFF", "-1"},
        {3, "0-10", "=[B]11111111111111111111111111111110", "-2"},
        {4, "0-7", "=[O]37777777771", "-7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        // Reopening keeps the history, as it comes back from the store. Entries therefore pile up
        // over the cases, and the checks count from the newest end.
        OpenActive();
        m_dlg->SwitchBase(c.base);
        Evaluate(c.expression);
        // The result is the last entry but one, since its expression is filed after it. For 0-10
        // in BIN the value is -2: thirty-two bits, all set but the lowest.
        ASSERT_EQ(m_dlg->History().Entries().end()[-2], c.entry);
        m_dlg->SwitchBase(1);
        SetLine("");
        // Commands count from 1, so with n entries the newest expression is n and its result n -
        // 1.
        m_host.m_popupCommands.push_back(m_dlg->History().Count() - 1);  // the result entry
        Press(kHistory);
        EXPECT_EQ(Line(), c.recalled);
        SetLine("");
        // The same entry by keyboard: the first Up brings the expression, the second the result,
        // which must carry its sign here too.
        Key(Qt::Key_Up);
        EXPECT_EQ(Line(), c.expression);
        Key(Qt::Key_Up);
        EXPECT_EQ(Line(), c.recalled);
    }
}

}  // namespace
