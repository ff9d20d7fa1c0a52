/*
 * Compiles a parsed formula into a flat list of operations on stack slots and runs it for one
 * point or for blocks of columns. Compile replays the engine's passes on the token structure
 * without values, turns the recorded steps into a tree with constant parts computed, and emits
 * that tree in postorder. Evaluation then needs no token array, but a single evaluation with a
 * failed check, or with a base other than decimal, goes back to the engine, which also composes
 * the message. The stored tokens serve that fallback and the comparison in CompiledFrom.
 */
#include "engine/FormulaProgram.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/CalcEngine.h"
#include "engine/EngineMath.h"
#include "engine/FormulaEngine.h"
#include "engine/FormulaEval.h"

using namespace engine_math;
using engine_shared::FunctionOfCode;

namespace {

using Code = CFormulaProgram::Code;
using Op = CFormulaProgram::Op;

// A value step of the engine's passes on registers (the formula's number and variable tokens).
enum class Kind : uint8_t {
    // The order matters: CodeOf indexes its table by these numbers, and the default case in Build
    // takes a step from Permute on as one with two operands.
    Function,
    Negate,
    Factorial,
    Permute,
    Combine,
    Power,
    PowerCheck,  // both operands of the level's last power finite
    Multiply,
    Divide,
    Remainder,
    ShiftLeft,
    ShiftRight,
    Add,
    Subtract,
    Fail,    // fails whatever the values
    Result,  // the result is a
};
// a is the operand that also receives the result, b the right operand. Both are token indexes
// while recording; Compile renumbers them to registers before the tree is built. code holds the
// function code of a Function step and the error number of a Fail step.
struct Step {
    Kind kind;
    int16_t a = 0;
    int16_t b = 0;
    int32_t code = 0;
};

// One bit per pass, so that a single scan of a range tells which passes have work there.
enum : unsigned {
    kFunctions = 1u << 0,
    kSigns = 1u << 1,
    kFactorials = 1u << 2,
    kCounts = 1u << 3,
    kPowers = 1u << 4,
    kProducts = 1u << 5,
};

// Parentheses and cleared tokens give 0. The tokens of 2*x+1 scan to kProducts | kSigns, so the
// function, factorial, count and power passes are skipped for it.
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
    // The tokens are copied because the passes clear them as they go. count may not exceed
    // MAX_TOKENS, the size of the array; Compile clamps it first.
    CRecorder(const CalcToken* tokens, int count, std::vector<Step>& steps)
        : m_count(count), m_steps(steps) {
        std::copy_n(tokens, count, m_tokens.begin());
    }

