// The matrix engine on 10 x 10 matrices, from the cell texts to the result texts, beside LAPACK and
// BLAS on the same work.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "matrix/MatrixEngine.h"
#include "matrix/MatrixFile.h"

extern "C" {
// These are Fortran routines: each argument goes by address, even a plain count, and matrices are
// stored column by column. No header checks the declarations, so they must match the library's
// own.
void dgemm_(const char* transa, const char* transb, const int* m, const int* n, const int* k,
            const double* alpha, const double* a, const int* lda, const double* b, const int* ldb,
            const double* beta, double* c, const int* ldc);
void dgesv_(const int* n, const int* nrhs, double* a, const int* lda, int* ipiv, double* b,
            const int* ldb, int* info);
}

namespace {

constexpr int kN = 10;

// Diagonally dominant, cells of a few digits: invertible, and its ninth power stays in range.
double Cell(int which, int r, int c) {
    if (r == c) {
        return 2 + 0.25 * which;
    }
    // The remainder lies in 0..10, so a cell lies between -0.125 and 0.125. For matrix 0, row 0,
    // column 1 it is (3 - 5) / 40 = -0.05. The nine such cells of a row add up to at most 1.125 in
    // size, below the diagonal's 2.
    return ((r * 7 + c * 3 + which * 5) % 11 - 5) / 40.0;
}

// Fills all four matrices with cell texts, since the engine takes its input as text; reading those
// texts is part of what is measured.
MatrixStore Store() {
    MatrixStore store;
    for (int k = 0; k < 4; ++k) {
        store[static_cast<size_t>(k)].rows = kN;
        store[static_cast<size_t>(k)].cols = kN;
        for (int r = 0; r < kN; ++r) {
            for (int c = 0; c < kN; ++c) {
                store[static_cast<size_t>(k)].At(r, c) = FormatCellNumber(Cell(k, r, c));
            }
        }
    }
    return store;
}

// Shared body of the three engine benchmarks: evaluates one expression with a new engine in each
// pass. The store is built once outside the loop, but its copy into the engine is timed.
void Evaluate(benchmark::State& state, const char* expression) {
    const MatrixStore store = Store();
    for (auto _ : state) {
        CMatrixEngine engine;
        engine.m_matrices = store;
        engine.Evaluate(expression);
        // An empty result text means success. Otherwise the run is marked as failed with the
        // engine's own message, and the loop must be left at once.
        if (!engine.m_resultText.empty()) {
            state.SkipWithError(engine.m_resultText.c_str());
            return;
        }
        // The answer is left in the last of the four matrices.
        benchmark::DoNotOptimize(engine.m_matrices[3].At(0, 0));
    }
}

void BM_MatrixPower9(benchmark::State& state) {
    Evaluate(state, "[M1]^9");
}
BENCHMARK(BM_MatrixPower9)->Unit(benchmark::kMicrosecond);

void BM_MatrixInverse(benchmark::State& state) {
    Evaluate(state, "inverse([M1])");
}
BENCHMARK(BM_MatrixInverse)->Unit(benchmark::kMicrosecond);

void BM_MatrixInverseTimes(benchmark::State& state) {
    Evaluate(state, "inverse([M1])*[M2]");
}
BENCHMARK(BM_MatrixInverseTimes)->Unit(benchmark::kMicrosecond);

// The same cells as Store gives for that matrix, but as doubles, so the library runs have no text
// to read. Row 2, column 3 goes to index 3 * 10 + 2 = 32.
std::vector<double> Column(int which) {
    std::vector<double> a(kN * kN);
    for (int r = 0; r < kN; ++r) {
        for (int c = 0; c < kN; ++c) {
            a[static_cast<size_t>(c * kN + r)] = Cell(which, r, c);  // column-major
        }
    }
    return a;
}

void BM_BlasPower9(benchmark::State& state) {
    const std::vector<double> a = Column(0);
    for (auto _ : state) {
        std::vector<double> p = a;
        std::vector<double> next(kN * kN);
        const double one = 1;
        const double zero = 0;
        // p starts as the first power, so eight multiplications give the ninth.
        for (int i = 0; i < 8; ++i) {
            // Computes next = a * p. The output may not overlap an input, hence the second buffer,
            // and the zero factor means its old contents do not count.
            dgemm_("N", "N", &kN, &kN, &kN, &one, a.data(), &kN, p.data(), &kN, &zero, next.data(),
                   &kN);
            // Makes the newest product the input of the next step without copying 100 numbers.
            p.swap(next);
        }
        benchmark::DoNotOptimize(p.data());
    }
}
BENCHMARK(BM_BlasPower9)->Unit(benchmark::kMicrosecond);

void BM_LapackInverseTimes(benchmark::State& state) {
    const std::vector<double> a0 = Column(0);
    const std::vector<double> b0 = Column(1);
    for (auto _ : state) {
        // dgesv overwrites the matrix with its factors and the right-hand side with the solution,
        // so each pass needs new copies of both.
        std::vector<double> a = a0;
        std::vector<double> b = b0;
        int ipiv[kN];
        int info = 0;
        // Solves A X = B, which gives inverse(A) * B in one step without forming the inverse.
        dgesv_(&kN, &kN, a.data(), &kN, ipiv, b.data(), &kN, &info);
        benchmark::DoNotOptimize(b.data());
    }
}
BENCHMARK(BM_LapackInverseTimes)->Unit(benchmark::kMicrosecond);

// The inverse alone: A X = I.
void BM_LapackInverse(benchmark::State& state) {
    const std::vector<double> a0 = Column(0);
    std::vector<double> identity(kN * kN, 0.0);
    for (int i = 0; i < kN; ++i) {
        // The diagonal lies at indexes 0, 11, 22 and so on to 99, whether stored by rows or by
        // columns.
        identity[static_cast<size_t>(i * kN + i)] = 1;
    }
    for (auto _ : state) {
        std::vector<double> a = a0;
        std::vector<double> x = identity;
        int ipiv[kN];
        int info = 0;
        dgesv_(&kN, &kN, a.data(), &kN, ipiv, x.data(), &kN, &info);
        benchmark::DoNotOptimize(x.data());
    }
}
BENCHMARK(BM_LapackInverse)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
