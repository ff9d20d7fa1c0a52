#pragma once

#include <QMainWindow>
#include <functional>

#include "app/ModeFactory.h"
#include "modes/Frame.h"
#include "platform/LogicalScreen.h"

class IHost;
class IProfile;

// The main window: a 240 x 320 logical client area, scaled by a whole factor, that shows
// "Loading..." until the first mode dialog covers it. It holds the live mode dialog in one of
// two slots so that a new dialog is created and shown before the old one goes.
class TavMain : public QMainWindow, public IFrame {
public:
    // quit ends the application; by default QCoreApplication::quit.
    TavMain(IProfile& profile, IHost& host, CLogicalScreen screen, ModeFactory factory,
            std::function<void()> quit = {});
    ~TavMain() override;

    int Mode() const override { return m_mode; }
    void SetMode(int mode) override { m_mode = mode; }
    void SwitchMode() override;
    bool IsClosing() const override { return m_closing != 0; }
    void Exit() override;
    void EndFrame() override;

    void CloseAll();
    // What the first paint does: start mode 1. Later calls, and calls once Exit has begun, do
    // nothing.
    void OnFirstPaint();

    // The whole scale factor at run time: the window, the live dialog and every later one are
    // laid out again. SetScale(0) chooses the automatic factor. A factor is kept within what
    // fits on the available desktop; the chosen one (0 for automatic) is remembered in the
    // store as "Window"/"Scale".
    void SetScale(int scale);
    // The factor a run starts with: the requested one (--scale), else the stored one, else the
    // automatic one; one that does not fit the available size is reduced, and note says so.
    static int StartScale(IProfile& profile, int requested, QSize available, QString& note);
    void ZoomIn() { SetScale(m_screen.Scale() + 1); }
    void ZoomOut() { SetScale(m_screen.Scale() > 1 ? m_screen.Scale() - 1 : 1); }
    // The desktop area the window may use; the primary screen's available area by default.
    void SetAvailableSize(QSize size) { m_available = size; }
    QSize AvailableSize() const;

    CModeDlg* Slot(int slot) const { return slot == 1 ? m_slot1 : slot == 2 ? m_slot2 : nullptr; }
    int CurrentSlot() const { return m_currentSlot; }
    CModeDlg* LiveDialog() const { return Slot(m_currentSlot); }
    bool FirstPaintDone() const { return m_firstPaintDone != 0; }
    QWidget* ClientArea() const { return m_client; }
    const CLogicalScreen& Screen() const { return m_screen; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Retire(CModeDlg*& slot);

    IProfile& m_profile;
    IHost& m_host;
    CLogicalScreen m_screen;
    ModeFactory m_factory;
    std::function<void()> m_quit;
    QWidget* m_client = nullptr;
    QSize m_available;

    CModeDlg* m_slot1 = nullptr;
    CModeDlg* m_slot2 = nullptr;
    int m_mode;
    int m_currentSlot = 1;
    int m_firstPaintDone = 0;
    int m_closing = 0;
    bool m_ended = false;
};
