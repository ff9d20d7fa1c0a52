#include "grapher/GraphModel.h"

#include "engine/CalcEngine.h"
#include "engine/FormulaEval.h"
#include "engine/FormulaProgram.h"
#include "format/NumberFormat.h"

using namespace PlotArea;

namespace {

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target("avx"), noinline)) void ZeroUpperVectorHalves() {
    __builtin_ia32_vzeroupper();
}
#endif

// Code run before the pass (in the application: Qt's start-up and its painting) can leave the
// upper halves of the vector registers in use; until they are cleared every SSE instruction of
// the sampling and of the maths library waits on them, which made a resample in the application
// several times slower than the same resample in a plain program.
void PrepareVectorUnit() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx) {
        ZeroUpperVectorHalves();
    }
#endif
}

// One curve's samples from the evaluated columns: a column inside the window is stored as it
// is; where the curve crosses the frame, the column just outside gets an edge sample on the
// frame. A failed column (an evaluation error) gets nothing and never borders an edge sample,
// so a curve that ends at a pole is not joined to the frame.
class CCurveSampler {
public:
    explicit CCurveSampler(CurveSamples& samples) : m_samples(samples) {}

    void Failed(int i) {
        m_samples[i] = {};
        m_previousFailed = true;
    }

    void Value(int i, RowPosition pos) {
        if (pos.kind == RowPosition::Failed) {
            Failed(i);
            return;
        }
        if (pos.kind == RowPosition::Inside) {
            m_samples[i] = {kLeft + i, pos.row};
            if (i > 0 && !m_samples[i - 1].Has() && !m_previousFailed) {
                if (pos.row < kMid) {
                    m_samples[i - 1] = {kLeft + i - 1, kTop};
                } else if (pos.row > kMid) {
                    m_samples[i - 1] = {kLeft + i - 1, kBottom};
                }
            }
            m_lastInside = true;
        } else if (i > 0 && m_samples[i - 1].Has() && m_lastInside) {
            m_samples[i] = {kLeft + i, pos.kind == RowPosition::Above ? kTop : kBottom};
            m_lastInside = false;
        }
        m_previousFailed = false;
    }

private:
    CurveSamples& m_samples;
    bool m_lastInside = false;
    bool m_previousFailed = false;
};

}  // namespace

const char* CGraphModel::TitlePrefix(int k) {
    static constexpr const char* kPrefixes[kMaxEquations] = {"R:F1(X)=", "G:F2(x)=", "B:F3(X)="};
    return k >= 0 && k < kMaxEquations ? kPrefixes[k] : "";
}

int CGraphModel::EquationCount() const {
    return m_equationCount < 0               ? 0
           : m_equationCount > kMaxEquations ? kMaxEquations
                                             : m_equationCount;
}

void CGraphModel::AddEquation(std::string title, const CFormulaEngine& parsed) {
    const int k = EquationCount();
    if (k >= kMaxEquations) {
        return;
    }
    m_equations[k].title = std::move(title);
    m_equations[k].formula = parsed;
    m_equationCount = k + 1;
}

void CGraphModel::Open(CNumberFormat& labelFormat) {
    m_ranges = m_givenRanges;
    if (m_coordinates) {
        FormatRangeLabels(labelFormat);
    }
    Resample();
}

void CGraphModel::Resample() {
    for (CurveSamples& curve : m_samples) {
        curve.fill(PixelSample{});
    }
    m_verticalAxis = 0;
    m_horizontalAxis = 0;
    if (CheckRanges(m_ranges) != RangeCheck::Ok) {
        return;
    }
    PrepareVectorUnit();
    CCalcEngine engine;
    engine.SetBaseMode(BaseMode::kDecimal);
    engine.SetAngleMode(AngleMode::FromNumber(m_angleMode));
    const CPixelMapper pixels(m_ranges);
    double xs[kColumns];
    for (int i = 0; i < kColumns; ++i) {
        xs[i] = pixels.ColumnX(i);
    }
    for (int k = 0; k < EquationCount(); ++k) {
        // Compiled once and run over all columns, with the values EvaluateFormula would give
        // and failing where it fails.
        CFormulaProgram& program = m_programs[k];
        if (!program.CompiledFrom(m_equations[k].formula)) {
            program.Compile(m_equations[k].formula);
        }
        double values[kColumns];
        bool ok[kColumns];
        program.EvaluateColumns(engine, xs, kColumns, values, ok);
        CCurveSampler sampler(m_samples[k]);
        for (int i = 0; i < kColumns; ++i) {
            if (ok[i]) {
                sampler.Value(i, pixels.Row(values[i]));
            } else {
                sampler.Failed(i);
            }
        }
    }
    m_horizontalAxis = HorizontalAxisY(m_ranges);
    m_verticalAxis = VerticalAxisX(m_ranges);
}

void CGraphModel::FormatRangeLabels(CNumberFormat& format) {
    const double values[4] = {m_ranges.xMin, m_ranges.xMax, m_ranges.yMin, m_ranges.yMax};
    for (int k = 0; k < 4; ++k) {
        format.m_errorText.clear();
        m_rangeLabels[k] = format.FormatNumber(values[k]);
    }
}

std::string CGraphModel::EvaluateEquation(int k, double x, double& result) const {
    if (k < 0 || k >= EquationCount()) {
        return kOutOfRangeText;
    }
    CCalcEngine engine;
    engine.SetBaseMode(BaseMode::kDecimal);
    engine.SetAngleMode(AngleMode::FromNumber(m_angleMode));
    EvaluateFormula(m_equations[k].formula, engine, x);
    if (engine.ResultText().empty()) {
        result = engine.Result();
    }
    return engine.ResultText();
}

std::vector<PointPosition> CGraphModel::DataPointPixels() const {
    std::vector<PointPosition> pixels;
    if (!m_dataPointsOn || CheckRanges(m_ranges) != RangeCheck::Ok) {
        return pixels;
    }
    for (const GraphPoint& p : m_dataPoints) {
        const PointPosition pos = ClassifyPoint(m_ranges, p.x, p.y);
        if (pos.inside) {
            pixels.push_back(pos);
        }
    }
    return pixels;
}
