#pragma once

#include <cstdint>
#include <string>

// Shown (and kept as the error text) for a value that cannot be displayed.
extern const char* const kOutOfRangeText;  // "Out of range(overflow or underflow)"

// The display types, as the store keeps them ("Config"/"Display Type") and as m_displayType
// holds them; any other number formats as Engineering.
namespace DisplayType {
inline constexpr int kFloating = 0;
inline constexpr int kFixed = 1;
inline constexpr int kScientific = 2;
inline constexpr int kCurrency = 3;
inline constexpr int kEngineering = 4;
}  // namespace DisplayType

// What sets one owner's formatting apart from the others.
struct FormatVariant {
    bool floatingOnly = false;   // always display type 0, whatever m_displayType says
    int exponentPrecision = -1;  // decimals of the exponent form in types 0 and 3; -1: m_precision
    int nineRun = 4;             // a run of this many nines after the point is rounded away
    bool baseStep = false;       // HEX/BIN/OCT output by m_baseMode
    bool currencyOnly = false;   // always type 3; m_plainText keeps the text before punctuation
    // The C library's printf and strtod instead of std::to_chars and from_chars: the same texts,
    // slower; the reference a test compares every display type and precision against.
    bool stdioPrint = false;
};

namespace FormatVariants {
FormatVariant Calculator();
FormatVariant MatrixFull();
FormatVariant MatrixPlain();
FormatVariant MatrixEngine();
FormatVariant Statistics();
FormatVariant GraphFull();
FormatVariant GraphPlain();
FormatVariant Converter();  // exponent precision 12; the opener may change it
}  // namespace FormatVariants

// One owner's number-to-text conversion, bound to that owner's display settings.
class CNumberFormat {
public:
    explicit CNumberFormat(FormatVariant variant = FormatVariants::Calculator());

    FormatVariant m_variant;
    int m_displayType = DisplayType::kCurrency;  // a DisplayType
    int m_precision = 7;                         // 0..12 (values outside are clamped)
    int m_baseMode = 1;                          // a BaseMode; only with m_variant.baseStep
    std::string m_errorText;  // set to kOutOfRangeText on a non-finite value; the owner clears it
    std::string m_plainText;  // currencyOnly: the text before PunctuateThousands; else the result

    std::string FormatNumber(double v);
};

// Decimals (0..13) that show v without binary noise; v is first rounded to 15 significant digits.
int AutoDecimals(double v, int nineRun);
// The Floating Point text of v: "0", fixed(AutoDecimals) of v itself, or the exponent form with
// exponentPrecision decimals beyond 10^12 and below 10^-12; kOutOfRangeText when v is not finite.
// Every Floating Point instance and the matrix cells' storage form (precision 12, nine run 4)
// share it.
std::string FormatFloatingPoint(double v, int exponentPrecision, int nineRun);
// v rounded half away from zero to n-1 decimals.
double RoundToDecimals(double v, int n);
// "," between groups of three integer digits: -1234567.5 -> -1,234,567.5.
std::string PunctuateThousands(const std::string& text);
// Upper-case digits of the 32-bit pattern of n, no sign or prefix; radix 2..16 (else 10).
std::string FormatInBase(int32_t n, int radix);
// printf "%.*f".
std::string FormatFixed(double v, int decimals);
// printf "%.*e" with the exponent padded to at least three digits.
std::string FormatExpo(double v, int decimals);
// Pads the exponent of an e or E form to at least three digits: 1.2345e+04 -> 1.2345e+004.
std::string PadExponent(std::string text);
