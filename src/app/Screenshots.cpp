// Renders every window and dialog of the application to PNG files for review:
//   tav-screenshots <output directory>
// and draws the program icon's bitmap for data/icons:
//   tav-screenshots --icon <file.png> <size>
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise; each window is built
// with an in-memory store.
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <cstdio>

#include "app/AboutDlg.h"
#include "app/AppIcon.h"
#include "app/CommandBar.h"
#include "app/Commands.h"
#include "app/ConfigDlg.h"
#include "app/ModeFactory.h"
#include "app/TavMain.h"
#include "calculator/CalcDlg.h"
#include "calculator/CalcKeypad.h"
#include "platform/Host.h"
#include "profile/MemoryProfile.h"

namespace {

// Nothing modal runs while the pictures are taken.
class CSilentHost : public IHost {
public:
    int MessageBox(const QString&, const QString&, MsgIcon, MsgButtons buttons) override {
        return buttons == MsgButtons::YesNo ? IDNO : IDOK;
    }
    int TrackPopupMenu(const std::vector<MenuItem>&, QPoint, PopupAlign) override { return 0; }
    QString GetOpenFileName(const QString&, const QString&) override { return {}; }
    QString GetSaveFileName(const QString&, const QString&, const QString&) override { return {}; }
    int RunModal(QDialog&) override { return 0; }
    void ShowInputPanel(bool) override {}
};

void Settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

bool Save(const QPixmap& pixmap, const QDir& dir, const QString& name) {
    const QString path = dir.filePath(name + ".png");
    if (!pixmap.save(path)) {
        std::fprintf(stderr, "tav-screenshots: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

bool Grab(QWidget& widget, const QDir& dir, const QString& name) {
    widget.show();
    Settle();
    return Save(widget.grab(), dir, name);
}

const char* ModeSlug(int mode) {
    switch (mode) {
        case Mode::kCalculator:
            return "calculator";
        case Mode::kGrapher:
            return "grapher";
        case Mode::kStat1:
            return "stat1";
        case Mode::kStat2:
            return "stat2";
        default:
            return "matrix";
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QApplication::setStyle("Fusion");
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 4 && args[1] == "--icon") {
        const int size = args[3].toInt();
        if (size < 16 || !AppIconPixmap(size).save(args[2])) {
            std::fprintf(stderr, "tav-screenshots: cannot draw the icon to %s\n",
                         qPrintable(args[2]));
            return 1;
        }
        return 0;
    }
    const QDir dir(args.size() > 1 ? args[1] : QStringLiteral("docs/screenshots"));
    if (!QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "tav-screenshots: cannot create %s\n", qPrintable(dir.path()));
        return 1;
    }
    bool ok = true;
    CSilentHost host;

    for (int scale : {1, 2}) {
        const QString suffix = QString("-x%1").arg(scale);
        {
            CMemoryProfile profile;
            TavMain frame(profile, host, CLogicalScreen(scale), {}, [] {});
            ok &= Grab(frame, dir, "main-loading" + suffix);
        }
        for (int mode :
             {Mode::kCalculator, Mode::kGrapher, Mode::kStat1, Mode::kStat2, Mode::kMatrix}) {
            CMemoryProfile profile;
            TavMain frame(profile, host, CLogicalScreen(scale), CreateModeDialog, [] {});
            frame.show();
            frame.OnFirstPaint();
            if (mode != Mode::kCalculator) {
                frame.SetMode(mode);
                frame.SwitchMode();
            }
            ok &= Grab(frame, dir, QString("main-%1").arg(ModeSlug(mode)) + suffix);
        }
        // The calculator in each base, with Shift off and on, after a calculation.
        const struct {
            int base;
            const char* name;
            const char* expression;
        } bases[] = {{1, "dec", "sin(30)+1234*5"},
                     {2, "hex", "FF AND 0F"},
                     {3, "bin", "1011 XOR 110"},
                     {4, "oct", "777+1"}};
        for (const auto& b : bases) {
            for (bool shift : {false, true}) {
                CMemoryProfile profile;
                profile.WriteProfileInt("Config", "Base Type", b.base);
                TavMain frame(profile, host, CLogicalScreen(scale), CreateModeDialog, [] {});
                frame.show();
                frame.OnFirstPaint();
                Settle();
                auto* calc = dynamic_cast<CCalcDlg*>(frame.LiveDialog());
                if (calc == nullptr) {
                    continue;
                }
                if (shift) {
                    // Shift is only pressed in decimal; the integer layouts show it disabled.
                    calc->SwitchBase(1);
                    calc->ControlAs<QPushButton>(CalcKeys::kShiftOff)->click();
                    calc->SwitchBase(b.base);
                }
                calc->ExpressionLine()->setPlainText(b.expression);
                calc->OnEquals();
                ok &= Grab(frame, dir,
                           QString("calculator-%1%2").arg(b.name, shift ? "-shift" : "") + suffix);
            }
        }
        for (int tab : {CConfigDlg::kNormalTab, CConfigDlg::kMatrixTab}) {
            CMemoryProfile profile;
            CConfigDlg config(profile, host, CLogicalScreen(scale));
            config.ReadSettings();
            config.m_startTab = tab;
            config.OnInitDialog();
            ok &= Grab(config, dir,
                       QString(tab == CConfigDlg::kMatrixTab ? "config-matrix" : "config-normal") +
                           suffix);
        }
        {
            CAboutDlg about(host, CLogicalScreen(scale));
            ok &= Grab(about, dir, "about" + suffix);
        }
    }

    // The menus of each mode's command bar.
    for (int mode :
         {Mode::kCalculator, Mode::kGrapher, Mode::kStat1, Mode::kStat2, Mode::kMatrix}) {
        CMemoryProfile profile;
        TavMain frame(profile, host, CLogicalScreen(1), CreateModeDialog, [] {});
        frame.show();
        frame.OnFirstPaint();
        if (mode != Mode::kCalculator) {
            frame.SetMode(mode);
            frame.SwitchMode();
        }
        Settle();
        CCommandBar* bar = frame.LiveDialog()->CommandBar();
        for (QMenu* menu : {bar->FileMenu(), bar->ModeMenu()}) {
            menu->ensurePolished();
            menu->adjustSize();
            ok &= Save(menu->grab(), dir,
                       QString("menu-%1-%2").arg(ModeSlug(mode), menu->objectName().toLower()));
        }
    }
    return ok ? 0 : 1;
}
