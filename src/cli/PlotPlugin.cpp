// The plot plugin: the plot window's picture drawn without a display, written as the Save Graph
// bitmap or as a PNG. tavcalc opens it only for --plot, so every other command starts without Qt.
#include "cli/PlotPlugin.h"

#include <QGuiApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "grapher/GraphImageFile.h"
#include "grapher/GraphModel.h"

extern "C" __attribute__((visibility("default"))) int TavcalcWritePlot(const CGraphModel* model,
                                                                       bool png, int scale,
                                                                       const char* path,
                                                                       char* reason,
                                                                       size_t reasonSize) {
    // Pictures are drawn into images only; no window opens and no display is needed, nor a
    // runtime folder, which Qt would warn about on a machine without one.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg && type != QtInfoMsg && !text.startsWith("QStandardPaths:")) {
            std::fprintf(stderr, "tavcalc: %s\n", text.toLocal8Bit().constData());
        }
    });
    int argc = 1;
    char name[] = "tavcalc";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    const SaveResult saved = WriteGraphFile(*model, png, scale, path);
    if (saved) {
        return 0;
    }
    const std::string why = saved.Reason();
    if (reasonSize > 0) {
        std::strncpy(reason, why.c_str(), reasonSize - 1);
        reason[reasonSize - 1] = '\0';
    }
    return 1;
}
