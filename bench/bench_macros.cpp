// Macro expansion of one long line: time per call stays flat as the line grows.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/CalcEngine.h"
#include "engine/FormulaEngine.h"
#include "macros/MacroExpansion.h"
#include "macros/MacroStore.h"
#include "profile/MemoryProfile.h"

static void BM_ExpandCalls(benchmark::State& state) {
    CMemoryProfile profile;
    CMacroStore store(profile);
    // The single macro f doubles its argument. The count is written beside it so that the store's
    // entry and its number agree.
    store.Write(0, {"f", kMacroTypes[0], "x*2"});
    store.WriteCount(1);
    std::string line;
    for (int64_t i = 0; i < state.range(0); ++i) {
        line += "M:f(1)+";
    }
    // Gives the last plus sign an operand: two calls make M:f(1)+M:f(1)+0.
    line += "0";
    const MacroContext context{1, 1, 1};
    CFormulaEngine formula;
    for (auto _ : state) {
        CCalcEngine engine;
        MacroExpansion out = ExpandMacroCalls(line, profile, context, formula, engine);
        benchmark::DoNotOptimize(out.expression);
    }
    // The number of calls is the N against which the library fits the growth of the time.
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Between the two ends the library takes powers of 4, not multiples of 4000, so the sizes are
// 4000, 4096, 16384, 65536 and 256000.
BENCHMARK(BM_ExpandCalls)
    ->RangeMultiplier(4)
    ->Range(4000, 256000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

BENCHMARK_MAIN();
