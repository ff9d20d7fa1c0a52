#pragma once

#include <array>
#include <cstdint>
#include <string>

constexpr int MAX_MATRIX_DIM = 10;

// One matrix: rows and cols in use (1..10) and the 10 x 10 cell texts, row by row. Every cell is
// held as the text of a decimal number; only cells inside rows x cols belong to the matrix.
struct MatrixValue {
    int32_t rows = 0;
    int32_t cols = 0;
    std::array<std::string, MAX_MATRIX_DIM * MAX_MATRIX_DIM> cell;

    std::string& At(int r, int c) { return cell[static_cast<size_t>(r * MAX_MATRIX_DIM + c)]; }
    const std::string& At(int r, int c) const {
        return cell[static_cast<size_t>(r * MAX_MATRIX_DIM + c)];
    }
};

// No cell inside rows x cols is empty (and the size is a valid one).
bool IsComplete(const MatrixValue& m);

// The copy the matrix calculator makes: rows, cols and the cells in use; cells of `to` outside
// the new size keep their texts.
void CopyMatrixInUse(const MatrixValue& from, MatrixValue& to);

// The four matrices of the calculator: [M1], [M2], [M3], [M Ans].
using MatrixStore = std::array<MatrixValue, 4>;
