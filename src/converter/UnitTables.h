#pragma once

#include <span>
#include <string>
#include <vector>

// Positions in the category list.
namespace Category {
inline constexpr int kCount = 15;
inline constexpr int kArea = 0;
inline constexpr int kTemperature = 11;
inline constexpr int kUserDefine = 14;
}  // namespace Category

inline constexpr int kMaxUnits = 60;  // entries of one unit table, user conversions included

// A unit and how many reference units of its category one of it is.
struct UnitDef {
    const char* name;
    double size;
};

// A unit table as the converter holds it: built-in units, the temperature conversions (size 1)
// or the user conversions (size = rate).
struct UnitEntry {
    std::string name;
    double size = 1.0;
};
using UnitTable = std::vector<UnitEntry>;

// "01. Area" .. "15. User Define"; nullptr outside 0..14.
const char* CategoryName(int category);

// The built-in table of a category; empty for Temperature, User Define and unknown positions.
std::span<const UnitDef> BuiltInUnits(int category);

// "Celsius -> Fahrenheit" .. "Kelvin -> Fahrenheit", in list order.
std::span<const UnitDef> TemperatureConversions();

// Temperature and User Define list conversions, not units, and show the two-line result.
inline bool IsTwoLineCategory(int category) {
    return category == Category::kTemperature || category == Category::kUserDefine;
}
