/*
 * Turns cells between text and number, and copies and checks matrices. A computed cell may hold a
 * number whose text is still pending; WriteText produces that text on first reading and records it
 * as the one the number belongs to. Copying passes pending numbers on without formatting them.
 */
#include "matrix/MatrixValue.h"

#include "format/CellNumber.h"
#include "matrix/MatrixFile.h"

double MatrixValue::Number(int r, int c) const {
    long double kept = 0;
    return KeptNumber(r, c, kept) ? static_cast<double>(kept) : ParseCellNumber(At(r, c));
}

void MatrixValue::WriteText(size_t i) const {
    cell[i] = FormatCellNumber(static_cast<double>(number[i]));
    numberText[i] = cell[i];
    unwritten[i] = false;
}

bool IsComplete(const MatrixValue& m) {
    if (m.rows < 1 || m.rows > MAX_MATRIX_DIM || m.cols < 1 || m.cols > MAX_MATRIX_DIM) {
        return false;
    }
    for (int r = 0; r < m.rows; ++r) {
        for (int c = 0; c < m.cols; ++c) {
            if (m.Empty(r, c)) {
                return false;
            }
        }
    }
    return true;
}

void CopyMatrixInUse(const MatrixValue& from, MatrixValue& to) {
    if (&from == &to) {
        return;
    }
    to.rows = from.rows;
    to.cols = from.cols;
    for (int r = 0; r < from.rows && r < MAX_MATRIX_DIM; ++r) {
        for (int c = 0; c < from.cols && c < MAX_MATRIX_DIM; ++c) {
            long double kept = 0;
            if (from.KeptNumber(r, c, kept) && from.unwritten[from.Index(r, c)]) {
                to.SetNumber(r, c, kept);
                continue;
            }
            // The text goes first, because KeepNumber ties the number to the cell's present text.
            to.SetText(r, c, from.At(r, c));
            if (from.KeptNumber(r, c, kept)) {
                to.KeepNumber(r, c, kept);
            } else {
                // Otherwise an old number in `to` would count again if its recorded text equalled
                // the new one.
                to.ForgetNumber(r, c);
            }
        }
    }
}
