#pragma once

#include <QPointer>
#include <QWidget>
#include <atomic>
#include <memory>

#include "platform/Host.h"
#include "platform/LogicalScreen.h"

// The host of the running application: real Qt message boxes, menus and file dialogs.
class CQtHost : public IHost {
public:
    // origin is the widget whose top-left corner is the logical point (0, 0).
    CQtHost(QWidget* origin, const CLogicalScreen& screen);
    ~CQtHost() override;

    void SetOrigin(QWidget* origin) { m_origin = origin; }
    void SetScreen(const CLogicalScreen& screen) override { m_screen = screen; }

    int MessageBox(const QString& text, const QString& caption, MsgIcon icon,
                   MsgButtons buttons) override;
    int TrackPopupMenu(const std::vector<MenuItem>& items, QPoint logicalPoint,
                       PopupAlign align) override;
    QString GetOpenFileName(const QString& caption, const QString& filter) override;
    QString GetSaveFileName(const QString& caption, const QString& filter,
                            const QString& defaultSuffix) override;
    int RunModal(QDialog& dialog) override;
    void ShowInputPanel(bool show) override;
    bool RunLongWork(const QString& text, LongWork work) override;
    bool LongWorkRunning() const override { return m_waiting != nullptr; }
    void CancelLongWork() override;

    // Works that were cancelled and have not ended yet: the program must not tear down what
    // they may still use, and ends without static destruction while there are any.
    int WorksStillRunning() const;

    // How long a work runs before its progress window appears.
    static constexpr int kProgressDelayMs = 300;
    // How long the window waits for a work before it turns to its loop: short enough to go
    // unseen, long enough for an ordinary evaluation.
    static constexpr int kQuickWaitMs = 3;

private:
    QWidget* Window() const { return m_origin ? m_origin->window() : nullptr; }

    QPointer<QWidget> m_origin;
    CLogicalScreen m_screen;
    QString StartDirectory() const;

    QString m_directory;  // where the last file dialog ended
    struct WorkState;
    class WorkerThread;
    std::unique_ptr<WorkerThread> m_worker;
    std::shared_ptr<WorkState> m_waiting;  // the work RunLongWork waits for
    // Works on their threads, cancelled ones included; shared with them.
    std::shared_ptr<std::atomic<int>> m_running = std::make_shared<std::atomic<int>>(0);
};
