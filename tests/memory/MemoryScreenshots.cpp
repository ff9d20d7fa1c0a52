// Renders the memory variable and constants dialogs at scale 1 and 2:
//   memory_screenshots OUTDIR
#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPixmap>
#include <QStyleFactory>
#include <QTreeWidget>
#include <cstdio>

#include "memory/ConstantsDlg.h"
#include "memory/MemVarDlg.h"
#include "memory/MemoryVars.h"
#include "profile/MemoryProfile.h"

namespace {

// Nothing modal happens while the pictures are taken.
class CQuietHost : public IHost {
public:
    int MessageBox(const QString&, const QString&, MsgIcon, MsgButtons) override { return IDOK; }
    int TrackPopupMenu(const std::vector<MenuItem>&, QPoint, PopupAlign) override { return 0; }
    QString GetOpenFileName(const QString&, const QString&) override { return QString(); }
    QString GetSaveFileName(const QString&, const QString&, const QString&) override {
        return QString();
    }
    int RunModal(QDialog&) override { return QDialog::Rejected; }
    void ShowInputPanel(bool) override {}
};

// Grabs the dialog into a file such as memvar-store-x2.png. The path goes to standard output on
// success and to standard error on failure, and the result tells main which it was.
bool Save(QWidget& dialog, const QDir& dir, const QString& name, int scale) {
    QApplication::processEvents();  // scroll bars and layouts settle first
    const QString path = dir.filePath(QStringLiteral("%1-x%2.png").arg(name).arg(scale));
    if (!dialog.grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin in the QApplication constructor, so this must be set first. It
    // lets the pictures be made on a machine without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A fixed style keeps the pictures from following the desktop's theme.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Checked after QApplication has been built, because that removes the options Qt handles
    // itself from argc and argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: memory_screenshots OUTDIR\n");
        return 2;
    }
    QDir dir(QString::fromLocal8Bit(argv[1]));
    // Creates the output directory itself, with any missing parents.
    dir.mkpath(QStringLiteral("."));

    CMemoryProfile profile;
    CMemoryVars vars(profile);
    // Slots 0, 2, 4 and 7 get values of different shape and length, and the rest stay at their
    // defaults.
    vars.Write(0, "42");
    vars.Write(2, "3.14");
    vars.Write(4, "-1.2345678901e-007");
    vars.Write(7, "1234567.891");
    CQuietHost host;
    // Gathers the results without stopping, so one picture that cannot be written does not prevent
    // the others.
    bool ok = true;
    for (int scale : {1, 2}) {
        const CLogicalScreen screen(scale);
        for (int mode : {CMemVarDlg::kStore, CMemVarDlg::kRecall}) {
            CMemVarDlg dlg(profile, host, screen);
            // The mode is set before show(), as it decides what the dialog displays on opening.
            dlg.m_mode = mode;
            dlg.show();
            // The list is found by its object name, which is the control's number as text. Row 2
            // is the one with 3.14.
            dlg.findChild<QListWidget*>(QStringLiteral("1111"))->setCurrentRow(2);
            ok &= Save(dlg, dir, mode == CMemVarDlg::kStore ? "memvar-store" : "memvar-recall",
                       scale);
        }
        {
            CConstantsDlg dlg(host, screen);
            // The pictures show the table from the source tree, wherever the program is started.
            dlg.m_searchDirs = {TAV_SOURCE_DIR "/data"};
            dlg.show();
            auto* list = dlg.findChild<QTreeWidget*>(QStringLiteral("1113"));
            list->setCurrentItem(list->topLevelItem(1));
            ok &= Save(dlg, dir, QStringLiteral("constants"), scale);
        }
    }
    return ok ? 0 : 1;
}
