/*
 * Runs dialog fields through the read and write helpers and checks the value, message and focus
 * that result. One table drives the reading: each row's text is put in a line edit, read by the
 * helper for its kind and judged as accepted or refused. An accepted field gives its value without
 * a message. A refused one shows one message, leaves the caller's variable alone and takes the
 * focus with its text selected. Writing is checked by the text left in the edit.
 */
#include <gtest/gtest.h>

#include <QLineEdit>

#include "platform/DataExchange.h"
#include "platform/ScriptedHost.h"

namespace {

enum class Field { Double, DoubleRange, Int, IntRange, Text };

struct Case {
    const char* name;
    Field field;
    const char* text;
    // Both ends belong to the range: 10 passes for 1 to 10 and 10.5 does not. The text limit uses
    // min alone, and 10 characters pass where 11 do not.
    double min, max;     // ranges; the length limit for text
    const char* prompt;  // "" when the field is accepted
    // A double holds each int exactly, so the integer rows can use it too, down to -2147483648.
    double value;        // the value read when accepted
};

// The text must be a number from end to end apart from blanks around it, so 12abc and 1e are
// refused. That is settled before the range: x for 1 to 10 gets the plain number prompt, not the
// one with the limits. Limits are printed with an exponent of at least three digits (1e+020) and
// without digit grouping (10000).
const Case kCases[] = {
    {"number with blanks", Field::Double, " \t2.5  ", 0, 0, "", 2.5},
    {"number with exponent", Field::Double, "-1.5E3", 0, 0, "", -1500},
    {"number without leading digit", Field::Double, ".5", 0, 0, "", 0.5},
    {"number with trailing point", Field::Double, "+5.", 0, 0, "", 5},
    {"number with letters after", Field::Double, "12abc", 0, 0, "Please enter a number.", 0},
    {"empty number", Field::Double, "", 0, 0, "Please enter a number.", 0},
    {"blank number", Field::Double, "   ", 0, 0, "Please enter a number.", 0},
    {"exponent without digits", Field::Double, "1e", 0, 0, "Please enter a number.", 0},
    {"infinity", Field::Double, "inf", 0, 0, "Please enter a number.", 0},
    {"hexadecimal", Field::Double, "0x10", 0, 0, "Please enter a number.", 0},
    {"decimal comma", Field::Double, "1,5", 0, 0, "Please enter a number.", 0},
    {"beyond a double", Field::Double, "1e999", 0, 0, "Please enter a number.", 0},
    {"number in range", Field::DoubleRange, "10", 1, 10, "", 10},
    {"number above range", Field::DoubleRange, "10.5", 1, 10,
     "Please enter a number between 1 and 10.", 0},
    {"range with exponent", Field::DoubleRange, "0", 0.5, 1e20,
     "Please enter a number between 0.5 and 1e+020.", 0},
    {"no number for a range", Field::DoubleRange, "x", 1, 10, "Please enter a number.", 0},
    {"integer with blanks", Field::Int, " 42 ", 0, 0, "", 42},
    {"integer with plus", Field::Int, "+7", 0, 0, "", 7},
    {"negative integer", Field::Int, "-2147483648", 0, 0, "", -2147483648.0},
    {"integer with fraction", Field::Int, "4.0", 0, 0, "Please enter an integer.", 0},
    {"integer too large", Field::Int, "2147483648", 0, 0, "Please enter an integer.", 0},
    {"empty integer", Field::Int, "", 0, 0, "Please enter an integer.", 0},
    {"two signs", Field::Int, "+-3", 0, 0, "Please enter an integer.", 0},
    {"integer in range", Field::IntRange, "12", 0, 12, "", 12},
    {"integer above range", Field::IntRange, "13", 0, 12,
     "Please enter an integer between 0 and 12.", 0},
    {"integer below range", Field::IntRange, "-1", 0, 12,
     "Please enter an integer between 0 and 12.", 0},
    {"large range", Field::IntRange, "0", 1, 10000, "Please enter an integer between 1 and 10000.",
     0},
    {"no integer for a range", Field::IntRange, "abc", 0, 12, "Please enter an integer.", 0},
    {"text at the limit", Field::Text, "abcdefghij", 10, 0, "", 0},
    {"text too long", Field::Text, "abcdefghijk", 10, 0, "Please enter no more than 10 characters.",
     0},
};

TEST(DataExchange, FieldsAreReadOrRefusedWithTheFrameworkPrompts) {
    for (const Case& c : kCases) {
        CScriptedHost host;
        QWidget window;
        // Has the focus at the start, so a refusal must move it for the focus check on edit to
        // pass.
        auto* other = new QLineEdit(&window);
        auto* edit = new QLineEdit(c.text, &window);
        window.show();
        other->setFocus();
        if (*c.prompt != '\0') {
            host.m_messageAnswers.push_back(IDOK);
        }

        // Values that no row expects, so a refused read that still wrote to its variable shows up.
        double number = -99;
        int integer = -99;
        QString text = "unchanged";
        bool ok = false;
        switch (c.field) {
            case Field::Double:
                ok = DdxDouble(host, edit, number);
                break;
            case Field::DoubleRange:
                ok = DdxDoubleRange(host, edit, number, c.min, c.max);
                break;
            case Field::Int:
                ok = DdxInt(host, edit, integer);
                // Copied so that the checks on number below cover the integer kinds too; after a
                // refusal it is still -99.
                number = integer;
                break;
            case Field::IntRange:
                ok = DdxIntRange(host, edit, integer, static_cast<int>(c.min),
                                 static_cast<int>(c.max));
                number = integer;
                break;
            case Field::Text:
                ok = DdxText(host, edit, text, static_cast<int>(c.min));
                break;
        }

        if (*c.prompt == '\0') {
            EXPECT_TRUE(ok) << c.name;
            EXPECT_TRUE(host.m_messages.empty()) << c.name;
            if (c.field == Field::Text) {
                EXPECT_EQ(text, c.text) << c.name;
            } else {
                EXPECT_EQ(number, c.value) << c.name;
            }
            continue;
        }
        EXPECT_FALSE(ok) << c.name;
        ASSERT_EQ(host.m_messages.size(), 1u) << c.name;
        const CScriptedHost::Message& message = host.m_messages[0];
        EXPECT_EQ(message.text, c.prompt) << c.name;
        EXPECT_EQ(message.caption, "Tav Calculator") << c.name;
        EXPECT_EQ(message.icon, MsgIcon::Exclamation) << c.name;
        EXPECT_EQ(message.buttons, MsgButtons::Ok) << c.name;
        EXPECT_EQ(number, -99) << c.name;
        EXPECT_EQ(text, "unchanged") << c.name;
        EXPECT_EQ(window.focusWidget(), edit) << c.name;
        EXPECT_EQ(edit->selectedText(), c.text) << c.name;
    }
}

// Fifteen significant digits hide the binary rounding of 0.1, which seventeen would show as
// 0.10000000000000001, and round 123456789012345678 to 1.23456789012346e+017. Exponents have at
// least three digits, as in 1e-005, the same form as in the range prompts.
TEST(DataExchange, DoublesAreWrittenWithFifteenDigits) {
    struct SetCase {
        double value;
        const char* expected;
    } cases[] = {
        {0.1, "0.1"},      {1.0 / 3.0, "0.333333333333333"},
        {-2.5, "-2.5"},    {123456789012345678.0, "1.23456789012346e+017"},
        {1e20, "1e+020"},  {1e-5, "1e-005"},
        {1e300, "1e+300"}, {0, "0"},
    };
    QLineEdit edit;
    for (const SetCase& c : cases) {
        DdxSetDouble(&edit, c.value);
        EXPECT_EQ(edit.text(), c.expected) << c.value;
    }
    DdxSetInt(&edit, -12);
    EXPECT_EQ(edit.text(), "-12");
}

}  // namespace
