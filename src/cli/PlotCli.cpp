// tavcalc --plot: the plot window's picture of up to three equations, drawn without a display
// by the grapher's own sampling and painting, written as the Save Graph bitmap or as a PNG.
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/CliCommand.h"
#include "cli/CliOptions.h"
#include "engine/FormulaEngine.h"
#include "format/NumberFormat.h"
#include "grapher/GraphGeometry.h"
#include "grapher/GraphImageFile.h"
#include "grapher/GraphModel.h"
#include "profile/SettingsProfile.h"

namespace {

struct PlotRequest {
    std::vector<std::string> equations;
    GraphRanges window;
    int angleMode = 0;  // 0: the stored angle type
    bool grid = true;
    bool line = true;
    bool coordinates = true;
    int scale = 1;
    QString output;
    bool png = false;
};

bool ParseNumber(const std::string& text, double& value) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') {
        ++begin;
    }
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    return begin != end && ec == std::errc() && ptr == end;
}

bool ParseWindow(const QString& text, GraphRanges& r, std::string& err) {
    const QStringList parts = text.split(',');
    double v[4] = {};
    bool ok = parts.size() == 4;
    for (int i = 0; ok && i < 4; ++i) {
        ok = ParseNumber(parts[i].trimmed().toStdString(), v[i]);
    }
    if (!ok) {
        err = "invalid window '" + text.toStdString() + "' (expected XMIN,XMAX,YMIN,YMAX)";
        return false;
    }
    r = GraphRanges{v[0], v[1], v[2], v[3]};
    return true;
}

bool ParseScale(const QString& text, int& scale, std::string& err) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 1 || value > 10) {
        err = "invalid scale '" + text.toStdString() + "' (expected 1 to 10)";
        return false;
    }
    scale = value;
    return true;
}

// Usage errors come back in err with false.
bool ParseArguments(const QStringList& args, PlotRequest& r, std::string& err) {
    bool optionsEnded = false;
    bool scaleGiven = false;
    bool commandSeen = false;
    for (int i = 0; i < args.size(); ++i) {
        QString word = args[i];
        if (!optionsEnded && !commandSeen && word == "--plot") {
            commandSeen = true;
            continue;
        }
        if (optionsEnded || !word.startsWith("--")) {
            r.equations.push_back(word.toStdString());
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        QString value;
        bool inlineValue = false;
        if (const int eq = word.indexOf('='); eq > 0) {
            value = word.mid(eq + 1);
            word = word.left(eq);
            inlineValue = true;
        }
        const std::string name = word.toStdString();
        if (word == "--no-grid" || word == "--no-line" || word == "--no-coordinates") {
            if (inlineValue) {
                err = name + " takes no value";
                return false;
            }
            (word == "--no-grid" ? r.grid : word == "--no-line" ? r.line : r.coordinates) = false;
            continue;
        }
        if (word != "--window" && word != "--angle" && word != "--scale" && word != "--output") {
            err = "unknown option '" + name + "' after --plot";
            return false;
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) {
                err = name + " needs a value";
                return false;
            }
            value = args[++i];
        }
        if (word == "--window" && !ParseWindow(value, r.window, err)) {
            return false;
        }
        if (word == "--angle" && !ParseAngle(value.toStdString(), r.angleMode, err)) {
            return false;
        }
        if (word == "--scale") {
            if (!ParseScale(value, r.scale, err)) {
                return false;
            }
            scaleGiven = true;
        }
        if (word == "--output") {
            r.output = value;
        }
    }
    if (r.equations.empty()) {
        err = "--plot needs an equation";
        return false;
    }
    if (static_cast<int>(r.equations.size()) > CGraphModel::kMaxEquations) {
        err = "--plot takes at most 3 equations";
        return false;
    }
    const QString suffix = r.output.section('.', -1).toLower();
    if (r.output.isEmpty() || !r.output.contains('.') || (suffix != "bmp" && suffix != "png")) {
        err = r.output.isEmpty() ? "--plot needs --output FILE"
                                 : "--output FILE must end in .bmp or .png";
        return false;
    }
    r.png = suffix == "png";
    if (scaleGiven && !r.png) {
        err = "--scale is for a .png file; the bitmap is always 234 x 176";
        return false;
    }
    return true;
}

