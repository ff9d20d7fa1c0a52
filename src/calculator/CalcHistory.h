#pragma once

#include <string>

// The calculator keeps its history as a CModeHistory under ProfileKeys::kCalcHistory. A result
// entry is "=" + the base marker + the result as shown ("=[H]FF"); an expression entry is the
// expression as typed.

// The value of a result entry: the base marker chooses how the number text is read.
double ResultEntryValue(const std::string& entry);
