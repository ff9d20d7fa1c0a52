#include "engine/FormulaProgram.h"

#include <algorithm>
#include <cmath>

#include "engine/CalcEngine.h"
#include "engine/EngineMath.h"
#include "engine/FormulaEngine.h"
#include "engine/FormulaEval.h"

using namespace engine_math;
using engine_shared::FunctionOfCode;

namespace {

using Kind = CFormulaProgram::Kind;
using Step = CFormulaProgram::Step;

enum : unsigned {
    kFunctions = 1u << 0,
    kSigns = 1u << 1,
    kFactorials = 1u << 2,
    kCounts = 1u << 3,
    kPowers = 1u << 4,
    kProducts = 1u << 5,
};

unsigned ContentOf(char op) {
    switch (op) {
        case 'F':
            return kFunctions;
        case '+':
        case '-':
            return kSigns;
        case '!':
            return kFactorials;
        case 'p':
        case 'c':
            return kCounts;
        case '^':
            return kPowers;
        case '*':
        case '/':
        case '%':
        case '<':
        case '>':
            return kProducts;
        default:
            return 0;
    }
}

// The decimal passes of CCalcEngine over the token structure: where the engine computes a
// value, the recorder writes the step down; where the engine fails whatever the values, it
// writes the failure and stops.
class CRecorder {
public:
    CRecorder(const CalcToken* tokens, int count, std::vector<Step>& steps)
        : m_count(count), m_steps(steps) {
        std::copy_n(tokens, count, m_tokens.begin());
    }

    void Run() {
        Drive();
        if (!m_failed) {
            ResultStep();
        }
    }

private:
    bool IsLive(int i) const { return m_tokens[i].isNumber == 1; }
    bool IsOperator(int i, char op) const {
        return m_tokens[i].isNumber == 0 && m_tokens[i].op == op;
    }
    int FindLiveBefore(int i) const {
        for (int k = i - 1; k >= 0; --k) {
            if (IsLive(k)) {
                return k;
            }
        }
        return -1;
    }
    int FindLiveAfter(int i) const {
        for (int k = i + 1; k < m_count; ++k) {
            if (IsLive(k)) {
                return k;
            }
        }
        return -1;
    }
    void Emit(Kind kind, int a, int b = 0, int32_t code = 0) {
        Step s;
        s.kind = kind;
        s.a = static_cast<int16_t>(a);
        s.b = static_cast<int16_t>(b);
        s.code = code;
        m_steps.push_back(s);
    }
    bool Fail(EngineError code, const char* arg = "") {
        Step s;
        s.kind = Kind::Fail;
        s.code = static_cast<int32_t>(code);
        s.arg = arg;
        m_steps.push_back(s);
        m_failed = true;
        return false;
    }
    bool Operands(int i, int& left, int& right) {
        left = FindLiveBefore(i);
        right = FindLiveAfter(i);
        return left >= 0 && right >= 0 ? true : Fail(EngineError::kSyntax);
    }
    void Combined(int i, int right) {
        m_tokens[i].op = 0;
        m_tokens[right].isNumber = 0;
    }
    unsigned ScanRange(int first, int last) const {
        unsigned content = 0;
        for (int i = first; i < last; ++i) {
            if (m_tokens[i].isNumber == 0) {
                content |= ContentOf(m_tokens[i].op);
            }
        }
        return content;
    }

    void Drive() {
        int pendingClose = 0;
        for (int i = 0; i < m_count; ++i) {
            if (!IsOperator(i, ')')) {
                continue;
            }
            int j = 0;
            for (int k = i - 1; k >= 1; --k) {
                if (IsOperator(k, '(')) {
                    j = k;
                    break;
                }
            }
            if (j > 0 && IsOperator(j - 1, 'F')) {
                pendingClose = i;
            }
            EvaluateRange(j, i);
            if (!m_failed && pendingClose != 0) {
                ApplyFunctions(j - 1, pendingClose, ScanRange(j - 1, pendingClose));
            }
            pendingClose = 0;
            if (m_failed) {
                return;
            }
            m_tokens[j].op = 0;
            m_tokens[i].op = 0;
        }
        EvaluateRange(0, m_count);
    }

