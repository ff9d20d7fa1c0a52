#pragma once

// The arithmetic the calculation engine applies to its operands, shared by the token passes
// and a compiled formula's operations so that both compute the very same values. Internal to
// the engine library.

namespace engine_math {

// True for a finite value that survives the round trip through a 32-bit integer.
bool IsInt32Value(double v);
// n! for a whole n >= 0, -1 where the factorial is not defined.
double Factorial(double x);
double ShiftLeft(double left, double right);
double ShiftRight(double left, double right);

}  // namespace engine_math
