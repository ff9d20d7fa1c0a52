#pragma once

#include <string>

#include "matrix/MatrixValue.h"

// A matrix as the system clipboard carries it between programs: one row a line, cells apart by
// tabs (what spreadsheets and numpy's loadtxt read and write).

// The rows x cols cells in use, "\t" between cells and "\n" after each row; empty cells stay
// empty.
std::string MatrixToText(const MatrixValue& m);

// Reads such text: rows by line breaks (LF, CR LF or CR; blank lines before and after are
// ignored), cells by tabs, else by commas, else by runs of blanks. Every row must have the
// same number of cells, at most 10 rows and 10 columns, and each cell a whole decimal number
// (leading and trailing blanks aside); with tabs a cell may also be empty. False, and m
// untouched, for anything else.
bool MatrixFromText(const std::string& text, MatrixValue& m);

inline constexpr const char* kNoMatrixMessage = "Clipboard does not hold a matrix.";
