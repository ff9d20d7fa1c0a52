#include "format/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "format/BaseMode.h"
#include "format/Int32.h"

const char* const kOutOfRangeText = "Out of range(overflow or underflow)";

namespace FormatVariants {
FormatVariant Calculator() {
    FormatVariant v;
    v.baseStep = true;
    return v;
}
FormatVariant MatrixFull() {
    return FormatVariant{};
}
FormatVariant MatrixPlain() {
    FormatVariant v;
    v.floatingOnly = true;
    v.exponentPrecision = 12;
    return v;
}
FormatVariant MatrixEngine() {
    return MatrixPlain();
}
FormatVariant Statistics() {
    FormatVariant v;
    v.nineRun = 5;
    return v;
}
FormatVariant GraphFull() {
    return Statistics();
}
FormatVariant GraphPlain() {
    FormatVariant v = MatrixPlain();
    v.nineRun = 5;
    return v;
}
FormatVariant Converter() {
    FormatVariant v;
    v.currencyOnly = true;
    v.exponentPrecision = 12;
    v.nineRun = 5;
    return v;
}
}  // namespace FormatVariants

namespace {

// Holds "%.13f" of the largest double (309 integer digits) with room to spare.
constexpr int kBufSize = 400;

int ClampPrecision(int p) {
    return p < 0 ? 0 : (p > 12 ? 12 : p);
}

// Where the exponent digits of an e/E form start and how many zeros bring them to three.
size_t ExponentPadding(const char* s, size_t len, size_t* pos) {
    const void* e = std::memchr(s, 'e', len);
    if (e == nullptr) {
        e = std::memchr(s, 'E', len);
    }
    if (e == nullptr) {
        return 0;
    }
    size_t i = static_cast<size_t>(static_cast<const char*>(e) - s) + 1;
    if (i < len && (s[i] == '+' || s[i] == '-')) {
        ++i;
    }
    size_t digits = 0;
    while (i + digits < len && s[i + digits] >= '0' && s[i + digits] <= '9') {
        ++digits;
    }
    *pos = i;
    return digits == 0 || digits >= 3 ? 0 : 3 - digits;
}

// The texts come from std::to_chars, which writes what printf's "%.*f", "%.*e" and "%.*g" write
// in the "C" locale, and are read back with std::from_chars, which rounds as strtod does; with
// stdio the C library's own functions are used (the reference a test holds them to).
int Chars(char* buf, size_t size, double v, std::chars_format format, int precision) {
    const std::to_chars_result r = std::to_chars(buf, buf + size - 1, v, format, precision);
    *r.ptr = '\0';
    return static_cast<int>(r.ptr - buf);
}

double ReadDouble(const char* text, size_t length, bool stdio) {
    if (stdio) {
        return std::strtod(text, nullptr);
    }
    double v = 0;
    std::from_chars(text, text + length, v);
    return v;
}

// Buffers handed to these are kBufSize long and the values in range, so nothing is cut off.
int PrintFixed(char* buf, double v, int decimals, bool stdio) {
    if (!stdio) {
        return Chars(buf, kBufSize, v, std::chars_format::fixed, decimals);
    }
    int n = std::snprintf(buf, kBufSize, "%.*f", decimals, v);
    return n < kBufSize ? n : kBufSize - 1;
}

int PrintExpo(char* buf, double v, int decimals, bool stdio) {
    size_t len =
        stdio
            ? static_cast<size_t>(std::snprintf(buf, kBufSize, "%.*e", decimals, v))
            : static_cast<size_t>(Chars(buf, kBufSize, v, std::chars_format::scientific, decimals));
    size_t pos = 0;
    size_t pad = ExponentPadding(buf, len, &pos);
    if (pad > 0 && len + pad < kBufSize) {
        std::memmove(buf + pos + pad, buf + pos, len - pos + 1);
        std::memset(buf + pos, '0', pad);
        len += pad;
    }
    return static_cast<int>(len);
}

// v is already rounded to 15 significant digits and g is its "%.15g" text. Sets *fromText when
// g itself is the fixed(result) text, which spares the caller a print.
int AutoDecimalsOf(double v, const char* g, int nineRun, bool* fromText, bool stdio) {
    const char* dot = std::strchr(g, '.');
    if (std::strchr(g, 'e') == nullptr) {
        // A whole number within 15 digits prints exactly: every decimal is 0.
        size_t decimals = dot == nullptr ? 0 : std::strlen(dot + 1);
        if (decimals < 12) {
            *fromText = true;
            return static_cast<int>(decimals);
        }
    }
    *fromText = false;

    char buf[kBufSize];
    PrintFixed(buf, v, 13, stdio);
    const char* point = std::strchr(buf, '.');
    const char* f = point == nullptr ? "" : point + 1;

    int lastNZ = -1;
    int prevNZ = 0;
    int firstZero = 0;
    int nines = 0;
    int nineStart = 0;
    for (int i = 0; i < 13 && f[i] != '\0'; ++i) {
        char c = f[i];
        if (c == '9') {
            if (nineStart == 0) {
                nineStart = i;
            }
            ++nines;
        } else if (f[i + 1] != '\0') {
            // Any other digit before the last one ends a run of nines, a 0 included:
            // 0.0909... has no run to round away.
            nines = 0;
            nineStart = 0;
        }
        if (c == '0') {
            if (firstZero == 0) {
                firstZero = i;
            }
            continue;
        }
        prevNZ = lastNZ != -1 ? lastNZ : i;
        lastNZ = i;
    }

    // The last two significant decimals at the very end: judge the value rounded to 12 decimals.
    if (lastNZ == 12 && 12 - prevNZ < 4) {
        PrintFixed(buf, RoundToDecimals(v, 13), 12, stdio);
        point = std::strchr(buf, '.');
        f = point == nullptr ? "" : point + 1;
        lastNZ = -1;
        for (int i = 0; i < 12 && f[i] != '\0'; ++i) {
            if (f[i] != '0') {
                lastNZ = i;
            }
        }
    }

    if (lastNZ - prevNZ > 3) {
        return prevNZ + 1;  // an isolated digit far behind the rest is noise
    }
    if (nines < nineRun || prevNZ <= firstZero) {
        return lastNZ + 1;
    }
    return nineStart;  // a run of nines is rounded away
}

// Floating Point (and the body of Currency): automatic decimals, exponent form beyond 10^±12.
int PrintFloating(char* buf, double v, int exponentPrecision, int nineRun, bool stdio) {
    if (v == 0) {
        buf[0] = '0';
        buf[1] = '\0';
        return 1;
    }
    double a = std::fabs(v);
    if (!stdio && a <= 1e12 && a == std::trunc(a)) {
        // A whole number up to 10^12 is its "%.15g" text, the digits without a point, which is
        // what the steps below come back with (the stdio path, the tests' reference, takes them).
        auto n = static_cast<long long>(v);
        char digits[16];
        int count = 0;
        for (unsigned long long u = n < 0 ? 0ULL - static_cast<unsigned long long>(n)
                                          : static_cast<unsigned long long>(n);
             u != 0; u /= 10) {
            digits[count++] = static_cast<char>('0' + u % 10);
        }
        int len = 0;
        if (n < 0) {
            buf[len++] = '-';
        }
        while (count > 0) {
            buf[len++] = digits[--count];
        }
        buf[len] = '\0';
        return len;
    }
    if (a >= 1 ? std::log10(a) > 12 : std::log10(a) < -12) {
        return PrintExpo(buf, v, exponentPrecision, stdio);
    }
    // The decimals are chosen for the value rounded to 15 significant digits, so digits a double
    // does not carry never count; the value itself is printed with them, so its last shown digit
    // is rounded once, not twice.
    char g[32];
    const int glen = stdio ? std::snprintf(g, sizeof g, "%.15g", v)
                           : Chars(g, sizeof g, v, std::chars_format::general, 15);
    if (!stdio && std::memchr(g, 'e', static_cast<size_t>(glen)) == nullptr) {
        // AutoDecimalsOf's first answer, taken before the text is read back for the others.
        const void* dot = std::memchr(g, '.', static_cast<size_t>(glen));
        const size_t decimals =
            dot == nullptr ? 0 : static_cast<size_t>(g + glen - static_cast<const char*>(dot) - 1);
        if (decimals < 12) {
            std::memcpy(buf, g, static_cast<size_t>(glen) + 1);
            return glen;
        }
    }
    const double r = ReadDouble(g, static_cast<size_t>(glen), stdio);
    bool fromText = false;
    int decimals = AutoDecimalsOf(r, g, nineRun, &fromText, stdio);
    if (fromText) {
        // Fewer than 12 decimals of a 15-digit rounding: printing v with them gives this text.
        std::memcpy(buf, g, static_cast<size_t>(glen) + 1);
        return glen;
    }
    return PrintFixed(buf, v, decimals, stdio);
}

int PrintFixedPoint(char* buf, double v, int precision, bool stdio) {
    if (v != 0 && std::fabs(v) >= 1 && std::log10(std::fabs(v)) > 12) {
        return PrintExpo(buf, v, precision, stdio);
    }
    return PrintFixed(buf, v, precision, stdio);
}

int PrintEngineering(char* buf, double v, int precision, bool stdio) {
    if (v == 0) {
        return PrintExpo(buf, v, precision, stdio);
    }
    // Mantissa and exponent both come from this one text, so they always agree.
    char t[40];
    const int tlen = stdio ? std::snprintf(t, sizeof t, "%.15e", v)
                           : Chars(t, sizeof t, v, std::chars_format::scientific, 15);
    char* e = std::strchr(t, 'e');
    long exponent = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), t + tlen, exponent);
    *e = '\0';
    double mantissa = ReadDouble(t, static_cast<size_t>(e - t), stdio);

    long shift = 0;
    if (exponent >= 0) {
        shift = exponent % 3;
    } else {
        long rest = exponent % 3;
        shift = rest != 0 ? rest + 3 : 0;
    }
    static constexpr double kScale[] = {1.0, 10.0, 100.0};
    double m = mantissa * kScale[shift];
    long x = exponent - shift;
    if (stdio) {
        int n = std::snprintf(buf, kBufSize, "%.*fE%c%03ld", precision, m, x < 0 ? '-' : '+',
                              x < 0 ? -x : x);
        return n < kBufSize ? n : kBufSize - 1;
    }
    int n = Chars(buf, kBufSize - 8, m, std::chars_format::fixed, precision);
    const long digits = x < 0 ? -x : x;
    buf[n++] = 'E';
    buf[n++] = x < 0 ? '-' : '+';
    char exp[8];
    const int elen = static_cast<int>(std::to_chars(exp, exp + sizeof exp, digits).ptr - exp);
    for (int pad = elen; pad < 3; ++pad) {
        buf[n++] = '0';
    }
    std::memcpy(buf + n, exp, static_cast<size_t>(elen));
    n += elen;
    buf[n] = '\0';
    return n;
}

