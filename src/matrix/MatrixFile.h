#pragma once

#include <string>
#include <string_view>

#include "format/CellNumber.h"  // ParseCellNumber: a cell text as a number
#include "matrix/MatrixValue.h"

// The storage form of a computed cell: Floating Point with automatic decimals and twelve decimals
// in the exponent form; "Out of range(overflow or underflow)" for a value that is not finite.
std::string FormatCellNumber(double value);

// How a matrix text file is read. The defaults are the format's plain reading; files the user
// picks are read with the user-file rules.
struct MatrixReadOptions {
    bool commaInValue = false;   // "," belongs to a value and is dropped from the cell text
    bool upperEInValue = false;  // "E" belongs to a value, like "e"
    size_t maxValueLength = 0;   // a longer cell text refuses the file; 0: no limit
    // Every cell a number (or commas alone, an empty cell) and every line after the header a
    // row of exactly cols cells, exactly rows of them (blank lines aside): a file that does not
    // fit its header is refused instead of being read into the wrong cells.
    bool wholeRows = false;

    static MatrixReadOptions UserFile() { return MatrixReadOptions{true, true, 31, true}; }
};

// Reads the matrix text format into matrix. Fails when the file cannot be opened or is not a
// regular file, when it has no header, when a header has no "*" or no closing "]", when a size
// is outside 1..10, or when a cell text is longer than the options allow. A failed read leaves
// matrix unchanged; cells the file does not fill keep their texts.
bool ReadMatrixFile(const std::string& fileName, MatrixValue& matrix,
                    const MatrixReadOptions& options = {});
// The same reader on bytes in memory.
bool ReadMatrixBytes(std::string_view bytes, MatrixValue& matrix,
                     const MatrixReadOptions& options = {});

// The bytes of the matrix text format: "[rows*cols]" CR LF, then each row's cells separated by
// TAB and ended by CR LF.
std::string MatrixFileText(const MatrixValue& matrix);
// Writes the file with SafeSave, never through a symbolic link.
bool WriteMatrixFile(const std::string& fileName, const MatrixValue& matrix);
// Saves matrix to path with SafeSave: a failed save leaves the old file as it was.
bool SaveMatrixFile(const std::string& path, const MatrixValue& matrix);
// Removes the file; one that does not exist is no error.
void DeleteMatrixFile(const std::string& fileName);
