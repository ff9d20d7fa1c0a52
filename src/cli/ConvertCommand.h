#pragma once

#include <string>

class IProfile;

// tavcalc --convert VALUE FROM TO
//   Converts VALUE (read as the converter's value field reads it) from unit FROM to unit TO
//   with the built-in tables, the temperature conversions and the user conversions of the
//   store. Names are matched without regard to case: a built-in unit by its name, a
//   temperature or user conversion by its from- and to-name ("Celsius" "Fahrenheit").
//   out: the converted value as the converter formats it, with thousands separators, and a
//   newline. Returns 0; 1 with err "Out of range(overflow or underflow)" when the result cannot
//   be shown; 2 on a usage error (VALUE not a number, unknown name, no conversion between the
//   two, more than one conversion), err naming the candidates.
int RunConvert(IProfile& profile, const std::string& value, const std::string& from,
               const std::string& to, std::string& out, std::string& err);

// tavcalc --list-units [CATEGORY]
//   Without CATEGORY: every category line ("07. Length") followed by its entries, each indented
//   by two blanks. With CATEGORY (the full text, its number, its name or the start of its name,
//   without regard to case): that category's entries, one a line. Temperature and User Define
//   list their conversions ("Celsius -> Fahrenheit", "inch -> cm"). Returns 0, or 2 with err
//   for an unknown or ambiguous category.
int RunListUnits(IProfile& profile, const std::string& category, std::string& out,
                 std::string& err);