// dst must hold len + len / 3 + 1 characters.
size_t PunctuateInto(char* dst, const char* src, size_t len) {
    const void* dot = std::memchr(src, '.', len);
    size_t intEnd = dot == nullptr ? len : static_cast<size_t>(static_cast<const char*>(dot) - src);
    size_t start = 0;
    size_t out = 0;
    if (intEnd > 0 && src[0] == '-') {
        dst[out++] = '-';
        start = 1;
    }
    size_t digits = intEnd - start;
    for (size_t i = 0; i < digits; ++i) {
        dst[out++] = src[start + i];
        size_t left = digits - i;
        if (left != 1 && left % 3 == 1) {
            dst[out++] = ',';
        }
    }
    std::memcpy(dst + out, src + intEnd, len - intEnd);
    out += len - intEnd;
    dst[out] = '\0';
    return out;
}

int PrintInBase(char* buf, int32_t n, int radix) {
    if (radix < 2 || radix > 16) {
        radix = 10;
    }
    uint32_t u = static_cast<uint32_t>(n);
    char digits[33];
    int count = 0;
    do {
        digits[count++] = "0123456789ABCDEF"[u % static_cast<uint32_t>(radix)];
        u /= static_cast<uint32_t>(radix);
    } while (u != 0);
    for (int i = 0; i < count; ++i) {
        buf[i] = digits[count - 1 - i];
    }
    buf[count] = '\0';
    return count;
}

