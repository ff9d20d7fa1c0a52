#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

// What a line's keys reach in its mode.
struct LineKeyHooks {
    // Esc: the mode's CLR for this line; empty: Esc does nothing here.
    std::function<void()> clear;
    // The number of history entries, and entry i (0 the oldest) as it goes into the line;
    // an empty count: the line has no history.
    std::function<int()> historyCount;
    std::function<QString(int)> historyEntry;
};

// The keys every expression line and entry field of the modes shares, typed into a QLineEdit
// or QPlainTextEdit: Esc clears it as the mode's CLR does; Up on the first line and Down on the
// last step through the mode's history, newest first, each step replacing the one before it
// (Down past the newest gives back what the first step replaced); elsewhere they move the caret.
class CLineKeys : public QObject {
public:
    // Filters the line's keys for as long as the line lives (it owns the filter).
    static CLineKeys* Attach(QWidget* line, LineKeyHooks hooks);
    // The next Up starts from the newest entry again: a key or "=" changed the line or the
    // history.
    void Reset() { m_step = -1; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CLineKeys(QWidget* line, LineKeyHooks hooks);
    bool StepHistory(int direction);

    QWidget* m_line;
    LineKeyHooks m_hooks;
    int m_step = -1;  // the entry shown, counted from the newest; -1: not stepping
    int m_stepStart = 0;
    int m_stepLength = 0;
    QString m_stepReplaced;
    QString m_stepText;  // the line's text after the last step, to see whether it was edited
};
