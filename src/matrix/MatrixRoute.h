#pragma once

#include <string>
#include <string_view>

#include "matrix/MatrixValue.h"

// What "=" of the matrix calculator does with an expression, before any engine runs.

// The expression names a matrix exactly as the MVar popup inserts it ("[M1]", "[M2]", "[M3]",
// "[M Ans]"): it is a matrix expression. Anything else is a scalar expression.
bool NamesMatrix(std::string_view expression);

// The first of [M1], [M2], [M3], [M Ans] that the expression names in any case (the engine reads
// "[m2]" as [M2]) and that is not complete; -1 when every named matrix is complete.
int FirstIncompleteMatrix(std::string_view expression, const MatrixStore& matrices);

// "[M1]" .. "[M3]", "[M Ans]".
std::string MatrixName(int index);
// "Matrix [M1] is invalid" .. "Matrix [M Ans] is invalid".
std::string InvalidMatrixMessage(int index);