std::string PrintToString(const char* format, double v, int decimals) {
    char buf[kBufSize];
    int n = std::snprintf(buf, sizeof buf, format, decimals, v);
    if (n < 0) {
        return std::string();
    }
    if (n < kBufSize) {
        return std::string(buf, static_cast<size_t>(n));
    }
    std::string text(static_cast<size_t>(n), '\0');
    std::snprintf(text.data(), text.size() + 1, format, decimals, v);
    return text;
}

}  // namespace

CNumberFormat::CNumberFormat(FormatVariant variant) : m_variant(variant) {}

std::string CNumberFormat::FormatNumber(double v) {
    if (!std::isfinite(v)) {
        m_errorText = kOutOfRangeText;
        m_plainText = kOutOfRangeText;
        return kOutOfRangeText;
    }
    char buf[kBufSize];
    int len = 0;
    bool punctuate = false;
    if (m_variant.baseStep && BaseMode::IsInteger(m_baseMode)) {
        static constexpr int kRadix[] = {16, 2, 8};
        len = PrintInBase(buf, ToInt32(v), kRadix[m_baseMode - BaseMode::kHexadecimal]);
    } else {
        if (v == 0) {
            v = 0.0;  // no sign on a negative zero
        }
        const int precision = ClampPrecision(m_precision);
        const int exponentPrecision = m_variant.exponentPrecision < 0
                                          ? precision
                                          : ClampPrecision(m_variant.exponentPrecision);
        const int type = m_variant.floatingOnly ? 0 : m_variant.currencyOnly ? 3 : m_displayType;
        const bool stdio = m_variant.stdioPrint;
        switch (type) {
            case 0:
                len = PrintFloating(buf, v, exponentPrecision, m_variant.nineRun, stdio);
                break;
            case 1:
                len = PrintFixedPoint(buf, v, precision, stdio);
                break;
            case 2:
                len = PrintExpo(buf, v, precision, stdio);
                break;
            case 3:
                len = PrintFloating(buf, v, exponentPrecision, m_variant.nineRun, stdio);
                punctuate = std::fabs(v) >= 1 && std::memchr(buf, 'e', len) == nullptr;
                break;
            default:
                len = PrintEngineering(buf, v, precision, stdio);
                break;
        }
    }
    if (!punctuate) {
        m_plainText.assign(buf, static_cast<size_t>(len));
        return std::string(buf, static_cast<size_t>(len));
    }
    char punctuated[kBufSize + kBufSize / 3];
    size_t plen = PunctuateInto(punctuated, buf, static_cast<size_t>(len));
    if (m_variant.currencyOnly) {
        m_plainText.assign(buf, static_cast<size_t>(len));
    } else {
        m_plainText.assign(punctuated, plen);
    }
    return std::string(punctuated, plen);
}

