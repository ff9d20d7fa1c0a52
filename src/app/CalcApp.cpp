#include "app/CalcApp.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QCommandLineParser>
#include <QDialog>
#include <QScreen>
#include <QSessionManager>
#include <QStyle>
#include <QTimer>

#include "app/ModeFactory.h"
#include "app/TavMain.h"
#include "platform/Caption.h"
#include "platform/QtHost.h"
#include "platform/QuitSignals.h"
#include "profile/SettingsProfile.h"

namespace {

const char* const kAnswerWords[] = {"-h", "--help", "-?", "--help-all", "-v", "--version"};

void NameApplication() {
    QCoreApplication::setOrganizationName("Tav Calculator");
    QCoreApplication::setApplicationName("Tav Calculator");
    QCoreApplication::setApplicationVersion(TAV_VERSION);
}

// The options of both passes: the one before a display is opened and the one of the program.
QCommandLineOption DeclareOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(kAppCaption);
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption scaleOption(
        "scale",
        "Scale the 240 x 320 screen by the whole factor <n> for this run (default: the factor "
        "last chosen with Ctrl+Plus and Ctrl+Minus, else the largest within two thirds of the "
        "screen's height).",
        "n");
    parser.addOption(scaleOption);
    return scaleOption;
}

}  // namespace

int CCalcApp::AnswerWithoutDisplay(int& argc, char** argv) {
    bool asked = false;
    for (int i = 1; i < argc && !asked; ++i) {
        for (const char* word : kAnswerWords) {
            asked = asked || std::strcmp(argv[i], word) == 0;
        }
    }
    if (!asked) {
        return -1;
    }
    // A core application needs no display; process() prints the answer and exits.
    QCoreApplication core(argc, argv);
    NameApplication();
    QCommandLineParser parser;
    DeclareOptions(parser);
    parser.process(core);
    return 0;
}

CCalcApp::CCalcApp(int& argc, char** argv) : m_app(argc, argv) {}

void CCalcApp::OnQuitRequest() {
    // Long work waits in a loop of its own: cancel it, then exit once its caller is done.
    if (m_host && m_host->LongWorkRunning()) {
        m_host->CancelLongWork();
        QTimer::singleShot(10, &m_app, [this] { OnQuitRequest(); });
        return;
    }
    // A modal dialog runs a loop of its own: end it first, then exit from the main loop.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->done(QDialog::Rejected);
        } else {
            modal->close();
        }
    }
    if (QApplication::activeModalWidget() != nullptr || !m_frame) {
        QTimer::singleShot(10, &m_app, [this] { OnQuitRequest(); });
        return;
    }
    m_frame->Exit();
}

CCalcApp::~CCalcApp() {
    // The frame writes "Mode" when it goes, so it goes before the store.
    m_frame.reset();
    m_signals.reset();
    m_host.reset();
    m_profile.reset();
}

bool CCalcApp::InitInstance() {
    NameApplication();
    QApplication::setStyle("Fusion");
    // Qt applies the user's locale; numbers are always read and written with a "." here.
    std::setlocale(LC_NUMERIC, "C");
    m_signals = std::make_unique<CQuitSignals>([this] { OnQuitRequest(); });
#ifndef QT_NO_SESSIONMANAGER
    QObject::connect(&m_app, &QGuiApplication::commitDataRequest, &m_app,
                     [this](QSessionManager&) { OnQuitRequest(); });
#endif

    QCommandLineParser parser;
    const QCommandLineOption scaleOption = DeclareOptions(parser);
    parser.process(m_app);

    m_profile = std::make_unique<CSettingsProfile>();
    int requested = 0;
    if (parser.isSet(scaleOption)) {
        bool ok = false;
        requested = parser.value(scaleOption).toInt(&ok);
        if (!ok || requested < 1 || requested > 16) {
            qCritical("tav-calculator: --scale takes a whole number from 1 to 16");
            return false;
        }
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    QString note;
    const int scale = TavMain::StartScale(
        *m_profile, requested, screen ? screen->availableGeometry().size() : QSize(), note);
    if (!note.isEmpty()) {
        std::fprintf(stderr, "tav-calculator: %s\n", qPrintable(note));
    }
    const CLogicalScreen logical(scale);

    auto host = std::make_unique<CQtHost>(nullptr, logical);
    CQtHost& qtHost = *host;
    m_qtHost = &qtHost;
    m_host = std::move(host);
    if (m_profile->RecoveredFromCorruption()) {
        m_host->MessageBox(m_profile->RecoveryMessage(), kAppCaption, MsgIcon::Exclamation,
                           MsgButtons::Ok);
    }

    m_frame = std::make_unique<TavMain>(*m_profile, *m_host, logical, CreateModeDialog);
    qtHost.SetOrigin(m_frame->ClientArea());
    m_frame->show();
    return true;
}

int CCalcApp::Run() {
    if (!InitInstance()) {
        return 1;
    }
    return Exec();
}

int CCalcApp::Exec() {
    const int status = QApplication::exec();
    // A cancelled work may still be ending on its thread, using what static destruction would
    // tear down; the settings are on disk by now, so the program ends without it.
    m_frame.reset();
    if (m_qtHost != nullptr && m_qtHost->WorksStillRunning() > 0) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
