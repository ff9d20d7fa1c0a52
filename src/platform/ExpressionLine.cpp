/*
 * Edits the text, caret and selection of Qt's single-line and multi-line edits, with one overload
 * per widget because their cursor interfaces differ. Insertion and wrapping both read the
 * selection's bounds first, taking the caret for both bounds when nothing is selected, and then
 * edit through the widget so that its own undo history applies. Clipboard commands find the
 * widget's type at run time and share one template. No state is kept between calls.
 */
#include "platform/ExpressionLine.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <algorithm>

namespace {

// Keeps a computed caret position within the text even when n does not match the length of open.
// length must not be negative, as std::clamp needs ordered bounds.
int Clamp(int position, int length) {
    return std::clamp(position, 0, length);
}

// The text length as the cursor counts positions (a line break is one).
int Length(QPlainTextEdit* line) {
    QTextCursor end(line->document());
    end.movePosition(QTextCursor::End);
    return end.position();
}

}  // namespace

void InsertText(QPlainTextEdit* line, const QString& text) {
    QTextCursor cursor = line->textCursor();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    line->setTextCursor(cursor);
    line->ensureCursorVisible();
    line->insertPlainText(text);
    line->ensureCursorVisible();
    line->setFocus();
}

void InsertText(QLineEdit* line, const QString& text) {
    // QLineEdit reports a selection start of -1 when nothing is selected, so the caret has to
    // stand in.
    const int start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
    const int end = line->hasSelectedText() ? line->selectionEnd() : start;
    line->setSelection(start, end - start);
    line->insert(text);
    line->setFocus();
}

void WrapSelection(QPlainTextEdit* line, const QString& open, const QString& close, int n) {
    QTextCursor cursor = line->textCursor();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    // The edit block makes both insertions one undo step.
    cursor.beginEditBlock();
    cursor.setPosition(start);
    cursor.insertText(open);
    // open has already shifted the old end by n + 1. With "sin(" n is 3, so a selection from 2 to
    // 5 gets close at 5 + 3 + 1 = 9.
    cursor.setPosition(Clamp(end + n + 1, Length(line)));
    cursor.insertText(close);
    if (start == end) {
        cursor.setPosition(Clamp(start + n + 1, Length(line)));
    }
    cursor.endEditBlock();
    line->setTextCursor(cursor);
    line->ensureCursorVisible();
    line->setFocus();
}

void WrapSelection(QLineEdit* line, const QString& open, const QString& close, int n) {
    const int start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
    const int end = line->hasSelectedText() ? line->selectionEnd() : start;
    // Moving the caret also drops the selection; otherwise insert(open) would replace the selected
    // text instead of preceding it.
    line->setCursorPosition(start);
    line->insert(open);
    line->setCursorPosition(Clamp(end + n + 1, static_cast<int>(line->text().size())));
    line->insert(close);
    if (start == end) {
        line->setCursorPosition(Clamp(start + n + 1, static_cast<int>(line->text().size())));
    }
    line->setFocus();
}

namespace {

// A template because cut, copy and paste are not declared in a base class common to both edits.
template <class Edit>
bool ApplyTo(Edit* edit, int command) {
    switch (command) {
        case kClipboardCut:
            edit->cut();
            return true;
        case kClipboardCopy:
            edit->copy();
            return true;
        case kClipboardPaste:
            edit->paste();
            return true;
        default:
            return false;
    }
}

}  // namespace

bool ApplyClipboardCommand(QWidget* edit, int command) {
    if (auto* line = qobject_cast<QLineEdit*>(edit)) {
        return ApplyTo(line, command);
    }
    if (auto* text = qobject_cast<QPlainTextEdit*>(edit)) {
        return ApplyTo(text, command);
    }
    return false;
}

void CopyToClipboard(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}
