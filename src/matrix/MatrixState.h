#pragma once

#include <string>
#include <string_view>

#include "matrix/MatrixValue.h"

// The four matrices kept from one visit of the matrix mode to the next, across restarts:
// StateDirectory()/matrices, in the matrix text format, one section ("[rows*cols]" and its
// rows) for each of [M1], [M2], [M3] and [M Ans] in that order. An empty cell is written as
// ",", which the state's reader (the user-file reader with empty cells) takes as an empty
// value; a complete section loads with M Load as it is. Only the texts are kept: a restored
// cell's number is read from its text.

// The state file's path; empty when there is no state folder.
std::string MatrixStatePath();

// The file's bytes for the four matrices.
std::string MatrixStateText(const MatrixStore& matrices);
// Reads bytes as MatrixStateText writes them; false, with matrices untouched, for anything else.
bool ReadMatrixState(std::string_view bytes, MatrixStore& matrices);

// Whether the matrices hold anything a user made: a cell text inside one of the four sizes.
bool HoldsCells(const MatrixStore& matrices);

enum class MatrixStateLoad { kNone, kLoaded, kSetAside };

// Reads the state file at path into matrices. A missing file (or one that is not a regular
// file) leaves them as they are (kNone); a file that does not read back whole is moved aside
// as path.corrupt-<UTC time> and leaves them as they are (kSetAside).
MatrixStateLoad LoadMatrixState(const std::string& path, MatrixStore& matrices);
// Writes the matrices to path with the safe save, making its folder when needed; when they hold
// no cell the file is removed instead, so the next visit opens at the configured default size.
bool SaveMatrixState(const std::string& path, const MatrixStore& matrices);
