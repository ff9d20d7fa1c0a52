/*
 * Reads a data file into CStatistics and appends its results to a string, one captioned line each.
 * ReadInput feeds the rows in as they are scanned, and nothing is added to the output until the
 * whole file has been read. RunStatsCommand then prints the one-variable results, and for a
 * regression goes on with the second variable, the fit and the requested estimates.
 * CheckRegressionModel and ParseEstimate check the arguments beforehand.
 */
#include "cli/StatsCommand.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include "cli/CliOptions.h"
#include "format/CellNumber.h"
#include "format/NumberFormat.h"
#include "statistics/StatFile.h"
#include "statistics/Statistics.h"

namespace {

// The display type and precision here are only starting values; RunStatsCommand replaces both with
// the requested settings.
struct Request {
    bool regression = false;
    RegressionModel model = RegressionModel::Linear;
    std::string path;
    bool hasX = false, hasY = false;
    double x = 0, y = 0;
    int displayType = 3;
    int precision = 7;
};

std::string Trim(const std::string& s) {
    // When the text has no other characters than blanks, both searches give npos, so the test of
    // first alone covers that case. For " 12 " first is 1 and last is 2, which gives a length of
    // 2.
    const size_t first = s.find_first_not_of(" \t");
    const size_t last = s.find_last_not_of(" \t");
    return first == std::string::npos ? "" : s.substr(first, last - first + 1);
}

// The name must match exactly, capitals included, and model is left unchanged when nothing
// matches.
bool FindModel(const std::string& name, RegressionModel& model) {
    for (const RegressionModelInfo& m : RegressionModels()) {
        if (name == m.option) {
            model = m.model;
            return true;
        }
    }
    return false;
}

// Streams the file through the statistics, so that any size takes the same little memory.
bool ReadInput(const std::string& path, int variables, CStatistics& stats, std::string& reason) {
    // The sink holds a reference to stats, so it must not be used after this call.
    const StatRowSink sink = [&stats](std::string_view x, std::string_view y, int count) {
        stats.AddNumberTexts(x, y, count);
    };
    // Standard input is not closed here, as this function did not open it.
    if (path == "-") {
        return ScanStatStream(stdin, variables, sink, reason);
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        reason = std::strerror(errno);
        return false;
    }
    // The result is kept until the file is closed, so a failed scan releases it too.
    const bool read = ScanStatStream(file, variables, sink, reason);
    std::fclose(file);
    return read;
}

}  // namespace

bool CheckRegressionModel(const std::string& name, std::string& err) {
    // Only whether the name is known matters here; the model found is dropped.
    RegressionModel model = RegressionModel::Linear;
    if (!FindModel(name, model)) {
        err = "invalid model '" + name + "' (expected lin, pow, inv, log, exp or quad)";
        return false;
    }
    return true;
}

bool ParseEstimate(const std::string& name, const std::string& value, double& number,
                   std::string& err) {
    // Blanks around the number are ignored, but the message quotes the value as it was typed. On
    // failure number is not written.
    const std::string text = Trim(value);
    if (!IsNumberText(text)) {
        err = "invalid " + name + " '" + value + "' (expected a number)";
        return false;
    }
    number = ParseCellNumber(text);
    return true;
}

int RunStatsCommand(IProfile& profile, bool regression, const CliRequest& request, std::string& out,
                    std::string& err) {
    Request r;
    const CliSettings settings = RequestedSettings(request, profile);
    r.displayType = settings.displayType;
    r.precision = settings.precision;
    r.regression = regression;
    if (regression) {
        // The result is not tested: the name must have passed CheckRegressionModel, as an unknown
        // one would leave the linear default in place.
        FindModel(request.commandValues[0], r.model);
    }
    // FILE is the last value for both commands: the second after MODEL, or the only one of
    // --stats.
    r.path = request.commandValues.back();
    r.hasX = request.x.has_value();
    r.hasY = request.y.has_value();
    r.x = request.x.value_or(0);
    r.y = request.y.value_or(0);
    const int variables = r.regression ? 2 : 1;
    // Only the requested model is passed on, so Fit below must be asked for that same one.
    CStatistics s(variables, r.regression ? std::vector<RegressionModel>{r.model}
                                          : std::vector<RegressionModel>{});
    std::string reason;
    if (!ReadInput(r.path, variables, s, reason)) {
        err = std::string(kFileErrorText) + ": " + (r.path == "-" ? "standard input" : r.path) +
              ": " + reason;
        return kExitFailed;
    }

    CNumberFormat format(FormatVariants::Statistics());
    format.m_displayType = r.displayType;
    format.m_precision = r.precision;
    // A result that cannot be shown prints its message in its place and fails the command.
    bool allShown = true;
    auto line = [&](const char* caption, double value) {
        // The format is shared by all lines, so the text of an earlier failure is cleared before
        // it can count against this value.
        format.m_errorText.clear();
        out += caption;
        out += '\t';
        out += format.FormatNumber(value);
        out += '\n';
        // One failure stays recorded while the remaining lines are still printed.
        allShown = allShown && format.m_errorText.empty();
    };

    line("ΣX", s.Sum(0));
    line("ΣX^2", s.SumSquares(0));
    line(r.regression ? "Mean of X" : "Arithmetic Mean of X", s.Mean(0));
    // The flag chooses the divisor n-1 over n. For 1, 2 and 3 the squared deviations add up to 2,
    // so the first line gives 1 and the second about 0.816.
    line("σ(n-1) of X", s.Deviation(0, true));
    line("σ(n) of X", s.Deviation(0, false));
    // The statistics were built with one variable in this case, so the calls below with index 1
    // must not be reached.
    if (!r.regression) {
        return allShown ? kExitOk : kExitFailed;
    }
    line("ΣY", s.Sum(1));
    line("ΣY^2", s.SumSquares(1));
    line("Mean of Y", s.Mean(1));
    line("σ(n-1) of Y", s.Deviation(1, true));
    line("σ(n) of Y", s.Deviation(1, false));
    line("ΣXY", s.SumXY());
    line("r", s.Correlation());
    const RegressionFit fit = s.Fit(r.model);
    const bool quadratic = r.model == RegressionModel::Quadratic;
    line("A", fit.a);
    line("B", fit.b);
    if (quadratic) {
        line("C", fit.c);
    }
    // A quadratic can reach one y at two places, so it has X1' and X2' instead of a single X'. For
    // y = x^2 and y = 4 these are 2 and -2.
    if (!quadratic && r.hasY) {
        line("X'", EstimateX(r.model, fit, r.y));
    }
    if (r.hasX) {
        line("Y'", EstimateY(r.model, fit, r.x));
    }
    if (quadratic && r.hasY) {
        line("X1'", EstimateX1(fit, r.y));
        line("X2'", EstimateX2(fit, r.y));
    }
    return allShown ? kExitOk : kExitFailed;
}
