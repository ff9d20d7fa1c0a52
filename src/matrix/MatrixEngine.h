#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "matrix/MatrixValue.h"
#include "matrix/ScratchFiles.h"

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
    double value = 0.0;    // a number's value; a matrix's index 0..3 ([M1] .. [M Ans])
    std::string fileName;  // the scratch file holding the matrix an operation stored here
};

struct MatrixFunction {
    std::string name;
    int32_t code;
};

extern const char* const kScratchWriteFailed;  // "System Error : Check your freespace on PDA"

// Evaluates a matrix expression over [M1], [M2], [M3] and [M Ans] by reducing a fixed token array
// in place; every matrix an operation produces is kept in the scratch file of its token. The
// caller fills m_matrices, calls Evaluate, then reads m_resultText ("" on success) and, after a
// success, m_matrices[3].
class CMatrixEngine {
public:
    // Scratch files in a private directory under $XDG_RUNTIME_DIR, $TMPDIR or /tmp.
    CMatrixEngine();
    explicit CMatrixEngine(IScratchFiles& scratch);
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
    int32_t m_detSign = 0;
    std::array<int32_t, MAX_MATRIX_DIM> m_rowOrder{};

    // The matrix operations. Each fills out and returns true, or records its error (a size or
    // argument message, or a value out of range) and returns false.
    bool AddMatrices(const MatrixValue& a, const MatrixValue& b, bool difference, MatrixValue& out);
    bool MultiplyMatrices(const MatrixValue& a, const MatrixValue& b, MatrixValue& out);
    // k >= 0. Products stop early once one repeats an earlier one: the rest is then known.
    bool PowerMatrix(const MatrixValue& a, int64_t k, MatrixValue& out);
    // op is '*', '+' or '-'; numberOnLeft tells which side of the operator s stood on.
    bool ScalarCellOp(const MatrixValue& m, double s, char op, bool numberOnLeft, MatrixValue& out);
    bool NegateMatrix(const MatrixValue& m, MatrixValue& out);
    bool InvertMatrix(const MatrixValue& a, MatrixValue& out);
    bool TransposeMatrix(const MatrixValue& a, MatrixValue& out);
    bool SolveLinearSystem(const MatrixValue& a, const MatrixValue& b, MatrixValue& out);
    bool DeterminantOf(const MatrixValue& a, MatrixValue& out);
    bool TriangulateMatrix(const MatrixValue& a, MatrixValue& out);

    // Matrix products the last PowerMatrix computed.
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
    bool ApplyUnarySigns(int first, int last);
    bool ApplyPowers(int first, int last);
    bool ApplyProducts(int first, int last);
    bool ApplySums(int first, int last);
    void ResultStep();
    void DeleteScratchFiles();

    bool IsOperand(int i) const { return m_tokens[i].operandType != kNoOperand; }
    bool IsMatrix(int i) const { return m_tokens[i].operandType == kMatrixOperand; }
    int FindOperandBefore(int i, int first) const;
    int FindOperandAfter(int i, int last) const;
    bool Operands(int i, int first, int last, int& left, int& right);
    bool ReadOperand(int i, MatrixValue& m);
    bool StoreMatrix(int i, const MatrixValue& m);
    void Consume(int i);

    std::unique_ptr<IScratchFiles> m_ownScratch;
    IScratchFiles* m_scratch;
};
