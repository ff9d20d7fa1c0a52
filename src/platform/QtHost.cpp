#include "platform/QtHost.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

CQtHost::CQtHost(QWidget* origin, const CLogicalScreen& screen)
    : m_origin(origin), m_screen(screen), m_directory(QDir::homePath()) {}

QString WithDefaultSuffix(const QString& path, const QString& suffix) {
    if (path.isEmpty() || suffix.isEmpty() || !QFileInfo(path).suffix().isEmpty()) {
        return path;
    }
    return path + u'.' + suffix;
}

// A folder removed since it was used is no place to open in.
QString CQtHost::StartDirectory() const {
    return QFileInfo(m_directory).isDir() ? m_directory : QDir::homePath();
}

int CQtHost::MessageBox(const QString& text, const QString& caption, MsgIcon icon,
                        MsgButtons buttons) {
    QMessageBox::Icon boxIcon = QMessageBox::Information;
    switch (icon) {
        case MsgIcon::Stop:
            boxIcon = QMessageBox::Critical;
            break;
        case MsgIcon::Question:
            boxIcon = QMessageBox::Question;
            break;
        case MsgIcon::Exclamation:
            boxIcon = QMessageBox::Warning;
            break;
        case MsgIcon::Information:
            break;
        case MsgIcon::None:
            boxIcon = QMessageBox::NoIcon;
            break;
    }
    struct Buttons {
        QMessageBox::StandardButtons shown;
        QMessageBox::StandardButton escape;  // Esc and the title bar's close
    };
    static const Buttons kButtons[] = {
        {QMessageBox::Ok, QMessageBox::Ok},
        {QMessageBox::Yes | QMessageBox::No, QMessageBox::No},
        {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel},
    };
    const Buttons& b = kButtons[static_cast<int>(buttons)];
    QMessageBox box(boxIcon, caption, text, b.shown, Window());
    box.setTextFormat(Qt::PlainText);
    box.setFont(m_screen.NormalFont());
    if (boxIcon != QMessageBox::NoIcon && m_screen.Scale() > 1) {
        // The style's icon is one size for every scale; the box keeps its icon kind.
        if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"))) {
            const QStyle::StandardPixmap kind =
                boxIcon == QMessageBox::Critical   ? QStyle::SP_MessageBoxCritical
                : boxIcon == QMessageBox::Question ? QStyle::SP_MessageBoxQuestion
                : boxIcon == QMessageBox::Warning  ? QStyle::SP_MessageBoxWarning
                                                   : QStyle::SP_MessageBoxInformation;
            const QSize target = label->pixmap().size() * m_screen.Scale();
            // An icon without a picture that large is enlarged smoothly.
            label->setPixmap(box.style()
                                 ->standardIcon(kind, nullptr, &box)
                                 .pixmap(target)
                                 .scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
    }
    box.setDefaultButton(buttons == MsgButtons::Ok ? QMessageBox::Ok : QMessageBox::Yes);
    box.setEscapeButton(b.escape);
    switch (box.exec()) {
        case QMessageBox::Yes:
            return IDYES;
        case QMessageBox::No:
            return IDNO;
        case QMessageBox::Cancel:
            return IDCANCEL;
        default:
            return IDOK;
    }
}

int CQtHost::TrackPopupMenu(const std::vector<MenuItem>& items, QPoint logicalPoint,
                            PopupAlign align) {
    QMenu menu(Window());
    menu.setFont(m_screen.NormalFont());
    for (const MenuItem& item : items) {
        if (item.command == 0 && item.text.isEmpty()) {
            menu.addSeparator();
            continue;
        }
        // Shown exactly as given: a "&" of a history entry is no keyboard mnemonic.
        QAction* action = menu.addAction(QString(item.text).replace(u'&', QLatin1String("&&")));
        action->setData(item.command);
        action->setEnabled(item.enabled);
        if (item.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
    QPoint at = m_screen.ToPhysical(logicalPoint);
    if (m_origin) {
        at = m_origin->mapToGlobal(at);
    }
    if (align == PopupAlign::Right) {
        at.rx() -= menu.sizeHint().width();
    }
    const QAction* chosen = menu.exec(at);
    return chosen != nullptr ? chosen->data().toInt() : 0;
}

QString CQtHost::GetOpenFileName(const QString& caption, const QString& filter) {
    QFileDialog dialog(Window(), caption, StartDirectory(), filter);
    dialog.setFont(m_screen.NormalFont());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    const QString path = dialog.selectedFiles().constFirst();
    m_directory = QFileInfo(path).absolutePath();
    return path;
}

QString CQtHost::GetSaveFileName(const QString& caption, const QString& filter,
                                 const QString& defaultSuffix) {
    QFileDialog dialog(Window(), caption, StartDirectory(), filter);
    dialog.setFont(m_screen.NormalFont());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    // A dialog of the desktop's own may not add the suffix itself.
    const QString path = WithDefaultSuffix(dialog.selectedFiles().constFirst(), defaultSuffix);
    m_directory = QFileInfo(path).absolutePath();
    return path;
}

int CQtHost::RunModal(QDialog& dialog) {
    // A tool dialog lies centred on the main window's client area (which it covers exactly
    // when it is a full screen), not where the window manager would cascade it.
    if (m_origin) {
        const QSize size = dialog.isWindow() && dialog.minimumSize() == dialog.maximumSize()
                               ? dialog.minimumSize()
                               : dialog.sizeHint();
        const QPoint corner = m_origin->mapToGlobal(QPoint(0, 0));
        const QPoint offset((m_origin->width() - size.width()) / 2,
                            (m_origin->height() - size.height()) / 2);
        dialog.setGeometry(QRect(corner + offset, size));
    }
    return dialog.exec();
}

void CQtHost::ShowInputPanel(bool show) {
    if (show) {
        QGuiApplication::inputMethod()->show();
    } else {
        QGuiApplication::inputMethod()->hide();
    }
}

struct CQtHost::WorkState {
    std::atomic<bool> cancelled{false};
    std::atomic<bool> ended{false};
    std::mutex mutex;  // with ended, for the short wait before any loop
    std::condition_variable endedChanged;
    QPointer<QEventLoop> loop;  // the loop waiting for the end, when there is one
};

// One thread kept for the works, so that a quick one costs no thread start. A work that comes
// while it is still busy with a cancelled one gets a thread of its own.
class CQtHost::WorkerThread {
public:
    void Run(std::function<void()> job) {
        {
            const std::lock_guard<std::mutex> lock(m_state->mutex);
            if (!m_state->busy) {
                if (!m_state->started) {
                    m_state->started = true;
                    std::thread([state = m_state] { Serve(*state); }).detach();
                }
                m_state->busy = true;
                m_state->job = std::move(job);
                m_state->jobChanged.notify_one();
                return;
            }
        }
        std::thread(std::move(job)).detach();
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable jobChanged;
        std::function<void()> job;
        bool busy = false;
        bool started = false;
    };
    static void Serve(State& state) {
        std::unique_lock<std::mutex> lock(state.mutex);
        for (;;) {
            state.jobChanged.wait(lock, [&state] { return static_cast<bool>(state.job); });
            std::function<void()> job = std::move(state.job);
            state.job = nullptr;
            lock.unlock();
            job();
            job = nullptr;
            lock.lock();
            state.busy = false;
        }
    }
    // Shared with the thread, which outlives the host.
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

CQtHost::~CQtHost() = default;

int CQtHost::WorksStillRunning() const {
    return m_running->load();
}

void CQtHost::CancelLongWork() {
    if (m_waiting) {
        m_waiting->cancelled = true;
        if (m_waiting->loop) {
            m_waiting->loop->quit();
        }
    }
}

bool CQtHost::RunLongWork(const QString& text, LongWork work) {
    if (m_waiting) {
        // Works do not nest: one that would start from within another's wait runs here.
        const std::atomic<bool> never{false};
        work(never);
        return true;
    }
    auto state = std::make_shared<WorkState>();
    QEventLoop loop;
    state->loop = &loop;
    ++*m_running;
    if (!m_worker) {
        m_worker = std::make_unique<WorkerThread>();
    }
    m_worker->Run([state, running = m_running, work = std::move(work)] {
        work(state->cancelled);
        {
            const std::lock_guard<std::mutex> lock(state->mutex);
            state->ended = true;
        }
        state->endedChanged.notify_all();
        --*running;
        QMetaObject::invokeMethod(
            qApp,
            [state] {
                if (state->loop) {
                    state->loop->quit();
                }
            },
            Qt::QueuedConnection);
    });
    // Most works end at once: waiting a moment for them costs less than running a loop.
    {
        std::unique_lock<std::mutex> lock(state->mutex);
        if (state->endedChanged.wait_for(lock, std::chrono::milliseconds(kQuickWaitMs),
                                         [&state] { return state->ended.load(); })) {
            return true;
        }
    }
    m_waiting = state;

    // A short work shows nothing, and what the user types meanwhile waits for it; a longer
    // one shows its progress window, which takes Esc (Cancel) and Ctrl+Q.
    QTimer delay;
    delay.setSingleShot(true);
    QObject::connect(&delay, &QTimer::timeout, &loop, &QEventLoop::quit);
    delay.start(kProgressDelayMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!state->ended && !state->cancelled) {
        QProgressDialog progress(text, QStringLiteral("Cancel"), 0, 0, Window());
        progress.setWindowTitle(Window() ? Window()->windowTitle() : QString());
        progress.setWindowModality(Qt::WindowModal);
        progress.setFont(m_screen.NormalFont());
        progress.setMinimumDuration(0);
        progress.setAutoClose(false);
        progress.setAutoReset(false);
        QObject::connect(&progress, &QProgressDialog::canceled, &loop,
                         [this] { CancelLongWork(); });
        QPointer<QWidget> window = Window();
        auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), &progress);
        QObject::connect(quit, &QShortcut::activated, &loop, [this, window] {
            CancelLongWork();
            if (window) {
                // Closing the window is the Exit command, once this work is out of the way.
                QTimer::singleShot(0, window, [window] { window->close(); });
            }
        });
        progress.show();
        if (!state->ended && !state->cancelled) {
            loop.exec();
        }
        progress.hide();
    }
    m_waiting.reset();
    return state->ended && !state->cancelled;
}
