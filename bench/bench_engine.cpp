// Engine and formatter speed, beside muparser as the peer, in one binary.
#include <benchmark/benchmark.h>
#include <muParser.h>

#include <string>
#include <vector>

#include "engine/CalcEngine.h"
#include "engine/FormulaEngine.h"
#include "engine/FormulaEval.h"
#include "format/NumberFormat.h"

namespace {

// A realistic mix that both parsers read the same way.
const std::vector<std::string> kMix = {
    "1+2*3-4/5",
    "3+4*2/(1-5)^2",
    "sin(30)*cos(60)+tan(45)",
    "sqrt(16)+log(100)+ln(10)",
    "2.5e3*4-17/3",
    "abs(-3.5)+exp(2)-1",
    "(1+2)*(3+4)*(5+6)/7",
    "((2.25+1.75)*(3-1))^0.5",
    "100/3+200/7-300/11",
    "atan(1)+asin(0.5)+acos(0.5)",
};

// A new engine is built for each expression, so the time covers construction as well as
// evaluation.
void BM_TavEvaluateMix(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& e : kMix) {
            CCalcEngine engine;
            engine.m_angleMode = 2;
            engine.Evaluate(e);
            benchmark::DoNotOptimize(engine.m_result);
        }
    }
    // One item is one expression, ten to a pass, so the reported rate is expressions per second.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kMix.size()));
}
BENCHMARK(BM_TavEvaluateMix);

// Builds a parser for each expression, as the benchmark above builds an engine. The time therefore
// includes registering muparser's built-in functions and operators.
void BM_MuParserParseEvalMix(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& e : kMix) {
            mu::Parser parser;
            parser.SetExpr(e);
            benchmark::DoNotOptimize(parser.Eval());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kMix.size()));
}
BENCHMARK(BM_MuParserParseEvalMix);

// muparser with one parser object reused: its cheapest one-shot path.
void BM_MuParserReusedParseEvalMix(benchmark::State& state) {
    mu::Parser parser;
    for (auto _ : state) {
        for (const std::string& e : kMix) {
            // Setting an expression drops the bytecode of the previous one, so Eval parses again
            // each time even though the parser object stays.
            parser.SetExpr(e);
            benchmark::DoNotOptimize(parser.Eval());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kMix.size()));
}
BENCHMARK(BM_MuParserReusedParseEvalMix);

// One graph resample: three equations, 230 pixel columns each.
const char* const kEquations[3] = {"sin(x)*x^2+cos(x/2)", "x^3-2*x+1", "sqrt(abs(x))*ln(x*x+1)"};
constexpr int kColumns = 230;

void BM_TavResample(benchmark::State& state) {
    CFormulaEngine formulas[3];
    // Parsing is done once, before the timed loop, so that the loop measures only the evaluation
    // of formulas already parsed.
    for (int i = 0; i < 3; ++i) {
        formulas[i].m_argType = FormulaArgs::kX;
        formulas[i].Parse(kEquations[i]);
    }
    CCalcEngine engine;
    engine.m_angleMode = 2;
    engine.m_baseMode = 1;
    for (auto _ : state) {
        for (const CFormulaEngine& f : formulas) {
            for (int c = 0; c < kColumns; ++c) {
                // The step is 20/230, about 0.087: column 0 is x = -10, column 115 is x = 0 and
                // the last, column 229, is about 9.913, so x = 10 itself is not sampled.
                EvaluateFormula(f, engine, -10.0 + c * (20.0 / kColumns));
                benchmark::DoNotOptimize(engine.m_result);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * 3 * kColumns);
}
BENCHMARK(BM_TavResample)->Unit(benchmark::kMicrosecond);

void BM_MuParserResample(benchmark::State& state) {
    double x = 0;
    mu::Parser parsers[3];
    for (int i = 0; i < 3; ++i) {
        // muparser keeps the address of x, not its value, so a later write to x is seen by the
        // next Eval without parsing again. The variable must outlive the parsers.
        parsers[i].DefineVar("x", &x);
        parsers[i].SetExpr(kEquations[i]);
        // The first Eval parses the text and builds the bytecode. Doing it here keeps that cost
        // out of the loop, just as Parse stays outside in BM_TavResample.
        parsers[i].Eval();
    }
    for (auto _ : state) {
        for (mu::Parser& p : parsers) {
            for (int c = 0; c < kColumns; ++c) {
                // The same points as in BM_TavResample, so the two rates can be compared directly.
                x = -10.0 + c * (20.0 / kColumns);
                benchmark::DoNotOptimize(p.Eval());
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * 3 * kColumns);
}
BENCHMARK(BM_MuParserResample)->Unit(benchmark::kMicrosecond);

// Formats ten values per pass with one formatter object, whose display type comes from the
// benchmark argument.
void BM_FormatNumber(benchmark::State& state) {
    // Some values lie just beside a short decimal: 0.1 + 0.2 is stored as 0.30000000000000004.
    // Others are very small, very large, negative or whole, so the formatter meets different cases
    // in each pass.
    const double values[] = {
        0.1 + 0.2, 1.0 / 3, 3.141592653589793, 1234567.891, 4950.000000000001, 1e-5, 1e13,
        -2.5,      255,     2.9999999999999};
    CNumberFormat format(FormatVariants::Calculator());
    format.m_displayType = static_cast<int>(state.range(0));
    format.m_precision = 7;
    for (auto _ : state) {
        for (double v : values) {
            benchmark::DoNotOptimize(format.FormatNumber(v));
        }
    }
    // The 10 is the length of the values array and must change with it, or the reported rate is
    // wrong.
    state.SetItemsProcessed(state.iterations() * 10);
}
// Runs the benchmark five times, once for each display type from 0 to 4.
BENCHMARK(BM_FormatNumber)->DenseRange(0, 4);

}  // namespace

BENCHMARK_MAIN();
