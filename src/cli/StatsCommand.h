#pragma once

#include <string>
#include <vector>

class IProfile;

// tavcalc --stats FILE
//   Reads a one-variable statistics data file ("-" for standard input) and prints, one line
//   each, a result button's caption, a TAB and the text its result line would show: ΣX, ΣX^2,
//   Arithmetic Mean of X, σ(n-1) of X, σ(n) of X.
// tavcalc --regression lin|pow|inv|log|exp|quad FILE [--x VALUE] [--y VALUE]
//   The same for a two-variable file and a regression model: ΣX .. σ(n) of X, ΣY .. σ(n) of Y,
//   ΣXY, r, A, B, C (quadratic only), X' (not for the quadratic; with --y), Y' (with --x), X1'
//   and X2' (quadratic only; with --y).
// Both take --display and --precision as for expressions; the defaults come from the store.

// Whether the arguments (program name left out) ask for one of these commands.
bool IsStatsCommand(const std::vector<std::string>& args);

// Runs it. Returns 0; 1 with err "File Error: ..." when the file cannot be read or is refused;
// 2 with err the message of a usage error.
int RunStatsCommand(IProfile& profile, const std::vector<std::string>& args, std::string& out,
                    std::string& err);
