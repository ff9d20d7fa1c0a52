// "=" of the matrix calculator on inverse([M1])*[M2] with 10 x 10 matrices, from the click to
// the shown [M Ans], and ShowMatrix of a 10 x 10 matrix, under the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <clocale>

#include "PrivateHome.h"
#include "matrix/MatrixDlg.h"
#include "matrix/MatrixFile.h"
#include "modes/Frame.h"
#include "platform/GridCtrl.h"
#include "platform/QtHost.h"
#include "profile/MemoryProfile.h"

namespace {

// Reports mode 5 and ignores every request, so the matrix dialog can run without a main window.
class CIdleFrame : public IFrame {
public:
    int Mode() const override { return 5; }
    void SetMode(int) override {}
    void SwitchMode() override {}
    bool IsClosing() const override { return false; }
    void Exit() override {}
    void EndFrame() override {}
};

// Writes the first two matrices straight into the dialog's store, past the grid. The diagonals are
// 2 and 2.25 and the other cells stay within 0.125 of zero, so the first matrix can be inverted.
// For k = 1, row 0, column 1 the cell is (8 - 5) / 40 = 0.075.
void Fill(CMatrixDlg& dlg) {
    for (int k = 0; k < 2; ++k) {
        MatrixValue& m = dlg.m_matrices[static_cast<size_t>(k)];
        m.rows = 10;
        m.cols = 10;
        for (int r = 0; r < 10; ++r) {
            for (int c = 0; c < 10; ++c) {
                const double v = r == c ? 2 + 0.25 * k : ((r * 7 + c * 3 + k * 5) % 11 - 5) / 40.0;
                m.At(r, c) = FormatCellNumber(v);
            }
        }
    }
    dlg.ShowMatrix(0, false);  // the grid holds what the store holds
}

void BM_MatrixEqualsClickToAnswer(benchmark::State& state) {
    CIdleFrame frame;
    CMemoryProfile store;
    QWidget anchor;
    CLogicalScreen screen(1);
    CQtHost host(&anchor, screen);
    CMatrixDlg dlg(ModeContext{frame, store, host, screen});
    dlg.show();
    // Done once, since the expression reads the two matrices and each pass can use them again.
    Fill(dlg);
    auto* equals = dlg.ControlAs<QPushButton>(CMatrixDlg::kEquals);
    for (auto _ : state) {
        state.PauseTiming();
        // Put back before each click while the clock is stopped, so every pass starts from the
        // same expression.
        dlg.ExpressionLine()->setPlainText("inverse([M1])*[M2]");
        state.ResumeTiming();
        equals->click();
        // Handles the events still queued after the click, so that updates the dialog has put off
        // count in the time.
        QApplication::processEvents();
    }
    // Takes one cell of the grid as the label, so the report shows that an answer reached the
    // screen.
    state.SetLabel(dlg.Grid()->GetItemText(1, 1).toStdString());
}
BENCHMARK(BM_MatrixEqualsClickToAnswer)->Unit(benchmark::kMicrosecond);

void BM_ShowMatrix10x10(benchmark::State& state) {
    CIdleFrame frame;
    CMemoryProfile store;
    QWidget anchor;
    CLogicalScreen screen(1);
    CQtHost host(&anchor, screen);
    CMatrixDlg dlg(ModeContext{frame, store, host, screen});
    dlg.show();
    Fill(dlg);
    for (auto _ : state) {
        // Shows the same matrix each time, so this measures filling the grid again with unchanged
        // contents, not a change of size.
        dlg.ShowMatrix(0, false);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ShowMatrix10x10)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    const CPrivateHome home;
    // Qt picks its platform when the application object is constructed, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Comes after QApplication, which on Unix sets the locale from the environment; the cell texts
    // here use a decimal point.
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
