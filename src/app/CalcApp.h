#pragma once

#include <QApplication>
#include <memory>

class CQuitSignals;
class CSettingsProfile;
class CQtHost;
class IHost;
class TavMain;

// The application: settings store, host and main window, in that order.
class CCalcApp {
public:
    // Answers --help and --version before any display is opened: the exit status, or -1 when
    // the command line asks for the program itself.
    static int AnswerWithoutDisplay(int& argc, char** argv);

    CCalcApp(int& argc, char** argv);
    ~CCalcApp();

    // Creates the store and the main window; false ends start-up.
    bool InitInstance();
    int Run();  // InitInstance, then Exec
    int Exec();

    IHost& Host() const { return *m_host; }  // after InitInstance

private:
    // SIGTERM, SIGINT, SIGHUP and the end of the desktop session end the program as Exit does,
    // so the live dialog saves what it keeps.
    void OnQuitRequest();

    QApplication m_app;
    std::unique_ptr<CQuitSignals> m_signals;
    std::unique_ptr<CSettingsProfile> m_profile;
    std::unique_ptr<IHost> m_host;
    CQtHost* m_qtHost = nullptr;  // m_host, as the application's host
    std::unique_ptr<TavMain> m_frame;
};
