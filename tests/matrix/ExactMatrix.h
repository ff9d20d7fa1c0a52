/*
 * Gives the tests reference results by elimination on rationals, where the zero test for a pivot
 * is exact and any nonzero pivot will do; both functions work on copies, so callers keep their
 * matrices.
 */
#pragma once

// Exact rational matrices for checking the engine: solved and reduced with no rounding at all.
#include <gmpxx.h>

#include <utility>
#include <vector>

using Exact = std::vector<std::vector<mpq_class>>;

// Gauss-Jordan on [A | B] with row exchanges; A must be invertible.
inline Exact SolveExact(Exact a, Exact b) {
    const size_t n = a.size();
    for (size_t k = 0; k < n; ++k) {
        size_t p = k;
        // Stops because A is invertible: some row from k down has a nonzero entry in column k.
        while (a[p][k] == 0) {
            ++p;
        }
        std::swap(a[k], a[p]);
        std::swap(b[k], b[p]);
        // A copy, because the division turns a[k][k] itself into 1 on the way.
        const mpq_class pivot = a[k][k];
        for (auto& x : a[k]) {
            x /= pivot;
        }
        for (auto& x : b[k]) {
            x /= pivot;
        }
        for (size_t i = 0; i < n; ++i) {
            if (i == k || a[i][k] == 0) {
                continue;
            }
            const mpq_class f = a[i][k];
            for (size_t j = 0; j < n; ++j) {
                a[i][j] -= f * a[k][j];
            }
            for (size_t j = 0; j < b[i].size(); ++j) {
                b[i][j] -= f * b[k][j];
            }
        }
    }
    return b;
}

inline mpq_class DeterminantExact(Exact a) {
    const size_t n = a.size();
    mpq_class det = 1;
    for (size_t k = 0; k < n; ++k) {
        size_t p = k;
        while (p < n && a[p][k] == 0) {
            ++p;
        }
        if (p == n) {
            return 0;
        }
        if (p != k) {
            std::swap(a[k], a[p]);
            // Each row exchange flips the determinant's sign.
            det = -det;
        }
        det *= a[k][k];
        for (size_t i = k + 1; i < n; ++i) {
            const mpq_class f = a[i][k] / a[k][k];
            for (size_t j = k; j < n; ++j) {
                a[i][j] -= f * a[k][j];
            }
        }
    }
    return det;
}