int AutoDecimals(double v, int nineRun) {
    char g[32];
    const int glen = Chars(g, sizeof g, v, std::chars_format::general, 15);
    bool fromText = false;
    return AutoDecimalsOf(ReadDouble(g, static_cast<size_t>(glen), false), g, nineRun, &fromText,
                          false);
}

std::string FormatFloatingPoint(double v, int exponentPrecision, int nineRun) {
    if (!std::isfinite(v)) {
        return kOutOfRangeText;
    }
    char buf[kBufSize];
    int len =
        PrintFloating(buf, v == 0 ? 0.0 : v, ClampPrecision(exponentPrecision), nineRun, false);
    return std::string(buf, static_cast<size_t>(len));
}

double RoundToDecimals(double v, int n) {
    const double exponent = static_cast<double>(n) - 1.0;
    double x = v * std::pow(10.0, exponent);
    x = x > 0 ? std::floor(x + 0.5) : std::ceil(x - 0.5);
    return x * std::pow(10.0, -exponent);
}

std::string PunctuateThousands(const std::string& text) {
    std::string out(text.size() + text.size() / 3, '\0');
    out.resize(PunctuateInto(out.data(), text.data(), text.size()));
    return out;
}

std::string FormatInBase(int32_t n, int radix) {
    char buf[40];
    return std::string(buf, static_cast<size_t>(PrintInBase(buf, n, radix)));
}

std::string FormatFixed(double v, int decimals) {
    return PrintToString("%.*f", v, decimals);
}

std::string FormatExpo(double v, int decimals) {
    return PadExponent(PrintToString("%.*e", v, decimals));
}

std::string PadExponent(std::string text) {
    size_t pos = 0;
    size_t pad = ExponentPadding(text.data(), text.size(), &pos);
    if (pad > 0) {
        text.insert(pos, pad, '0');
    }
    return text;
}
