#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

// Brings SIGTERM, SIGINT and SIGHUP into the event loop: instead of dying with the session's
// state unsaved, the program is told once, from the loop, that it is asked to end.
class CQuitSignals : public QObject {
public:
    explicit CQuitSignals(std::function<void()> onQuit);
    ~CQuitSignals() override;

    CQuitSignals(const CQuitSignals&) = delete;
    CQuitSignals& operator=(const CQuitSignals&) = delete;

private:
    void OnSignal();

    std::function<void()> m_onQuit;
    QSocketNotifier* m_notifier = nullptr;
    bool m_told = false;
};