    void EvaluateRange(int first, int last) {
        const unsigned content = ScanRange(first, last);
        if (content & kFunctions) {
            for (int k = last - 1; k >= first; --k) {
                if (IsOperator(k, 'F') && !ApplyFunctions(k, last, content)) {
                    return;
                }
            }
        }
        if (ApplyLevelsBeforeFunctions(first, last, content) &&
            (!(content & kProducts) || ApplyMultiplicative(first, last)) && (content & kSigns)) {
            ApplyAdditive(first, last);
        }
    }

    bool ApplyLevelsBeforeFunctions(int first, int last, unsigned content) {
        return (!(content & kSigns) || ApplyUnarySigns(first, last)) &&
               (!(content & kFactorials) || ApplyFactorials(first, last)) &&
               (!(content & kCounts) || ApplyPermutations(first, last)) &&
               (!(content & kPowers) || ApplyPowers(first, last));
    }

    bool ApplyFunctions(int first, int last, unsigned content) {
        if (!ApplyLevelsBeforeFunctions(first, last, content)) {
            return false;
        }
        for (int i = first; i < last; ++i) {
            CalcToken& f = m_tokens[i];
            if (f.priority != TokenPriority::kFunction || f.op == 0 || f.isNumber != 0) {
                continue;
            }
            const int arg = FindLiveAfter(i);
            if (arg < 0) {
                return Fail(EngineError::kSyntax);
            }
            Emit(Kind::Function, arg, 0, f.funcCode);
            m_steps.back().function = FunctionOfCode(f.funcCode);
            f.op = 0;
            f.isNumber = 0;
        }
        return true;
    }

    bool ApplyUnarySigns(int first, int last) {
        for (char sign : {'-', '+'}) {
            for (int i = first; i < last; ++i) {
                if (!IsOperator(i, sign)) {
                    continue;
                }
                int p = i - 1;
                while (p >= 0 && m_tokens[p].op == 0 && m_tokens[p].isNumber == 0) {
                    --p;
                }
                const bool unary = p < 0 || (!IsLive(p) && m_tokens[p].op != '!');
                if (!unary) {
                    continue;
                }
                if (sign == '-') {
                    const int r = FindLiveAfter(i);
                    if (r < 0) {
                        return Fail(EngineError::kSyntax);
                    }
                    Emit(Kind::Negate, r);
                }
                m_tokens[i].op = 0;
            }
        }
        return true;
    }

    bool ApplyFactorials(int first, int last) {
        for (int i = first; i < last; ++i) {
            if (!IsOperator(i, '!')) {
                continue;
            }
            const int left = FindLiveBefore(i);
            if (left < 0) {
                return Fail(EngineError::kNeedsArgument, "!");
            }
            Emit(Kind::Factorial, left);
            m_tokens[i].op = 0;
        }
        return true;
    }

    bool ApplyPermutations(int first, int last) {
        for (int i = first; i < last; ++i) {
            const bool perm = IsOperator(i, 'p');
            if (!perm && !IsOperator(i, 'c')) {
                continue;
            }
            int left;
            int right;
            if (!Operands(i, left, right)) {
                return false;
            }
            Emit(perm ? Kind::Permute : Kind::Combine, left, right);
            Combined(i, right);
        }
        return true;
    }

    bool ApplyPowers(int first, int last) {
        int lastLeft = -1;
        int lastRight = -1;
        for (int i = first; i < last; ++i) {
            if (!IsOperator(i, '^')) {
                continue;
            }
            if (!Operands(i, lastLeft, lastRight)) {
                return false;
            }
            Emit(Kind::Power, lastLeft, lastRight);
            Combined(i, lastRight);
        }
        if (lastLeft >= 0) {
            Emit(Kind::PowerCheck, lastLeft, lastRight);
        }
        return true;
    }

    bool ApplyMultiplicative(int first, int last) {
        for (int i = first; i < last; ++i) {
            const char op = m_tokens[i].isNumber == 0 ? m_tokens[i].op : 0;
            if (op == 0 || ContentOf(op) != kProducts) {
                continue;
            }
            int left;
            int right;
            if (!Operands(i, left, right)) {
                return false;
            }
            const Kind kind = op == '*'   ? Kind::Multiply
                              : op == '/' ? Kind::Divide
                              : op == '%' ? Kind::Remainder
                              : op == '<' ? Kind::ShiftLeft
                                          : Kind::ShiftRight;
            Emit(kind, left, right);
            Combined(i, right);
        }
        return true;
    }

