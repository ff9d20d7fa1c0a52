// Renders the macro editor (browse and edit states) and the macro picker at scale 1 and 2:
//   macros_screenshots OUTDIR
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleFactory>
#include <cstdio>

#include "macros/MacroEditDlg.h"
#include "macros/MacroListDlg.h"
#include "macros/MacroStore.h"
#include "profile/MemoryProfile.h"

namespace {

// Answers each host request at once without opening anything, so neither dialog can block the run:
// message boxes report OK, popup menus report command 0, the file dialogs give an empty name and a
// modal dialog counts as rejected.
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

// Renders into a pixmap and reports a failed write through the return value, so one unwritable
// picture does not stop the others. The scale goes into the name, which keeps the two passes
// apart: macro-list at scale 2 becomes macro-list-x2.png.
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

// Buttons are found by their control id written in decimal as the object name. The lookup is not
// checked, so the id must belong to a push button of this dialog.
void Click(QWidget& dlg, int id) {
    dlg.findChild<QPushButton*>(QString::number(id))->click();
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before the QApplication is constructed, because Qt picks its platform plugin
    // there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Checked after the QApplication is built, since it removes the options Qt knows from argc and
    // argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: macros_screenshots OUTDIR\n");
        return 2;
    }
    QDir dir(QString::fromLocal8Bit(argv[1]));
    dir.mkpath(QStringLiteral("."));

    CMemoryProfile profile;
    CMacroStore store(profile);
    const MacroRecord records[] = {
        {"sq", kMacroTypes[0], "x^2"},
        {"area", kMacroTypes[1], "x*y/2"},
        {"hypot", kMacroTypes[1], "sqrt(x^2+y^2)"},
        {"box", kMacroTypes[2], "x*y*z"},
        {"kinetic", kMacroTypes[1], "x*y^2/2"},
        {"compound", kMacroTypes[2], "x*(1+y/100)^z"},
        {"deg2rad", kMacroTypes[0], "x*Pi/180"},
    };
    int count = 0;
    for (const MacroRecord& r : records) {
        store.Write(count++, r);
    }
    // The index has moved past the last record, so count is now 7, the number of records written
    // at 0 to 6.
    store.WriteCount(count);

    CQuietHost host;
    bool ok = true;
    for (int scale : {1, 2}) {
        const CLogicalScreen screen(scale);
        {
            CMacroEditDlg dlg(profile, host, screen);
            dlg.m_count = count;
            dlg.show();
            dlg.findChild<QListWidget*>(QStringLiteral("1016"))->setCurrentRow(5);
            // With &= the call is made even when ok is already false, which && would skip.
            ok &= Save(dlg, dir, QStringLiteral("macro-edit-browse"), scale);
            Click(dlg, CMacroEditDlg::kNew);
            dlg.findChild<QLineEdit*>(QStringLiteral("1000"))->setText(QStringLiteral("cone"));
            dlg.findChild<QComboBox*>(QStringLiteral("1018"))->setCurrentIndex(1);
            auto* formula = dlg.findChild<QPlainTextEdit*>(QStringLiteral("1019"));
            formula->setPlainText(QStringLiteral("Pi*x^2*y/3"));
            formula->setFocus();
            formula->moveCursor(QTextCursor::End);
            ok &= Save(dlg, dir, QStringLiteral("macro-edit-edit"), scale);
        }
        {
            CMacroListDlg dlg(profile, host, screen);
            dlg.m_count = count;
            dlg.show();
            dlg.findChild<QListWidget*>(QStringLiteral("1016"))->setCurrentRow(5);
            ok &= Save(dlg, dir, QStringLiteral("macro-list"), scale);
        }
    }
    return ok ? 0 : 1;
}
