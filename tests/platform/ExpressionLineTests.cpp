/*
 * Checks two ways to edit an expression: wrapping the selection in an opening and a closing text,
 * and inserting a text at the caret or over the selection. The same cases run on a multi-line and
 * a single-line edit, and both must end with the same text and caret, nothing selected and the
 * focus on the edit.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>

#include "platform/ExpressionLine.h"

namespace {

struct Case {
    const char* name;
    const char* text;
    int anchor, position;  // the selection; anchor == position is a bare caret
    bool wrap;
    const char* open;  // the inserted text when not wrapping
    const char* close;
    const char* expected;
    // After wrapping a selection the caret lies behind the closing text: 1 + 1 + 2 + 2 = 6 for 23
    // in "(" and ")*". With nothing selected it lies behind the opening text, where the argument
    // goes: 4 for "sin(".
    int caret;
};

const Case kCases[] = {
    {"wrap times over selection", "12345", 1, 3, true, "(", ")*", "1(23)*45", 6},
    {"wrap over a selection made leftwards", "12345", 3, 1, true, "(", ")*", "1(23)*45", 6},
    {"wrap function on empty line", "", 0, 0, true, "sin(", ")", "sin()", 4},
    {"wrap parentheses at the caret", "2+3", 2, 2, true, "(", ")", "2+()3", 3},
    {"wrap the whole text", "2+3", 0, 3, true, "(", ")", "(2+3)", 5},
    {"wrap root opening at the caret", "8", 1, 1, true, "^(1/", ")", "8^(1/)", 5},
    {"wrap operator with spaces", "5", 0, 1, true, "(", ") XOR ", "(5) XOR ", 8},
    {"insert at the caret", "12345", 2, 2, false, "+", "", "12+345", 3},
    {"insert over a selection", "12345", 1, 3, false, "9", "", "1945", 2},
    {"insert into empty line", "", 0, 0, false, "Pi", "", "Pi", 2},
    {"insert at the end", "1+", 2, 2, false, " AND ", "", "1+ AND ", 7},
};

// Index of the opening text's last character: 0 for "(" and 3 for "^(1/". With nothing selected
// the caret ends just after that character.
int Open(const Case& c) {
    return static_cast<int>(QString(c.open).size()) - 1;
}

class ExpressionLineTest : public ::testing::Test {
protected:
    // Both edits are made without a parent; the layout hands them to m_window, which then deletes
    // them.
    ExpressionLineTest() : m_plain(new QPlainTextEdit), m_line(new QLineEdit) {
        auto* layout = new QVBoxLayout(&m_window);
        layout->addWidget(m_plain);
        layout->addWidget(m_line);
        m_window.show();
    }
    QWidget m_window;
    QPlainTextEdit* m_plain;
    QLineEdit* m_line;
};

TEST_F(ExpressionLineTest, MultiLineEdit) {
    for (const Case& c : kCases) {
        m_plain->setPlainText(c.text);
        QTextCursor cursor = m_plain->textCursor();
        cursor.setPosition(c.anchor);
        cursor.setPosition(c.position, QTextCursor::KeepAnchor);
        // textCursor returns a copy, so the selection has no effect until it is set back.
        m_plain->setTextCursor(cursor);
        m_line->setFocus();

        if (c.wrap) {
            WrapSelection(m_plain, c.open, c.close, Open(c));
        } else {
            InsertText(m_plain, c.open);
        }
        EXPECT_EQ(m_plain->toPlainText(), c.expected) << c.name;
        EXPECT_EQ(m_plain->textCursor().position(), c.caret) << c.name;
        EXPECT_FALSE(m_plain->textCursor().hasSelection()) << c.name;
        EXPECT_EQ(m_window.focusWidget(), m_plain) << c.name;
    }
}

TEST_F(ExpressionLineTest, SingleLineEdit) {
    for (const Case& c : kCases) {
        m_line->setText(c.text);
        m_line->setCursorPosition(c.anchor);
        // A negative count selects leftwards, as for anchor 3 and position 1.
        m_line->cursorForward(true, c.position - c.anchor);
        m_plain->setFocus();

        if (c.wrap) {
            WrapSelection(m_line, c.open, c.close, Open(c));
        } else {
            InsertText(m_line, c.open);
        }
        EXPECT_EQ(m_line->text(), c.expected) << c.name;
        EXPECT_EQ(m_line->cursorPosition(), c.caret) << c.name;
        EXPECT_FALSE(m_line->hasSelectedText()) << c.name;
        EXPECT_EQ(m_window.focusWidget(), m_line) << c.name;
    }
}

TEST_F(ExpressionLineTest, RootKeyWrapsTheSelectionTwice) {
    // With 8 selected: "(" ... ")" first, then "^(1/" ... ")" at the caret after it.
    m_plain->setPlainText("8");
    m_plain->selectAll();
    WrapSelection(m_plain, "(", ")", 0);
    // The first call leaves the caret at 3 with nothing selected, so this one puts both texts
    // there and the caret between them, at 3 + 4 = 7.
    WrapSelection(m_plain, "^(1/", ")", 3);
    EXPECT_EQ(m_plain->toPlainText(), "(8)^(1/)");
    EXPECT_EQ(m_plain->textCursor().position(), 7);
}

}  // namespace