// The equation as the grapher's list holds it: leading blanks removed.
std::string WithoutLeadingBlanks(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// How the grapher names an equation that does not parse: long texts are cut short.
std::string PlotFailure(const std::string& text, const std::string& message) {
    const std::string shown = text.size() > 7 ? text.substr(0, 5) + "..." : text;
    return shown + " : " + message;
}

// Exit status 0 written; 1 an equation or the window refused with the grapher's message, or the
// file not written; 2 a usage error. Nothing is written unless the status is 0.
int RunPlot(IProfile& store, const QStringList& args, std::string& err) {
    PlotRequest r;
    if (!ParseArguments(args, r, err)) {
        return 2;
    }

    // As Plot checks them: the window first, then each equation.
    if (const RangeCheck check = CheckRanges(r.window); check != RangeCheck::Ok) {
        err = RangeCheckMessage(check);
        return 1;
    }
    auto model = std::make_unique<CGraphModel>();
    for (size_t k = 0; k < r.equations.size(); ++k) {
        const std::string text = WithoutLeadingBlanks(r.equations[k]);
        if (text.empty()) {
            err = "Equation is null.";
            return 1;
        }
        auto formula = std::make_unique<CFormulaEngine>();
        formula->m_argType = 0;
        formula->Parse(text);
        if (!formula->m_resultText.empty()) {
            err = PlotFailure(text, formula->m_resultText);
            return 1;
        }
        model->AddEquation(CGraphModel::TitlePrefix(static_cast<int>(k)) + text, *formula);
    }

    // The plot window's settings: the shared angle type, and its own display defaults.
    const CliSettings settings = ReadCliSettings(store);
    model->m_angleMode = r.angleMode != 0 ? r.angleMode : settings.angleMode;
    model->m_givenRanges = r.window;
    model->m_grid = r.grid;
    model->m_line = r.line;
    model->m_coordinates = r.coordinates;
    CNumberFormat labels(FormatVariants::GraphFull());
    labels.m_displayType = store.GetProfileInt("Config", "Display Type", 3);
    labels.m_precision = std::clamp(store.GetProfileInt("Config", "Precision", 5), 0, 12);
    model->Open(labels);

    const bool written =
        r.png ? WriteGraphPng(*model, r.scale, r.output) : WriteGraphBitmap(*model, r.output);
    if (!written) {
        err = "File Error: " + r.output.toStdString();
        return 1;
    }
    return 0;
}

bool IsPlotCommand(const std::vector<std::string>& words) {
    for (const std::string& w : words) {
        if (w == "--") {
            return false;
        }
        if (w == "--plot") {
            return true;
        }
    }
    return false;
}

int Run(const CliRun& run) {
    QStringList args;
    for (const std::string& v : run.values) {
        args << QString::fromLocal8Bit(v.c_str());
    }
    std::string err;
    const int status = RunPlot(run.store, args, err);
    if (status == 2) {
        return CliUsageError(QString::fromStdString(err));
    }
    if (status != 0) {
        CliWarn(QString::fromStdString(err));
    }
    return status;
}

}  // namespace

const CliCommand& PlotCliCommand() {
    static const CliCommand command{
        "--plot",
        0,
        "EQUATION... --output FILE",
        "Draw up to three equations in x as the plot window does and write the picture: "
        "FILE ending in .bmp gets the 16-colour bitmap Save Graph writes, .png a PNG at "
        "--scale N (1 to 10). --window XMIN,XMAX,YMIN,YMAX (default -10,10,-10,10), "
        "--angle deg|rad, --no-grid, --no-line, --no-coordinates.",
        Run,
        IsPlotCommand,
        true};
    return command;
}
