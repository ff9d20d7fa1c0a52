#pragma once

#include <QPoint>
#include <QString>
#include <atomic>
#include <functional>
#include <vector>

class QDialog;
class CLogicalScreen;

// Everything modal that a dialog asks of the desktop goes through the host, so that tests can
// script the answers.
enum class MsgIcon { Stop, Question, Exclamation, Information, None };
enum class MsgButtons { Ok, YesNo, YesNoCancel };
enum MsgAnswer { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

enum class PopupAlign { Left, Right };

struct MenuItem {
    int command = 0;  // 0 with an empty text is a separator
    QString text;
    bool checked = false;
    bool enabled = true;
    static MenuItem Separator() { return MenuItem{}; }
};

// path as a save dialog gives it back: a name typed without an extension gets suffix.
QString WithDefaultSuffix(const QString& path, const QString& suffix);

class IHost {
public:
    virtual ~IHost() = default;

    // Returns IDOK, IDYES, IDNO or IDCANCEL (YesNoCancel only).
    virtual int MessageBox(const QString& text, const QString& caption, MsgIcon icon,
                           MsgButtons buttons) = 0;

    // Tracks a popup menu at a point of the 240 x 320 logical screen, its left or right edge at
    // the point; returns the chosen command, 0 for none.
    virtual int TrackPopupMenu(const std::vector<MenuItem>& items, QPoint logicalPoint,
                               PopupAlign align) = 0;

    // File dialogs; an empty result means cancelled. filter is in Qt's form
    // ("Text files (*.txt);;All files (*)"). The save dialog asks before overwriting and gives a
    // typed name without an extension defaultSuffix's (WithDefaultSuffix). Both open in the
    // folder the last file dialog of the session ended in, else the home folder.
    virtual QString GetOpenFileName(const QString& caption, const QString& filter) = 0;
    virtual QString GetSaveFileName(const QString& caption, const QString& filter,
                                    const QString& defaultSuffix) = 0;

    // Runs a modal tool dialog; returns its result code (QDialog::Accepted or Rejected).
    virtual int RunModal(QDialog& dialog) = 0;

    // The soft input panel (Qt's input method); a no-op without an on-screen keyboard.
    virtual void ShowInputPanel(bool show) = 0;

    // Work that may take long. The work runs with its own copies of what it reads and writes
    // (it must own them: a cancelled work may still be ending after this returns) and polls the
    // flag to stop early. Returns true when the work ended, false when it was cancelled: by the
    // user, or because the program is ending. The window keeps repainting meanwhile. This
    // default runs it at once, for hosts without a window.
    using LongWork = std::function<void(const std::atomic<bool>& cancelled)>;
    virtual bool RunLongWork(const QString& /*text*/, LongWork work) {
        const std::atomic<bool> never{false};
        work(never);
        return true;
    }
    // Whether a RunLongWork call is waiting for its work now; CancelLongWork ends that wait.
    virtual bool LongWorkRunning() const { return false; }
    virtual void CancelLongWork() {}

    // The main window was scaled anew; popup points and fonts follow it.
    virtual void SetScreen(const CLogicalScreen&) {}
};
