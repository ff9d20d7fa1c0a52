// The plot window's model on any input: up to three formulas, any window, zoom, move, undo,
// rectangle and typed-window steps, taps, the range texts, the regression plot's preparation
// and the saved picture's encoder. Nothing crashes, samples stay on the plot area, a changed
// window is always a drawable one, and the compiled formula gives at every point exactly what
// EvaluateFormula gives.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/CalcEngine.h"
#include "engine/FormulaEval.h"
#include "engine/FormulaProgram.h"
#include "format/NumberFormat.h"
#include "grapher/GraphBitmap.h"
#include "grapher/GraphModel.h"
#include "grapher/PlotNavigator.h"
#include "statistics/RegressionPlot.h"
#include "statistics/StatList.h"
#include "statistics/Statistics.h"

namespace {

// Stops the fuzzer on a broken promise. It calls abort rather than assert, so the checks also hold
// in a build that defines NDEBUG.
void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

// Bounds as a user or a zoom reaches them: ordinary, huge, tiny, or anything at all.
double Bound(FuzzedDataProvider& input) {
    // Once the input runs out, ConsumeIntegralInRange returns its low end, so each further bound
    // is -100. The last case yields any finite double but no infinity or NaN, and 100 * 1e300 is
    // still finite as well.
    switch (input.ConsumeIntegralInRange(0, 3)) {
        case 0:
            return input.ConsumeIntegralInRange(-100, 100);
        case 1:
            return input.ConsumeIntegralInRange(-100, 100) * 1e300;
        case 2:
            return input.ConsumeIntegralInRange(-100, 100) * 1e-300;
        default:
            return input.ConsumeFloatingPoint<double>();
    }
}

// The four bounds are drawn independently, so a pair may be equal or reversed. A braced list is
// evaluated left to right, which lets a saved input rebuild the same window on every run.
GraphRanges Window(FuzzedDataProvider& input) {
    return {Bound(input), Bound(input), Bound(input), Bound(input)};
}

// Stricter than ==: 0.0 and -0.0 differ here, while two NaNs with the same bits count as equal.
bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The compiled formula against the engine's own evaluation at x.
void CompareAt(const CFormulaProgram& program, const CFormulaEngine& formula, int angleMode,
               double x) {
    // Both engines are new for each point, so no result or error left by an earlier x can hide a
    // difference.
    CCalcEngine fast;
    CCalcEngine exact;
    fast.m_angleMode = exact.m_angleMode = angleMode;
    program.Evaluate(fast, x);
    EvaluateFormula(formula, exact, x);
    // The result is compared even when both sides report an error, so a failed evaluation must
    // leave the same bits behind too.
    Check(fast.m_resultText == exact.m_resultText && fast.m_error == exact.m_error &&
          SameBits(fast.m_result, exact.m_result));
}

// A column without a sample is allowed, as where a curve has no value or leaves the window. A
// sample that exists must sit in its own column, so index 5 needs x == kLeft + 5, and its y may
// touch either edge of the plot area.
void CheckSamples(const CGraphModel& model) {
    for (const CurveSamples& curve : model.m_samples) {
        for (int i = 0; i < PlotArea::kColumns; ++i) {
            const PixelSample& s = curve[i];
            Check(!s.Has() || (s.x == PlotArea::kLeft + i && s.y >= PlotArea::kTop &&
                               s.y <= PlotArea::kBottom));
        }
    }
}

// Drives a navigator through at most 24 steps and redraws the model after each one that changes
// the window. The caller must have opened the model first. The two formats serve the taps and the
// range labels.
void Navigate(FuzzedDataProvider& input, CGraphModel& model, CNumberFormat& full,
              CNumberFormat& plain) {
    CPlotNavigator navigator(model.m_givenRanges);
    for (int n = 0; n < 24 && input.remaining_bytes() > 0; ++n) {
        WindowStep step;
        switch (input.ConsumeIntegralInRange(0, 7)) {
            case 0:
                step = navigator.ZoomIn();
                break;
            case 1:
                step = navigator.ZoomOut();
                break;
            case 2:
                step =
                    navigator.Move(static_cast<MoveDirection>(input.ConsumeIntegralInRange(0, 3)));
                break;
            case 3:
                step = navigator.Reset();
                break;
            case 4:
                step = navigator.Undo();
                break;
            case 5: {
                // The corners go into locals first, because the order in which call arguments are
                // evaluated is unspecified and the same input could then give different
                // rectangles. They may come in either order, coincide, or lie off the screen.
                const int x0 = input.ConsumeIntegralInRange(-20, 260);
                const int y0 = input.ConsumeIntegralInRange(60, 290);
                const int x1 = input.ConsumeIntegralInRange(-20, 260);
                const int y1 = input.ConsumeIntegralInRange(60, 290);
                step = navigator.ZoomToRectangle(x0, y0, x1, y1);
                break;
            }
            case 6:
                step = navigator.SetWindow(Window(input));
                break;
            default: {
                // A tap: the coordinates shown and every curve's value there.
                const GraphRanges& r = navigator.m_current;
                const double x = PixelToX(r, input.ConsumeIntegralInRange(0, 240));
                // The error text is cleared before each number, so one that could not be shown
                // does not affect the next.
                plain.m_errorText.clear();
                plain.FormatNumber(x);
                plain.m_errorText.clear();
                plain.FormatNumber(PixelToY(r, input.ConsumeIntegralInRange(80, 270)));
                for (int k = 0; k < model.EquationCount(); ++k) {
                    double y = 0;
                    model.EvaluateEquation(k, x, y);
                }
                // This continues the for loop, not the switch: a tap produces no step, so the
                // window checks below do not apply to it.
                continue;
            }
        }
        // A step that was refused or had no effect leaves the model's window, labels and samples
        // as they are.
        if (!step.changed) {
            continue;
        }
        Check(CheckRanges(navigator.m_current) == RangeCheck::Ok);
        // The model gets the new window before the labels and samples are made, so that both
        // belong to the same ranges.
        model.m_ranges = navigator.m_current;
        model.FormatRangeLabels(input.ConsumeBool() ? full : plain);
        model.Resample();
        CheckSamples(model);
    }
}

void PlotFormulas(FuzzedDataProvider& input) {
    CGraphModel model;
    model.m_angleMode = input.ConsumeBool() ? 1 : 2;
    const int engineAngle = model.m_angleMode == 1 ? 1 : 2;
    const int wanted = input.ConsumeIntegralInRange(0, 3);
    for (int k = 0; k < wanted; ++k) {
        const std::string text = input.ConsumeRandomLengthString(60);
        CFormulaEngine formula;
        formula.m_argType = 0;
        formula.Parse(text);
        // Every formula, parsed or not, evaluates the same both ways.
        const CFormulaProgram program(formula);
        for (int i = 0; i < 4; ++i) {
            CompareAt(program, formula, engineAngle, Bound(input));
        }
        // Only formulas that parsed enter the model, but k counts the rejected ones as well. If
        // the first of two fails, the second becomes equation 0 and still carries the title prefix
        // for 1.
        if (formula.m_resultText.empty()) {
            model.AddEquation(std::string(CGraphModel::TitlePrefix(k)) + text, formula);
        }
    }
    model.m_givenRanges = Window(input);
    model.m_coordinates = input.ConsumeBool();
    CNumberFormat full(FormatVariants::GraphFull());
    CNumberFormat plain(FormatVariants::GraphPlain());
    full.m_displayType = input.ConsumeIntegralInRange(0, 4);
    full.m_precision = plain.m_precision = input.ConsumeIntegralInRange(0, 12);
    model.Open(full);
    CheckSamples(model);
    // The grapher opens the window only on a drawable window.
    if (CheckRanges(model.m_ranges) != RangeCheck::Ok) {
        return;
    }
    const CPixelMapper pixels(model.m_ranges);
    for (int k = 0; k < model.EquationCount(); ++k) {
        const CFormulaProgram program(model.m_equations[k].formula);
        // Every 23rd column (0, 23, 46 and so on) keeps a run fast while still comparing at x
        // values the plot really uses, on the formulas as the model stored them.
        for (int i = 0; i < PlotArea::kColumns; i += 23) {
            CompareAt(program, model.m_equations[k].formula, engineAngle, pixels.ColumnX(i));
        }
    }
    Navigate(input, model, full, plain);
}

// Gives either raw text of up to 24 bytes, which need not be a number, or a number written the way
// the list itself writes one.
std::string CellText(FuzzedDataProvider& input) {
    if (input.ConsumeBool()) {
        return input.ConsumeRandomLengthString(24);
    }
    return CStatList::ValueText(Bound(input));
}

// Takes random rows through the fit and the plot's preparation. A message means that no plot can
// be drawn, which is a valid outcome; without one, the plot must hold exactly one curve.
void PlotRegression(FuzzedDataProvider& input) {
    CStatList list(2);
    const int rows = input.ConsumeIntegralInRange(0, 12);
    for (int i = 0; i < rows; ++i) {
        StatRow row;
        row.x = CellText(input);
        row.y = CellText(input);
        row.count = input.ConsumeIntegralInRange(1, CStatList::kMaxCount);
        list.Append(row);
    }
    const auto model = static_cast<RegressionModel>(input.ConsumeIntegralInRange(1, 6));
    const RegressionFit fit = CStatistics(list).Fit(model);
    RegressionPlot plot = PrepareRegressionPlot(list, model, fit);
    if (!plot.message.empty()) {
        return;
    }
    Check(plot.model.EquationCount() == 1);
    CNumberFormat full(FormatVariants::GraphFull());
    CNumberFormat plain(FormatVariants::GraphPlain());
    plot.model.Open(full);
    CheckSamples(plot.model);
    // The prepared window has to contain every data point. This is checked before Navigate, since
    // zooming and moving may rightly push points outside.
    for (const PointPosition& p : plot.model.DataPointPixels()) {
        Check(p.inside && p.x >= PlotArea::kLeft && p.x <= PlotArea::kRight &&
              p.y >= PlotArea::kTop && p.y <= PlotArea::kBottom);
    }
    Navigate(input, plot.model, full, plain);
}

// Either side may be 0, which must still give a file with complete headers. Pixels the input does
// not reach keep the value they were constructed with.
void EncodePicture(FuzzedDataProvider& input) {
    const int width = input.ConsumeIntegralInRange(0, 300);
    const int height = input.ConsumeIntegralInRange(0, 200);
    IndexedPicture picture(width, height, input.ConsumeIntegral<uint8_t>());
    for (uint8_t& p : picture.pixels) {
        if (input.remaining_bytes() == 0) {
            break;
        }
        p = input.ConsumeIntegral<uint8_t>();
    }
    const std::vector<uint8_t> bytes = EncodeBitmap4(picture);
    const size_t rows = static_cast<size_t>(BitmapRowSize(width)) * height;
    // A 14-byte file header, a 40-byte info header and 16 palette entries of 4 bytes come before
    // the rows, so the pixels start at byte 118.
    Check(bytes.size() == 14 + 40 + 64 + rows && bytes[0] == 'B' && bytes[1] == 'M');
    // The size is stored low byte first. The top byte is widened to unsigned before the shift,
    // because a value of 128 or more shifted by 24 would not fit a signed int.
    const uint32_t stated = bytes[2] | bytes[3] << 8 | bytes[4] << 16 | uint32_t{bytes[5]} << 24;
    Check(stated == bytes.size());
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom up: in a picture 3 high, y = 0 is the last row, two row sizes
        // after byte 118.
        const uint8_t* row =
            bytes.data() + 118 + static_cast<size_t>(height - 1 - y) * BitmapRowSize(width);
        for (int x = 0; x < width; ++x) {
            // Two pixels share a byte, the left one in the high half: x = 4 and x = 5 both read
            // row[2]. Indexes above 15 do not fit four bits and must come out as 15, so 200 is
            // expected as 15.
            const int nibble = x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F;
            Check(nibble == (picture.At(x, y) > 15 ? 15 : picture.At(x, y)));
        }
    }
}

}  // namespace

// The first choice picks one scenario per input. An empty input gets 0 and runs PlotFormulas
// without any formula.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    switch (input.ConsumeIntegralInRange(0, 2)) {
        case 0:
            PlotFormulas(input);
            break;
        case 1:
            PlotRegression(input);
            break;
        default:
            EncodePicture(input);
            break;
    }
    return 0;
}
