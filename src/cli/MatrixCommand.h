#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "cli/CliParser.h"

class IProfile;

// tavcalc --matrix [--m1 FILE] [--m2 FILE] [--m3 FILE] [--mans FILE] [--chain]
//               [--angle A] [--display T] [--precision P] [--digits N] [EXPRESSION ...]
//   Loads [M1], [M2], [M3] and [M Ans] from matrix text files (a matrix not given is 1 x 1 and
//   empty) and evaluates each expression (the arguments, or one per line of standard input) as
//   the matrix calculator's "=" routes it: one that names a matrix goes to the matrix engine and
//   its [M Ans] is printed as a matrix text file holds it ("[r*c]", then each row's cells
//   separated by TAB, in the storage form); any other is evaluated as the calculator does and
//   printed as its result line. A failure prints its message. With --chain each matrix result is
//   [M Ans] for the expressions after it. With --digits N each cell is printed "%.Ng" from its
//   number instead.

// The value of --digits: 1 to 17; false with err otherwise.
bool ParseDigits(const std::string& text, int& digits, std::string& err);

// Runs it, printing to out; the expressions are the request's words. Returns kExitOk when every
// expression succeeded, kExitFailed when one failed, a file could not be loaded or standard
// input could not be read (err says which). With --help prints its usage.
int RunMatrixCommand(IProfile& profile, const CliRequest& request, std::FILE* out,
                     std::string& err);
