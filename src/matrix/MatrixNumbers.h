#pragma once

#include <cfloat>
#include <cstdint>
#include <string_view>

#include "matrix/MatrixValue.h"

// Matrices as numbers, for the span of one evaluation: cell texts are read once, every step
// computes in extended precision, and texts are written only for the result.

using Extended = long double;
// The refinement and the accumulation need a type wider than double. x86-64 and AArch64 Linux
// have one; a platform without it would need double-double arithmetic here.
static_assert(LDBL_MANT_DIG > DBL_MANT_DIG, "long double must be wider than double");

// A number and a bound on its absolute error, carried through each step so that a result can
// be told from the rounding noise of the steps that made it.
struct Quantity {
    Extended value = 0;
    double error = 0;
};

// A cell text read in extended precision; its error is the rounding of that reading.
Quantity TextQuantity(std::string_view text);
// A number kept from an earlier evaluation is known to its last rounding.
Quantity KeptQuantity(Extended number);

Quantity Sum(const Quantity& a, const Quantity& b);
Quantity Difference(const Quantity& a, const Quantity& b);
Quantity Product(const Quantity& a, const Quantity& b);
// a to the power k, k a whole number.
Quantity Power(const Quantity& a, double k);

// Whether the value can be held as a double: neither beyond its range nor not-a-number.
bool InRange(const Quantity& q);
// The number of a result cell: 0 when the value cannot be told from 0 by its own error.
Extended ResultNumber(const Quantity& q);

struct NumberMatrix {
    int32_t rows = 0;
    int32_t cols = 0;
    Quantity cell[MAX_MATRIX_DIM][MAX_MATRIX_DIM];
};

// The cells of a matrix as numbers: a cell keeps its number from the evaluation that wrote it,
// any other is read from its text.
void ReadNumbers(const MatrixValue& from, NumberMatrix& to);
// The cells as the calculator stores them: each shown number, its text written when read.
void WriteNumbers(const NumberMatrix& from, MatrixValue& to);

// How a numeric step ended.
enum class NumericOutcome { kDone, kOutOfRange, kSingular };

NumericOutcome AddNumbers(const NumberMatrix& a, const NumberMatrix& b, bool difference,
                          NumberMatrix& out);
NumericOutcome MultiplyNumbers(const NumberMatrix& a, const NumberMatrix& b, NumberMatrix& out);
// a square; k >= 0 by repeated squaring. products counts the matrix products made.
NumericOutcome PowerNumbers(const NumberMatrix& a, int64_t k, NumberMatrix& out, int64_t& products);
// op '*', '+' or '-'; numberOnLeft: s - cell instead of cell - s.
NumericOutcome ScalarNumbers(const NumberMatrix& m, const Quantity& s, char op, bool numberOnLeft,
                             NumberMatrix& out);
void NegateNumbers(const NumberMatrix& m, NumberMatrix& out);
void TransposeNumbers(const NumberMatrix& m, NumberMatrix& out);

// The elimination with partial pivoting that the inverse, the solver and the determinant
// share: order[i] is the row of A now at position i, sign the parity of the exchanges.
struct Factorization {
    int32_t order[MAX_MATRIX_DIM] = {};
    int32_t sign = 1;
};

// a square. kSingular when a pivot is negligible against its column or the matrix is too
// ill-conditioned for its inverse to mean anything in double precision.
NumericOutcome InvertNumbers(const NumberMatrix& a, NumberMatrix& out, Factorization& lu);
// a square, b one column of as many rows.
NumericOutcome SolveNumbers(const NumberMatrix& a, const NumberMatrix& b, NumberMatrix& out,
                            Factorization& lu);
// a square; a singular or nearly singular matrix has the determinant 0.
NumericOutcome DeterminantNumbers(const NumberMatrix& a, NumberMatrix& out, Factorization& lu);
// Eliminates below each pivot without exchanging or scaling rows; a pivot that is 0 is passed
// over. The caller refuses a 0 on the given diagonal.
NumericOutcome TriangulateNumbers(const NumberMatrix& a, NumberMatrix& out);
