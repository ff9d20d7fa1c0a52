/*
 * Holds the constant unit data of the converter and hands it out by category position. A size says
 * how many reference units one of the unit is, so two entries of the same table convert by the
 * ratio of their sizes, and the reference itself has size 1. Tables are returned as views of
 * static arrays, which stay valid for the whole run and are not copied. The position of a category
 * ties together its name, its table and the constants in the header, so a reordering has to be
 * made in each of these places.
 */
#include "converter/UnitTables.h"

namespace {

// 01. Area
constexpr UnitDef kArea[] = {
    {"Acres", 4046.8564224},
    {"Ares", 100.0},
    {"Circular Inches", 0.000506707479},
    {"Hectares", 10000.0},
    {"Roods", 1011.7141056},
    {"Square Centimeters", 0.0001},
    {"Square Feet", 0.09290304},
    {"Square Inches", 0.00064516},
    {"Square Kilometers", 1000000.0},
    {"Square Meters", 1.0},
    {"Square Miles", 2589988.110336},
    {"Square Millimeters", 1e-06},
    {"Square Yards", 0.83612736},
    {"Squares", 9.290304},
    {"Townships", 93239571.972},
};
// 02. Bit and Bytes
constexpr UnitDef kBitsAndBytes[] = {
    {"Bits", 0.125},
    {"Bytes", 1.0},
    {"Kilobits", 128.0},
    {"Kilobytes", 1024.0},
    {"Megabits", 131072.0},
    {"Megabytes", 1048576.0},
    {"Gigabits", 134217728.0},
    {"Gigabytes", 1073741824.0},
    {"Terabits", 137438953472.0},
    {"Terabytes", 1099511627776.0},
    {"Petabits", 140737488355328.0},
    {"Petabytes", 1125899906842624.0},
    {"Exabits", 1.4411518807585587e+17},
    {"Exabytes", 1.152921504606847e+18},
};
// 03. Density
constexpr UnitDef kDensity[] = {
    {"Grains/Gallon (UK)", 1.4253948343691203e-05},
    {"Grains/Gallon (US)", 1.7118011571775823e-05},
    {"Grams/Cubic Centimeters", 1.0},
    {"Grams/Liter", 0.001},
    {"Grams/Milliliters", 1.0},
    {"Kilograms/Cubic Meters", 0.001},
    {"Kilograms/Liter", 1.0},
    {"Megagrams/Cubic Meter", 1.0},
    {"Milligrams/Milliliter", 0.001},
    {"Milligrams/Liter", 1e-06},
    {"Ounches/Cubic Inch", 1.729994044},
    {"Ounches/Gallon (UK)", 0.006236023},
    {"Ounches/Gallon (US)", 0.007489152},
    {"Pounds/Cubic Inch", 27.679904},
    {"Pounds/Cubic Foot", 0.016018463},
    {"Pounds/Gallon (UK)", 0.099776373},
    {"Pounds/Gallon (US)", 0.119826427},
    {"Slugs/Cubic Foot", 0.5153788183931961},  // 14.59390294 kg per 0.028316846592 m3, in g/cm3
    {"Tonnes/Cubic Meter", 1.0},
    {"Tons (UK)/Cubic Yard", 1.328939184},
    {"Tons (US)/Cubic Yard", 1.186552843},
};
// 04. Energy (Work)
constexpr UnitDef kEnergy[] = {
    {"BTUs", 1055.056},
    {"Calories", 4.1868},
    {"Calories (Food)", 4186.0},
    {"Electron Volts", 1.60219e-19},
    {"Ergs", 1e-07},
    {"Foot Pounds-Force", 1.355817},
    {"Foot Poundals", 0.04214},
    {"Gigajoules", 1000000000.0},
    {"Horsepower Hours", 2684520.0},
    {"Joules", 1.0},
    {"Kilocalories", 4186.8},
    {"Kilojoules", 1000.0},
    {"Kilowatt Hours", 3600000.0},
    {"Megajoules", 1000000.0},
    {"Newton Meters", 1.0},
    {"Therms", 105500000.0},
    {"Watt Seconds", 1.0},
    {"Watt Hours", 3600.0},
};
// 05. Flow Rate (By Volume)
constexpr UnitDef kFlowRate[] = {
    {"Barrels/Day", 1.840130728333333e-06},
    {"Barrels/Hour", 4.416313748e-05},
    {"Barrels/Minute", 0.0026497882488},
    {"Cubic Feet/Hour", 7.86579072e-06},
    {"Cubic Feet/Minute", 0.0004719474432},
    {"Cubic Inches/Minute", 2.731177333333333e-07},
    {"Cubic Inches/Second", 1.6387064e-05},
    {"Cubic Metres/Day", 1.1574074074074073e-05},
    {"Cubic Metres/Hour", 0.0002777777777777778},
    {"Cubic Metres/Minute", 0.016666666666666666},
    {"Cubic Metres/Second", 1.0},
    {"Cubic Yards/Day", 8.84901456e-06},
    {"Cubic Yards/Hour", 0.00021237634944},
    {"Gallons(UK)/Day", 5.26167824074074e-08},
    {"Gallons(UK)/Hour", 1.262802777777778e-06},
    {"Gallons(UK)/Minute", 7.576816666666667e-05},
    {"Gallons(US)/Day", 4.38126383888889e-08},
    {"Gallons(US)/Hour", 1.05150327333333e-06},
    {"Gallons(US)/Minute", 6.30901964e-05},
    {"Litres/Day", 1.1574074074074074e-08},
    {"Litres/Hour", 2.7777777777777776e-07},
    {"Litres/Minute", 1.6666666666666667e-05},
    {"Litres/Second", 0.001},
};
// 06. Force
constexpr UnitDef kForce[] = {
    {"Dynes", 1e-05},
    {"Kilograms Force", 9.80665},
    {"Kilonewtons", 1000.0},
    {"Kips", 4448.222},
    {"Meganewtons", 1000000.0},
    {"Newtons", 1.0},
    {"Poundals", 0.138255},
    {"Pounds Force", 4.448222},
    {"Tonnes Force", 9806.65},
    {"Tons Force (UK)", 9964.016},
    {"Tons Force (US)", 8896.443},
};
// 07. Length
constexpr UnitDef kLength[] = {
    {"AU", 149598550000.0},   {"Barleycorns", 0.008467},
    {"Cables", 182.88},       {"Centimeters", 0.01},
    {"Chains", 20.1168},      {"Decimeters", 0.1},
    {"Ells(UK)", 1.143},  // 45 inches
    {"Ems(pica)", 0.0042333}, {"Fathoms", 1.8288},
    {"Feet", 0.3048},         {"Furlongs", 201.168},
    {"Hands", 0.1016},  // four inches
    {"Hectometers", 100.0},   {"Inches", 0.0254},
    {"Kilometers", 1000.0},   {"Light years", 9460500000000000.0},
    {"Meters", 1.0},          {"Micrometers", 1e-06},
    {"Miles", 1609.344},      {"Millimeters", 0.001},
    {"Nanometers", 1e-09},    {"Parsecs", 3.085677e+16},
    {"Picometers", 1e-12},    {"Yards", 0.9144},
};
// 08. Mass and Weight
constexpr UnitDef kMass[] = {
    {"Carats", 0.0002},
    {"Grains", 6.479891e-05},
    {"Grams", 0.001},
    {"Hudredweights", 45.359237},
    {"Kilograms", 1.0},
    {"Ounces", 0.028349523125},
    {"Ounces(troy)", 0.0311034768},
    {"Pounds", 0.45359237},
    {"Pounds(troy)", 0.3732417216},
    {"Solar masses", 1.989e+30},
    {"Slugs", 14.593903},
    {"Stones", 6.35029318},
    {"Tons", 907.18474},
    {"Tonnes", 1000.0},
};
// 09. Power
constexpr UnitDef kPower[] = {
    {"BTU/Hour", 0.293071},
    {"BTU/Minute", 17.584267},
    {"BTU/Second", 1055.056},
    {"Calories/Hour", 0.001163000308},
    {"Calories/Minute", 0.069780018},
    {"Calories/Second", 4.1868},  // the calorie of the Energy table
    {"Gigawatts", 1000000000.0},
    {"Horsepowers (electric)", 746.0},
    {"Horsepowers (metric)", 735.499},
    {"Watts", 1.0},
    {"Joules/Hour", 0.0002777777777777778},
    {"Joules/Minute", 0.016666666666666666},
    {"Joules/Second", 1.0},
    {"Kilocalories/Hour", 1.162993545},
    {"Kilocalories/Minute", 69.78},   // 4186.8 / 60
    {"Kilocalories/Second", 4186.8},  // 1000 calories a second
    {"Kilowatts", 1000.0},
    {"Megawatts", 1000000.0},
};
// 10. Pressure and Stress
constexpr UnitDef kPressure[] = {
    {"Atmospheres", 101325.0},
    {"Bars", 100000.0},
    {"Centimeters Mercury", 1333.22},
    {"Centimeters Water", 98.0665},
    {"Feet/Water", 2989.06692},
    {"Hectopascals", 100.0},
    {"Inches/Water", 249.08891},
    {"Inches/Mercury", 3386.388},
    {"Kilogram/Sq Centimeter", 98066.5},
    {"Kilogram/Sq Meter", 9.80665},
    {"Kilopascals", 1000.0},
    {"Kips/Sq Inch", 6894760.0},
    {"Meganewtons/Sq Meter", 1000000.0},
    {"Meters/Water", 9806.65},
    {"Millibars", 100.0},
    {"Millimeters/Mercury", 133.322},
    {"Millimeters/Water", 9.80665},
    {"Newtons/Sq Centimeter", 10000.0},
    {"Newtons/Sq Meter", 1.0},
    {"Newtons/Sq Millimeter", 1000000.0},
    {"Pascals", 1.0},
    {"Pounds/Sq Foot", 47.88},
    {"Pounds/Sq Inch", 6894.757},
    {"Poundals/Sq Foot", 1.488163943569554},  // 0.138254954376 N on 0.09290304 m2
    {"Tons (UK)/Sq Foot", 107251.0},
    {"Tons (US)/Sq Foot", 95760.0},
};
// 11. Speed
constexpr UnitDef kSpeed[] = {
    {"Centimeters/Minute", 0.00016666666666666666},
    {"Feet/Hour", 8.466683600033866e-05},
    {"Feet/Minute", 0.00508},
    {"Feet/Second", 0.3048},
    {"Inches/Minute", 0.0004233341800016934},
    {"Kilometers/Hour", 0.2777777777777778},
    {"Kilometers/Second", 1000.0},
    {"Knots", 0.514444},
    {"Mach", 340.2933},
    {"Meters/Hour", 0.0002777777777777778},
    {"Meters/Minute", 0.016666666666666666},
    {"Meters/Second", 1.0},
    {"Miles/Hour", 0.44704},
    {"Miles/Minute", 26.8224},
    {"Miles/Second", 1609.344},
    {"Speed Of Light", 299790000.0},
    {"Yards/Hour", 0.000254000508001016},
    {"Yards/Minute", 0.01524},
    {"Yards/Second", 0.9144},
};
// 13. Torque
constexpr UnitDef kTorque[] = {
    {"Gramf Cm", 9.80665e-05},
    {"Kgf Cm", 0.0980665},
    {"Kgf Metres", 9.80665},
    {"Kilonewton Metres", 1000.0},
    {"Lbf Feet", 1.3558179483314003},
    {"Lbf Inches", 0.1129848290276167},
    {"Newton Metres", 1.0},
    {"Ozf Inches", 0.0070615518142260435},
    {"Poundal Feet", 0.0421401100938048},
    {"Ton(UK)f Feet", 3037.032204262337},
    {"Ton(US)f Feet", 2711.635896662801},
    {"Tonnef Metres", 9806.65},
};
// 14. Volume
constexpr UnitDef kVolume[] = {
    {"Barrels(Oil)", 158.987294928},
    {"Bushels(UK)", 36.36872},
    {"Bushels(US)", 35.23907016688},
    {"Cubic Centimeters", 0.001},
    {"Cubic Feet", 28.316846592},
    {"Cubic Inches", 0.016387064},
    {"Cubic Meters", 1000.0},
    {"Cubic Millimeters", 1e-06},
    {"Cubic Yards", 764.554857984},
    {"Gallons (UK)", 4.54609},
    {"Gallons, dry (US)", 4.40488377086},
    {"Gallons, liquid (US)", 3.785411784},
    {"Liters", 1.0},
    {"Milliliters", 0.001},
    {"Pints (UK)", 0.56826125},
    {"Pints, dry (US)", 0.5506104713575},
    {"Pints, liquid (US)", 0.473176473},
    {"Quarts (UK)", 1.1365225},
    {"Quarts, dry (US)", 1.101220942715},
    {"Quarts, liquid (US)", 0.946352946},
};

// The order is part of the contract: the position of an entry is the conversion number that
// ConvertTemperature switches on, so "Fahrenheit -> Celsius" at position 2 has to stay its case 2.
// The size of 1.0 is a filler, since temperatures need an offset as well as a factor and the
// converter does not multiply by it. The names need the exact " -> " form, because
// SplitConversionName cuts them there to label the two values.
constexpr UnitDef kTemperature[] = {
    {"Celsius -> Fahrenheit", 1.0}, {"Celsius -> Kelvin", 1.0}, {"Fahrenheit -> Celsius", 1.0},
    {"Fahrenheit -> Kelvin", 1.0},  {"Kelvin -> Celsius", 1.0}, {"Kelvin -> Fahrenheit", 1.0},
};

// Indexed by category position, while the number in the text is one higher: position 11 reads "12.
// Temperature". The array bound is kCount, so a surplus name does not compile, but a missing one
// would leave a null pointer at the end. Adding a category therefore means changing kCount, this
// list and the switch in BuiltInUnits together.
constexpr const char* kCategoryNames[Category::kCount] = {
    "01. Area",
    "02. Bit and Bytes",
    "03. Density",
    "04. Energy (Work)",
    "05. Flow Rate (By Volume)",
    "06. Force",
    "07. Length",
    "08. Mass and Weight",
    "09. Power",
    "10. Pressure and Stress",
    "11. Speed",
    "12. Temperature",
    "13. Torque",
    "14. Volume",
    "15. User Define",
};

}  // namespace

