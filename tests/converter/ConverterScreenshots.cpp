// Renders the converter's dialogs in both layouts at scale 1 and 2:
//   converter_screenshots OUTDIR
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QStyleFactory>
#include <cstdio>

#include "converter/ConverterDlg.h"
#include "converter/UserConversions.h"
#include "converter/UserConvertDlg.h"
#include "profile/MemoryProfile.h"

namespace {

// Nothing modal happens while the pictures are taken.
class CQuietHost : public IHost {
public:
    int MessageBox(const QString&, const QString&, MsgIcon, MsgButtons) override { return IDOK; }
    // Returns 0, the command for no choice, so an opened menu would change nothing.
    int TrackPopupMenu(const std::vector<MenuItem>&, QPoint, PopupAlign) override { return 0; }
    QString GetOpenFileName(const QString&, const QString&) override { return QString(); }
    QString GetSaveFileName(const QString&, const QString&, const QString&) override {
        return QString();
    }
    // Returns without running the dialog; a real modal loop would wait for input that never comes.
    int RunModal(QDialog&) override { return QDialog::Rejected; }
    void ShowInputPanel(bool) override {}
};

// Grabs the widget itself, so no screen is needed. The scale goes into the file name, as in
// converter-normal-x2.png, which keeps the two rounds from overwriting each other.
bool Save(QWidget& dialog, const QDir& dir, const QString& name, int scale) {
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
    // Must come before the QApplication is constructed, as Qt picks its platform plugin there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Checked after QApplication has taken its own options out of argc, so those don't count as
    // arguments. A usage error exits with 2, a failed picture with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: converter_screenshots OUTDIR\n");
        return 2;
    }
    QDir dir(QString::fromLocal8Bit(argv[1]));
    // Creates the output directory itself, with any missing parents.
    dir.mkpath(QStringLiteral("."));

    CMemoryProfile profile;
    UnitTable records;
    // The index -1 adds a new record each time; these three fill the list in the user conversion
    // pictures.
    SaveUserConversion(profile, records, -1, "inch -> cm", 2.54, "2.54");
    SaveUserConversion(profile, records, -1, "mile -> km", 1.609344, "1.609344");
    SaveUserConversion(profile, records, -1, "pint -> cup", 2.4, "2.4");
    CQuietHost host;
    bool ok = true;
    for (int scale : {1, 2}) {
        const CLogicalScreen screen(scale);
        {
            CConverterDlg dlg(profile, host, screen);
            dlg.m_valueText = QStringLiteral("1000");
            dlg.m_classPos = 6;
            dlg.m_inputTypePos = 18;   // Miles
            dlg.m_outputTypePos = 14;  // Kilometers
            dlg.show();
            // The call stands to the right of &=, so it always runs: one failed picture is
            // remembered but doesn't stop the others.
            ok &= Save(dlg, dir, QStringLiteral("converter-normal"), scale);
        }
        {
            CConverterDlg dlg(profile, host, screen);
            // Large enough to overflow in picometers, so the picture shows the range message.
            dlg.m_valueText = QStringLiteral("1e308");
            dlg.m_classPos = 6;
            dlg.m_inputTypePos = 0;    // AU
            dlg.m_outputTypePos = 22;  // Picometers
            dlg.show();
            ok &= Save(dlg, dir, QStringLiteral("converter-overflow"), scale);
        }
        {
            CConverterDlg dlg(profile, host, screen);
            // At -40 both scales meet, so both lines show the same number.
            dlg.m_valueText = QStringLiteral("-40");
            dlg.m_classPos = 11;
            dlg.m_inputTypePos = 2;  // Fahrenheit -> Celsius
            dlg.m_outputTypePos = 0;
            dlg.show();
            ok &= Save(dlg, dir, QStringLiteral("converter-two-line"), scale);
        }
        {
            CUserConvertDlg dlg(profile, host, screen);
            dlg.show();
            ok &= Save(dlg, dir, QStringLiteral("user-convert-list"), scale);
            // Controls are found by their number as object name. New is clicked by slot name,
            // without a cast to a button class, before the three fields are filled.
            QMetaObject::invokeMethod(dlg.findChild<QObject*>(QStringLiteral("1002")), "click");
            dlg.findChild<QLineEdit*>(QStringLiteral("1050"))->setText(QStringLiteral("yard"));
            dlg.findChild<QLineEdit*>(QStringLiteral("1001"))->setText(QStringLiteral("metre"));
            dlg.findChild<QLineEdit*>(QStringLiteral("1008"))->setText(QStringLiteral("0.9144"));
            ok &= Save(dlg, dir, QStringLiteral("user-convert-edit"), scale);
        }
    }
    return ok ? 0 : 1;
}