    bool ApplyAdditive(int first, int last) {
        for (int i = first; i < last; ++i) {
            const bool plus = IsOperator(i, '+');
            if (!plus && !IsOperator(i, '-')) {
                continue;
            }
            int left;
            int right;
            if (!Operands(i, left, right)) {
                return false;
            }
            Emit(plus ? Kind::Add : Kind::Subtract, left, right);
            Combined(i, right);
        }
        return true;
    }

    void ResultStep() {
        int live = 0;
        int index = -1;
        for (int i = 0; i < m_count; ++i) {
            if (IsLive(i)) {
                ++live;
                index = i;
            }
        }
        if (live != 1) {
            Fail(EngineError::kSyntax);
            return;
        }
        Emit(Kind::Result, index);
    }

    std::array<CalcToken, MAX_TOKENS> m_tokens;  // the first m_count are in use
    int m_count;
    std::vector<Step>& m_steps;
    bool m_failed = false;
};

}  // namespace

void CFormulaProgram::Compile(const CFormulaEngine& formula) {
    m_steps.clear();
    m_variables.clear();
    m_registers.clear();
    m_tokenCount = formula.m_tokenCount;
    const int count = std::clamp(m_tokenCount, 0, MAX_TOKENS);
    m_tokens.assign(formula.m_tokens.begin(), formula.m_tokens.begin() + count);
    m_parsed = formula.m_resultText.empty();
    m_replay = m_parsed;
    if (!m_replay) {
        return;
    }
    if (m_tokenCount != count) {
        Step fail;
        fail.kind = Kind::Fail;
        fail.code = static_cast<int32_t>(EngineError::kSyntax);
        m_steps.push_back(fail);
        return;
    }
    std::vector<CalcToken> structure = m_tokens;
    std::array<int16_t, MAX_TOKENS> reg{};
    for (int i = 0; i < count; ++i) {
        CalcToken& t = structure[i];
        if (t.isNumber != 1) {
            continue;
        }
        reg[i] = static_cast<int16_t>(m_registers.size());
        m_registers.push_back(t.value);
        if (t.op == 'x' || t.op == 'y' || t.op == 'z') {
            m_variables.push_back({reg[i], static_cast<int16_t>(t.op - 'x')});
            t.op = 0;
        }
    }
    std::vector<Step> recorded;
    CRecorder(structure.data(), count, recorded).Run();
    // Every operand of a step is a number token: a live one when the passes reached it. A
    // power followed by the check of its own operands becomes one step.
    for (size_t k = 0; k < recorded.size(); ++k) {
        Step step = recorded[k];
        if (step.kind != Kind::Fail) {
            step.a = reg[step.a];
            step.b = reg[step.b];
        }
        if (step.kind == Kind::Power && k + 1 < recorded.size() &&
            recorded[k + 1].kind == Kind::PowerCheck && reg[recorded[k + 1].a] == step.a &&
            reg[recorded[k + 1].b] == step.b) {
            step.kind = Kind::PowerChecked;
            ++k;
        }
        m_steps.push_back(step);
    }
    if (m_registers.empty()) {
        m_registers.push_back(0.0);
    }
}

void CFormulaProgram::Fallback(CCalcEngine& engine, double x, double y, double z) const {
    EvaluateTokenArray(m_tokens.data(), m_tokenCount, m_parsed, engine, x, y, z);
}

