// Load in the two-variable statistics dialog, from the button to the filled list, and every
// value button after it, under the offscreen platform.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QPushButton>
#include <clocale>
#include <cstdio>
#include <random>
#include <string_view>

#include "PrivateHome.h"
#include "modes/Frame.h"
#include "profile/MemoryProfile.h"
#include "statistics/Stat2Dlg.h"
#include "statistics/StatFile.h"

namespace {

// Reports mode 4 and ignores every request, so the statistics dialog can run without a main
// window.
class CIdleFrame : public IFrame {
public:
    int Mode() const override { return 4; }
    void SetMode(int) override {}
    void SwitchMode() override {}
    bool IsClosing() const override { return false; }
    void Exit() override {}
    void EndFrame() override {}
};

// Answers the open dialog with one file and nothing else.
class CFileHost : public IHost {
public:
    // Keeps the text of the latest message, overwriting any earlier one, and answers No at once,
    // so no message can stop a run to wait for a user.
    int MessageBox(const QString& text, const QString&, MsgIcon, MsgButtons) override {
        m_message = text;
        return IDNO;
    }
    int TrackPopupMenu(const std::vector<MenuItem>&, QPoint, PopupAlign) override { return 0; }
    // Hands back the path set beforehand, so a click on Load goes straight on to reading the file.
    QString GetOpenFileName(const QString&, const QString&) override { return m_path; }
    QString GetSaveFileName(const QString&, const QString&, const QString&) override { return {}; }
    // Returns at once without showing the dialog, as nobody is there to close it.
    int RunModal(QDialog&) override { return 0; }
    void ShowInputPanel(bool) override {}
    QString m_path;
    QString m_message;
};

// Builds 10,000 rows with y near 3x + 20 from a fixed seed, so both arguments of the benchmark
// load the same data. The process number in the name keeps parallel runs apart.
std::string MakeFile() {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> x(0.5, 1000), noise(-5, 5);
    CStatList list(2);
    for (int i = 0; i < 10000; ++i) {
        const double v = x(rng);
        list.Append(StatRow{CStatList::ValueText(v), CStatList::ValueText(3 * v + 20 + noise(rng)),
                            1 + static_cast<int>(rng() % 20)});
    }
    const std::string path = "/tmp/tav-bench-statdlg-" + std::to_string(::getpid()) + ".txt";
    std::string reason;
    SaveStatFile(path, list, reason);
    return path;
}

void BM_DialogLoadAndEveryValue(benchmark::State& state) {
    const std::string path = MakeFile();
    CIdleFrame frame;
    CMemoryProfile store;
    CFileHost host;
    // Must be set before the first click on Load, which asks the host for the file name.
    host.m_path = QString::fromStdString(path);
    CStat2Dlg dlg(ModeContext{frame, store, host, CLogicalScreen(1)});
    dlg.show();
    // The buttons in the order they are clicked; the last one decides the text that ends up in the
    // label.
    const int values[] = {CStat2Dlg::kSumX,
                          CStat2Dlg::kSumX2,
                          CStat2Dlg::kMeanX,
                          CStat2Dlg::kSampleDeviationX,
                          CStat2Dlg::kPopulationDeviationX,
                          CStat2Dlg::kSumY,
                          CStat2Dlg::kSumY2,
                          CStat2Dlg::kMeanY,
                          CStat2Dlg::kSampleDeviationY,
                          CStat2Dlg::kPopulationDeviationY,
                          CStat2Dlg::kSumXY,
                          CStat2Dlg::kR,
                          CStat2Dlg::kA,
                          CStat2Dlg::kB,
                          CStat2Dlg::kXEstimate,
                          CStat2Dlg::kYEstimate};
    for (auto _ : state) {
        // Every pass loads the file again, so from the second pass on the dialog already holds the
        // rows of the one before.
        dlg.ControlAs<QPushButton>(CStatDataList::kLoad)->click();
        // With argument 0 the value buttons are left out, so the difference between the two runs
        // is the cost of the sixteen values.
        if (state.range(0) != 0) {
            for (int id : values) {
                dlg.ControlAs<QPushButton>(id)->click();
            }
        }
        // Runs once per pass, after all the clicks, so updates that wait in the event queue are
        // handled together and still counted.
        QApplication::processEvents();
    }
    // Shows the dialog's result text after the last pass, so the report tells what the final click
    // produced.
    state.SetLabel(dlg.ResultText().toStdString());
    ::unlink(path.c_str());
}
// Arg 0: Load alone; 1: Load and then every value button.
BENCHMARK(BM_DialogLoadAndEveryValue)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

// --load FILE: one load of FILE through the dialog and nothing else, for the window's peak
// memory (/usr/bin/time -v); prints the rows loaded and the last message.
int LoadOnce(const char* path) {
    // The same set-up as the benchmark, but with the caller's file, which is read and not removed.
    CIdleFrame frame;
    CMemoryProfile store;
    CFileHost host;
    // A command-line argument comes in the encoding of the locale, so it is decoded as such and
    // not as UTF-8.
    host.m_path = QString::fromLocal8Bit(path);
    CStat2Dlg dlg(ModeContext{frame, store, host, CLogicalScreen(1)});
    dlg.show();
    dlg.ControlAs<QPushButton>(CStatDataList::kLoad)->click();
    QApplication::processEvents();
    dlg.grab();  // the list drawn, as the window shows it
    // The temporary strings behind the c_str pointers live until the whole call ends, so the
    // pointers stay valid while printf reads them. The message part is printed only if the host
    // was shown one.
    std::printf(
        "%zu rows, total %s%s%s\n", dlg.Data().List().Size(),
        dlg.Caption(CStatDataList::kTotal).toStdString().c_str(),
        host.m_message.isEmpty() ? "" : ", message: ", host.m_message.toStdString().c_str());
    return 0;
}

int main(int argc, char** argv) {
    // Outlives both the application and the early return for --load, so the temporary directory is
    // removed on either path.
    const CPrivateHome home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    // Looked at after QApplication has taken its own options out of argc and argv, and before the
    // benchmark library reads the rest. With any other number of arguments the benchmarks run as
    // usual.
    if (argc == 3 && std::string_view(argv[1]) == "--load") {
        return LoadOnce(argv[2]);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
