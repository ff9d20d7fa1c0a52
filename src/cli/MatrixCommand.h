#pragma once

#include <cstdio>
#include <string>
#include <vector>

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

// Whether the arguments (program name left out) ask for this command.
bool IsMatrixCommand(const std::vector<std::string>& args);

// Runs it, printing to out. Returns 0 when every expression succeeded, 1 when one failed or a
// file could not be loaded (err says which), 2 with err the message of a usage error.
int RunMatrixCommand(IProfile& profile, const std::vector<std::string>& args, std::FILE* in,
                     std::FILE* out, std::string& err);
