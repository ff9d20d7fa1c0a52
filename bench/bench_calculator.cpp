// "=" in the calculator dialog, from the key press to the result shown, under the offscreen
// platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <clocale>

#include "PrivateHome.h"
#include "calculator/CalcDlg.h"
#include "calculator/CalcKeypad.h"
#include "modes/Frame.h"
#include "platform/QtHost.h"
#include "profile/MemoryProfile.h"

namespace {

// A frame that does nothing: it reports mode 1, never says it is closing and ignores requests to
// switch, so the dialog can run here without a main window.
class CIdleFrame : public IFrame {
public:
    int Mode() const override { return 1; }
    void SetMode(int) override {}
    void SwitchMode() override {}
    bool IsClosing() const override { return false; }
    void Exit() override {}
    void EndFrame() override {}
};

// 150 tokens: 1+2*3-4/5+... with a parenthesised function call now and then.
QString LongExpression() {
    QString e;
    int tokens = 0;
    int n = 1;
    // The first term adds 6 tokens and each later one 7 with its plus sign: 6, 13, 20 and so on to
    // 146 after 21 terms, where 146 + 6 passes 150 and the loop stops.
    while (tokens + 6 <= 150) {
        if (!e.isEmpty()) {
            e += '+';
            ++tokens;
        }
        e += QString("sin(%1)*%2").arg(n).arg(n + 1);  // sin ( n ) * m: 6 tokens
        tokens += 6;
        ++n;
    }
    // Fills the rest with pairs of two tokens. From 146 it adds -22 and -23, which brings the
    // count to exactly 150.
    while (tokens + 2 <= 150) {
        e += QString("-%1").arg(n++);
        tokens += 2;
    }
    return e;
}

void BM_EqualsPressToResult(benchmark::State& state) {
    CIdleFrame frame;
    CMemoryProfile store;
    QWidget anchor;
    CLogicalScreen screen(1);
    CQtHost host(&anchor, screen);
    CCalcDlg dlg(ModeContext{frame, store, host, screen});
    dlg.show();
    const QString expression = LongExpression();
    auto* equals = dlg.ControlAs<QPushButton>(CalcKeys::kEquals);
    for (auto _ : state) {
        // The text is put back with the clock stopped, so only the click and the events it leaves
        // behind are timed.
        state.PauseTiming();
        dlg.ExpressionLine()->setPlainText(expression);
        state.ResumeTiming();
        equals->click();
        QApplication::processEvents();
    }
    // The label carries the last result into the report, where an error text in place of a number
    // would show.
    state.SetLabel(dlg.ResultText().toStdString());
}
BENCHMARK(BM_EqualsPressToResult)->Unit(benchmark::kMicrosecond);

// The first mode as start-up builds it: the calculator dialog constructed, shown (its controls
// polished) and painted once.
void BM_CalculatorDialogShown(benchmark::State& state) {
    CIdleFrame frame;
    CMemoryProfile store;
    QWidget anchor;
    CLogicalScreen screen(2);
    CQtHost host(&anchor, screen);
    for (auto _ : state) {
        // Built inside the loop, so each pass also times the destruction of the dialog.
        CCalcDlg dlg(ModeContext{frame, store, host, screen});
        dlg.show();
        benchmark::DoNotOptimize(dlg.grab());
    }
}
BENCHMARK(BM_CalculatorDialogShown)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Declared before the application object, so the directories are set before any Qt code runs
    // and are removed only after the application is gone.
    const CPrivateHome home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // On Unix, QApplication takes the locale from the environment, so the numeric part is set back
    // to "C" after it; otherwise C functions could read and write a decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
