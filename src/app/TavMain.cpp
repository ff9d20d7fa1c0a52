#include "app/TavMain.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "modes/AppIcon.h"
#include "modes/Commands.h"
#include "modes/ModeDlg.h"
#include "platform/Caption.h"
#include "profile/ProfileKeys.h"

namespace {

// The frame's own client area; all it ever draws is "Loading...".
class CClientArea : public QWidget {
public:
    CClientArea(const CLogicalScreen& screen, std::function<void()> onPaint, QWidget* parent)
        : QWidget(parent), m_screen(screen), m_onPaint(std::move(onPaint)) {
        Rescale(screen);
        setAutoFillBackground(true);
    }

    void Rescale(const CLogicalScreen& screen) {
        m_screen = screen;
        setFixedSize(screen.ToPhysical(QSize(CLogicalScreen::kWidth, CLogicalScreen::kHeight)));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setFont(m_screen.NormalFont());
        painter.setClipRect(rect());
        const QPoint origin = m_screen.ToPhysical(QPoint(15, 15));
        painter.drawText(QRect(origin, rect().bottomRight()), Qt::AlignLeft | Qt::AlignTop,
                         "Loading...");
        m_onPaint();
    }

private:
    CLogicalScreen m_screen;
    std::function<void()> m_onPaint;
};

}  // namespace

TavMain::TavMain(IProfile& profile, IHost& host, CLogicalScreen screen, ModeFactory factory,
                 std::function<void()> quit)
    : m_profile(profile),
      m_host(host),
      m_screen(screen),
      m_factory(std::move(factory)),
      m_quit(std::move(quit)),
      m_mode(ReadSetting(profile, ProfileKeys::kMode)) {
    setWindowTitle(kAppCaption);
    setWindowIcon(AppIcon());
    // Starting the first mode from inside a paint event would create widgets mid-paint; the
    // paint only asks for it, and it runs as soon as the paint is over.
    m_client = new CClientArea(
        m_screen,
        [this] {
            if (!m_firstPaintDone) {
                QMetaObject::invokeMethod(
                    this, [this] { OnFirstPaint(); }, Qt::QueuedConnection);
            }
        },
        this);
    setCentralWidget(m_client);
    setFixedSize(m_client->size());

    // The window's own keys, the same in every mode.
    struct ScaleKey {
        QList<QKeySequence> keys;
        std::function<void()> run;
    };
    const ScaleKey scaleKeys[] = {
        {{QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)}, [this] { ZoomIn(); }},
        {{QKeySequence::ZoomOut}, [this] { ZoomOut(); }},
        {{QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { SetScale(0); }},
    };
    for (const ScaleKey& k : scaleKeys) {
        auto* action = new QAction(this);
        action->setShortcuts(k.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, k.run);
        addAction(action);
    }
}

QSize TavMain::AvailableSize() const {
    if (m_available.isValid()) {
        return m_available;
    }
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize();
}

int TavMain::StartScale(IProfile& profile, int requested, QSize available, QString& note) {
    const int scale = requested > 0 ? requested : ReadSetting(profile, ProfileKeys::kWindowScale);
    if (scale <= 0) {
        return CLogicalScreen::ChooseScale(available);
    }
    const int fits = CLogicalScreen::MaxScale(available);
    if (available.isValid() && scale > fits) {
        note = QString("scale %1 does not fit the screen (%2 x %3); using %4")
                   .arg(scale)
                   .arg(available.width())
                   .arg(available.height())
                   .arg(fits);
        return fits;
    }
    return scale;
}

void TavMain::SetScale(int scale) {
    const QSize available = AvailableSize();
    const bool automatic = scale <= 0;
    scale = automatic ? CLogicalScreen::ChooseScale(available)
                      : std::min(scale, CLogicalScreen::MaxScale(available));
    WriteSetting(m_profile, ProfileKeys::kWindowScale, automatic ? 0 : scale);
    if (scale == m_screen.Scale()) {
        return;
    }
    m_screen = CLogicalScreen(scale);
    m_host.SetScreen(m_screen);
    static_cast<CClientArea*>(m_client)->Rescale(m_screen);
    for (CModeDlg* dialog : {m_slot1, m_slot2}) {
        if (dialog) {
            dialog->Rescale(m_screen);
        }
    }
    setFixedSize(m_client->size());
}

TavMain::~TavMain() {
    if (!m_ended) {
        CloseAll();
        EndFrame();
    }
}

void TavMain::OnFirstPaint() {
    // The switch is queued, so a close can come between the paint and this call.
    if (m_firstPaintDone || m_closing) {
        return;
    }
    m_firstPaintDone = 1;
    m_mode = 1;
    SwitchMode();
}

void TavMain::SwitchMode() {
    m_currentSlot = m_currentSlot == 1 ? 2 : 1;
    CModeDlg*& current = m_currentSlot == 1 ? m_slot1 : m_slot2;
    CModeDlg*& other = m_currentSlot == 1 ? m_slot2 : m_slot1;

    const ModeContext context{*this, m_profile, m_host, m_screen, m_client};
    std::unique_ptr<CModeDlg> dialog = m_factory ? m_factory(m_mode, context) : nullptr;
    current = dialog.release();
    if (current) {
        if (current->parentWidget() != m_client) {
            current->setParent(m_client);
        }
        current->move(0, 0);
        current->show();
        current->raise();
        // The control a dialog gave the focus while it was being built gets it now.
        QWidget* focus = current->focusWidget();
        (focus ? focus : current)->setFocus();
    }
    if (other) {
        Retire(other);
    }
}

void TavMain::CloseAll() {
    m_closing = 1;
    Retire(m_slot2);
    Retire(m_slot1);
}

void TavMain::Exit() {
    hide();
    CloseAll();
    EndFrame();  // in case no dialog was live to ask for it
}

void TavMain::EndFrame() {
    if (m_ended) {
        return;
    }
    m_ended = true;
    WriteSetting(m_profile, ProfileKeys::kMode, m_mode);
    if (m_quit) {
        m_quit();
    } else {
        QCoreApplication::quit();
    }
}

// The dialog is closed and destroyed (it saves its settings) at once; its memory is released
// when control is back in the event loop, since the command that led here may still be
// running inside one of its own handlers.
void TavMain::Retire(CModeDlg*& slot) {
    if (!slot) {
        return;
    }
    CModeDlg* dialog = slot;
    slot = nullptr;
    dialog->SendClose();
    dialog->DestroyWindow();
    dialog->deleteLater();
}

// Closing the window is the live dialog's Exit command, so a dialog that asks before it goes
// (the statistics offer to save their data) still asks.
void TavMain::closeEvent(QCloseEvent* event) {
    if (!m_closing) {
        if (CModeDlg* live = LiveDialog()) {
            live->OnMenuCommand(Cmd::kExit);
        } else {
            Exit();
        }
    }
    if (m_closing) {
        event->accept();
    } else {
        event->ignore();
    }
}
