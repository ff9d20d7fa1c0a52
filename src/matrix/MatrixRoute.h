#pragma once

#include <string>
#include <string_view>

#include "macros/MacroExpansion.h"
#include "matrix/MatrixValue.h"

class CFormulaEngine;
class IProfile;

// What "=" of the matrix calculator does with the expression line, for the dialog and for
// tavcalc --matrix alike.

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

inline constexpr int kAnswerMatrix = 3;  // [M Ans]

// Where a scalar value goes: the matrix shown and its current data cell (from 0). A scalar "="
// while [M Ans] is shown does nothing; without a shown matrix (tavcalc) or without a current
// cell the value is only handed back.
struct MatrixEqualsTarget {
    int matrix = -1;
    int row = -1;
    int col = -1;
};

// How the scalar path evaluates: the calculator's "=" recipe with these macros and modes.
struct MatrixScalarRecipe {
    IProfile& profile;
    MacroContext context;
    CFormulaEngine& formula;
};

struct MatrixEqualsResult {
    enum class Path {
        None,    // a scalar expression while [M Ans] is shown
        Matrix,  // to the matrix engine; on success the result is in [M Ans]
        Scalar,  // to the calculation engine
    };
    Path path = Path::None;
    std::string errorText;     // "" on success; else what the dialog keeps as its error text
    std::string message;       // the text to show for the failure
    bool ranEngine = false;    // the matrix engine ran: the expression goes into the history
    double value = 0;          // the scalar value
    bool cellWritten = false;  // the value's storage form is now the target cell's text
};

// The matrix path alone, for an expression that NamesMatrix: what RunMatrixEquals does with it.
MatrixEqualsResult RunMatrixPath(std::string_view expression, MatrixStore& matrices);

// One press of "=" on line: leading blanks are removed; an expression that names a matrix
// goes to the matrix engine (every named matrix must be complete) and its result replaces
// [M Ans] in matrices; any other expression takes the calculator's recipe, and its value is
// written once, in the storage form, into the target cell of matrices.
MatrixEqualsResult RunMatrixEquals(std::string_view line, MatrixStore& matrices,
                                   const MatrixEqualsTarget& target,
                                   const MatrixScalarRecipe& recipe);
