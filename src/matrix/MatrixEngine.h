#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "matrix/MatrixNumbers.h"
#include "matrix/MatrixValue.h"

constexpr int MAX_MATRIX_TOKENS = 70;

// operandType of a MatrixToken.
enum MatrixOperandType : int32_t { kNoOperand = 0, kNumberOperand = 1, kMatrixOperand = 2 };

// Function codes of the matrix functions.
enum MatrixFunctionCode : int32_t {
    kInverse = 41,
    kTranspose = 42,
    kLinearEquation = 43,
    kDeterminant = 44,
    kTriangular = 45,
};

// Error codes of the matrix engine; kMessage carries a complete text.
enum MatrixError : int {
    kMatrixOutOfRange = 0,
    kMatrixParentheses = 1,
    kMatrixExpression = 2,
    kMatrixNeedsArgument = 4,
    kMatrixNotSupported = 5,
    kMatrixPowerArgument = 7,
    kMatrixLengthLimit = 8,
    kMatrixNull = 9,
    kMatrixMessage = 10,
};

// What kind of token a MatrixToken is, by the number in its priority field.
namespace MatrixTokenPriority {
inline constexpr int32_t kOperandOrComma = 0;
inline constexpr int32_t kOperator = 10;
inline constexpr int32_t kFunction = 40;
inline constexpr int32_t kParenthesis = 50;
}  // namespace MatrixTokenPriority

struct MatrixToken {
    char op = 0;  // ^ + - * , ( ) or F; 0 in an operand or a consumed token
    int32_t operandType = kNoOperand;
    int32_t funcCode = 0;
    int32_t priority = MatrixTokenPriority::kOperandOrComma;
    double value = 0.0;  // a matrix's index 0..3 ([M1] .. [M Ans])
    Quantity number;     // a number's value
    int32_t held = -1;   // the matrix an operation left here: an index into the held matrices
};

struct MatrixFunction {
    std::string name;
    int32_t code;
};

// A matrix an operation left in a token. An operation that only moves cell texts (a copy, a
// transpose, a negation) keeps the texts, so that they reach [M Ans] as they were; any other
// keeps numbers, and texts are written only for the result.
struct HeldMatrix {
    bool isText = false;
    std::unique_ptr<MatrixValue> text;  // made only for a text matrix: most hold numbers
    NumberMatrix numbers;
};

// Evaluates a matrix expression over [M1], [M2], [M3] and [M Ans] by reducing a fixed token array
// in place. Inside an evaluation matrices are numbers: each input cell is read once and every
// intermediate matrix stays in memory at full precision. The caller fills m_matrices, calls
// Evaluate, then reads m_resultText ("" on success) and, after a success, m_matrices[3].
class CMatrixEngine {
public:
    CMatrixEngine();
    virtual ~CMatrixEngine();

    void Evaluate(std::string_view expression);
    void SetError(int code, const std::string& arg = {});

    std::string m_resultText;
    std::array<MatrixToken, MAX_MATRIX_TOKENS> m_tokens;
    MatrixStore m_matrices;
    int32_t m_tokenCount = 0;
    std::array<MatrixFunction, 5> m_functions;
    int32_t m_error = 0;
    int32_t m_pendingClose = 0;
    // The last elimination's exchanges: their parity (0 for a singular matrix), and the row of
    // the input now at each position.
    int32_t m_detSign = 0;
    std::array<int32_t, MAX_MATRIX_DIM> m_rowOrder{};

    // The matrix operations on cell texts. Each fills out and returns true, or records its error
    // (a size or argument message, a singular matrix, or a value out of range) and returns false.
    bool AddMatrices(const MatrixValue& a, const MatrixValue& b, bool difference, MatrixValue& out);
    bool MultiplyMatrices(const MatrixValue& a, const MatrixValue& b, MatrixValue& out);
    // k >= 0, by repeated squaring.
    bool PowerMatrix(const MatrixValue& a, int64_t k, MatrixValue& out);
    // op is '*', '+' or '-'; numberOnLeft tells which side of the operator s stood on.
    bool ScalarCellOp(const MatrixValue& m, double s, char op, bool numberOnLeft, MatrixValue& out);
    bool NegateMatrix(const MatrixValue& m, MatrixValue& out);
    bool InvertMatrix(const MatrixValue& a, MatrixValue& out);
    bool TransposeMatrix(const MatrixValue& a, MatrixValue& out);
    bool SolveLinearSystem(const MatrixValue& a, const MatrixValue& b, MatrixValue& out);
    bool DeterminantOf(const MatrixValue& a, MatrixValue& out);
    bool TriangulateMatrix(const MatrixValue& a, MatrixValue& out);

    // Matrix products the last power computed.
    int64_t m_powerProducts = 0;

private:
    void Reset();
    void Tokenize(std::string_view text);
    bool Push(char op, int32_t operandType, int32_t funcCode, int32_t priority, double value);
    bool TakeNumber(std::string_view text, size_t& pos);
    bool TakeMatrixName(std::string_view text, size_t& pos);
    bool TakeWord(std::string_view text, size_t& pos);
    void CheckSyntax();
    void Drive();
    bool EvaluateRange(int first, int last);
    bool ApplyFunctions(int first, int last);
    bool ApplyFunction(int32_t code, int operand, int last);
    bool ApplyUnarySigns(int first, int last);
    bool ApplyPowers(int first, int last);
    // The binary operators among ops ("*", or "+-"), left to right.
    bool ApplyOperators(int first, int last, std::string_view ops);
    void ResultStep();

    bool IsOperand(int i) const { return m_tokens[i].operandType != kNoOperand; }
    bool IsMatrix(int i) const { return m_tokens[i].operandType == kMatrixOperand; }
    int FindOperandBefore(int i, int first) const;
    int FindOperandAfter(int i, int last) const;
    bool Operands(int i, int first, int last, int& left, int& right);
    void Consume(int i);

    // The matrix of operand i as numbers, or as cell texts when it has them (an input matrix or
    // a held text matrix); null after an error.
    const NumberMatrix* NumbersOf(int i);
    const MatrixValue* TextsOf(int i);
    HeldMatrix& HeldOf(int i);
    void HoldNumbers(int i, const NumberMatrix& m);
    void HoldTexts(int i, const MatrixValue& m);

    // The operations on numbers, with the checks and messages of the text operations.
    bool Add(const NumberMatrix& a, const NumberMatrix& b, bool difference, NumberMatrix& out);
    bool Multiply(const NumberMatrix& a, const NumberMatrix& b, NumberMatrix& out);
    bool Power(const NumberMatrix& a, int64_t k, NumberMatrix& out);
    bool Scalar(const NumberMatrix& m, const Quantity& s, char op, bool numberOnLeft,
                NumberMatrix& out);
    bool Invert(const NumberMatrix& a, NumberMatrix& out);
    bool Solve(const NumberMatrix& a, const NumberMatrix& b, NumberMatrix& out);
    bool Determinant(const NumberMatrix& a, NumberMatrix& out);
    bool Triangulate(const NumberMatrix& a, NumberMatrix& out);
    bool Report(NumericOutcome outcome, int outOfRangeCode, const char* singularMessage);
    void TakeFactorization(const Factorization& f, int n);

    std::vector<HeldMatrix> m_held;
    std::array<NumberMatrix, 4> m_inputNumbers;
    std::array<bool, 4> m_inputRead{};
};
