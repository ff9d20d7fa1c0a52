// Loading a 10,000-row two-variable data file and computing every result of the two-variable
// dialog: sums, means, deviations, r, the six fits and their estimates.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>

#include "statistics/StatFile.h"
#include "statistics/Statistics.h"

namespace {

// Writes 10,000 rows to a temporary file and returns its path. The fixed seed gives the same rows
// on every call.
std::string MakeFile() {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> x(0.5, 1000), noise(-5, 5);
    CStatList list(2);
    for (int i = 0; i < 10000; ++i) {
        // y follows 3x + 20 within 5 either way, so x = 100 gives a y from 315 to 325. The third
        // field runs from 1 to 20. Braces evaluate their items from left to right, so the order of
        // the random draws is fixed.
        const double v = x(rng);
        list.Append(StatRow{CStatList::ValueText(v), CStatList::ValueText(3 * v + 20 + noise(rng)),
                            1 + static_cast<int>(rng() % 20)});
    }
    // The process number keeps runs at the same time from sharing a file.
    const std::string path = "/tmp/tav-bench-stat-" + std::to_string(::getpid()) + ".txt";
    std::string reason;
    if (!SaveStatFile(path, list, reason)) {
        std::fprintf(stderr, "%s\n", reason.c_str());
    }
    return path;
}

void BM_LoadAndEveryResult(benchmark::State& state) {
    const std::string path = MakeFile();
    for (auto _ : state) {
        // Each pass loads into a new, empty list, so reading the file is part of the time.
        CStatList list(2);
        std::string reason;
        LoadStatFile(path, 2, list, reason);
        const CStatistics s(list);
        // Every result is added to one sum that is handed to the library, so the compiler cannot
        // drop a calculation as unused.
        double sum = 0;
        for (int c = 0; c < 2; ++c) {
            sum += s.Sum(c) + s.SumSquares(c) + s.Mean(c) + s.Deviation(c, true) +
                   s.Deviation(c, false);
        }
        sum += s.SumXY() + s.Correlation();
        for (const RegressionModelInfo& m : RegressionModels()) {
            const RegressionFit f = s.Fit(m.model);
            sum += f.a + f.b + f.c + EstimateY(m.model, f, 10) + EstimateX(m.model, f, 50);
        }
        benchmark::DoNotOptimize(sum);
    }
    // The library may call this function several times to settle the number of passes; each call
    // writes its file anew and removes it here.
    std::remove(path.c_str());
}
BENCHMARK(BM_LoadAndEveryResult)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
