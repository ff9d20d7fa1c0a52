/*
 * Checks how a double becomes display text. A CNumberFormat takes a FormatVariant, a display type
 * and a precision; FormatNumber then returns the text, leaves a copy or an earlier stage of it in
 * m_plainText, and records a non-finite value in m_errorText. Tables of rows feed parameterised
 * fixtures, one table for each display type, for the number bases and for the helper functions. A
 * separate test sends one large set of values through both printing paths, chosen by stdioPrint,
 * and needs equal texts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "format/NumberFormat.h"

namespace {

// Builds a new formatter for each call, so no error text or plain text from an earlier value can
// reach the result. The base mode keeps its default, which shows decimal numbers.
std::string Show(FormatVariant variant, int type, int precision, double v) {
    CNumberFormat format(variant);
    format.m_displayType = type;
    format.m_precision = precision;
    return format.FormatNumber(v);
}

// Results of the calculator's own arithmetic, as they reach the display.
const double kTenthPlusFifth = 0.1 + 0.2;
// One step of a double above 4950: the spacing there is about 9.1e-13, so the error reaches the
// twelfth decimal and would show as a final 1 if it were not treated as noise.
const double k100C2 = 4950.000000000001;
// One step below 2598960, where doubles lie about 4.7e-10 apart. Cutting digits instead of
// rounding would lose a whole unit.
const double k52C5 = 2598959.999999999534;
const double kQuarterOff17th = std::nextafter(0.25, 1.0);

// One row of a display type's table. GoogleTest prints a parameter through PrintTo, which it finds
// by argument-dependent lookup, so each PrintTo has to stay in the namespace of its struct.
struct Case {
    const char* name;
    double value;
    int precision;
    const char* expected;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

void ExpectShown(int type, const Case& c) {
    EXPECT_EQ(Show(FormatVariants::Calculator(), type, c.precision, c.value), c.expected);
}

// Type 0 chooses the number of decimals itself, up to twelve, and uses the precision only in
// exponent form, so 1e13 with precision 4 gives 1.0000e+013. Pi rounds to 3.141592653590 and loses
// the final zero. A run of nines at the end is rounded up, but in 1/11 the zeros keep each run one
// digit long, so the digits stay. For -10.42927780846251 the digits after the twelfth decimal are
// 51, so that decimal goes from 2 to 3 in a single rounding.
const Case kFloating[] = {
    {"TenthPlusFifth", kTenthPlusFifth, 4, "0.3"},
    {"OneThird", 1.0 / 3, 4, "0.333333333333"},
    {"TwoThirds", 2.0 / 3, 4, "0.666666666667"},
    {"Pi", std::numbers::pi, 4, "3.14159265359"},
    {"Five", 5, 4, "5"},
    {"TenToMinus5", 1e-5, 4, "0.00001"},
    {"TenToMinus12", 1e-12, 4, "0.000000000001"},
    {"TenTo12", 1e12, 4, "1000000000000"},
    {"TenTo13", 1e13, 4, "1.0000e+013"},
    {"TenToMinus13", 1e-13, 4, "1.0000e-013"},
    {"ExponentRounds", 1.5e20, 0, "2e+020"},
    {"NoiseAtThirteenthDecimal", 1.0000000000001, 4, "1"},
    {"JustBelowTwoAndAHalf", 2.4999999999999, 4, "2.5"},
    {"NineRunKeepsOneDecimal", 2.9999999999999, 4, "3.0"},
    {"ZeroEndsNineRunOneEleventh", 1.0 / 11, 4, "0.090909090909"},
    {"ZeroEndsNineRunTenElevenths", 10.0 / 11, 4, "0.909090909091"},
    {"ZeroEndsNineRunOneOver101", 1.0 / 101, 4, "0.009900990099"},
    {"LastDigitRoundedOnceTan", -10.42927780846251, 4, "-10.429277808463"},
    {"LastDigitRoundedOnceAtan", 89.36340642403653, 4, "89.363406424037"},
    {"IsolatedDigitIsNoise", 0.5000000000003, 4, "0.5"},
    {"QuarterOffIn17thDigit", kQuarterOff17th, 4, "0.25"},
    {"Combination100C2", k100C2, 4, "4950"},
    {"Combination52C5", k52C5, 4, "2598960"},
    {"Negative", -2.5, 4, "-2.5"},
    {"LargeWithDecimal", 123456789012.5, 4, "123456789012.5"},
    {"Zero", 0.0, 4, "0"},
    {"NegativeZero", -0.0, 4, "0"},
    {"Subnormal", 5e-324, 2, "4.94e-324"},
};
class FloatingPoint : public testing::TestWithParam<Case> {};
TEST_P(FloatingPoint, Shows) {
    ExpectShown(0, GetParam());
}
INSTANTIATE_TEST_SUITE_P(Rows, FloatingPoint, testing::ValuesIn(kFloating));

// Type 1 shows as many decimals as the precision says and keeps trailing zeros. A tiny value stays
// in fixed form as 0.0000, where type 0 would turn to an exponent, but 1e13 still becomes
// 1.0000e+013. The sign of negative zero is dropped.
const Case kFixed[] = {
    {"TwoAndAHalf", 2.5, 4, "2.5000"},
    {"TinyShowsZeros", 0.000012345, 4, "0.0000"},
    {"Zero", 0.0, 4, "0.0000"},
    {"NegativeZero", -0.0, 4, "0.0000"},
    {"Negative", -1234.56789, 4, "-1234.5679"},
    {"NoDecimals", 2.6, 0, "3"},
    {"TwelveDecimals", 1.0 / 3, 12, "0.333333333333"},
    {"TenTo12", 1e12, 2, "1000000000000.00"},
    {"TenTo13", 1e13, 4, "1.0000e+013"},
};
class FixedPoint : public testing::TestWithParam<Case> {};
TEST_P(FixedPoint, Shows) {
    ExpectShown(1, GetParam());
}
INSTANTIATE_TEST_SUITE_P(Rows, FixedPoint, testing::ValuesIn(kFixed));

// In type 2 the precision counts the mantissa's decimals, so 12345 with precision 0 rounds to
// 1e+004. The exponent has at least three digits, and zero is written with exponent +000.
const Case kScientific[] = {
    {"Thousands", 12345, 4, "1.2345e+004"},
    {"NegativeThousands", -12345, 4, "-1.2345e+004"},
    {"Small", 0.00012345, 4, "1.2345e-004"},
    {"Zero", 0.0, 4, "0.0000e+000"},
    {"NegativeZero", -0.0, 4, "0.0000e+000"},
    {"NoDecimals", 12345, 0, "1e+004"},
    {"ThreeDigitExponent", 1e300, 4, "1.0000e+300"},
    {"ThreeDigitNegativeExponent", 1e-300, 4, "1.0000e-300"},
};
class Scientific : public testing::TestWithParam<Case> {};
TEST_P(Scientific, Shows) {
    ExpectShown(2, GetParam());
}
INSTANTIATE_TEST_SUITE_P(Rows, Scientific, testing::ValuesIn(kScientific));

// Type 3 takes the digits that type 0 finds and puts commas in the whole part only: 1234567/3
// shows as 411,522.333333333 with nothing between the decimals. A number that has turned to
// exponent form gets no commas.
const Case kCurrency[] = {
    {"Millions", 1234567.891, 4, "1,234,567.891"},
    {"Hundreds", 999, 4, "999"},
    {"Thousand", 1000, 4, "1,000"},
    {"BelowOne", 0.5, 4, "0.5"},
    {"NegativeThousands", -1234.5, 4, "-1,234.5"},
    {"Thirds", 1234567.0 / 3, 4, "411,522.333333333"},
    {"TenthPlusFifth", kTenthPlusFifth, 4, "0.3"},
    {"Combination100C2", k100C2, 4, "4,950"},
    {"Combination52C5", k52C5, 4, "2,598,960"},
    {"TenTo12", 1e12, 4, "1,000,000,000,000"},
    {"ExponentFormUnpunctuated", 1e13, 4, "1.0000e+013"},
    {"Zero", 0.0, 4, "0"},
    {"NegativeZero", -0.0, 4, "0"},
};
class Currency : public testing::TestWithParam<Case> {};
TEST_P(Currency, Shows) {
    ExpectShown(3, GetParam());
}
INSTANTIATE_TEST_SUITE_P(Rows, Currency, testing::ValuesIn(kCurrency));

// The exponent is a multiple of three and the mantissa takes up the rest: 0.05 becomes
// 50.0000E-003. The exponent follows the value before rounding, so 999.9999999999999 keeps E+000
// and its mantissa rounds to 1000.0000. Zero is the exception in letter case: it has the
// lower-case e of type 2.
const Case kEngineering[] = {
    {"Half", 0.5, 4, "500.0000E-003"},
    {"Twentieth", 0.05, 4, "50.0000E-003"},
    {"Thousand", 1000, 4, "1.0000E+003"},
    {"MinusOne", -1, 4, "-1.0000E+000"},
    {"Thousands", 12345, 4, "12.3450E+003"},
    {"NegativeThousands", -12345, 4, "-12.3450E+003"},
    {"Small", 0.00012345, 4, "123.4500E-006"},
    {"Zero", 0.0, 4, "0.0000e+000"},
    {"NegativeZero", -0.0, 4, "0.0000e+000"},
    // Mantissa and exponent agree next to a power of ten.
    {"JustBelowThousand", 999.9999999999999, 4, "1000.0000E+000"},
    {"JustBelowOne", 0.9999999999999999, 4, "1000.0000E-003"},
    {"Huge", 1e300, 2, "1.00E+300"},
    {"Tiny", 1e-301, 2, "100.00E-303"},
    {"Subnormal", 5e-324, 4, "4.9407E-324"},
};
class Engineering : public testing::TestWithParam<Case> {};
TEST_P(Engineering, Shows) {
    for (int type : {4, 5, -1}) {  // any type other than 0 to 3 is Engineering
        // The three types share one expected text, so the trace is what tells them apart in a
        // failure.
        SCOPED_TRACE(type);
        ExpectShown(type, GetParam());
    }
}
INSTANTIATE_TEST_SUITE_P(Rows, Engineering, testing::ValuesIn(kEngineering));

TEST(FormatVariantsTest, FloatingOnlyIgnoresTypeAndUsesTwelveExponentDecimals) {
    for (FormatVariant variant : {FormatVariants::MatrixPlain(), FormatVariants::MatrixEngine(),
                                  FormatVariants::GraphPlain()}) {
        // With type 2 and precision 3 in force this would read 1.000e+013; twelve decimals show
        // that both settings are ignored.
        EXPECT_EQ(Show(variant, 2, 3, 1e13), "1.000000000000e+013");
        EXPECT_EQ(Show(variant, 4, 3, 1.0 / 3), "0.333333333333");
        EXPECT_EQ(Show(variant, 3, 3, 1234567.5), "1234567.5");
    }
}

// FormatFloatingPoint is a free function that needs no CNumberFormat. Its second argument is the
// number of exponent decimals: 12 turns 1e13 into 1.000000000000e+013. Non-finite values come back
// as the out-of-range text.
TEST(FormatFloatingPointTest, MatrixStorageForm) {
    const struct {
        double value;
        const char* expected;
    } rows[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {2, "2"},
        {1.0 / 3, "0.333333333333"},
        {1.0 / 11, "0.090909090909"},
        {1e13, "1.000000000000e+013"},
        {1e-13, "1.000000000000e-013"},
        {std::numeric_limits<double>::infinity(), "Out of range(overflow or underflow)"},
        {std::numeric_limits<double>::quiet_NaN(), "Out of range(overflow or underflow)"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(FormatFloatingPoint(row.value, 12, 4), row.expected) << row.value;
        // The free function and the MatrixPlain variant have to agree. Type 3 and precision 5 are
        // there to be ignored: if they counted, 1e13 would read 1.00000e+013.
        EXPECT_EQ(FormatFloatingPoint(row.value, 12, 4),
                  Show(FormatVariants::MatrixPlain(), 3, 5, row.value));
    }
}

// These variants obey the same two settings that the floating-only ones ignore: the precision of 3
// shows both in the exponent form of type 0 and in the decimals of type 1.
TEST(FormatVariantsTest, FullInstancesFollowTypeAndPrecision) {
    for (FormatVariant variant : {FormatVariants::MatrixFull(), FormatVariants::Statistics(),
                                  FormatVariants::GraphFull()}) {
        EXPECT_EQ(Show(variant, 0, 3, 1e13), "1.000e+013");
        EXPECT_EQ(Show(variant, 1, 3, 2.5), "2.500");
        EXPECT_EQ(Show(variant, 3, 3, 1234567.5), "1,234,567.5");
    }
}

// N is the length a run of nines must reach before it is rounded away. In 0.103456789999 the nines
// fill decimals 9 to 12; with N = 4 the number is rounded at the eighth decimal, whose 8 becomes
// 9, and with N = 5 all twelve decimals stay.
TEST(FormatVariantsTest, NineRunThresholdDiffers) {
    // Four nines at the end are rounded away with N = 4 but kept with N = 5.
    EXPECT_EQ(Show(FormatVariants::Calculator(), 0, 4, 0.103456789999), "0.10345679");
    EXPECT_EQ(Show(FormatVariants::MatrixFull(), 0, 4, 0.103456789999), "0.10345679");
    EXPECT_EQ(Show(FormatVariants::Statistics(), 0, 4, 0.103456789999), "0.103456789999");
    EXPECT_EQ(Show(FormatVariants::GraphPlain(), 0, 4, 0.103456789999), "0.103456789999");
    // Five nines: both round.
    EXPECT_EQ(Show(FormatVariants::Statistics(), 0, 4, 0.103456799999), "0.1034568");
    EXPECT_EQ(Show(FormatVariants::Calculator(), 0, 4, 0.103456799999), "0.1034568");
}

// Values for comparing the two ways of printing: every binary exponent, decimal fractions and
// exact ties at every decimal place, near powers of ten, and the calculator's own results.
std::vector<double> DifferentialValues() {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1.0 / 3,
                                  2.0 / 3,
                                  kTenthPlusFifth,
                                  k100C2,
                                  k52C5,
                                  1e12,
                                  -1e12,
                                  999999999999.0,
                                  -999999999999.0,
                                  1e12 + 1,
                                  -7.0,
                                  4294967296.0,
                                  1e13,
                                  1e-12,
                                  1e-13,
                                  0.5,
                                  2.5,
                                  -1234.5,
                                  999.9999999999999,
                                  5e-324,
                                  1.7e308,
                                  1.0 / 11,
                                  10.0 / 11,
                                  1.0 / 101,
                                  -10.42927780846251,
                                  89.36340642403653};
    // The fixed seed gives the generator the same sequence in each run, so a failing value can be
    // met again.
    std::mt19937_64 random(20261218);
    for (int i = 0; i < 1500; ++i) {
        // Random bits read as a double spread the values over the whole range of exponents, which
        // random decimal numbers would not do. Copying the bytes with memcpy is the defined way to
        // reinterpret them; patterns that stand for infinity or NaN are left out, since
        // FormatNumber answers those with a fixed text.
        uint64_t bits = random();
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v)) {
            values.push_back(v);
        }
        // Gives 0 to 15 decimal places. With whole = 2 and places = 1 the two values are 0.2 and
        // 0.25, and 0.25 is exact in binary, so printing it with one decimal is a true tie.
        const int places = static_cast<int>(random() % 16);
        const double whole = static_cast<double>(random() % 100000000);
        values.push_back(whole / std::pow(10.0, places));
        values.push_back((whole + 0.5) / std::pow(10.0, places));  // a tie when it is exact
        // The powers run from 10^-20 to 10^19. Taking the neighbour just below or just above tests
        // the choice of exponent where rounding can carry into a new digit.
        values.push_back(std::nextafter(std::pow(10.0, static_cast<int>(random() % 40) - 20),
                                        (random() & 1) ? 0.0 : 1e300));
    }
    return values;
}

// Runs each value through two formatters that differ only in stdioPrint, so any difference in text
// comes from the printing path. Four variants, six types and thirteen precisions make 312 pairs,
// each with up to about 6,000 values; a longer value list multiplies the running time accordingly.
TEST(FormatNumberTest, ToCharsGivesTheTextsOfPrintfInEveryTypeAndPrecision) {
    const FormatVariant variants[] = {FormatVariants::Calculator(), FormatVariants::MatrixPlain(),
                                      FormatVariants::Statistics(), FormatVariants::Converter()};
    const std::vector<double> values = DifferentialValues();
    for (FormatVariant variant : variants) {
        FormatVariant reference = variant;
        reference.stdioPrint = true;
        for (int type = 0; type <= 5; ++type) {
            for (int precision = 0; precision <= 12; ++precision) {
                CNumberFormat fast(variant);
                CNumberFormat slow(reference);
                fast.m_displayType = slow.m_displayType = type;
                fast.m_precision = slow.m_precision = precision;
                for (double v : values) {
                    const std::string expected = slow.FormatNumber(v);
                    // ASSERT stops at the first difference; with EXPECT one fault could print a
                    // message for each of a great many combinations.
                    ASSERT_EQ(fast.FormatNumber(v), expected)
                        << "type " << type << " precision " << precision << " value "
                        << testing::PrintToString(v);
                    // Compared separately because in the Converter variant m_plainText is the text
                    // without commas, not the returned one.
                    ASSERT_EQ(fast.m_plainText, slow.m_plainText);
                }
            }
        }
    }
}

// Base mode 2 is hexadecimal, 3 binary and 4 octal; 1 and the unknown 7 show the number in
// decimal.
struct BaseCase {
    const char* name;
    int baseMode;
    double value;
    const char* expected;
};

void PrintTo(const BaseCase& c, std::ostream* os) {
    *os << c.name;
}

class BaseStep : public testing::TestWithParam<BaseCase> {};

TEST_P(BaseStep, ShowsDigits) {
    CNumberFormat format(FormatVariants::Calculator());
    // Type 2 makes the decimal rows easy to tell from digits in another base. The precision is
    // left at its default, which is why 12345 shows seven decimals there.
    format.m_displayType = 2;
    format.m_baseMode = GetParam().baseMode;
    EXPECT_EQ(format.FormatNumber(GetParam().value), GetParam().expected);
}

// The value is cut toward zero and its low 32 bits are shown, negative numbers in two's
// complement: -2.9 becomes -2 and then FFFFFFFE. Higher bits are lost, so 1099511627781, which is
// 2^40 + 5, shows as 5 and 2^32 shows as 0.
const BaseCase kBases[] = {
    {"Hex255", 2, 255, "FF"},
    {"HexMinusOne", 2, -1, "FFFFFFFF"},
    {"HexTruncates", 2, 2.9, "2"},
    {"HexTruncatesTowardZero", 2, -2.9, "FFFFFFFE"},
    {"HexTwoTo32", 2, 4294967296.0, "0"},
    {"HexTwoTo31", 2, 2147483648.0, "80000000"},
    {"HexWraps", 2, 1099511627781.0, "5"},
    {"HexNegativeZero", 2, -0.0, "0"},
    {"HexHuge", 2, 1e300, "0"},
    {"Bin5", 3, 5, "101"},
    {"BinMinusOne", 3, -1, "11111111111111111111111111111111"},
    {"Oct8", 4, 8, "10"},
    {"OctMinusOne", 4, -1, "37777777777"},
    {"DecimalUsesDisplayType", 1, 12345, "1.2345000e+004"},
    {"UnknownBaseIsDecimal", 7, 12345, "1.2345000e+004"},
};
INSTANTIATE_TEST_SUITE_P(Calculator, BaseStep, testing::ValuesIn(kBases));

// Base mode 2 would turn 255 into FF; the Statistics variant leaves it in decimal.
TEST(FormatVariantsTest, OnlyTheCalculatorHasBases) {
    CNumberFormat format(FormatVariants::Statistics());
    format.m_displayType = 0;
    format.m_baseMode = 2;
    EXPECT_EQ(format.FormatNumber(255), "255");
}

// The Converter variant ignores type 1 and precision 2: all three decimals of 1234567.891 remain,
// and commas are added although the type is not 3.
TEST(FormatVariantsTest, ConverterKeepsTextBeforePunctuation) {
    CNumberFormat format(FormatVariants::Converter());
    format.m_displayType = 1;
    format.m_precision = 2;
    EXPECT_EQ(format.FormatNumber(1234567.891), "1,234,567.891");
    // m_plainText belongs to the latest FormatNumber call, so this check has to follow its own
    // call directly.
    EXPECT_EQ(format.m_plainText, "1234567.891");
    EXPECT_EQ(format.FormatNumber(1e13), "1.000000000000e+013");
    EXPECT_EQ(format.m_plainText, "1.000000000000e+013");
    EXPECT_EQ(format.FormatNumber(0.5), "0.5");
    EXPECT_EQ(format.m_plainText, "0.5");
}

TEST(FormatVariantsTest, OtherInstancesPlainTextIsTheResult) {
    CNumberFormat format(FormatVariants::Calculator());
    format.m_displayType = 3;
    EXPECT_EQ(format.FormatNumber(1234567.891), "1,234,567.891");
    EXPECT_EQ(format.m_plainText, "1,234,567.891");
}

// The bases are included because converting infinity or NaN to an integer is undefined in C++; the
// out-of-range text has to win over base and type alike.
TEST(FormatNumberTest, NonFiniteIsOutOfRangeEverywhere) {
    const std::vector<FormatVariant> variants = {
        FormatVariants::Calculator(),   FormatVariants::MatrixFull(), FormatVariants::MatrixPlain(),
        FormatVariants::MatrixEngine(), FormatVariants::Statistics(), FormatVariants::GraphFull(),
        FormatVariants::GraphPlain(),   FormatVariants::Converter()};
    const double values[] = {std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    for (size_t i = 0; i < variants.size(); ++i) {
        for (int type = 0; type <= 5; ++type) {
            for (int base = 1; base <= 4; ++base) {
                for (double v : values) {
                    SCOPED_TRACE(testing::Message() << "variant " << i << " type " << type
                                                    << " base " << base << " value " << v);
                    // A new formatter is needed for each value: m_errorText is not cleared by
                    // later calls, so with a shared one the check below would pass on the text
                    // left by the first value.
                    CNumberFormat format(variants[i]);
                    format.m_displayType = type;
                    format.m_baseMode = base;
                    EXPECT_EQ(format.FormatNumber(v), "Out of range(overflow or underflow)");
                    EXPECT_EQ(format.m_errorText, kOutOfRangeText);
                }
            }
        }
    }
}

// A successful call returns its own text but does not reset m_errorText. Code that reads the field
// after several calls learns that one of them failed, not which.
TEST(FormatNumberTest, ErrorTextStaysUntilTheOwnerClearsIt) {
    CNumberFormat format;
    EXPECT_EQ(format.m_errorText, "");
    format.FormatNumber(std::numeric_limits<double>::infinity());
    EXPECT_EQ(format.FormatNumber(5), "5");
    EXPECT_EQ(format.m_errorText, kOutOfRangeText);
}

// A precision of -3 counts as 0 and 40 as 12. With no decimals 2.5 is an exact tie and prints as
// 2, the even neighbour, as printf does.
TEST(FormatNumberTest, PrecisionOutsideRangeIsClamped) {
    EXPECT_EQ(Show(FormatVariants::Calculator(), 1, -3, 2.5), "2");
    EXPECT_EQ(Show(FormatVariants::Calculator(), 1, 40, 0.5), "0.500000000000");
}

struct AutoCase {
    const char* name;
    double value;
    int nineRun;
    int expected;
};

void PrintTo(const AutoCase& c, std::ostream* os) {
    *os << c.name;
}

class AutoDecimalsTest : public testing::TestWithParam<AutoCase> {};

TEST_P(AutoDecimalsTest, CountsDecimals) {
    EXPECT_EQ(AutoDecimals(GetParam().value, GetParam().nineRun), GetParam().expected);
}

// The count is what remains after noise and trailing zeros are gone: pi gives 11 because its
// twelfth decimal rounds to 0. The row NineRun gives 1, which is why that value shows as 3.0,
// while the two combinations give 0 and show no point. Infinity has to return 0 as well.
const AutoCase kAutoDecimals[] = {
    {"TenthPlusFifth", kTenthPlusFifth, 4, 1},
    {"OneThird", 1.0 / 3, 4, 12},
    {"Pi", std::numbers::pi, 4, 11},
    {"Whole", 5, 4, 0},
    {"TenToMinus5", 1e-5, 4, 5},
    {"NineRun", 2.9999999999999, 4, 1},
    {"NineRunBelowThreshold", 0.103456789999, 5, 12},
    {"NineRunAtThreshold", 0.103456789999, 4, 8},
    {"ZeroEndsNineRun", 1.0 / 11, 4, 12},
    {"IsolatedDigit", 0.5000000000003, 4, 1},
    {"Combination100C2", k100C2, 4, 0},
    {"Combination52C5", k52C5, 4, 0},
    {"QuarterOffIn17thDigit", kQuarterOff17th, 4, 2},
    {"Infinite", std::numeric_limits<double>::infinity(), 4, 0},
    {"Huge", 1.7e308, 4, 0},
};
INSTANTIATE_TEST_SUITE_P(Rows, AutoDecimalsTest, testing::ValuesIn(kAutoDecimals));

// The second argument is the first decimal place to drop, not the number of places kept: 3 keeps
// two decimals, so 0.125 becomes 0.13, and 1 keeps none. Ties go away from zero here, unlike the
// fixed form above, which prints 2.5 as 2.
TEST(RoundToDecimalsTest, RoundsHalfAwayFromZero) {
    EXPECT_DOUBLE_EQ(RoundToDecimals(2.5, 1), 3.0);
    EXPECT_DOUBLE_EQ(RoundToDecimals(-2.5, 1), -3.0);
    EXPECT_DOUBLE_EQ(RoundToDecimals(0.125, 3), 0.13);
    EXPECT_DOUBLE_EQ(RoundToDecimals(-0.125, 3), -0.13);
    EXPECT_DOUBLE_EQ(RoundToDecimals(1.2345, 3), 1.23);
    EXPECT_DOUBLE_EQ(RoundToDecimals(2.9999999999999, 13), 3.0);
    EXPECT_DOUBLE_EQ(RoundToDecimals(0.0, 5), 0.0);
}

struct TextCase {
    const char* name;
    const char* input;
    const char* expected;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class PunctuateTest : public testing::TestWithParam<TextCase> {};

TEST_P(PunctuateTest, InsertsSeparators) {
    EXPECT_EQ(PunctuateThousands(GetParam().input), GetParam().expected);
}

// The sign must not count as a digit: "-100000" has six digits, and counting the minus would put a
// comma straight after it. Digits after the point are left alone however many there are.
const TextCase kPunctuate[] = {
    {"Millions", "1234567.891", "1,234,567.891"},
    {"Negative", "-1234.5", "-1,234.5"},
    {"NegativeSixDigits", "-100000", "-100,000"},
    {"SixDigits", "123456", "123,456"},
    {"Thousand", "1000", "1,000"},
    {"ThreeDigits", "999", "999"},
    {"DecimalsUntouched", "12.34567", "12.34567"},
    {"Empty", "", ""},
};
INSTANTIATE_TEST_SUITE_P(Rows, PunctuateTest, testing::ValuesIn(kPunctuate));

class PadExponentTest : public testing::TestWithParam<TextCase> {};

TEST_P(PadExponentTest, PadsToThreeDigits) {
    EXPECT_EQ(PadExponent(GetParam().input), GetParam().expected);
}

// The exponent is filled up to three digits, and its sign and the case of its letter are kept.
// Longer exponents and texts without one pass unchanged.
const TextCase kPad[] = {
    {"Positive", "1.2345e+04", "1.2345e+004"},
    {"NegativeUpper", "1.2345E-04", "1.2345E-004"},
    {"OneDigit", "1e+5", "1e+005"},
    {"ThreeDigits", "1e+100", "1e+100"},
    {"NoExponent", "12.5", "12.5"},
};
INSTANTIATE_TEST_SUITE_P(Rows, PadExponentTest, testing::ValuesIn(kPad));

TEST(FormatHelpersTest, PrintfForms) {
    EXPECT_EQ(FormatFixed(2.5, 4), "2.5000");
    // FormatFixed does not turn to exponent form by itself: 1e300 comes out with all its 301
    // digits.
    EXPECT_EQ(FormatFixed(1e300, 0).size(), 301u);
    EXPECT_EQ(FormatExpo(12345, 4), "1.2345e+004");
    EXPECT_EQ(FormatExpo(-1e-300, 2), "-1.00e-300");
}

TEST(FormatHelpersTest, FormatInBase) {
    EXPECT_EQ(FormatInBase(255, 16), "FF");
    EXPECT_EQ(FormatInBase(-1, 16), "FFFFFFFF");
    // The smallest int32_t has no positive counterpart, so its digits cannot be found by negating
    // it first.
    EXPECT_EQ(FormatInBase(std::numeric_limits<int32_t>::min(), 16), "80000000");
    EXPECT_EQ(FormatInBase(5, 2), "101");
    EXPECT_EQ(FormatInBase(0, 2), "0");
    EXPECT_EQ(FormatInBase(10, 8), "12");
}

}  // namespace
