/*
 * Watches the key presses of one line widget and turns plain Escape, Up and Down into clearing and
 * history stepping. The local helpers hide which of the two widget kinds the line is, so
 * StepHistory() works on text, selection and caret alone. Each step records where its entry went
 * and the whole text it left behind. The next step compares that text with the line to decide
 * whether to replace the entry or start afresh.
 */
#include "modes/LineKeys.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "platform/ExpressionLine.h"

namespace {

// The two kinds of line, seen alike: their text, selection and caret.
QString Text(QWidget* line) {
    if (auto* edit = qobject_cast<QLineEdit*>(line)) {
        return edit->text();
    }
    return static_cast<QPlainTextEdit*>(line)->toPlainText();
}

// Whether Up (direction +1) or Down (-1) has a line to move the caret to.
bool CaretCanMove(QWidget* line, int direction) {
    auto* edit = qobject_cast<QPlainTextEdit*>(line);
    if (edit == nullptr) {
        return false;  // one line
    }
    // textCursor() returns a copy, so the probe moves without the visible caret following.
    // movePosition() returns false when there is no line in that direction.
    QTextCursor probe = edit->textCursor();
    probe.clearSelection();
    return probe.movePosition(direction > 0 ? QTextCursor::Up : QTextCursor::Down);
}

void Select(QWidget* line, int start, int length) {
    if (auto* edit = qobject_cast<QLineEdit*>(line)) {
        edit->setSelection(start, length);
        return;
    }
    auto* edit = static_cast<QPlainTextEdit*>(line);
    QTextCursor c = edit->textCursor();
    c.setPosition(start);
    // Keeping the anchor at the start turns the move into a selection, which the next insertion
    // replaces.
    c.setPosition(start + length, QTextCursor::KeepAnchor);
    edit->setTextCursor(c);
}

// The selection's start and text; the caret and "" without one.
int SelectionStart(QWidget* line, QString& selected) {
    if (auto* edit = qobject_cast<QLineEdit*>(line)) {
        selected = edit->selectedText();
        return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    }
    const QTextCursor c = static_cast<QPlainTextEdit*>(line)->textCursor();
    selected = c.selectedText();
    return c.selectionStart();
}

int Caret(QWidget* line) {
    if (auto* edit = qobject_cast<QLineEdit*>(line)) {
        return edit->cursorPosition();
    }
    return static_cast<QPlainTextEdit*>(line)->textCursor().position();
}

void Insert(QWidget* line, const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(line)) {
        InsertText(edit, text);
    } else {
        InsertText(static_cast<QPlainTextEdit*>(line), text);
    }
}

}  // namespace

CLineKeys* CLineKeys::Attach(QWidget* line, LineKeyHooks hooks) {
    auto* keys = new CLineKeys(line, std::move(hooks));
    line->installEventFilter(keys);
    return keys;
}

CLineKeys::CLineKeys(QWidget* line, LineKeyHooks hooks)
    : QObject(line), m_line(line), m_hooks(std::move(hooks)) {}

bool CLineKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_line || event->type() != QEvent::KeyPress) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    // Arrow keys can carry the keypad modifier, so it is masked out. With Shift, Ctrl or Alt held
    // the key goes on to the widget, which keeps Shift+Up selecting text.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        return false;
    }
    switch (key->key()) {
        case Qt::Key_Escape:
            if (m_hooks.clear) {
                m_hooks.clear();
                return true;
            }
            return false;
        case Qt::Key_Up:
            return StepHistory(+1);
        case Qt::Key_Down:
            return StepHistory(-1);
        default:
            return false;
    }
}

bool CLineKeys::StepHistory(int direction) {
    if (!m_hooks.historyCount || CaretCanMove(m_line, direction)) {
        return false;
    }
    const int count = m_hooks.historyCount();
    if (count == 0) {
        return true;
    }
    // An edited line no longer equals m_stepText, so stepping restarts at the newest entry even
    // though m_step still holds a number.
    const bool stepping = m_step >= 0 && Text(m_line) == m_stepText;
    // From -1, Up gives 0, the newest entry, while Down gives -2 and is swallowed below. From 0,
    // Down gives -1, which puts the replaced text back.
    const int step = (stepping ? m_step : -1) + direction;
    if (step >= count || (!stepping && step < 0)) {
        return true;  // nothing older, or not stepping yet
    }
    if (stepping) {
        // Selects the entry put in by the previous step so that the insertion takes its place.
        Select(m_line, m_stepStart, m_stepLength);
    } else {
        m_stepStart = SelectionStart(m_line, m_stepReplaced);
    }
    if (step < 0) {
        Insert(m_line, m_stepReplaced);
        m_step = -1;
        return true;
    }
    // Steps count from the newest, entries from the oldest: with 5 entries, step 0 asks for entry
    // 4 and step 4 for entry 0.
    Insert(m_line, m_hooks.historyEntry(count - 1 - step));
    m_step = step;
    m_stepLength = Caret(m_line) - m_stepStart;
    m_stepText = Text(m_line);
    return true;
}
