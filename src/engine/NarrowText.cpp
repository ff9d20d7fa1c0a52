/*
 * Turns UTF-8 into the one-byte characters the engines read, and turns engine bytes or outside
 * UTF-8 into text fit to show. NarrowTextInPlace and AppendShownUtf8 both walk their input with
 * DecodeAt, which either measures a whole well-formed sequence or returns 0; on 0 they write one
 * "?" and move on a single byte. AppendShownLatin1 needs no decoding, since each of its bytes is
 * already a code point.
 */
#include "engine/NarrowText.h"

#include "format/Utf8.h"

namespace {

// The code point of the well-formed UTF-8 sequence at text[i], and its length; 0 when the byte
// there starts none.
size_t DecodeAt(const unsigned char* text, size_t length, size_t i, unsigned& cp) {
    const unsigned b = text[i];
    if (b < 0x80) {
        cp = b;
        return 1;
    }
    size_t n = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;  // range of the second byte
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
        cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        cp = b & 0x0F;
        low = b == 0xE0 ? 0xA0 : 0x80;   // no overlong form
        high = b == 0xED ? 0x9F : 0xBF;  // no surrogate
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        cp = b & 0x07;
        low = b == 0xF0 ? 0x90 : 0x80;
        high = b == 0xF4 ? 0x8F : 0xBF;  // nothing beyond U+10FFFF
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + n > length) {
        return 0;
    }
    for (size_t k = 1; k < n; ++k) {
        const unsigned c = text[i + k];
        if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) {
            // cp may be half built by now, so it means nothing when 0 is returned.
            return 0;
        }
        // Each further byte adds six bits: for C3 97, 3 shifted is 0xC0, and 0x17 makes it 0xD7.
        cp = (cp << 6) | (c & 0x3F);
    }
    return n;
}

bool IsControl(unsigned cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

}  // namespace

size_t NarrowTextInPlace(char* text, size_t length) {
    auto* bytes = reinterpret_cast<unsigned char*>(text);
    // ASCII before the first wider character stays where it is.
    size_t i = 0;
    while (i < length && bytes[i] < 0x80) {
        ++i;
    }
    // out never passes i, as no sequence writes more bytes than it takes up, so unread input is
    // not overwritten.
    size_t out = i;
    while (i < length) {
        if (bytes[i] < 0x80) {
            text[out++] = text[i++];
            continue;
        }
        unsigned cp = 0;
        const size_t n = DecodeAt(bytes, length, i, cp);
        if (n == 0) {
            text[out++] = '?';
            // Skipping just one byte lets the next start a character of its own: E2 41 gives "?A".
            ++i;
        } else if (cp > 0xFFFF) {
            text[out++] = '?';
            text[out++] = '?';
            i += n;
        } else {
            text[out++] = cp > 0xFF ? '?' : static_cast<char>(cp);
            i += n;
        }
    }
    return out;
}

std::string NarrowText(std::string_view utf8) {
    std::string text(utf8);
    text.resize(NarrowTextInPlace(text.data(), text.size()));
    return text;
}

void AppendShownLatin1(std::string& out, std::string_view bytes) {
    // Printable ASCII, what nearly every result is, stands as it is.
    size_t plain = 0;
    while (plain < bytes.size() && static_cast<unsigned char>(bytes[plain]) >= 0x20 &&
           static_cast<unsigned char>(bytes[plain]) < 0x7f) {
        ++plain;
    }
    out.append(bytes.data(), plain);
    // The loop below sees only what follows the plain run, which may include more ASCII.
    bytes.remove_prefix(plain);
    for (char c : bytes) {
        const auto cp = static_cast<unsigned char>(c);
        if (cp < 0x80) {
            out += IsControl(cp) ? '?' : c;
        } else {
            AppendUtf8(out, IsControl(cp) ? '?' : cp);
        }
    }
}

void AppendShownUtf8(std::string& out, std::string_view utf8, bool keepLayout) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    for (size_t i = 0; i < utf8.size();) {
        unsigned cp = 0;
        const size_t n = DecodeAt(bytes, utf8.size(), i, cp);
        if (n == 0) {
            out += '?';
            ++i;
            continue;
        }
        // A carriage return becomes "?" even with keepLayout. A C1 control, two bytes long, gives
        // a single "?".
        if (IsControl(cp) && !(keepLayout && (cp == '\n' || cp == '\t'))) {
            out += '?';
        } else {
            out.append(utf8.data() + i, n);
        }
        i += n;
    }
}
