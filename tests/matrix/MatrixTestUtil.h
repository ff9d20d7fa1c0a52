#pragma once

#include <sstream>
#include <string>

#include "matrix/MatrixValue.h"

// "1 2; 3 4" is the 2 x 2 matrix with the rows 1 2 and 3 4; cells are separated by blanks.
inline MatrixValue Mat(const std::string& text) {
    MatrixValue m;
    std::istringstream rows(text);
    std::string row;
    while (std::getline(rows, row, ';')) {
        std::istringstream cells(row);
        std::string cell;
        int c = 0;
        while (cells >> cell) {
            m.At(m.rows, c++) = cell == "_" ? std::string() : cell;  // "_" is an empty cell
        }
        m.cols = c;
        ++m.rows;
    }
    return m;
}

// The cells in use, in the same notation.
inline std::string Show(const MatrixValue& m) {
    std::string s;
    for (int r = 0; r < m.rows; ++r) {
        if (r > 0) {
            s += "; ";
        }
        for (int c = 0; c < m.cols; ++c) {
            if (c > 0) {
                s += ' ';
            }
            s += m.At(r, c).empty() ? "_" : m.At(r, c);
        }
    }
    return s;
}
