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
    const size_t first = s.find_first_not_of(" \t");
    const size_t last = s.find_last_not_of(" \t");
    return first == std::string::npos ? "" : s.substr(first, last - first + 1);
}

bool IsCommandWord(const std::string& word) {
    return word == "--stats" || word == "--regression";
}

// The command word and its FILE (MODEL FILE) may stand anywhere among the options.
bool ParseRequest(const std::vector<std::string>& args, Request& r, std::string& err) {
    bool commandSeen = false;
    std::string estimateOption;  // the first --x or --y, which only a regression takes
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        if (IsCommandWord(name) && !commandSeen) {
            commandSeen = true;
            r.regression = name == "--regression";
            const size_t needed = r.regression ? 2 : 1;
            size_t given = 0;
            while (given < needed && i + 1 + given < args.size() &&
                   args[i + 1 + given].rfind("--", 0) != 0) {
                ++given;
            }
            if (given < needed) {
                err = r.regression ? "--regression needs MODEL FILE" : "--stats needs FILE";
                return false;
            }
            if (r.regression) {
                bool known = false;
                for (const RegressionModelInfo& m : RegressionModels()) {
                    if (args[i + 1] == m.option) {
                        r.model = m.model;
                        known = true;
                    }
                }
                if (!known) {
                    err = "invalid model '" + args[i + 1] +
                          "' (expected lin, pow, inv, log, exp or quad)";
                    return false;
                }
            }
            r.path = args[i + needed];
            i += needed;
            continue;
        }
        if (name.rfind("--", 0) != 0) {
            err = "unexpected '" + name + "'";
            return false;
        }
        std::string value;
        const size_t eq = name.find('=');
        if (eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else if (name != "--x" && name != "--y" && name != "--display" && name != "--precision") {
            err = "unknown option '" + name + "'";
            return false;
        } else {
            err = name + " needs a value";
            return false;
        }
        if ((name == "--x" || name == "--y") && (r.regression || !commandSeen)) {
            if (estimateOption.empty()) {
                estimateOption = name;
            }
            const std::string number = Trim(value);
            if (!IsNumberText(number)) {
                err = "invalid " + name + " '" + value + "' (expected a number)";
                return false;
            }
            (name == "--x" ? r.hasX : r.hasY) = true;
            (name == "--x" ? r.x : r.y) = ParseCellNumber(number);
        } else if (name == "--display") {
            if (!ParseDisplay(value, r.displayType, err)) {
                return false;
            }
        } else if (name == "--precision") {
            if (!ParsePrecision(value, r.precision, err)) {
                return false;
            }
        } else {
            err = "unknown option '" + name + "'";
            return false;
        }
    }
    if (!r.regression && !estimateOption.empty()) {
        err = "unknown option '" + estimateOption + "'";
        return false;
    }
    return true;
}

// Streams the file through the statistics, so that any size takes the same little memory.
bool ReadInput(const std::string& path, int variables, CStatistics& stats, std::string& reason) {
    const StatRowSink sink = [&stats](std::string_view x, std::string_view y, int count) {
        stats.AddNumberTexts(x, y, count);
    };
    if (path == "-") {
        return ScanStatStream(stdin, variables, sink, reason);
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        reason = std::strerror(errno);
        return false;
    }
    const bool read = ScanStatStream(file, variables, sink, reason);
    std::fclose(file);
    return read;
}

}  // namespace

bool IsStatsCommand(const std::vector<std::string>& args) {
    for (const std::string& word : args) {
        if (word == "--") {
            return false;
        }
        if (IsCommandWord(word)) {
            return true;
        }
    }
    return false;
}

int RunStatsCommand(IProfile& profile, const std::vector<std::string>& args, std::string& out,
                    std::string& err) {
    Request r;
    const CliSettings settings = ReadCliSettings(profile);
    r.displayType = settings.displayType;
    r.precision = settings.precision;
    if (!ParseRequest(args, r, err)) {
        return 2;
    }
    const int variables = r.regression ? 2 : 1;
    CStatistics s(variables, r.regression ? std::vector<RegressionModel>{r.model}
                                          : std::vector<RegressionModel>{});
    std::string reason;
    if (!ReadInput(r.path, variables, s, reason)) {
        err = std::string(kFileErrorText) + ": " + (r.path == "-" ? "standard input" : r.path) +
              ": " + reason;
        return 1;
    }

    CNumberFormat format(FormatVariants::Statistics());
    format.m_displayType = r.displayType;
    format.m_precision = r.precision;
    auto line = [&](const char* caption, double value) {
        out += caption;
        out += '\t';
        out += format.FormatNumber(value);
        out += '\n';
    };

    line("ΣX", s.Sum(0));
    line("ΣX^2", s.SumSquares(0));
    line(r.regression ? "Mean of X" : "Arithmetic Mean of X", s.Mean(0));
    line("σ(n-1) of X", s.Deviation(0, true));
    line("σ(n) of X", s.Deviation(0, false));
    if (!r.regression) {
        return 0;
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
    return 0;
}
