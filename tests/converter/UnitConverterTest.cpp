/*
 * Checks the conversion core without any dialog: the unit tables, the converter that turns a value
 * and two table positions into texts, and the functions that read and write numbers. A converter
 * is given a category first and can then convert repeatedly; each conversion leaves its number,
 * its plain and punctuated texts and any error in public fields. Two tables of cases supply most
 * of the numbers: one compares exact texts, the other compares ratios with sizes worked out from
 * definitions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "converter/NumberText.h"
#include "converter/UnitConverter.h"

namespace {

// An unknown name fails the test and gives -1, a position that Convert() refuses, so a misspelt
// unit can't quietly convert something else.
int IndexOf(const CUnitConverter& c, const std::string& name) {
    for (size_t i = 0; i < c.m_table.size(); ++i) {
        if (c.m_table[i].name == name) {
            return static_cast<int>(i);
        }
    }
    ADD_FAILURE() << "no unit " << name << " in category " << c.m_category;
    return -1;
}

std::string Shown(int category, double v, const char* from, const char* to) {
    CUnitConverter c;
    c.LoadCategory(category);
    // Temperature entries name a whole conversion, so they need no second unit and 0 is passed in
    // its place.
    EXPECT_TRUE(c.Convert(v, IndexOf(c, from), to == nullptr ? 0 : IndexOf(c, to)));
    return c.m_shownText;
}

struct TextCase {
    const char* name;
    int category;
    double value;
    const char* from;
    const char* to;  // nullptr: a temperature conversion
    const char* expected;
};

// GoogleTest finds this overload through the argument's type and prints the case by name instead
// of dumping its bytes.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class ConversionText : public testing::TestWithParam<TextCase> {};

TEST_P(ConversionText, IsShownExactly) {
    const TextCase& c = GetParam();
    EXPECT_EQ(Shown(c.category, c.value, c.from, c.to), c.expected);
}

// The cases sit where the form of the text changes. A kilobyte is 1024 * 8 = 8,192 bits and stays
// plain, while an exabyte, 2^63 bits, switches to an exponent. Twelve inches must show as 12
// although the factors aren't exact in binary. Two-line categories put \r\n between the lines, and
// the separators apply to both numbers there.
const TextCase kTexts[] = {
    {"MilesToKilometers", 6, 1, "Miles", "Kilometers", "1.609344"},
    {"FeetToInchesHidesTheNoise", 6, 1, "Feet", "Inches", "12"},
    {"AuToMetersIsPunctuated", 6, 1, "AU", "Meters", "149,598,550,000"},
    {"KilobytesToBits", 1, 1, "Kilobytes", "Bits", "8,192"},
    {"ExabytesToBitsInExponentForm", 1, 1, "Exabytes", "Bits", "9.223372036855e+018"},
    {"BelowOneHasNoSeparators", 6, 0.5, "Kilometers", "Meters", "500"},
    {"NegativeValue", 6, -1234.5, "Meters", "Meters", "-1,234.5"},
    {"CelsiusToFahrenheit", 11, 100, "Celsius -> Fahrenheit", nullptr,
     "100 Celsius\r\n=\r\n212 Fahrenheit"},
    {"FahrenheitToCelsiusMeetsAtMinus40", 11, -40, "Fahrenheit -> Celsius", nullptr,
     "-40 Fahrenheit\r\n=\r\n-40 Celsius"},
    {"KelvinToCelsius", 11, 0, "Kelvin -> Celsius", nullptr, "0 Kelvin\r\n=\r\n-273.15 Celsius"},
    {"CelsiusToKelvin", 11, 0, "Celsius -> Kelvin", nullptr, "0 Celsius\r\n=\r\n273.15 Kelvin"},
    {"FahrenheitToKelvin", 11, 212, "Fahrenheit -> Kelvin", nullptr,
     "212 Fahrenheit\r\n=\r\n373.15 Kelvin"},
    {"KelvinToFahrenheit", 11, 273.15, "Kelvin -> Fahrenheit", nullptr,
     "273.15 Kelvin\r\n=\r\n32 Fahrenheit"},
    {"TemperatureLinesArePunctuated", 11, 1000, "Celsius -> Fahrenheit", nullptr,
     "1,000 Celsius\r\n=\r\n1,832 Fahrenheit"},
    {"OverflowShowsTheMessage", 6, 1e308, "AU", "Picometers",
     "Out of range(overflow or underflow)"},
    // The seven sizes mended against their definitions.
    {"HandsAreFourInches", 6, 1, "Hands", "Inches", "4"},
    {"EllIsFortyFiveInches", 6, 1, "Ells(UK)", "Inches", "45"},
    {"PoundalPerSquareFoot", 9, 1, "Poundals/Sq Foot", "Pascals", "1.48816394357"},
    {"KilocaloriePerSecond", 8, 1, "Kilocalories/Second", "Watts", "4,186.8"},
    {"CaloriePerSecond", 8, 1, "Calories/Second", "Watts", "4.1868"},
    {"KilocaloriePerMinute", 8, 1, "Kilocalories/Minute", "Watts", "69.78"},
    {"SlugPerCubicFoot", 2, 1, "Slugs/Cubic Foot", "Kilograms/Cubic Meters", "515.378818393196"},
};
// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Converter, ConversionText, testing::ValuesIn(kTexts),
                         [](const auto& info) { return std::string(info.param.name); });

// Every category's first and last unit against sizes worked out from the units' definitions.
struct EndsCase {
    const char* name;
    int category;
    const char* first;
    const char* last;
    double firstInLast;  // one first unit in last units
    double tolerance;    // relative; the tables round some constants
};

void PrintTo(const EndsCase& c, std::ostream* os) {
    *os << c.name;
}

// Lengths here are in metres, masses in kilograms and forces in newtons. They are built up from
// exact definitions and not from the converter's tables, so that an error in a table can't hide in
// the expected value.
constexpr double kInch = 0.0254;
constexpr double kFoot = 12 * kInch;
constexpr double kYard = 3 * kFoot;
constexpr double kPound = 0.45359237;
constexpr double kGrain = kPound / 7000;
constexpr double kStandardGravity = 9.80665;
constexpr double kPoundForce = kPound * kStandardGravity;
constexpr double kGallonUk = 4.54609;             // litres
// A US gallon is 231 cubic inches of 16.387064 millilitres, 3.785411784 litres in all.
constexpr double kGallonUs = 231 * 16.387064e-3;  // litres
constexpr double kBtu = 1055.05585262;            // joules (International Table)

class FirstAndLastUnit : public testing::TestWithParam<EndsCase> {};

TEST_P(FirstAndLastUnit, ConvertBothWays) {
    const EndsCase& c = GetParam();
    CUnitConverter conv;
    conv.LoadCategory(c.category);
    // The names are checked first: if a table were reordered, the ratio below would belong to
    // other units.
    ASSERT_EQ(conv.m_table.front().name, c.first);
    ASSERT_EQ(conv.m_table.back().name, c.last);
    const int last = static_cast<int>(conv.m_table.size()) - 1;
    ASSERT_TRUE(conv.Convert(1, 0, last));
    // Dividing by the expected size makes the tolerance relative, so one check suits sizes from
    // about 1e-19 up to 1e11. The way back must give the reciprocal, hence the product.
    EXPECT_NEAR(conv.m_result / c.firstInLast, 1, c.tolerance) << conv.m_result;
    ASSERT_TRUE(conv.Convert(1, last, 0));
    EXPECT_NEAR(conv.m_result * c.firstInLast, 1, c.tolerance) << conv.m_result;
}

// Examples of the sizes: a township is 36 square miles of 640 acres, 23040 acres; an oil barrel is
// 42 gallons of 4 quarts, 168 quarts. The table's AU of 149,598,550,000 metres is about 4.5e-6 off
// the defined one, hence the tolerance of 1e-5. Categories 11 and 14 are absent because they have
// no built-in units.
const EndsCase kEnds[] = {
    {"Area", 0, "Acres", "Townships", 1.0 / 23040, 1e-11},
    {"BitAndBytes", 1, "Bits", "Exabytes", std::ldexp(1.0, -63), 1e-15},
    {"Density", 2, "Grains/Gallon (UK)", "Tons (US)/Cubic Yard",
     (kGrain / kGallonUk) / (2000 * kPound / (kYard * kYard * kYard * 1000)),
     2e-5},  // the table's grains per gallon are 1.3e-5 too large, and kept
    {"Energy", 3, "BTUs", "Watt Hours", kBtu / 3600, 1e-6},
    {"FlowRate", 4, "Barrels/Day", "Litres/Second", 42 * kGallonUs / 86400, 1e-9},
    {"Force", 5, "Dynes", "Tons Force (US)", 1e-5 / (2000 * kPoundForce), 1e-6},
    {"Length", 6, "AU", "Yards", 149597870700.0 / kYard, 1e-5},
    {"Mass", 7, "Carats", "Tonnes", 2e-7, 1e-12},
    {"Power", 8, "BTU/Hour", "Megawatts", kBtu / 3600 / 1e6, 1e-6},
    {"Pressure", 9, "Atmospheres", "Tons (US)/Sq Foot",
     101325 / (2000 * kPoundForce / (kFoot * kFoot)), 1e-5},
    {"Speed", 10, "Centimeters/Minute", "Yards/Second", 0.01 / 60 / kYard, 1e-12},
    {"Torque", 12, "Gramf Cm", "Tonnef Metres", 1e-8, 1e-12},
    {"Volume", 13, "Barrels(Oil)", "Quarts, liquid (US)", 168, 1e-12},
};
INSTANTIATE_TEST_SUITE_P(Converter, FirstAndLastUnit, testing::ValuesIn(kEnds),
                         [](const auto& info) { return std::string(info.param.name); });

// Positions count from 0 but the names from 1, so 11 is "12. Temperature". A position outside the
// list gives a null name, which callers must check for.
TEST(UnitTables, CategoriesInListOrder) {
    EXPECT_STREQ(CategoryName(0), "01. Area");
    EXPECT_STREQ(CategoryName(11), "12. Temperature");
    EXPECT_STREQ(CategoryName(14), "15. User Define");
    EXPECT_EQ(CategoryName(15), nullptr);
    EXPECT_EQ(CategoryName(-1), nullptr);
    EXPECT_TRUE(BuiltInUnits(Category::kTemperature).empty());
    EXPECT_TRUE(BuiltInUnits(Category::kUserDefine).empty());
}

TEST(UnitTables, ZeroAndIdentityInEveryOrdinaryCategory) {
    for (int category = 0; category < Category::kCount; ++category) {
        // Two-line categories have no table of unit sizes to run through.
        if (IsTwoLineCategory(category)) {
            continue;
        }
        CUnitConverter c;
        c.LoadCategory(category);
        const int size = static_cast<int>(c.m_table.size());
        for (int i = 0; i < size; ++i) {
            // Pairs each unit with its mirror image from the end of the table, so that every one
            // serves as source and as target. Zero must show as a bare "0", with no sign or
            // exponent.
            ASSERT_TRUE(c.Convert(0, i, size - 1 - i));
            EXPECT_EQ(c.m_shownText, "0") << c.m_table[static_cast<size_t>(i)].name;
            // Converting a unit to itself must not let rounding noise into the shown text.
            ASSERT_TRUE(c.Convert(123.456, i, i));
            EXPECT_EQ(c.m_shownText, "123.456") << c.m_table[static_cast<size_t>(i)].name;
        }
    }
}

TEST(UnitConverter, KeepsThePlainTextAndTheError) {
    CUnitConverter c;
    c.LoadCategory(6);
    ASSERT_TRUE(c.Convert(1, 0, 16));  // AU to Meters
    EXPECT_EQ(c.m_resultText, "149598550000");
    EXPECT_EQ(c.m_valueText, "149,598,550,000");
    EXPECT_EQ(c.m_errorText, "");
    // Convert() still returns true on overflow: the return value says that the positions were
    // valid, while the error text tells whether the result can be used.
    ASSERT_TRUE(c.Convert(1e308, 0, 22));  // AU to Picometers
    EXPECT_TRUE(std::isinf(c.m_result));
    EXPECT_EQ(c.m_errorText, "Out of range(overflow or underflow)");
    // An ordinary conversion on the same object must clear the error left by the one before.
    ASSERT_TRUE(c.Convert(2, 16, 16));
    EXPECT_EQ(c.m_errorText, "");
    EXPECT_EQ(c.m_resultText, "2");
}

// The texts of the result hold the Fahrenheit number alone, 1000 * 1.8 + 32 = 1832; the source
// value and unit names appear only in the shown text.
TEST(UnitConverter, TemperatureKeepsTheTextOfTheResult) {
    CUnitConverter c;
    c.LoadCategory(Category::kTemperature);
    ASSERT_TRUE(c.Convert(1000, 0, 0));
    EXPECT_EQ(c.m_resultText, "1832");
    EXPECT_EQ(c.m_valueText, "1,832");
}

TEST(UnitConverter, EntriesOutsideTheTableConvertNothing) {
    CUnitConverter c;
    c.LoadCategory(6);
    EXPECT_FALSE(c.Convert(1, -1, 0));
    // The Length table has 24 entries, so 24 is the first position past its end.
    EXPECT_FALSE(c.Convert(1, 0, 24));
    // Loaded without records, the user category is empty and even position 0 is refused.
    c.LoadCategory(Category::kUserDefine);
    EXPECT_FALSE(c.Convert(1, 0, 0));
}

TEST(UnitConverter, UserConversionMultipliesByTheRate) {
    CUnitConverter c;
    c.LoadCategory(Category::kUserDefine, {{"inch -> cm", 2.54}, {"a -> b", -2}});
    // The output position 5 lies outside the two records and is ignored, as a record already names
    // both units. Rates may be negative: 1000 * -2 gives -2,000.
    ASSERT_TRUE(c.Convert(3, 0, 5));
    EXPECT_EQ(c.m_shownText, "3 inch\r\n=\r\n7.62 cm");
    ASSERT_TRUE(c.Convert(1000, 1, 0));
    EXPECT_EQ(c.m_shownText, "1,000 a\r\n=\r\n-2,000 b");
}

TEST(UnitConverter, ExponentPrecisionOfTheOpener) {
    // The constructor argument is the number of decimals in exponent form; the trailing zero is
    // kept, so 1.495985e23 shows as 1.4960e+023.
    CUnitConverter c(4);
    c.LoadCategory(6);
    ASSERT_TRUE(c.Convert(1, 0, 22));  // AU to Picometers
    EXPECT_EQ(c.m_shownText, "1.4960e+023");
}

// The blanks around the arrow belong to neither name. Without an arrow the whole text becomes the
// first name and the second is empty.
TEST(UnitConverter, SplitsConversionNames) {
    struct Case {
        const char* name;
        const char* from;
        const char* to;
    } cases[] = {
        {"Celsius -> Fahrenheit", "Celsius", "Fahrenheit"},
        {"inch -> cm", "inch", "cm"},
        {"a ->", "a", ""},
        {"no arrow", "no arrow", ""},
    };
    for (const Case& c : cases) {
        std::string from;
        std::string to;
        SplitConversionName(c.name, from, to);
        EXPECT_EQ(from, c.from) << c.name;
        EXPECT_EQ(to, c.to) << c.name;
    }
}

// Blanks and tabs around a number are allowed, but nothing else may be left over, so "12abc" and
// "1,000" are refused. Too large and too small are both invalid, and so is "inf", which the C
// library would accept. Empty is kept apart from invalid.
TEST(NumberText, ValueFieldReading) {
    struct Case {
        const char* text;
        ValueRead read;
        double value;
    } cases[] = {
        {"12", ValueRead::Number, 12},    {"  -1.5  ", ValueRead::Number, -1.5},
        {"+.5", ValueRead::Number, 0.5},  {"1e3", ValueRead::Number, 1000},
        {"5.", ValueRead::Number, 5},     {"\t7\t", ValueRead::Number, 7},
        {"1e999", ValueRead::Invalid, 0}, {"1e-999", ValueRead::Invalid, 0},
        {"1e", ValueRead::Invalid, 0},    {"", ValueRead::Empty, 0},
        {"   ", ValueRead::Empty, 0},     {"abc", ValueRead::Invalid, 0},
        {"1,000", ValueRead::Invalid, 0}, {"12abc", ValueRead::Invalid, 0},
        {"-", ValueRead::Invalid, 0},     {".", ValueRead::Invalid, 0},
        {"--5", ValueRead::Invalid, 0},   {"inf", ValueRead::Invalid, 0},
    };
    for (const Case& c : cases) {
        // Reset for each case, so that a refused text is also seen to leave no number behind.
        double v = 0;
        EXPECT_EQ(ReadValueText(c.text, v), c.read) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

// True only for text that isn't a number yet but can become one by typing on. "5" and "1e5" are
// complete already, so they give false, as does empty text. "1e" is invalid when read as a value
// but a start here, which is how the dialog can stay quiet about it.
TEST(NumberText, StartsOfNumbersWhileTyping) {
    for (const char* text : {"-", "+", ".", "-.", "1e", "1.5E-", " 2e+"}) {
        EXPECT_TRUE(IsNumberStart(text)) << text;
    }
    for (const char* text : {"", "5", "1e5", "e", "abc", "1,", "--", "1e5e"}) {
        EXPECT_FALSE(IsNumberStart(text)) << text;
    }
}

// Never refuses: it takes the longest number at the front and gives 0 when there is none. Out of
// range becomes infinity or zero here, where the value field's reader calls it invalid.
TEST(NumberText, AtofTakesTheLeadingNumber) {
    EXPECT_EQ(AtofText("2.54"), 2.54);
    EXPECT_EQ(AtofText("  7abc"), 7);
    EXPECT_EQ(AtofText("abc"), 0);
    EXPECT_EQ(AtofText(""), 0);
    EXPECT_EQ(AtofText("1e-07"), 1e-7);
    EXPECT_EQ(AtofText("-0.0000001"), -1e-7);
    EXPECT_EQ(AtofText("+-3"), 0);
    EXPECT_EQ(AtofText("1e999"), HUGE_VAL);
    EXPECT_EQ(AtofText("-1e-999"), 0);
}

TEST(NumberText, ShortestTextReadsBackTheSameDouble) {
    EXPECT_EQ(ShortestText(0.0000001), "1e-07");
    EXPECT_EQ(ShortestText(2.54), "2.54");
    EXPECT_EQ(ShortestText(100.0), "100");
    EXPECT_EQ(ShortestText(-2.5), "-2.5");
    // Hard cases for the round trip: 0.1 + 0.2 needs 17 digits to differ from 0.3, and the last
    // two are the smallest and the largest magnitude of a double.
    for (double v : {0.1 + 0.2, 1.0 / 3, 6.02214076e23, -4.9e-324, 1.7976931348623157e308}) {
        EXPECT_EQ(AtofText(ShortestText(v)), v) << ShortestText(v);
    }
}

}  // namespace
