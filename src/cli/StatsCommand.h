#pragma once

#include <string>
#include <vector>

#include "cli/CliParser.h"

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

// The words of the command line: MODEL is refused unless it names a model (err says so); an
// estimate (--x, --y) must be a number as a data cell holds it.
bool CheckRegressionModel(const std::string& name, std::string& err);
bool ParseEstimate(const std::string& name, const std::string& value, double& number,
                   std::string& err);

// Runs one of them: the request's command values are FILE, or MODEL FILE for a regression.
// Returns kExitOk; kExitFailed when a result printed is an error text, or with err
// "File Error: ..." (and nothing printed) when the file cannot be read or is refused.
int RunStatsCommand(IProfile& profile, bool regression, const CliRequest& request, std::string& out,
                    std::string& err);