const char* CategoryName(int category) {
    // Both ends are tested because the position is a signed int. The last valid position is 14,
    // and -1, the converter's state before a category is loaded, gives nullptr.
    if (category < 0 || category >= Category::kCount) {
        return nullptr;
    }
    return kCategoryNames[category];
}

// The case numbers are positions in the category list, one less than the numbers in the table
// headings above. The span takes its length from the array, so a unit added to a table is picked
// up without a separate count. Callers copy the entries if they need to change them.
std::span<const UnitDef> BuiltInUnits(int category) {
    switch (category) {
        // Reference is the square meter: a square mile is 2589988.110336 / 4046.8564224 = 640
        // acres.
        case 0:
            return kArea;
        // Reference is the byte, and the prefixes step by 1024, not 1000: a kilobit is 1024 / 8 =
        // 128 bytes.
        case 1:
            return kBitsAndBytes;
        // Reference is the gram per cubic centimeter, which equals a kilogram per liter, so both
        // have size 1.
        case 2:
            return kDensity;
        // Reference is the joule: a kilowatt hour is 3600000 / 1000000 = 3.6 megajoules.
        case 3:
            return kEnergy;
        // Reference is the cubic meter per second, so sizes per minute are divided by 60: a liter
        // per minute is 0.001 / 60.
        case 4:
            return kFlowRate;
        // Reference is the newton.
        case 5:
            return kForce;
        // Reference is the meter: a mile is 1609.344 / 0.3048 = 5280 feet.
        case 6:
            return kLength;
        // Reference is the kilogram, not the gram, so a gram has size 0.001.
        case 7:
            return kMass;
        // Reference is the watt, a joule per second, so a joule per hour has size 1 / 3600.
        case 8:
            return kPower;
        // Reference is the pascal, which is a newton per square meter: a bar is 100000 / 100 =
        // 1000 millibars.
        case 9:
            return kPressure;
        // Reference is the meter per second: 36 kilometers per hour is 36 * 1000 / 3600 = 10.
        case 10:
            return kSpeed;
        // Position 11 is skipped, since temperatures have no common factor and come from
        // TemperatureConversions. The reference of this table is the newton meter.
        case 12:
            return kTorque;
        case 13:
            // Reference is the liter, not the cubic meter, so a cubic meter has size 1000.
            return kVolume;
        // Positions 11 and 14 end here along with values outside the list. An empty span lets a
        // caller loop over the result without testing the position first.
        default:
            return {};
    }
}

// Kept apart from BuiltInUnits because these entries are whole conversions rather than units:
// picking two of them as input and output would have no meaning.
std::span<const UnitDef> TemperatureConversions() {
    return kTemperature;
}
