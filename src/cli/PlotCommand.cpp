/*
 * Turns the options and words of a plot request into a CGraphModel ready to be painted.
 * ParseWindow and ParseScale store checked option values in the request. PreparePlot then checks
 * the words and the output name, the window and each equation in that order, and stops at the
 * first problem with its message in err. Settings that the request leaves open come from the
 * profile store, and opening the model is the last step.
 */
#include "cli/PlotCommand.h"

#include <algorithm>
#include <charconv>

#include "cli/CliOptions.h"
#include "engine/FormulaEngine.h"
#include "format/NumberFormat.h"
#include "grapher/GraphGeometry.h"
#include "grapher/GraphModel.h"
#include "modes/ModeText.h"
#include "profile/Profile.h"
#include "profile/ProfileKeys.h"

namespace {

// The whole text must be a number, so "10x" is refused because parsing stops before its end. The
// leading plus is skipped by hand because std::from_chars does not accept one, and the decimal
// point does not depend on the locale.
bool ParseNumber(const std::string& text, double& value) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') {
        ++begin;
    }
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    return begin != end && ec == std::errc() && ptr == end;
}

std::string TrimSpace(const std::string& s) {
    static constexpr const char* kSpace = " \t\n\v\f\r";
    const size_t first = s.find_first_not_of(kSpace);
    // Text of blanks alone gives an empty string, which ParseNumber and ParseScale then refuse.
    return first == std::string::npos ? ""
                                      : s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

// The last dot is searched in the whole path, so "out.d/plot" gives "d/plot", which matches
// neither picture type. Only ASCII capitals are lowered, so ".PNG" counts as ".png" in any locale.
std::string Suffix(const std::string& path) {
    const size_t dot = path.rfind('.');
    std::string suffix = dot == std::string::npos ? "" : path.substr(dot + 1);
    for (char& c : suffix) {
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return suffix;
}

// How the grapher names an equation that does not parse: long texts are cut short.
std::string PlotFailure(const std::string& text, const std::string& message) {
    // Up to 7 bytes are shown whole; "x^2+3*x+1" has 9 and is shown as "x^2+3...".
    const std::string shown = text.size() > 7 ? text.substr(0, 5) + "..." : text;
    return shown + " : " + message;
}

}  // namespace

bool ParseWindow(CliRequest& r, const std::string& text, std::string& err) {
    double v[4] = {};
    size_t start = 0;
    int parts = 0;
    bool ok = true;
    for (;;) {
        const size_t comma = text.find(',', start);
        const std::string part =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // Parts after the fourth are counted but not stored, so a longer list is refused without
        // writing past the array. A trailing comma makes one more, empty part: "1,2,3," has four
        // parts and fails on the last.
        if (parts < 4) {
            ok = ok && ParseNumber(TrimSpace(part), v[parts]);
        }
        ++parts;
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    if (!ok || parts != 4) {
        err = "invalid window '" + text + "' (expected XMIN,XMAX,YMIN,YMAX)";
        return false;
    }
    // The request is changed only once all four numbers are good. PreparePlot relies on this when
    // it tests window[0] alone and then reads the other three.
    for (int k = 0; k < 4; ++k) {
        r.window[k] = v[k];
    }
    return true;
}

bool ParseScale(CliRequest& r, const std::string& text, std::string& err) {
    const std::string t = TrimSpace(text);
    int value = 0;
    const char* begin = t.data() + (!t.empty() && t[0] == '+' ? 1 : 0);
    const auto [ptr, ec] = std::from_chars(begin, t.data() + t.size(), value);
    // The end test refuses "2.5", where parsing stops at the point with value 2, and the range
    // test refuses 0 and 11.
    if (t.empty() || ec != std::errc() || ptr != t.data() + t.size() || value < 1 || value > 10) {
        err = "invalid scale '" + text + "' (expected 1 to 10)";
        return false;
    }
    r.scale = value;
    return true;
}

bool PlotIsPng(const CliRequest& r) {
    return Suffix(r.output) == "png";
}

// The caller may use model only when the status is kExitOk: a failure in an equation leaves it
// holding those added before. Mistakes in the request itself return kExitUsage, before the window
// or an equation is looked at.
int PreparePlot(IProfile& store, const CliRequest& r, std::unique_ptr<CGraphModel>& model,
                std::string& err) {
    if (r.words.empty()) {
        err = "--plot needs an equation";
        return kExitUsage;
    }
    if (static_cast<int>(r.words.size()) > CGraphModel::kMaxEquations) {
        err = "--plot takes at most 3 equations";
        return kExitUsage;
    }
    const std::string suffix = Suffix(r.output);
    if (r.output.empty() || r.output.find('.') == std::string::npos ||
        (suffix != "bmp" && suffix != "png")) {
        err = r.output.empty() ? "--plot needs --output FILE"
                               : "--output FILE must end in .bmp or .png";
        return kExitUsage;
    }
    // The scale is optional so that even an explicit --scale 1 can be told from none and refused
    // for a bitmap.
    if (r.scale && suffix != "png") {
        err = "--scale is for a .png file; the bitmap is always 234 x 176";
        return kExitUsage;
    }

    // Without --window the ranges keep the defaults of GraphRanges, which go through the same
    // check.
    GraphRanges window;
    if (r.window[0]) {
        window = GraphRanges{*r.window[0], *r.window[1], *r.window[2], *r.window[3]};
    }
    if (const RangeCheck check = CheckRanges(window); check != RangeCheck::Ok) {
        err = RangeCheckMessage(check);
        return kExitFailed;
    }
    model = std::make_unique<CGraphModel>();
    for (size_t k = 0; k < r.words.size(); ++k) {
        // The equation as the grapher's list holds it.
        const std::string text(WithoutLeadingBlanks(r.words[k]));
        if (text.empty()) {
            err = "Equation is null.";
            return kExitFailed;
        }
        // Each equation gets an engine of its own, so no parse state carries over from the one
        // before.
        auto formula = std::make_unique<CFormulaEngine>();
        formula->m_argType = 0;
        formula->Parse(text);
        // After Parse a text in m_resultText means failure, and that text is the message to show.
        if (!formula->m_resultText.empty()) {
            err = PlotFailure(text, formula->m_resultText);
            return kExitFailed;
        }
        model->AddEquation(CGraphModel::TitlePrefix(static_cast<int>(k)) + text, *formula);
    }

    // The plot window's settings: the shared angle type, and its own display defaults.
    const CliSettings settings = ReadCliSettings(store);
    model->m_angleMode = r.angleMode.value_or(settings.angleMode);
    model->m_givenRanges = window;
    model->m_grid = r.grid;
    model->m_line = r.line;
    model->m_coordinates = r.coordinates;
    CNumberFormat labels(FormatVariants::GraphFull());
    labels.m_displayType = ReadSetting(store, ProfileKeys::kDisplayType);
    // The range labels fall back to five digits, as the plot window's do.
    const ProfileIntKey& precision = ProfileKeys::kPrecision;
    // Precision outside 0 to 12 is brought to the nearer end: a stored 20 gives 12 and a stored -1
    // gives 0.
    labels.m_precision =
        std::clamp(store.GetProfileInt(precision.section, precision.entry, 5), 0, 12);
    // Called last, when the equations, ranges, angle mode and label format are all in place.
    model->Open(labels);
    return kExitOk;
}
