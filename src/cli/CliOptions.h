#pragma once

#include <span>
#include <string>

#include "cli/CliParser.h"

class IProfile;

// The calculator's settings that tavcalc starts from.
struct CliSettings {
    int angleMode = 1;    // an AngleMode
    int baseMode = 1;     // a BaseMode
    int displayType = 3;  // Currency-punctuated
    int precision = 7;
};

// Reads "Config"/"Display Type" and "Precision"; the angle is DEG and the base DEC. Never writes.
CliSettings ReadCliSettings(IProfile& store);

// The settings of a request over those of the store.
CliSettings RequestedSettings(const CliRequest& r, IProfile& store);

// Whether a command-line word is an option rather than an expression: "--x" or "-letter".
bool IsOptionWord(const std::string& arg);

// Option rows that several commands' tables share.
std::span<const CliOption> NoSettingsOptions();  // --no-settings, which every command takes
std::span<const CliOption> AngleOptions();       // --angle
std::span<const CliOption> DisplayOptions();     // --display, --precision

// Option values; on failure error holds the one-line message.
bool ParseBase(const std::string& text, int& baseMode, std::string& error);
bool ParseAngle(const std::string& text, int& angleMode, std::string& error);
bool ParseDisplay(const std::string& text, int& displayType, std::string& error);
bool ParsePrecision(const std::string& text, int& precision, std::string& error);
