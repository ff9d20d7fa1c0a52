/*
 * Turns option text and stored settings into the numbers the calculator works with. The option
 * rows pair a name with a function that parses the value and fills a field of CliRequest, but only
 * once the text has been accepted. RequestedSettings then lays those fields over what
 * ReadCliSettings took from the store, so an option left out falls back to the stored or default
 * value.
 */
#include "cli/CliOptions.h"

#include <algorithm>
#include <cctype>

#include "engine/AngleMode.h"
#include "format/BaseMode.h"
#include "profile/Profile.h"
#include "profile/ProfileKeys.h"

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The names must be lower case, since only the typed text is folded, and must follow the order of
// the values from firstValue on: for the bases, "HEX" matches index 1 and gives BaseMode::kDecimal
// + 1. On failure value stays untouched and the message quotes the text as typed.
bool Pick(const std::string& text, const char* const* names, int count, int firstValue, int& value,
          const char* what, std::string& error) {
    std::string t = Lower(text);
    for (int i = 0; i < count; ++i) {
        if (t == names[i]) {
            value = firstValue + i;
            return true;
        }
    }
    error = std::string("invalid ") + what + " '" + text + "' (expected ";
    for (int i = 0; i < count; ++i) {
        error += names[i];
        // Three names read "a, b or c)": a comma while at least two names follow, "or" before the
        // last, the bracket after it.
        error += i + 2 < count ? ", " : (i + 1 < count ? " or " : ")");
    }
    return false;
}

}  // namespace

CliSettings ReadCliSettings(IProfile& store) {
    CliSettings s;
    s.displayType = ReadSetting(store, ProfileKeys::kDisplayType);
    if (s.displayType < 0 || s.displayType > 4) {
        s.displayType = 4;  // as the formatter treats any other value
    }
    // A stored number out of range moves to the nearer end: 20 reads as 12, -3 as 0.
    s.precision = std::clamp(ReadSetting(store, ProfileKeys::kPrecision), 0, 12);
    // The base and angle the desktop program was left in belong to its session, not to a
    // script: they stay DEC and DEG unless an option says otherwise.
    return s;
}

// A lone "-" and "-5" are not option words, so a negative number can stand as an expression; "-x"
// and "--" are.
bool IsOptionWord(const std::string& arg) {
    if (arg.size() < 2 || arg[0] != '-') {
        return false;
    }
    return arg[1] == '-' || std::isalpha(static_cast<unsigned char>(arg[1]));
}

// An optional that holds 0 still counts as given, so "--display float" (type 0) overrides the
// stored type.
CliSettings RequestedSettings(const CliRequest& r, IProfile& store) {
    CliSettings s = ReadCliSettings(store);
    s.baseMode = r.baseMode.value_or(s.baseMode);
    s.angleMode = r.angleMode.value_or(s.angleMode);
    s.displayType = r.displayType.value_or(s.displayType);
    s.precision = r.precision.value_or(s.precision);
    return s;
}

namespace {

const CliOption kNoSettings[] = {
    {"--no-settings", OptionArg::kFlag, nullptr,
     "Ignore Tav Calculator's settings: first-start defaults, no macros, memory variables or "
     "conversions of your own.",
     [](CliRequest& r, const std::string&, std::string&) { return r.noSettings = true; }, true},
};

const CliOption kAngle[] = {
    {"--angle", OptionArg::kValue, "angle", "Angle unit: deg or rad.",
     [](CliRequest& r, const std::string& v, std::string& err) {
         int mode = 0;
         // The comma expression stores the mode only after a successful parse and then yields
         // true, the setter's sign of success; a rejected value leaves the optional empty.
         return ParseAngle(v, mode, err) && (r.angleMode = mode, true);
     }},
};

const CliOption kDisplay[] = {
    {"--display", OptionArg::kValue, "type", "Display type: float, fixed, sci, currency or eng.",
     [](CliRequest& r, const std::string& v, std::string& err) {
         int type = 0;
         return ParseDisplay(v, type, err) && (r.displayType = type, true);
     }},
    {"--precision", OptionArg::kValue, "digits", "Precision, 0 to 12 decimals.",
     [](CliRequest& r, const std::string& v, std::string& err) {
         int digits = 0;
         return ParsePrecision(v, digits, err) && (r.precision = digits, true);
     }},
};

}  // namespace

std::span<const CliOption> NoSettingsOptions() {
    return kNoSettings;
}
std::span<const CliOption> AngleOptions() {
    return kAngle;
}
std::span<const CliOption> DisplayOptions() {
    return kDisplay;
}

bool ParseBase(const std::string& text, int& baseMode, std::string& error) {
    static const char* const names[] = {"dec", "hex", "bin", "oct"};  // from BaseMode::kDecimal
    return Pick(text, names, 4, BaseMode::kDecimal, baseMode, "base", error);
}

bool ParseAngle(const std::string& text, int& angleMode, std::string& error) {
    static const char* const names[] = {"deg", "rad"};  // from AngleMode::kDegrees
    return Pick(text, names, 2, AngleMode::kDegrees, angleMode, "angle", error);
}

bool ParseDisplay(const std::string& text, int& displayType, std::string& error) {
    static const char* const names[] = {"float", "fixed", "sci", "currency", "eng"};
    return Pick(text, names, 5, 0, displayType, "display type", error);
}

bool ParsePrecision(const std::string& text, int& precision, std::string& error) {
    // At most two digits get through, which keeps std::stoi from throwing on overflow; signs,
    // spaces and empty text become -1 and fail the range test. "07" gives 7, "007" is refused.
    bool digits =
        !text.empty() && text.size() <= 2 &&
        std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
    int value = digits ? std::stoi(text) : -1;
    if (value < 0 || value > 12) {
        error = "invalid precision '" + text + "' (expected 0 to 12)";
        return false;
    }
    precision = value;
    return true;
}
