// tavcalc --plot: the plot window's picture of up to three equations, drawn without a display
// by the grapher's own sampling and painting, written as the Save Graph bitmap or as a PNG.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <memory>
#include <string>

#include "cli/CliCommand.h"
#include "cli/CliOptions.h"
#include "cli/PlotCommand.h"
#include "cli/PlotPlugin.h"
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

// The plugin beside the program (the build tree), else where it is installed.
std::string PluginPath() {
    char exe[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string dir = n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string();
    dir = dir.substr(0, dir.rfind('/') + 1);
    const std::string beside = dir + kTavcalcPlotPlugin;
    if (::access(beside.c_str(), R_OK) == 0) {
        return beside;
    }
    return dir + "../" TAV_PLUGIN_DIR "/" + kTavcalcPlotPlugin;
}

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
    const std::string plugin = PluginPath();
    void* handle = ::dlopen(plugin.c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto write =
        handle != nullptr
            ? reinterpret_cast<TavcalcWritePlotFunction>(::dlsym(handle, kTavcalcWritePlotSymbol))
            : nullptr;
    if (write == nullptr) {
        const char* why = ::dlerror();
        CliWarn("--plot needs " + plugin + ": " + (why != nullptr ? why : "not found"));
        return kExitFailed;
    }
    char reason[256] = "";
    if (write(model.get(), PlotIsPng(r), r.scale.value_or(1), r.output.c_str(), reason,
              sizeof reason) != 0) {
        CliWarn("File Error: " + r.output + ": " + reason);
        return kExitFailed;
    }
    // The plugin stays loaded: Qt keeps threads and handlers of its own until the exit.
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