void CFormulaProgram::Evaluate(CCalcEngine& engine, double x, double y, double z) const {
    if (!m_replay || engine.m_baseMode != BaseMode::kDecimal) {
        Fallback(engine, x, y, z);
        return;
    }
    engine.m_error = 0;
    engine.m_resultText.clear();
    engine.m_result = 0.0;

    double v[MAX_TOKENS];
    std::copy(m_registers.begin(), m_registers.end(), v);
    const double values[3] = {x, y, z};
    for (const Variable& var : m_variables) {
        v[var.reg] = values[var.which];
    }
    const bool deg = engine.m_angleMode != AngleMode::kRadians;
    for (const Step& s : m_steps) {
        double& a = v[s.a];
        switch (s.kind) {
            case Kind::Function: {
                if (!std::isfinite(a)) {
                    engine.SetError(EngineError::kOutOfRange, "");
                    return;
                }
                if (s.function == nullptr) {
                    engine.SetError(EngineError::kSyntax, "");
                    return;
                }
                double r;
                if (!s.function->apply(a, deg, r)) {
                    engine.SetError(EngineError::kLimit, std::string(s.function->name));
                    return;
                }
                a = r;
                break;
            }
            case Kind::Negate:
                a *= -1.0;
                break;
            case Kind::Factorial: {
                if (!(a < 150.0)) {
                    engine.SetError(EngineError::kOutOfRange, "");
                    return;
                }
                const double r = engine_math::Factorial(a);
                if (r == -1.0) {
                    engine.SetError(EngineError::kNonInteger, "!");
                    return;
                }
                a = r;
                break;
            }
            case Kind::Permute:
            case Kind::Combine: {
                const bool perm = s.kind == Kind::Permute;
                const double n = a;
                const double r = v[s.b];
                if (r > n || n < 0 || r < 0) {
                    engine.SetError(EngineError::kLimit, perm ? "Permutation" : "Combination");
                    return;
                }
                if (!IsInt32Value(n) || !IsInt32Value(r)) {
                    engine.SetError(EngineError::kNonInteger, perm ? "Permu.." : "Combi..");
                    return;
                }
                a = perm ? engine_math::Factorial(n) / engine_math::Factorial(n - r)
                         : engine_math::Factorial(n) /
                               (engine_math::Factorial(n - r) * engine_math::Factorial(r));
                break;
            }
            case Kind::Power:
                a = std::pow(a, v[s.b]);
                break;
            case Kind::PowerChecked:
                a = std::pow(a, v[s.b]);
                if (!std::isfinite(a) || !std::isfinite(v[s.b])) {
                    engine.SetError(EngineError::kOutOfRange, "");
                    return;
                }
                break;
            case Kind::PowerCheck:
                if (!std::isfinite(a) || !std::isfinite(v[s.b])) {
                    engine.SetError(EngineError::kOutOfRange, "");
                    return;
                }
                break;
            case Kind::Multiply: {
                const double b = v[s.b];
                if (!std::isfinite(a) || !std::isfinite(b)) {
                    engine.SetError(EngineError::kOutOfRange, "");
                    return;
                }
                a = a * b;
                break;
            }
            case Kind::Divide: {
                const double b = v[s.b];
                if (!std::isfinite(a) || !std::isfinite(b)) {
                    engine.SetError(EngineError::kOutOfRange, "");
                    return;
                }
                if (b == 0) {
                    engine.SetError(EngineError::kLimit, "Division");
                    return;
                }
                a = a / b;
                break;
            }
            case Kind::Remainder: {
                const double b = v[s.b];
                if (!std::isfinite(a) || !std::isfinite(b)) {
                    engine.SetError(EngineError::kOutOfRange, "");
                    return;
                }
                if (b == 0) {
                    engine.SetError(EngineError::kLimit, "Remainder");
                    return;
                }
                a = std::fmod(a, b);
                break;
            }
            case Kind::ShiftLeft:
            case Kind::ShiftRight: {
                const double b = v[s.b];
                if (!std::isfinite(a) || !std::isfinite(b)) {
                    engine.SetError(EngineError::kOutOfRange, "");
                    return;
                }
                a = s.kind == Kind::ShiftLeft ? engine_math::ShiftLeft(a, b)
                                              : engine_math::ShiftRight(a, b);
                break;
            }
            case Kind::Add: {
                const double b = v[s.b];
                if (!std::isfinite(a) || !std::isfinite(b)) {
                    engine.SetError(EngineError::kOutOfRange, "");
                    return;
                }
                a = a + b;
                break;
            }
            case Kind::Subtract: {
                const double b = v[s.b];
                if (!std::isfinite(a) || !std::isfinite(b)) {
                    engine.SetError(EngineError::kOutOfRange, "");
                    return;
                }
                a = a - b;
                break;
            }
            case Kind::Fail:
                engine.SetError(s.code, s.arg);
                return;
            case Kind::Result:
                engine.m_result = a;
                if (!std::isfinite(engine.m_result)) {
                    engine.SetError(EngineError::kOutOfRange, "");
                }
                return;
        }
    }
}
