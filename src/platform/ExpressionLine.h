#pragma once

#include <QString>

class QPlainTextEdit;
class QLineEdit;
class QWidget;

// The two text operations under every keypad key. Both end by giving the line the focus.
// InsertText replaces the selection (inserts at the caret when there is none).
void InsertText(QPlainTextEdit* line, const QString& text);
void InsertText(QLineEdit* line, const QString& text);

// WrapSelection encloses the selection between open and close; n is open's length minus 1.
// With an empty selection the caret ends between the two strings, otherwise after close.
void WrapSelection(QPlainTextEdit* line, const QString& open, const QString& close, int n);
void WrapSelection(QLineEdit* line, const QString& open, const QString& close, int n);

// The command bar's clipboard commands.
enum ClipboardCommand : int {
    kClipboardCopy = 57634,
    kClipboardCut = 57635,
    kClipboardPaste = 57637
};

// Cuts, copies or pastes on an edit (QLineEdit or QPlainTextEdit); false for any other widget
// or command.
bool ApplyClipboardCommand(QWidget* edit, int command);

// Puts text on the system clipboard, as Copy does for a selection.
void CopyToClipboard(const QString& text);
