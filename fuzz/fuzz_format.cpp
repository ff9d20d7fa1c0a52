/*
 * Builds a double and the format settings from arbitrary bytes and aborts when the formatted text
 * breaks a rule. Neither text may be empty, the out-of-range text must appear exactly when the
 * value is not finite, and zero may not carry a minus sign. The helper functions then run with
 * their results unused, so there only a crash or a sanitizer report counts.
 */
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "format/NumberFormat.h"

// Input: 8 bytes of a double, then display type, precision, variant and number base.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8) {
        return 0;
    }
    double v = 0;
    // Copied byte by byte because the input need not be aligned for a double; any bit pattern can
    // come out, NaN and infinities included.
    std::memcpy(&v, data, sizeof v);
    // Settings past the end of the input read as 0, so eight bytes are enough for a full run.
    auto byte = [&](size_t i) { return i < size ? data[i] : uint8_t{0}; };

    FormatVariant (*const variants[])() = {
        FormatVariants::Calculator,   FormatVariants::MatrixFull, FormatVariants::MatrixPlain,
        FormatVariants::MatrixEngine, FormatVariants::Statistics, FormatVariants::GraphFull,
        FormatVariants::GraphPlain,   FormatVariants::Converter};
    // The remainder picks the variant: a byte of 11 gives 11 % 8 = 3, the MatrixEngine one.
    CNumberFormat format(variants[byte(10) % 8]());
    format.m_displayType = byte(8) % 6;
    format.m_precision = byte(9) % 13;
    format.m_baseMode = byte(11) % 4 + 1;

    std::string text = format.FormatNumber(v);
    if (text.empty() || format.m_plainText.empty()) {
        std::abort();
    }
    if (std::isfinite(v) != (text != kOutOfRangeText)) {
        std::abort();
    }
    // Negative zero also compares equal to 0, so it too must print without its sign.
    if (v == 0 && text.find('-') != std::string::npos) {
        std::abort();
    }

    // The helpers on their own, with the value's own text.
    AutoDecimals(v, 4 + byte(12) % 2);
    // The cast makes the number of decimals run from -128 to 127, so negative counts are tried as
    // well.
    RoundToDecimals(v, static_cast<int8_t>(byte(13)));
    PunctuateThousands(text);
    PadExponent(FormatExpo(v, byte(9) % 13));
    FormatFixed(v, byte(9) % 13);
    return 0;
}