    void Run() {
        // A recorded failure is the last step: nothing is written after it, so the list ends in
        // either a Fail or a Result.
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
    // The search is not bounded by the range being reduced. It steps over operators, parentheses
    // and spent operands, none of which is live, until it meets a number that still counts.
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
    // Indexes lie below MAX_TOKENS, 150, and fit 16 bits. A step with one operand leaves b at 0,
    // which is still looked up by Compile and Build though its value is not used.
    void Emit(Kind kind, int a, int b = 0, int32_t code = 0) {
        Step s;
        s.kind = kind;
        s.a = static_cast<int16_t>(a);
        s.b = static_cast<int16_t>(b);
        s.code = code;
        m_steps.push_back(s);
    }
    // The message itself is the engine's to compose.
    bool Fail(EngineError code, const char* = "") {
        // Returns false so that a pass can hand the failure straight up; the && chains and the
        // loops above it then stop without recording more.
        Step s;
        s.kind = Kind::Fail;
        s.code = static_cast<int32_t>(code);
        m_steps.push_back(s);
        m_failed = true;
        return false;
    }
    bool Operands(int i, int& left, int& right) {
        left = FindLiveBefore(i);
        right = FindLiveAfter(i);
        return left >= 0 && right >= 0 ? true : Fail(EngineError::kSyntax);
    }
    // The left token stays live and stands for the result from now on. In 2*x+1 the product keeps
    // token 0 live and blanks tokens 1 and 2, so the + at index 3 finds token 0 as its left
    // operand.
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

    // Reduces the innermost parentheses first: going left to right, the first ")" still standing
    // pairs with the nearest "(" before it, because inner pairs were cleared earlier. What is left
    // is reduced as one range at the end.
    void Drive() {
        int pendingClose = 0;
        for (int i = 0; i < m_count; ++i) {
            if (!IsOperator(i, ')')) {
                continue;
            }
            // With matched parentheses, finding no "(" from index 1 up means that it stands at
            // index 0, so the loop need not look there.
            int j = 0;
            for (int k = i - 1; k >= 1; --k) {
                if (IsOperator(k, '(')) {
                    j = k;
                    break;
                }
            }
            // A function written directly before the "(" takes the whole parenthesis as its
            // argument, so it has to be applied before any outer operator sees the result.
            if (j > 0 && IsOperator(j - 1, 'F')) {
                pendingClose = i;
            }
            EvaluateRange(j, i);
            if (!m_failed && pendingClose != 0) {
                // In sin(x+1)^2 the ")" at index 5 gives j = 1: the sum is recorded first, then
                // the function on token 2, and the power follows in the last range. The order is
                // Add, Function, Power.
                ApplyFunctions(j - 1, pendingClose, ScanRange(j - 1, pendingClose));
            }
            pendingClose = 0;
            if (m_failed) {
                return;
            }
            // Cleared parentheses count as blanks. If the ")" of (x)-1 stayed, the sign pass would
            // take the minus after it for a unary one, and a later ")" could pair with a used "(".
            m_tokens[j].op = 0;
            m_tokens[i].op = 0;
        }
        EvaluateRange(0, m_count);
    }

    // The content is scanned once for the whole range. Passes clear operators and never add any,
    // so a stale bit costs an idle pass but no needed pass is missed.
    void EvaluateRange(int first, int last) {
        const unsigned content = ScanRange(first, last);
        if (content & kFunctions) {
            // Functions without parentheses go from right to left, so the inner one of two in a
            // row is applied first and the outer one finds its result.
            for (int k = last - 1; k >= first; --k) {
                if (IsOperator(k, 'F') && !ApplyFunctions(k, last, content)) {
                    return;
                }
            }
        }
        // The order of the passes is the precedence: signs, factorials, counts and powers, then
        // products, then sums. A pass that fails ends the chain, so the Fail step stays last.
        if (ApplyLevelsBeforeFunctions(first, last, content) &&
            (!(content & kProducts) || ApplyMultiplicative(first, last)) && (content & kSigns)) {
            ApplyAdditive(first, last);
        }
    }

    // Unary signs come before powers, so -3^2 is recorded as Negate and then Power and gives 9,
    // not -9.
    bool ApplyLevelsBeforeFunctions(int first, int last, unsigned content) {
        return (!(content & kSigns) || ApplyUnarySigns(first, last)) &&
               (!(content & kFactorials) || ApplyFactorials(first, last)) &&
               (!(content & kCounts) || ApplyPermutations(first, last)) &&
               (!(content & kPowers) || ApplyPowers(first, last));
    }

    // The stronger levels right of the function are reduced first and become part of its argument:
    // sin x^2 records the power and then the function, while in sin(x)^2 Drive applies the
    // function before the power.
    bool ApplyFunctions(int first, int last, unsigned content) {
        if (!ApplyLevelsBeforeFunctions(first, last, content)) {
            return false;
        }
        for (int i = first; i < last; ++i) {
            CalcToken& f = m_tokens[i];
            if (f.priority != TokenPriority::kFunction || f.op == 0 || f.isNumber != 0) {
                continue;
            }
            // The function's value replaces its argument in the argument's own token, which stays
            // live; the function token itself becomes a blank.
            const int arg = FindLiveAfter(i);
            if (arg < 0) {
                return Fail(EngineError::kSyntax);
            }
            Emit(Kind::Function, arg, 0, f.funcCode);
            f.op = 0;
            f.isNumber = 0;
        }
        return true;
    }

    // Minus signs are settled before plus signs. A unary minus negates the next live number, a
    // unary plus is dropped without a step, and binary signs stay for ApplyAdditive.
    bool ApplyUnarySigns(int first, int last) {
        for (char sign : {'-', '+'}) {
            for (int i = first; i < last; ++i) {
                if (!IsOperator(i, sign)) {
                    continue;
                }
                int p = i - 1;
                // Skips blanks left by earlier reductions, so that in (x*2)-1 the search passes
                // the cleared ")", 2, and * and stops at the live product.
                while (p >= 0 && m_tokens[p].op == 0 && m_tokens[p].isNumber == 0) {
                    --p;
                }
                // A sign is unary at the start or after anything but a live number or "!". The "!"
                // ends an operand, as its factorial is not yet reduced when this pass runs, so the
                // minus in x!-1 is binary.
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
            // The operand is the number before the "!", and its token keeps the factorial; no
            // right operand is spent.
            const int left = FindLiveBefore(i);
            if (left < 0) {
                return Fail(EngineError::kNeedsArgument, "!");
            }
            Emit(Kind::Factorial, left);
            m_tokens[i].op = 0;
        }
        return true;
    }

    // p and c share one level and go from left to right, each result serving as the left operand
    // of the next.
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

    // Powers go from left to right too: 2^3^2 records 2^3 = 8 into token 0 and then 8^2 = 64.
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
        // One check for the whole pass, on its last power. By then the left token holds that
        // power's result, so the values checked are the result and the last exponent; earlier
        // powers of the pass go unchecked on their own.
        if (lastLeft >= 0) {
            Emit(Kind::PowerCheck, lastLeft, lastRight);
        }
        return true;
    }

    bool ApplyMultiplicative(int first, int last) {
        for (int i = first; i < last; ++i) {
            // Products, quotients, remainders and shifts are one level, taken from left to right:
            // 7%4*2 records the remainder 3 first and then 3*2 = 6.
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

    // The sign pass has already cleared the unary signs of this range, so each + or - still
    // standing has an operand on both sides or fails.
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

    // Exactly one number may remain. 2 3+x passes the syntax check but leaves both the 2 and the
    // sum live, so it is recorded as a failure.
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

// --- The values -----------------------------------------------------------------------------

// The results a rounding tie could make pow round differently from the exact value: only those
// within this fraction of a unit in the last place of a tie are left to pow. glibc states a worst
// case of 0.54 units for its pow, so beyond 1/16 of a unit from a tie it returns the correctly
// rounded value, which the checks below find exactly.
constexpr double kClearOfTie = (0.5 - 1.0 / 16) * 0x1p-52;

// The power of two of a normal v's binade: one unit in v's last place is this times 2^-52.
double BinadeOf(double v) {
    // Keeps the exponent bits and clears the sign and the fraction: 6.5 gives 4, and so does -6.5.
    return std::bit_cast<double>(std::bit_cast<uint64_t>(v) & 0x7FF0000000000000u);
}
// A power of two has a closer neighbour below than above; those are left to pow.
bool HasFraction(double v) {
    // Tests the 52 fraction bits: 4 has none set and gives false, 5 gives true.
    return (std::bit_cast<uint64_t>(v) & 0x000FFFFFFFFFFFFFu) != 0;
}
bool InExactRange(double a) {
    // Within these bounds a cube stays between 2^-900 and 2^900, so neither it nor its much
    // smaller error terms overflow or lose bits near zero. NaN fails the comparison and goes to
    // pow.
    const double m = std::fabs(a);
    return m > 0x1p-300 && m < 0x1p300;
}

// x * y - p for p = x * y, to far below a unit in p's last place, without a fused multiply
// (a call where the processor's is not assumed): each factor splits into its first 26 bits and
// the rest, whose partial products are exact but for the last, smallest one.
double High(double v) {
    return std::bit_cast<double>(std::bit_cast<uint64_t>(v) & 0xFFFFFFFFF8000000u);
}
// p must be the rounded x * y. The largest partial product nearly cancels against it, and the
// smaller ones are added afterwards, so that the tiny remainder is not lost in a large sum.
double ProductError(double x, double y, double p) {
    const double xHigh = High(x);
    const double xLow = x - xHigh;
    const double yHigh = High(y);
    const double yLow = y - yHigh;
    return (((xHigh * yHigh - p) + xHigh * yLow) + xLow * yHigh) + xLow * yLow;
}

// pow(a, two) with two == 2, as the engine computes it: a * a is the correctly rounded square,
// which is pow's result away from a tie.
double Squared(double a, double two) {
    // For a = 3 the product 9 has error 0 and a fraction, so it is returned at once. For a = 2 the
    // product 4 is a power of two and pow decides.
    if (InExactRange(a)) {
        const double p = a * a;
        const double error = ProductError(a, a, p);  // a^2 - p
        if (std::fabs(error) <= kClearOfTie * BinadeOf(p) && HasFraction(p)) {
            return p;
        }
    }
    return std::pow(a, two);
}

// pow(a, three) with three == 3: the cube rounded once from its double-double parts.
double Cubed(double a, double three) {
    // The square's rounding error is carried into the cube. Cubing the rounded square alone would
    // round twice and could miss pow's last bit.
    if (InExactRange(a)) {
        const double p = a * a;
        const double pLow = ProductError(a, a, p);  // a^2 = p + pLow
        const double c = p * a;
        const double cLow = ProductError(p, a, c);  // p * a = c + cLow
        const double low = cLow + pLow * a;         // a^3 - c
        const double r = c + low;
        // low is tiny beside c, so c - r is exact, and adding low back leaves just what the
        // rounding of r dropped.
        const double error = (c - r) + low;  // a^3 - r
        if (std::fabs(error) <= kClearOfTie * BinadeOf(r) && HasFraction(r)) {
            return r;
        }
    }
    return std::pow(a, three);
}

// The engine's square root, pow(a, 0.5), for a finite a >= 0: the correctly rounded root away
// from a tie, else the engine's own function.
bool Root(const CalcFunction& sqrt, double a, bool deg, double& result) {
    // Zero and values near the ends of the range skip the quick way, where s * s and its error
    // terms could lose bits.
    if (a > 0x1p-1000 && a < 0x1p1000) {
        const double s = std::sqrt(a);
        const double q = s * s;
        const double residual = (q - a) + ProductError(s, s, q);  // about 2 * s * (s - root)
        // Comparing the residual with 2 * s times the limit avoids a division: s*s - a is about 2
        // * s times the root's own error. For a = 9, s is 3 and the residual 0, so 3 is returned;
        // for a = 4 the root 2 has no fraction and the engine's function decides.
        if (std::fabs(residual) <= 2 * s * (kClearOfTie * BinadeOf(s)) && HasFraction(s)) {
            result = s;
            return true;
        }
    }
    return sqrt.apply(a, deg, result);
}

bool IsFinite(double v) {
    return std::isfinite(v);
}

// A block's columns two at a time: the checks and the arithmetic of the simple steps compile to
// vector instructions, a lane's failure a mask of all ones.
using Lanes = double __attribute__((vector_size(16)));
using LaneMask = int64_t __attribute__((vector_size(16)));
// Two doubles fill the 16 bytes of a Lanes value.
constexpr int kLanes = 2;

// Not finite: all ones where v is infinite or NaN, as IsFinite decides.
int64_t Bad(double v) {
    // The comparison is negated rather than reversed because one with NaN is false: this way NaN
    // counts as bad too. Negating the 0 or 1 gives 0 or all ones, the form the vector masks have.
    return -static_cast<int64_t>(!(std::fabs(v) <= std::numeric_limits<double>::max()));
}
LaneMask Bad(Lanes v) {
    // Clearing the sign bit gives the absolute value in each lane, so one comparison covers both
    // infinities and NaN.
    const Lanes magnitude = (Lanes)((LaneMask)v & 0x7FFFFFFFFFFFFFFF);
    return ~(magnitude <= std::numeric_limits<double>::max());
}
int64_t IsZero(double v) {
    return -static_cast<int64_t>(v == 0);
}
LaneMask IsZero(Lanes v) {
    return v == 0;
}
// The scalar and vector forms share a name so that one generic lambda in Apply serves both loops
// of Lanewise.
double Magnitude(double v) {
    return std::fabs(v);
}
Lanes Magnitude(Lanes v) {
    return (Lanes)((LaneMask)v & 0x7FFFFFFFFFFFFFFF);
}

// failed[i] |= check(a[i], b[i]); a[i] = compute(a[i], b[i]) over N columns.
template <int N, class Check, class Compute>
void Lanewise(double* a, const double* b, int64_t* failed, Check check, Compute compute) {
    // An N that divides by 2 is taken in pairs; N = 1, used for single evaluations and constant
    // folding, takes the plain loop. memcpy loads the pairs because the arrays need not have
    // vector alignment. a and b may be the same array.
    if constexpr (N % kLanes == 0) {
        for (int i = 0; i < N; i += kLanes) {
            Lanes x;
            Lanes y;
            LaneMask f;
            std::memcpy(&x, a + i, sizeof x);
            std::memcpy(&y, b + i, sizeof y);
            std::memcpy(&f, failed + i, sizeof f);
            // The check has to come before the computation, as it judges the operands and x is
            // overwritten on the next line.
            f |= check(x, y);
            x = compute(x, y);
            std::memcpy(a + i, &x, sizeof x);
            std::memcpy(failed + i, &f, sizeof f);
        }
    } else {
        for (int i = 0; i < N; ++i) {
            failed[i] |= check(a[i], b[i]);
            a[i] = compute(a[i], b[i]);
        }
    }
}

// One operation over N columns, of which the first n count: a is its slot, b the next one. A
// column whose check fails is marked in failed; what it leaves in a does not matter. The steps
// that call a function leave the columns beyond n alone.
template <int N>
void Apply(const Op& op, double* a, const double* b, int n, bool deg, int64_t* failed) {
    const double c = op.imm;
    // Yields an all-zero mask of whichever type the loop uses, a plain integer or a LaneMask; a
    // literal 0 would not fit both.
    const auto none = [](auto x, auto) { return Bad(x) & 0; };
    const auto badA = [](auto x, auto) { return Bad(x); };
    const auto badAB = [](auto x, auto y) { return Bad(x) | Bad(y); };
    switch (op.code) {
        case Code::Constant:
        case Code::X:
        case Code::Y:
        case Code::Z:
            break;  // leaves, placed by the caller
        case Code::Function:
            for (int i = 0; i < n; ++i) {
                double r;
                // The function is called for finite arguments only, and its result is stored only
                // when it reports success. A code with no function fails in every column.
                if (!IsFinite(a[i]) || op.function == nullptr ||
                    !op.function->apply(a[i], deg, r)) {
                    failed[i] = 1;
                } else {
                    a[i] = r;
                }
            }
            break;
        case Code::Sqrt:
            for (int i = 0; i < n; ++i) {
                double r;
                if (!IsFinite(a[i]) || !(a[i] >= 0) || !Root(*op.function, a[i], deg, r)) {
                    failed[i] = 1;
                } else {
                    a[i] = r;
                }
            }
            break;
        case Code::Abs:
            Lanewise<N>(a, a, failed, badA, [](auto x, auto) { return Magnitude(x); });
            break;
        case Code::Negate:
            // No check is needed here: negation leaves a finite value finite and any other value
            // not finite, so the steps after it judge the same thing.
            Lanewise<N>(a, a, failed, none, [](auto x, auto) { return x * -1.0; });
            break;
        case Code::Factorial:
            for (int i = 0; i < n; ++i) {
                // Factorial returns -1 where it is not defined, and no factorial is -1, so the
                // value doubles as the failure sign: 5 gives 120, 2.5 gives -1. From 150 up, and
                // for NaN, the comparison is false and the step fails as well.
                const double r = a[i] < 150.0 ? Factorial(a[i]) : -1.0;
                failed[i] |= r == -1.0;
                a[i] = r;
            }
            break;
        case Code::Permute:
        case Code::Combine:
            for (int i = 0; i < n; ++i) {
                const double m = a[i];
                const double r = b[i];
                // The comparisons let NaN through, but IsInt32Value rejects it. For 5 and 2 the
                // permutation is 120 / 6 = 20 and the combination 120 / (6 * 2) = 10.
                if (r > m || m < 0 || r < 0 || !IsInt32Value(m) || !IsInt32Value(r)) {
                    failed[i] = 1;
                    continue;
                }
                a[i] = op.code == Code::Permute ? Factorial(m) / Factorial(m - r)
                                                : Factorial(m) / (Factorial(m - r) * Factorial(r));
            }
            break;
        case Code::Power:
            for (int i = 0; i < n; ++i) {
                // The unchecked form serves every power of a pass but the last, which carries the
                // check for its level.
                a[i] = std::pow(a[i], b[i]);
            }
            break;
        case Code::PowerChecked:
            for (int i = 0; i < n; ++i) {
                a[i] = std::pow(a[i], b[i]);
                // a[i] already holds the result here. The exponent needs its own test, since an
                // infinite one can give a finite result, such as 0 for 0.5.
                failed[i] |= Bad(a[i]) | Bad(b[i]);
            }
            break;
        case Code::PowerOf:
        case Code::PowerOfChecked:
        case Code::Square:
        case Code::SquareChecked:
        case Code::Cube:
        case Code::CubeChecked: {
            const bool checked = op.code == Code::PowerOfChecked ||
                                 op.code == Code::SquareChecked || op.code == Code::CubeChecked;
            for (int i = 0; i < n; ++i) {
                a[i] = op.code == Code::Square || op.code == Code::SquareChecked ? Squared(a[i], c)
                       : op.code == Code::Cube || op.code == Code::CubeChecked   ? Cubed(a[i], c)
                                                                               : std::pow(a[i], c);
                // The exponent is part of the operation and known to be finite, because the
                // emitter takes in finite numbers only; that leaves the result to check.
                failed[i] |= checked ? Bad(a[i]) : 0;
            }
            break;
        }
        case Code::Multiply:
            Lanewise<N>(a, b, failed, badAB, [](auto x, auto y) { return x * y; });
            break;
        case Code::MultiplyBy:
            Lanewise<N>(a, a, failed, badA, [c](auto x, auto) { return x * c; });
            break;
        case Code::Divide:
            // A zero divisor fails the column. The quotient is still computed in every lane, but
            // the mark in failed makes it irrelevant.
            Lanewise<N>(
                a, b, failed, [](auto x, auto y) { return Bad(x) | Bad(y) | IsZero(y); },
                [](auto x, auto y) { return x / y; });
            break;
        case Code::DivideBy:
            // There is no test for zero because the emitter never makes this step with a zero
            // divisor.
            Lanewise<N>(a, a, failed, badA, [c](auto x, auto) { return x / c; });
            break;
        case Code::DivideInto:
            // Here the column is the divisor, so zero has to be checked again for each value.
            Lanewise<N>(
                a, a, failed, [](auto x, auto) { return Bad(x) | IsZero(x); },
                [c](auto x, auto) { return c / x; });
            break;
        case Code::Remainder:
            for (int i = 0; i < n; ++i) {
                // The divisor is tested for zero before fmod; the remainder takes the sign of the
                // dividend, so -7 and 3 give -1.
                if (!IsFinite(a[i]) || !IsFinite(b[i]) || b[i] == 0) {
                    failed[i] = 1;
                } else {
                    a[i] = std::fmod(a[i], b[i]);
                }
            }
            break;
        case Code::ShiftLeft:
        case Code::ShiftRight:
            for (int i = 0; i < n; ++i) {
                if (!IsFinite(a[i]) || !IsFinite(b[i])) {
                    failed[i] = 1;
                } else {
                    a[i] = op.code == Code::ShiftLeft ? engine_math::ShiftLeft(a[i], b[i])
                                                      : engine_math::ShiftRight(a[i], b[i]);
                }
            }
            break;
        case Code::Add:
            Lanewise<N>(a, b, failed, badAB, [](auto x, auto y) { return x + y; });
            break;
        case Code::AddTo:
            Lanewise<N>(a, a, failed, badA, [c](auto x, auto) { return x + c; });
            break;
        case Code::Subtract:
            Lanewise<N>(a, b, failed, badAB, [](auto x, auto y) { return x - y; });
            break;
        // SubtractFrom takes the number from the column, x - c, while SubtractOf takes the column
        // from the number, c - x. Swapping the two turns the sign of the result.
        case Code::SubtractFrom:
            Lanewise<N>(a, a, failed, badA, [c](auto x, auto) { return x - c; });
            break;
        case Code::SubtractOf:
            Lanewise<N>(a, a, failed, badA, [c](auto x, auto) { return c - x; });
            break;
    }
}

// --- The tree --------------------------------------------------------------------------------

struct Node {
    // A negative left marks a leaf; a negative right with a left operand marks a step with one
    // operand. Operands are indexes into the node list, as pointers would not outlive its growth.
    Code code = Code::Constant;  // Constant, X, Y, Z, or a step's operation
    int left = -1;
    int right = -1;
    double value = 0;  // Constant
    const CalcFunction* function = nullptr;
};

bool IsTrigonometric(const CalcFunction* f) {
    // Depends on FunctionCode keeping the codes from kSin to kAtan together; a code placed between
    // them would no longer be folded.
    return f != nullptr && f->code >= FunctionCode::kSin && f->code <= FunctionCode::kAtan;
}

// The recorded steps as one tree, parts without a variable computed; false when an evaluation
// fails whatever the variables are.
class CTreeBuilder {
public:
    std::vector<Node> m_nodes;
    int m_root = -1;

    // leaves: the registers' numbers and variables.
    bool Build(const std::vector<Step>& steps, const std::vector<Node>& leaves) {
        // The leaves become the first nodes, so register r starts out as node r. nodeOf then
        // follows which node holds each register's present value.
        m_nodes = leaves;
        std::vector<int> nodeOf(leaves.size());
        for (size_t r = 0; r < leaves.size(); ++r) {
            nodeOf[r] = static_cast<int>(r);
        }
        for (size_t k = 0; k < steps.size(); ++k) {
            const Step& s = steps[k];
            // A reference into nodeOf, so that assigning to a makes the register stand for the new
            // node. nodeOf keeps its size, so the reference survives when m_nodes grows.
            int& a = nodeOf[s.a];
            const int b = nodeOf[s.b];
            switch (s.kind) {
                case Kind::Fail:
                    return false;
                case Kind::Result:
                    m_root = a;
                    return true;
                case Kind::PowerCheck: {
                    // Always right after the power whose operands it checks; a power of two
                    // numbers is a number by now.
                    Node& power = m_nodes[a];
                    if (k == 0 || steps[k - 1].kind != Kind::Power) {
                        return false;
                    }
                    if (power.code == Code::Constant) {
                        // The exponent is checked beside the result because a finite result can
                        // hide an infinite one: 0.5^1e999 folds to 0, yet its exponent is infinite
                        // and the formula fails.
                        if (!IsFinite(power.value) || !IsFinite(m_nodes[b].value)) {
                            return false;
                        }
                    } else if (power.code != Code::Power || power.right != b) {
                        return false;
                    }
                    // A folded power stays a Constant, its check being done already.
                    power.code = power.code == Code::Power ? Code::PowerChecked : power.code;
                    break;
                }
                case Kind::Function: {
                    // An unknown code gives a null function; the node is still made, and its step
                    // fails when it is applied.
                    const CalcFunction* f = FunctionOfCode(s.code);
                    const Code code = f == nullptr                          ? Code::Function
                                      : f->apply == &engine_functions::Sqrt ? Code::Sqrt
                                      : f->apply == &engine_functions::Abs  ? Code::Abs
                                                                            : Code::Function;
                    a = Add({code, a, -1, 0, f});
                    if (!Fold(a)) {
                        return false;
                    }
                    break;
                }
                default:
                    // A kind before Permute has one operand; its b is just the filler 0 and must
                    // not become the right child.
                    a = Add({CodeOf(s.kind), a, s.kind >= Kind::Permute ? b : -1});
                    if (!Fold(a)) {
                        return false;
                    }
                    break;
            }
        }
        return false;
    }

private:
    // The table runs in the order of Kind up to Subtract. Fail and Result have no entry, and Build
    // handles both before it gets here.
    static Code CodeOf(Kind k) {
        static constexpr Code kCodes[] = {
            Code::Function,  Code::Negate,       Code::Factorial, Code::Permute,  Code::Combine,
            Code::Power,     Code::PowerChecked, Code::Multiply,  Code::Divide,   Code::Remainder,
            Code::ShiftLeft, Code::ShiftRight,   Code::Add,       Code::Subtract,
        };
        return kCodes[static_cast<int>(k)];
    }
    int Add(const Node& n) {
        m_nodes.push_back(n);
        return static_cast<int>(m_nodes.size()) - 1;
    }
    // An absent operand counts as a constant, so steps with one and two operands pass the same
    // test in Fold.
    bool IsConstant(int i) const { return i < 0 || m_nodes[i].code == Code::Constant; }
    // Computes node i when its operands are numbers (a trigonometric function waits for the
    // angle mode); false when that fails.
    bool Fold(int i) {
        Node& n = m_nodes[i];
        if (!IsConstant(n.left) || !IsConstant(n.right) || IsTrigonometric(n.function)) {
            return true;
        }
        double a = m_nodes[n.left].value;
        const double b = n.right >= 0 ? m_nodes[n.right].value : 0.0;
        int64_t failed = 0;
        Op op;
        op.code = n.code;
        op.function = n.function;
        // Folding uses the same Apply as a run, so a folded part has the value it would have had
        // at run time. The false for degrees is not an angle mode choice, since trigonometric
        // functions returned above.
        Apply<1>(op, &a, &b, 1, false, &failed);
        if (failed != 0) {
            return false;
        }
        // The node is replaced in place, so its index stays valid for the register. In x*(2+3) the
        // sum becomes the number 5, which the emitter can then put into a single MultiplyBy.
        n = Node{Code::Constant, -1, -1, a, nullptr};
        return true;
    }
};

// Emits the tree in postorder: a number operand that a step can take as it is becomes part of
// the step.
class CEmitter {
public:
    CEmitter(const std::vector<Node>& nodes, std::vector<Op>& ops) : m_nodes(nodes), m_ops(ops) {}

    // The highest slot used plus one; Compile compares it with the stack size before it allows the
    // list to run.
    int m_depth = 0;

    // Leaves the value of node i in slot and may overwrite the slots above, never those below,
    // which hold pending left operands. x*x+1 becomes x in slot 0, x in slot 1, Multiply, then
    // AddTo with 1, and needs two slots.
    void Emit(int i, int slot) {
        const Node& n = m_nodes[i];
        m_depth = std::max(m_depth, slot + 1);
        if (n.left < 0) {
            Push(n.code, slot, n.value);
            return;
        }
        if (n.right < 0) {
            Emit(n.left, slot);
            Push(n.code, slot, 0, n.function);
            return;
        }
        // A number that is not finite stays an operand in a slot, because the steps with a
        // built-in number check just the column and would miss it.
        const double* right = FiniteNumber(n.right);
        const double* left = FiniteNumber(n.left);
        Code code = n.code;
        if (right != nullptr && WithRight(n.code, *right, code)) {
            Emit(n.left, slot);
            Push(code, slot, *right);
            return;
        }
        // The right operand goes into this step's own slot, since the left number needs none.
        if (left != nullptr && WithLeft(n.code, code)) {
            Emit(n.right, slot);
            Push(code, slot, *left);
            return;
        }
        Emit(n.left, slot);
        // The right operand belongs in the very next slot: Run hands Apply a and a + N.
        Emit(n.right, slot + 1);
        Push(n.code, slot);
    }

private:
    void Push(Code code, int slot, double imm = 0, const CalcFunction* function = nullptr) {
        Op op;
        op.code = code;
        op.slot = static_cast<int16_t>(slot);
        op.imm = imm;
        op.function = function;
        m_ops.push_back(op);
    }
    const double* FiniteNumber(int i) const {
        const Node& n = m_nodes[i];
        return n.code == Code::Constant && std::isfinite(n.value) ? &n.value : nullptr;
    }
    // a op number: the steps whose checks on a finite number always pass.
    static bool WithRight(Code code, double number, Code& with) {
        switch (code) {
            case Code::Multiply:
                with = Code::MultiplyBy;
                return true;
            case Code::Add:
                with = Code::AddTo;
                return true;
            case Code::Subtract:
                with = Code::SubtractFrom;
                return true;
            case Code::Divide:
                with = Code::DivideBy;
                // DivideBy has no test for zero, so a zero divisor is refused here and remains a
                // plain Divide, which fails. with is already changed by then, which is why Emit
                // falls back on n.code.
                return number != 0;
            case Code::Power:
            case Code::PowerChecked: {
                const bool checked = code == Code::PowerChecked;
                // 2 and 3 get the quicker square and cube; the checked form is carried over so
                // that the level's last power keeps its test.
                with = number == 2   ? (checked ? Code::SquareChecked : Code::Square)
                       : number == 3 ? (checked ? Code::CubeChecked : Code::Cube)
                                     : (checked ? Code::PowerOfChecked : Code::PowerOf);
                return true;
            }
            default:
                return false;
        }
    }
    // number op a: products and sums do not depend on the operands' order.
    static bool WithLeft(Code code, Code& with) {
        // A power is left out: swapping its operands changes the value, so a number raised to a
        // column stays a step on two slots.
        switch (code) {
            case Code::Multiply:
                with = Code::MultiplyBy;
                return true;
            case Code::Add:
                with = Code::AddTo;
                return true;
            case Code::Subtract:
                with = Code::SubtractOf;
                return true;
            case Code::Divide:
                with = Code::DivideInto;
                return true;
            default:
                return false;
        }
    }

    const std::vector<Node>& m_nodes;
    std::vector<Op>& m_ops;
};

// Runs the list over N columns, of which the first n count; slot k at stack + k * N: the values
// in stack[0..N), failed[i] set where a check failed.
template <int N>
void Run(const std::vector<Op>& ops, const double* x, int n, double y, double z, bool deg,
         double* stack, int64_t* failed) {
    for (const Op& op : ops) {
        double* a = stack + op.slot * N;
        switch (op.code) {
            case Code::Constant:
                std::fill_n(a, N, op.imm);
                break;
            case Code::X:
                // Copies N values, not n, so x must hold a full block even when fewer columns
                // count.
                std::copy_n(x, N, a);
                break;
            case Code::Y:
                std::fill_n(a, N, y);
                break;
            case Code::Z:
                std::fill_n(a, N, z);
                break;
            default:
                Apply<N>(op, a, a + N, n, deg, failed);
                break;
        }
    }
    // The last value has not been an operand of any later step, so its own finiteness is tested
    // here; the second lambda leaves it as it is.
    Lanewise<N>(
        stack, stack, failed, [](auto v, auto) { return Bad(v); }, [](auto v, auto) { return v; });
}

}  // namespace

void CFormulaProgram::Compile(const CFormulaEngine& formula) {
    m_compiled = true;
    m_ops.clear();
    m_depth = 0;
    m_tokenCount = formula.m_tokenCount;
    const int count = std::clamp(m_tokenCount, 0, MAX_TOKENS);
    // The tokens are kept with their variables in place: Fallback substitutes into them, and
    // CompiledFrom compares them with a formula later.
    m_tokens.assign(formula.m_tokens.begin(), formula.m_tokens.begin() + count);
    m_parsed = formula.m_resultText.empty();
    m_mode = Mode::Engine;
    // A formula with an error message is left to the engine, which runs with its own syntax check
    // and composes the message.
    if (!m_parsed) {
        return;
    }
    // Set in advance, so that each early return below leaves the program as one that fails
    // whatever the variables are.
    m_mode = Mode::Fails;
    if (m_tokenCount != count) {
        return;
    }
    std::vector<CalcToken> structure = m_tokens;
    std::array<int16_t, MAX_TOKENS> reg{};
    std::vector<Node> leaves;
    for (int i = 0; i < count; ++i) {
        CalcToken& t = structure[i];
        if (t.isNumber != 1) {
            continue;
        }
        // reg maps a token index to its leaf. With the tokens of 2*x+1 the numbers stand at 0, 2
        // and 4 and get registers 0, 1 and 2.
        reg[i] = static_cast<int16_t>(leaves.size());
        Node leaf{Code::Constant, -1, -1, t.value};
        if (t.op == 'x' || t.op == 'y' || t.op == 'z') {
            leaf.code = t.op == 'x' ? Code::X : t.op == 'y' ? Code::Y : Code::Z;
            // Cleared as EvaluateTokenArray does. A spent variable that kept its letter would not
            // count as a blank, and the sign pass would take the minus in (x*x)-1 for a unary one.
            t.op = 0;
        }
        leaves.push_back(leaf);
    }
    std::vector<Step> steps;
    CRecorder(structure.data(), count, steps).Run();
    for (Step& s : steps) {
        // A Fail step has no operands to renumber.
        if (s.kind != Kind::Fail) {
            s.a = reg[s.a];
            s.b = reg[s.b];
        }
    }
    CTreeBuilder tree;
    if (!tree.Build(steps, leaves)) {
        return;
    }
    CEmitter emitter(tree.m_nodes, m_ops);
    emitter.Emit(tree.m_root, 0);
    m_depth = emitter.m_depth;
    // The stacks in Evaluate and EvaluateColumns have MAX_TOKENS + 1 slots; a list that needs more
    // is left to the engine.
    m_mode = m_depth <= MAX_TOKENS + 1 ? Mode::Run : Mode::Engine;
    // A number that is not finite fails at the end whatever the variables are.
    if (m_ops.size() == 1 && m_ops[0].code == Code::Constant && !std::isfinite(m_ops[0].imm)) {
        m_mode = Mode::Fails;
    }
}

bool CFormulaProgram::CompiledFrom(const CFormulaEngine& formula) const {
    // The counts are compared first, so that the std::equal below covers the same number of tokens
    // on both sides. The angle and base modes play no part, as they are read at each evaluation.
    if (!m_compiled || formula.m_tokenCount != m_tokenCount ||
        formula.m_resultText.empty() != m_parsed) {
        return false;
    }
    auto same = [](const CalcToken& a, const CalcToken& b) {
        // The values are compared by their bits: a NaN then equals itself, and 0 and -0 count as
        // different.
        return a.op == b.op && a.isNumber == b.isNumber && a.funcCode == b.funcCode &&
               a.priority == b.priority &&
               std::bit_cast<uint64_t>(a.value) == std::bit_cast<uint64_t>(b.value);
    };
    return std::equal(m_tokens.begin(), m_tokens.end(), formula.m_tokens.begin(), same);
}

void CFormulaProgram::Fallback(CCalcEngine& engine, double x, double y, double z) const {
    EvaluateTokenArray(m_tokens.data(), m_tokenCount, m_parsed, engine, x, y, z);
}

void CFormulaProgram::Evaluate(CCalcEngine& engine, double x, double y, double z) const {
    // The operations follow the decimal passes, so any other base goes to the engine, and so does
    // a program that fails, since the caller expects its message.
    if (m_mode == Mode::Run && engine.m_baseMode == BaseMode::kDecimal) {
        double stack[MAX_TOKENS + 1];
        int64_t failed = 0;
        Run<1>(m_ops, &x, 1, y, z, engine.m_angleMode != AngleMode::kRadians, stack, &failed);
        // Success sets the engine's error, text and result here, as the engine itself is not run.
        // After a failed check the whole formula is evaluated again by the engine.
        if (failed == 0) {
            engine.m_error = 0;
            engine.m_resultText.clear();
            engine.m_result = stack[0];
            return;
        }
    }
    // Which check fails first, and so the message, is the engine's order.
    Fallback(engine, x, y, z);
}

void CFormulaProgram::EvaluateColumns(CCalcEngine& engine, const double* x, int n, double* values,
                                      bool* ok) const {
    if (m_mode == Mode::Fails) {
        // values is left untouched, so a caller must look at ok before it reads a value.
        std::fill_n(ok, n, false);
        return;
    }
    if (m_mode == Mode::Engine || engine.m_baseMode != BaseMode::kDecimal) {
        // One engine run per column with y and z as 0; an empty message text is what marks a
        // column as good.
        for (int i = 0; i < n; ++i) {
            Fallback(engine, x[i], 0, 0);
            ok[i] = engine.m_resultText.empty();
            values[i] = engine.m_result;
        }
        return;
    }
    const bool deg = engine.m_angleMode != AngleMode::kRadians;
    // Each slot holds kBlock columns side by side, which lets the simple steps work on pairs of
    // them.
    double stack[(MAX_TOKENS + 1) * kBlock];
    for (int first = 0; first < n; first += kBlock) {
        const int m = std::min(kBlock, n - first);
        // A short last block is filled up with its first x.
        double block[kBlock];
        const double* xs = x + first;
        // Run copies a full block of x, so reading a short rest straight from the caller's array
        // would go past its end. The filler columns are computed in part but not copied out.
        if (m < kBlock) {
            std::fill(std::copy_n(xs, m, block), block + kBlock, xs[0]);
            xs = block;
        }
        // Cleared for each block, since the steps can set marks but never take one back.
        int64_t failed[kBlock] = {};
        Run<kBlock>(m_ops, xs, m, 0, 0, deg, stack, failed);
        for (int i = 0; i < m; ++i) {
            ok[first + i] = failed[i] == 0;
            values[first + i] = stack[i];
        }
    }
}

std::string CFormulaProgram::Listing() const {
    // Without a list to show, a program that fails gives "fails" and one left to the engine gives
    // an empty text.
    if (m_mode != Mode::Run) {
        return m_mode == Mode::Fails ? "fails" : "";
    }
    // The word of each code; a number operand follows it (or precedes it for "c/" and "c-").
    static constexpr const char* kWords[] = {
        "",   "x", "y",  "z",  "",    "sqrt", "abs", "neg", "!", "P", "C",
        "^^", "^", "^^", "^",  "^^2", "^2",   "^^3", "^3",  "*", "*", "/",
        "/",  "/", "%",  "<<", ">>",  "+",    "+",   "-",   "-", "-",
    };
    // The table is indexed by Code, so a new code needs a word at its own place; the assertion
    // catches a wrong length but not a wrong order.
    static_assert(std::size(kWords) == static_cast<size_t>(Code::SubtractOf) + 1);
    std::string text;
    for (const Op& op : m_ops) {
        if (!text.empty()) {
            text += ' ';
        }
        char number[32];
        // to_chars writes the shortest digits that read back as the same double, without the
        // locale, and 32 characters are enough for them.
        const auto end = std::to_chars(number, number + sizeof number, op.imm).ptr;
        const std::string imm(number, end);
        switch (op.code) {
            case Code::Constant:
                text += imm;
                break;
            case Code::Function:
                text += op.function != nullptr ? std::string(op.function->name) : "?";
                break;
            case Code::PowerOf:
            case Code::PowerOfChecked:
            case Code::MultiplyBy:
            case Code::DivideBy:
            case Code::AddTo:
            case Code::SubtractFrom:
                text += kWords[static_cast<int>(op.code)] + imm;
                break;
            case Code::DivideInto:
            case Code::SubtractOf:
                // The number comes first to show the order of the operands: 1/x lists as "x 1/",
                // while x/2 lists as "x /2".
                text += imm + kWords[static_cast<int>(op.code)];
                break;
            default:
                text += kWords[static_cast<int>(op.code)];
                break;
        }
    }
    return text;
}
