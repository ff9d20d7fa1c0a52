// The desktop program with one long work started as soon as its window is up, for the signal
// test: "listening" polls the cancel flag, "deaf" never looks at it. It writes "started" to
// standard output when the work runs.
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "app/CalcApp.h"
#include "platform/Host.h"

int main(int argc, char** argv) {
    const bool deaf = argc > 1 && std::strcmp(argv[1], "deaf") == 0;
    int qtArgc = 1;
    CCalcApp app(qtArgc, argv);
    if (!app.InitInstance()) {
        return 1;
    }
    QTimer::singleShot(0, [&app, deaf] {
        app.Host().RunLongWork("Working...", [deaf](const std::atomic<bool>& cancelled) {
            std::printf("started\n");
            std::fflush(stdout);
            for (int i = 0; i < 600000 && (deaf || !cancelled); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    });
    return app.Exec();
}
