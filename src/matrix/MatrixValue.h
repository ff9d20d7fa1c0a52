#pragma once

#include <array>
#include <cstdint>
#include <string>

constexpr int MAX_MATRIX_DIM = 10;

// One matrix: rows and cols in use (1..10) and the 10 x 10 cell texts, row by row. Every cell is
// held as the text of a decimal number; only cells inside rows x cols belong to the matrix.
// A cell the matrix engine computed also keeps the number its text was written from, for as long
// as the cell holds that text: an edit, a load or a paste writes a new text, and the cell is then
// read from it.
struct MatrixValue {
    static constexpr size_t kCells = MAX_MATRIX_DIM * MAX_MATRIX_DIM;

    int32_t rows = 0;
    int32_t cols = 0;

    // A cell given only its number gets its text when the text is first read.
    std::string& At(int r, int c) { return Text(Index(r, c)); }
    const std::string& At(int r, int c) const { return Text(Index(r, c)); }

    // Records value as the number of the cell's present text.
    void KeepNumber(int r, int c, long double value) {
        const size_t i = Index(r, c);
        Text(i);
        number[i] = value;
        numberText[i] = cell[i];
    }
    // The cell becomes value, its text the storage form of value.
    void SetNumber(int r, int c, long double value) {
        const size_t i = Index(r, c);
        number[i] = value;
        unwritten[i] = true;
    }
    void ForgetNumber(int r, int c) {
        const size_t i = Index(r, c);
        Text(i);
        numberText[i].clear();
    }
    // The kept number, when the cell still holds the text it was written as.
    bool KeptNumber(int r, int c, long double& value) const {
        const size_t i = Index(r, c);
        if (!unwritten[i] && (cell[i].empty() || cell[i] != numberText[i])) {
            return false;
        }
        value = number[i];
        return true;
    }
    // The kept number, else the text read as a number.
    double Number(int r, int c) const;
    // Whether the cell has a text or a number to write one from.
    bool Empty(int r, int c) const {
        const size_t i = Index(r, c);
        return !unwritten[i] && cell[i].empty();
    }

    friend void CopyMatrixInUse(const MatrixValue& from, MatrixValue& to);

private:
    static size_t Index(int r, int c) { return static_cast<size_t>(r * MAX_MATRIX_DIM + c); }
    // Formatting a computed cell's text is most of what writing a result costs, and most
    // results are read as numbers again or shown in part, so it waits until it is needed.
    std::string& Text(size_t i) const {
        if (unwritten[i]) {
            WriteText(i);
        }
        return cell[i];
    }
    void WriteText(size_t i) const;
    void SetText(int r, int c, const std::string& text) {
        const size_t i = Index(r, c);
        unwritten[i] = false;
        cell[i] = text;
    }

    mutable std::array<std::string, kCells> cell;
    std::array<long double, kCells> number{};            // in extended precision, as computed
    mutable std::array<std::string, kCells> numberText;  // the text number was written as
    mutable std::array<bool, kCells> unwritten{};        // the text is still to be written
};

// No cell inside rows x cols is empty (and the size is a valid one).
bool IsComplete(const MatrixValue& m);

// The copy the matrix calculator makes: rows, cols and the cells in use with their kept numbers;
// cells of `to` outside the new size keep their texts.
void CopyMatrixInUse(const MatrixValue& from, MatrixValue& to);

// The four matrices of the calculator: [M1], [M2], [M3], [M Ans].
using MatrixStore = std::array<MatrixValue, 4>;
