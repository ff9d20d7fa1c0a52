#pragma once

#include <string>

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

// Whether a command-line word is an option rather than an expression: "--x" or "-letter".
bool IsOptionWord(const std::string& arg);
bool OptionTakesValue(const std::string& arg);

// Option values; on failure error holds the one-line message.
bool ParseBase(const std::string& text, int& baseMode, std::string& error);
bool ParseAngle(const std::string& text, int& angleMode, std::string& error);
bool ParseDisplay(const std::string& text, int& displayType, std::string& error);
bool ParsePrecision(const std::string& text, int& precision, std::string& error);
