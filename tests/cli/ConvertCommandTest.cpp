/*
 * Exercises the command-line converter and unit listing through RunConvert and RunListUnits, which
 * return an exit code and fill separate output and error strings. Most tests are table rows run
 * against a fresh store holding the same four user conversions, so no case can affect another. The
 * rows fix the exact wording of messages as well as the numbers. Exit code 0 means success, 1 a
 * result out of range, and 2 a request that can't be understood or matched.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "cli/ConvertCommand.h"
#include "converter/UserConversions.h"
#include "profile/MemoryProfile.h"

namespace {

// The records are chosen to collide. Feet -> Inches also exists among the built-in lengths, and pt
// -> mm differs from PT -> MM only in case. The ambiguity rows depend on both, and the UserDefine
// listing depends on the order of the saves.
CMemoryProfile StoreWithUserConversions() {
    CMemoryProfile profile;
    UnitTable records;
    SaveUserConversion(profile, records, -1, "inch -> cm", 2.54, "2.54");
    SaveUserConversion(profile, records, -1, "Feet -> Inches", 12, "12");
    SaveUserConversion(profile, records, -1, "pt -> mm", 0.3528, "0.3528");
    SaveUserConversion(profile, records, -1, "PT -> MM", 0.35, "0.35");
    return profile;
}

struct ConvertCase {
    const char* name;
    const char* value;
    const char* from;
    const char* to;
    int exitCode;
    const char* out;
    const char* err;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the same namespace
// as ConvertCase. Without it a failure would print the struct's raw bytes instead of the case
// name.
void PrintTo(const ConvertCase& c, std::ostream* os) {
    *os << c.name;
}

class ConvertCommand : public testing::TestWithParam<ConvertCase> {};

TEST_P(ConvertCommand, PrintsAndExits) {
    const ConvertCase& c = GetParam();
    CMemoryProfile profile = StoreWithUserConversions();
    std::string out;
    std::string err;
    EXPECT_EQ(RunConvert(profile, c.value, c.from, c.to, out, err), c.exitCode);
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(err, c.err);
}

// Case is ignored until it has to decide: PT to MM picks the 0.35 record, so 10 gives 3.5 and not
// 3.528, while pt to Mm matches neither record exactly and is refused. User conversions run one
// way only, so cm to inch fails although inch to cm works. Results are printed with thousands
// separators, yet "1,000" isn't accepted as input.
const ConvertCase kConvert[] = {
    {"MilesToKilometers", "1", "Miles", "Kilometers", 0, "1.609344\n", ""},
    {"PunctuatedLikeTheConverter", "1", "AU", "Meters", 0, "149,598,550,000\n", ""},
    {"NamesIgnoreCase", "1", "miles", "KILOMETERS", 0, "1.609344\n", ""},
    {"TemperaturePair", "100", "Celsius", "Fahrenheit", 0, "212\n", ""},
    {"TemperatureBelowZero", " -40 ", "fahrenheit", "celsius", 0, "-40\n", ""},
    {"UserConversion", "3", "inch", "cm", 0, "7.62\n", ""},
    {"CaseDecidesBetweenUserPairs", "10", "PT", "MM", 0, "3.5\n", ""},
    {"Overflow", "1e308", "AU", "Picometers", 1, "", "Out of range(overflow or underflow)"},
    {"NotANumber", "1,000", "Miles", "Kilometers", 2, "", "not a number: \"1,000\""},
    {"NoValue", " ", "Miles", "Kilometers", 2, "", "no value to convert"},
    {"NoUnitName", "1", " ", "Kilometers", 2, "", "no unit name given"},
    {"UnknownNameSuggests", "1", "mile", "Kilometers", 2, "",
     "unknown unit \"mile\"; did you mean: Square Miles, Miles, Miles/Hour, Miles/Minute, "
     "Miles/Second"},
    {"UnknownWithoutSuggestion", "1", "Miles", "qwerty", 2, "",
     "unknown unit \"qwerty\"; see tavcalc --list-units"},
    {"DifferentCategories", "1", "Miles", "Kilograms", 2, "",
     "no conversion from \"Miles\" (07. Length) to \"Kilograms\" (08. Mass and Weight)"},
    {"NoReverseUserConversion", "1", "cm", "inch", 2, "",
     "no conversion from \"cm\" (15. User Define) to \"inch\" (15. User Define)"},
    {"AmbiguousPair", "1", "Feet", "Inches", 2, "",
     "\"Feet\" to \"Inches\" is ambiguous: 07. Length, 15. User Define (Feet -> Inches)"},
    {"AmbiguousCase", "1", "pt", "Mm", 2, "",
     "\"pt\" to \"Mm\" is ambiguous: 15. User Define (pt -> mm), 15. User Define (PT -> MM)"},
};
// The row's name becomes part of the test name, so names in the table must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Converter, ConvertCommand, testing::ValuesIn(kConvert),
                         [](const auto& info) { return std::string(info.param.name); });

struct ListCase {
    const char* name;
    const char* category;
    int exitCode;
    const char* outStart;
    const char* err;
};

void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.name;
}

class ListUnits : public testing::TestWithParam<ListCase> {};

TEST_P(ListUnits, PrintsOneCategory) {
    const ListCase& c = GetParam();
    CMemoryProfile profile = StoreWithUserConversions();
    std::string out;
    std::string err;
    EXPECT_EQ(RunListUnits(profile, c.category, out, err), c.exitCode);
    // Compares only the beginning, so a row needs no full listing. substr() stops at the end of a
    // shorter output, which then simply compares unequal. Rows with an empty outStart rest on the
    // exit code and the error text.
    EXPECT_EQ(out.substr(0, std::string(c.outStart).size()), c.outStart);
    EXPECT_EQ(err, c.err);
}

// A category can be given by number, by full text, by name or by the start of its name, whatever
// the case. A start must fit just one category: "temp" does, but "p" fits both Power and Pressure
// and Stress. Temperature and User Define list directed pairs where Length lists single units.
const ListCase kList[] = {
    {"ByName", "length", 0, "AU\nBarleycorns\n", ""},
    {"ByFullText", "07. LENGTH", 0, "AU\n", ""},
    {"ByNumber", "7", 0, "AU\n", ""},
    {"ByStartOfName", "temp", 0,
     "Celsius -> Fahrenheit\nCelsius -> Kelvin\nFahrenheit -> Celsius\nFahrenheit -> Kelvin\n"
     "Kelvin -> Celsius\nKelvin -> Fahrenheit\n",
     ""},
    {"UserDefine", "15", 0, "inch -> cm\nFeet -> Inches\npt -> mm\nPT -> MM\n", ""},
    {"Ambiguous", "p", 2, "", "ambiguous category \"p\": 09. Power, 10. Pressure and Stress"},
    {"Unknown", "colour", 2, "",
     "unknown category \"colour\"; categories: 01. Area, 02. Bit and Bytes, 03. Density, "
     "04. Energy (Work), 05. Flow Rate (By Volume), 06. Force, 07. Length, 08. Mass and Weight, "
     "09. Power, 10. Pressure and Stress, 11. Speed, 12. Temperature, 13. Torque, 14. Volume, "
     "15. User Define"},
};
INSTANTIATE_TEST_SUITE_P(Converter, ListUnits, testing::ValuesIn(kList),
                         [](const auto& info) { return std::string(info.param.name); });

// An empty category asks for all of them, and entries are then indented under their headings,
// unlike in a single-category listing.
TEST(ListUnits, EveryCategoryWithItsEntries) {
    CMemoryProfile profile;
    std::string out;
    std::string err;
    EXPECT_EQ(RunListUnits(profile, "", out, err), 0);
    // 31 is the length of the expected text, which stops partway through the third unit.
    EXPECT_EQ(out.substr(0, 31), "01. Area\n  Acres\n  Ares\n  Circu");
    EXPECT_NE(out.find("\n14. Volume\n  Barrels(Oil)\n"), std::string::npos);
    // The store here has no user conversions, so the last heading is printed with nothing below
    // it.
    const std::string end = "  Quarts, liquid (US)\n15. User Define\n";
    EXPECT_EQ(out.substr(out.size() - end.size()), end);
}

}  // namespace
