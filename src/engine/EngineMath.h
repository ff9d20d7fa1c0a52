#pragma once

// The arithmetic the calculation engine applies to its operands, shared by the token passes
// and the replay of a recorded formula so that both compute the very same values. Internal to
// the engine library.

#include <cstdint>

namespace engine_math {

// True for a finite value that survives the round trip through a 32-bit integer.
bool IsInt32Value(double v);
// n! for a whole n >= 0, -1 where the factorial is not defined.
double Factorial(double x);
double ShiftLeft(double left, double right);
double ShiftRight(double left, double right);
// Function code 41..56 at x, in degrees when deg is set. On a domain error returns false with
// failArg the function's name; an unknown code returns false with failArg null.
bool ComputeFunction(int32_t code, double x, bool deg, double& result, const char*& failArg);

}  // namespace engine_math
