// tavcalc --plot: the plot window's picture of up to three equations, drawn without a display
// by the grapher's own sampling and painting, written as the Save Graph bitmap or as a PNG.
#include <QGuiApplication>
#include <memory>

#include "cli/CliCommand.h"
#include "cli/CliOptions.h"
#include "cli/PlotCommand.h"
#include "grapher/GraphImageFile.h"
#include "grapher/GraphModel.h"

namespace {

const CliOption kPlotOptions[] = {
    {"--window", OptionArg::kValue, "XMIN,XMAX,YMIN,YMAX", nullptr, ParseWindow},
    {"--scale", OptionArg::kValue, "N", nullptr, ParseScale},
    {"--output", OptionArg::kValue, "FILE", nullptr,
     [](CliRequest& r, const std::string& v, std::string&) { return r.output = v, true; }},
    {"--no-grid", OptionArg::kFlag, nullptr, nullptr,
     [](CliRequest& r, const std::string&, std::string&) { return !(r.grid = false); }, true},
    {"--no-line", OptionArg::kFlag, nullptr, nullptr,
     [](CliRequest& r, const std::string&, std::string&) { return !(r.line = false); }, true},
    {"--no-coordinates", OptionArg::kFlag, nullptr, nullptr,
     [](CliRequest& r, const std::string&, std::string&) { return !(r.coordinates = false); },
     true},
};

// Nothing is written unless the status is kExitOk.
int Run(const CliRequest& r, IProfile& store) {
    std::unique_ptr<CGraphModel> model;
    std::string err;
    const int status = PreparePlot(store, r, model, err);
    if (status == kExitUsage) {
        return CliUsageError(err);
    }
    if (status != kExitOk) {
        CliWarn(err);
        return status;
    }
    // Pictures are drawn into images only; no window opens and no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "tavcalc";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    const SaveResult saved = WriteGraphFile(*model, PlotIsPng(r), r.scale.value_or(1), r.output);
    if (!saved) {
        CliWarn("File Error: " + r.output + ": " + saved.Reason());
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace

const CliCommand& PlotCliCommand() {
    static const CliCommand command{
        {"--plot", 0, "EQUATION... --output FILE", false},
        "Draw up to three equations in x as the plot window does and write the picture: "
        "FILE ending in .bmp gets the 16-colour bitmap Save Graph writes, .png a PNG at "
        "--scale N (1 to 10). --window XMIN,XMAX,YMIN,YMAX (default -10,10,-10,10), "
        "--angle deg|rad, --no-grid, --no-line, --no-coordinates.",
        CliSyntax{{kPlotOptions, AngleOptions(), NoSettingsOptions()},
                  false,
                  true,
                  false,
                  " after --plot",
                  false,
                  true},
        3,
        Run};
    return command;
}
