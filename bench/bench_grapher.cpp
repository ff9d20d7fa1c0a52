// The grapher: one resample of three equations beside muparser evaluating the same 690 points,
// and Plot pressed until the plot window has painted, under the offscreen platform.
#include <benchmark/benchmark.h>
#include <muParser.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <clocale>

#include "PrivateHome.h"
#include "engine/FormulaEval.h"
#include "grapher/GraphModel.h"
#include "grapher/GrapherDlg.h"
#include "grapher/GrapherKeypad.h"
#include "modes/Frame.h"
#include "platform/Host.h"
#include "profile/MemoryProfile.h"

namespace {

const char* const kEquations[3] = {"sin(x)*x^2+cos(x/2)", "x^3-2*x+1", "sqrt(abs(x))*ln(x*x+1)"};

// The sampling pass clears the upper halves of the vector registers before it starts (painting
// may leave them in use, which slows every SSE instruction); the peers get the same start.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target("avx"), noinline)) void ClearVectorState() {
    if (__builtin_cpu_supports("avx")) {
        __builtin_ia32_vzeroupper();
    }
}
#else
void ClearVectorState() {}
#endif

CGraphModel ThreeEquations() {
    CGraphModel model;
    for (int k = 0; k < 3; ++k) {
        CFormulaEngine f;
        f.m_argType = FormulaArgs::kX;
        f.Parse(kEquations[k]);
        model.AddEquation(std::string(CGraphModel::TitlePrefix(k)) + kEquations[k], f);
    }
    model.m_angleMode = 2;
    model.m_ranges = {-10, 10, -10, 10};
    return model;
}

// CGraphModel::Resample: each equation compiled once into a list of stack operations, the list
// run over the 230 columns, each value classified into a pixel row.
void BM_Resample(benchmark::State& state) {
    CGraphModel model = ThreeEquations();
    for (auto _ : state) {
        model.Resample();
        benchmark::DoNotOptimize(model.m_samples);
    }
    state.SetItemsProcessed(state.iterations() * 3 * 230);
}
BENCHMARK(BM_Resample)->Unit(benchmark::kMicrosecond);

// The same 690 evaluations through EvaluateFormula, which reduces the token array anew at
// every column.
void BM_EvaluateFormula690(benchmark::State& state) {
    const CGraphModel model = ThreeEquations();
    CCalcEngine engine;
    engine.m_angleMode = 2;
    for (auto _ : state) {
        ClearVectorState();
        for (int k = 0; k < 3; ++k) {
            for (int i = 0; i < 230; ++i) {
                EvaluateFormula(model.m_equations[k].formula, engine, ColumnX(model.m_ranges, i));
                benchmark::DoNotOptimize(engine.m_result);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * 3 * 230);
}
BENCHMARK(BM_EvaluateFormula690)->Unit(benchmark::kMicrosecond);

// muparser: the same equations compiled to its bytecode, evaluated at the same 690 points.
void BM_MuParser690(benchmark::State& state) {
    double x = 0;
    mu::Parser parsers[3];
    for (int k = 0; k < 3; ++k) {
        parsers[k].DefineVar("x", &x);
        parsers[k].SetExpr(kEquations[k]);
        parsers[k].Eval();
    }
    const GraphRanges ranges;
    for (auto _ : state) {
        ClearVectorState();
        for (mu::Parser& p : parsers) {
            for (int i = 0; i < 230; ++i) {
                x = ColumnX(ranges, i);
                benchmark::DoNotOptimize(p.Eval());
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * 3 * 230);
}
BENCHMARK(BM_MuParser690)->Unit(benchmark::kMicrosecond);

class CIdleFrame : public IFrame {
public:
    int Mode() const override { return 2; }
    void SetMode(int) override {}
    void SwitchMode() override {}
    bool IsClosing() const override { return false; }
    void Exit() override {}
    void EndFrame() override {}
};

// Shows the plot window, paints it at once and closes it, as the user would see it open.
class CPaintingHost : public IHost {
public:
    int MessageBox(const QString&, const QString&, MsgIcon, MsgButtons) override { return IDOK; }
    int TrackPopupMenu(const std::vector<MenuItem>&, QPoint, PopupAlign) override { return 0; }
    QString GetOpenFileName(const QString&, const QString&) override { return {}; }
    QString GetSaveFileName(const QString&, const QString&, const QString&) override { return {}; }
    int RunModal(QDialog& dialog) override {
        dialog.show();
        dialog.repaint();
        dialog.hide();
        return QDialog::Rejected;
    }
    void ShowInputPanel(bool) override {}
};

void BM_PlotToPaintedWindow(benchmark::State& state) {
    CIdleFrame frame;
    CMemoryProfile store;
    store.WriteProfileInt("Grapher", "Grapher FunTotalNumber", 3);
    for (int k = 0; k < 3; ++k) {
        store.WriteProfileString("Grapher", "Fun" + std::to_string(k), kEquations[k]);
    }
    CPaintingHost host;
    CLogicalScreen screen(static_cast<int>(state.range(0)));
    CGrapherDlg dlg(ModeContext{frame, store, host, screen});
    dlg.show();
    auto* plot = dlg.ControlAs<QPushButton>(GrapherKeys::kPlot);
    for (auto _ : state) {
        plot->click();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_PlotToPaintedWindow)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    const CPrivateHome home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
