#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/AngleMode.h"
#include "engine/CalcToken.h"
#include "engine/EngineShared.h"
#include "format/BaseMode.h"

struct OperatorSet;

// Evaluates calculator expressions by reducing a fixed token array in place. Callers set the
// angle and base modes, call Evaluate (or fill the tokens and call EvaluateTokens), then read
// ResultText() ("" on success) and Result().
class CCalcEngine {
public:
    CCalcEngine();
    virtual ~CCalcEngine();

    void Evaluate(std::string expression);
    // Evaluate on a text the caller owns; the text is lower-cased in place. Spares a copy of
    // very long input.
    void EvaluateText(char* text, size_t length);
    void EvaluateTokens();
    // EvaluateTokens without its syntax check, for an array known to pass it: the tokens of a
    // formula that parsed, with its variables put in (the formula's check is the stricter one).
    void EvaluateTokens(bool checkSyntax);
    // The message of an EngineError number into m_resultText (see ComposeErrorMessage).
    void SetError(int code, const std::string& arg);
    void SetError(EngineError code, const std::string& arg) {
        SetError(static_cast<int>(code), arg);
    }

    // What the next evaluation works in: an AngleMode and a BaseMode.
    void SetAngleMode(int32_t mode) { m_angleMode = mode; }
    void SetBaseMode(int32_t mode) { m_baseMode = mode; }
    // The outcome of the last evaluation: ResultText() is "" with the value in Result(), or the
    // message shown for it; Error() is 1 after a message.
    double Result() const { return m_result; }
    const std::string& ResultText() const { return m_resultText; }
    int32_t Error() const { return m_error; }

    int32_t m_angleMode = AngleMode::kDegrees;  // an AngleMode
    double m_result = 0.0;
    std::string m_resultText;
    std::array<CalcToken, MAX_TOKENS> m_tokens{};
    int32_t m_tokenCount = 0;
    int32_t m_baseMode = BaseMode::kDecimal;  // a BaseMode
    CalcFunctionTable m_functions;
    int32_t m_error = 0;
    int32_t m_pendingClose = 0;
    int32_t m_writtenTokens = MAX_TOKENS;  // tokens that may be nonzero, from the front

private:
    bool TokenizeInteger(std::string_view text);
    void Drive();
    void EvaluateRange(int first, int last);
    void EvaluateDecimalRange(int first, int last);
    void EvaluateIntegerRange(int first, int last);
    void ResultStep();

    unsigned ScanRange(int first, int last) const;
    bool ApplyLevelsBeforeFunctions(int first, int last, unsigned content);
    bool ApplyFunctions(int first, int last, unsigned content);
    bool ApplyUnarySigns(int first, int last);
    bool ApplyFactorials(int first, int last);
    bool ApplyPermutations(int first, int last);
    bool ApplyPowers(int first, int last);
    bool ApplyMultiplicative(int first, int last, bool remainder);
    bool ApplyAdditive(int first, int last);
    bool ApplyComplements(int first, int last);
    bool ApplyIntegerAdditive(int first, int last);
    bool ComputeFunction(int32_t code, double x, double& result);

    // The binary operator levels run as one pass over the operators in a set; the value of
    // one operator, false after an error.
    using BinaryValue = bool (CCalcEngine::*)(char op, double a, double b, double& value);
    bool ApplyBinary(int first, int last, const OperatorSet& ops, bool finiteOperands,
                     BinaryValue value);
    bool CountValue(char op, double n, double r, double& value);
    bool ProductValue(char op, double a, double b, double& value);
    bool SumValue(char op, double a, double b, double& value);
    bool IntegerSumValue(char op, double a, double b, double& value);

    bool IsLive(int i) const { return m_tokens[i].isNumber == 1; }
    bool IsOperator(int i, char op) const {
        return m_tokens[i].isNumber == 0 && m_tokens[i].op == op;
    }
    int FindLiveBefore(int i) const;
    int FindLiveAfter(int i) const;
    // Finds both operands of the binary operator at i and checks that they are finite.
    bool Operands(int i, int& left, int& right);
    void Combine(int i, int left, int right, double value);
};
