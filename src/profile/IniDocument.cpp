/*
 * Reads and writes a profile as ini text in the manner of QSettings, holding it as a root section
 * for entries outside any section and a list of named sections in file order. Parse cuts the bytes
 * into lines, decodes each to UTF-16, and passes names through UnescapeName and values through
 * UnescapeValue; Serialize goes back through EscapeName and EscapeValue. The index maps hold
 * positions in the section and entry vectors, so a change to a vector must be matched in its
 * index. Damage sets m_damaged and does not stop the parse. Find and Set reach named sections
 * only, not the root.
 */
#include "profile/IniDocument.h"

#include <string_view>

#include "format/Utf8.h"
#include "profile/Profile.h"

namespace {

// The file is UTF-8; names and values are escaped per UTF-16 unit, as QSettings' ini format
// does, so the text is worked on in UTF-16.
using Text = std::u16string;
using TextView = std::u16string_view;

constexpr char16_t kReplacement = 0xFFFD;

// UTF-8 to UTF-16; a leading U+FEFF stays a character, so that a name or value that starts
// with one comes back the same. Each byte that does not belong to a well-formed sequence
// (overlong forms, surrogates and values beyond U+10FFFF included) reads as U+FFFD and sets
// bad. A sequence cut short by the end of bytes is left out, as QSettings' reader and writer
// leave it; it sets bad only with cutIsBad.
Text FromUtf8(std::string_view bytes, bool* bad = nullptr, bool cutIsBad = false) {
    Text out;
    out.reserve(bytes.size());
    const size_t n = bytes.size();
    for (size_t i = 0; i < n;) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out += static_cast<char16_t>(b);
            ++i;
            continue;
        }
        // The number of continuation bytes the lead byte asks for, or -1 for a byte that can't
        // lead: a stray continuation byte, 0xC0 and 0xC1 (which could only start overlong forms),
        // and anything above 0xF4.
        const int more = b >= 0xF0 && b <= 0xF4 ? 3
                         : b >= 0xE0            ? (b <= 0xEF ? 2 : -1)
                         : b >= 0xC2            ? 1
                                                : -1;
        // Keeps the payload bits of the lead byte; the loop below adds six bits per continuation
        // byte. E2 82 AC starts with 2, becomes 0x82 and ends as 0x20AC, the euro sign.
        char32_t v = more == 1 ? b & 0x1F : more == 2 ? b & 0x0F : b & 0x07;
        // The sequence would run past the end. It counts as cut short only if all the bytes left
        // are continuation bytes: E2 82 at the end is dropped, while E2 41 falls through and gives
        // U+FFFD followed by "A".
        if (more > 0 && i + static_cast<size_t>(more) >= n) {
            bool cut = true;
            for (size_t k = i + 1; k < n; ++k) {
                cut = cut && (static_cast<unsigned char>(bytes[k]) & 0xC0) == 0x80;
            }
            if (cut) {
                if (cutIsBad && bad != nullptr) {
                    *bad = true;
                }
                break;
            }
        }
        bool ok = more > 0 && i + static_cast<size_t>(more) < n;
        for (int k = 1; ok && k <= more; ++k) {
            const auto c = static_cast<unsigned char>(bytes[i + static_cast<size_t>(k)]);
            ok = (c & 0xC0) == 0x80;
            v = (v << 6) | (c & 0x3F);
        }
        ok = ok && !(more == 2 && v < 0x800) && !(more == 3 && (v < 0x10000 || v > 0x10FFFF)) &&
             !(v >= 0xD800 && v <= 0xDFFF);
        if (!ok) {
            out += kReplacement;
            if (bad != nullptr) {
                *bad = true;
            }
            // Only the one byte is passed over, so that a good character right after a broken lead
            // byte is still read. C0 80 therefore gives two U+FFFD.
            ++i;
            continue;
        }
        if (v >= 0x10000) {
            // Splits the value into a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper
            // ten bits give 0xD83D and lower ten bits 0xDE00.
            out += static_cast<char16_t>(0xD800 + ((v - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((v - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(v);
        }
        i += static_cast<size_t>(more) + 1;
    }
    return out;
}

// UTF-16 to UTF-8; a surrogate without its partner becomes U+FFFD.
std::string ToUtf8(TextView text) {
    std::string out;
    out.reserve(text.size());
    auto put = [&out](char32_t v) { AppendUtf8(out, v); };
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            put(0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            put(kReplacement);
        } else {
            put(u);
        }
    }
    return out;
}

// Every Unicode space counts as a blank (a no-break space too), as in QSettings' reader.
bool IsSpace(char16_t u) {
    if (u == 0x20 || (u >= 0x09 && u <= 0x0D) || u == 0x85 || u == 0xA0) {
        return true;
    }
    return u == 0x1680 || (u >= 0x2000 && u <= 0x200A) || u == 0x2028 || u == 0x2029 ||
           u == 0x202F || u == 0x205F || u == 0x3000;
}

// The result is a view into the caller's text and lives no longer than it does; Parse keeps the
// decoded line in a variable for this reason.
TextView Trimmed(TextView text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool StartsWith(TextView text, std::string_view ascii) {
    if (text.size() < ascii.size()) {
        return false;
    }
    for (size_t i = 0; i < ascii.size(); ++i) {
        if (text[i] != static_cast<char16_t>(ascii[i])) {
            return false;
        }
    }
    return true;
}

bool Equals(TextView text, std::string_view ascii) {
    return text.size() == ascii.size() && StartsWith(text, ascii);
}

// The hexadecimal digits of u, at least width of them.
void AppendHex(Text& out, unsigned u, int width, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char buf[8];
    int n = 0;
    // Digits come out lowest first and are written back in reverse below. The loop body runs at
    // least once, so 0 gives "0"; with width 2, 0x0A gives "0A".
    do {
        buf[n++] = digits[u % 16];
        u /= 16;
    } while (u != 0);
    for (int k = n; k < width; ++k) {
        out += u'0';
    }
    while (n > 0) {
        out += static_cast<char16_t>(buf[--n]);
    }
}

int HexValue(char16_t u) {
    if (u >= '0' && u <= '9') {
        return u - '0';
    }
    if (u >= 'a' && u <= 'f') {
        return u - 'a' + 10;
    }
    if (u >= 'A' && u <= 'F') {
        return u - 'A' + 10;
    }
    return -1;
}

// Names are escaped twice: "%", "/" and "\" of the name itself first (so that no name can read
// as a group path), then the file form, where only letters, digits, "_", "-" and "." stand as
// they are and any other unit is "%XX" or "%UXXXX".
Text EscapeName(const std::string& name) {
    Text inner;
    if (name.empty()) {
        // A bare "%" stands for the empty name and can't be confused with a name that is "%",
        // which becomes "%25" here. After the second escaping the two are "%25" and "%2525" in the
        // file.
        inner = u"%";
    } else {
        for (char16_t c : FromUtf8(name)) {
            if (c == u'%') {
                inner += u"%25";
            } else if (c == u'/') {
                inner += u"%2F";
            } else if (c == u'\\') {
                inner += u"%5C";
            } else {
                inner += c;
            }
        }
    }
    // The second escaping also covers the "%" signs of the first: "a/b" is "a%2Fb" in inner and
    // "a%252Fb" in the file.
    Text out;
    for (char16_t u : inner) {
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
            u == '_' || u == '-' || u == '.') {
            out += u;
        } else if (u <= 0xFF) {
            out += u'%';
            AppendHex(out, u, 2, true);
        } else {
            out += u"%U";
            AppendHex(out, u, 4, true);
        }
    }
    return out;
}

// Only text is raised to upper case, so ascii must be passed in capitals.
bool EqualsIgnoringCase(TextView text, std::string_view ascii) {
    if (text.size() != ascii.size()) {
        return false;
    }
    for (size_t i = 0; i < ascii.size(); ++i) {
        char16_t u = text[i];
        if (u >= 'a' && u <= 'z') {
            u = static_cast<char16_t>(u - 'a' + 'A');
        }
        if (u != static_cast<char16_t>(ascii[i])) {
            return false;
        }
    }
    return true;
}

// Undoes the two escapings of EscapeName in opposite order: "a%252Fb" becomes "a%2Fb" in file and
// then "a/b". An escape with missing or wrong digits is no error; its characters stay as they
// stand.
std::string UnescapeName(TextView text) {
    auto hexAt = [&text](size_t k) { return k < text.size() ? HexValue(text[k]) : -1; };
    Text file;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] == u'U') {
            int v = 0;
            bool ok = true;
            for (size_t k = 0; k < 4 && ok; ++k) {
                const int h = hexAt(i + 2 + k);
                ok = h >= 0;
                // With a wrong digit h is -1 and v is spoilt, but ok is then false and v is not
                // used.
                v = v * 16 + h;
            }
            if (ok) {
                file += static_cast<char16_t>(v);
                // Five here and one from the loop step over the six characters of "%UXXXX".
                i += 5;
                continue;
            }
        }
        if (text[i] == u'%' && hexAt(i + 1) >= 0 && hexAt(i + 2) >= 0) {
            file += static_cast<char16_t>(hexAt(i + 1) * 16 + hexAt(i + 2));
            i += 2;
            continue;
        }
        file += text[i];
    }
    // Has to be tested before the second pass, where a lone "%" would be kept as an ordinary
    // character.
    if (file == u"%") {
        return std::string();
    }
    Text name;
    for (size_t i = 0; i < file.size(); ++i) {
        // substr shortens the piece near the end of the text, so an incomplete escape there
        // matches none of the three forms and is copied.
        const TextView rest = TextView(file).substr(i, 3);
        if (Equals(rest, "%25")) {
            name += u'%';
        } else if (EqualsIgnoringCase(rest, "%2F")) {
            name += u'/';
        } else if (EqualsIgnoringCase(rest, "%5C")) {
            name += u'\\';
        } else {
            name += file[i];
            continue;
        }
        i += 2;
    }
    return ToUtf8(name);
}

Text EscapeValue(const std::string& value) {
    const Text text = FromUtf8(value);
    Text out;
    bool needsQuotes = false;
    bool escapeNextIfHex = false;
    // The text "@x" is written as "@@x"; with a single "@" the reader could take a value such as
    // "@Invalid()" for one of its markers.
    if (!text.empty() && text.front() == u'@') {
        out += u'@';
    }
    for (char16_t u : text) {
        // Unquoted, a ";" would start a comment, and QSettings would split the value into a list
        // at a ",".
        if (u == ';' || u == ',' || u == '=') {
            needsQuotes = true;
        }
        // The reader takes as many hexadecimal digits after "\x" as it can, up to four, so a digit
        // that follows an escape must be escaped too: the unit 1 followed by "a" is written
        // "\x1\x61". The flag stays set after this, because the next digit would run on in the
        // same way.
        if (escapeNextIfHex && HexValue(u) >= 0) {
            out += u"\\x";
            AppendHex(out, u, 1, false);
            continue;
        }
        escapeNextIfHex = false;
        switch (u) {
            case 0:
                out += u"\\0";
                escapeNextIfHex = true;
                break;
            case '\a':
                out += u"\\a";
                break;
            case '\b':
                out += u"\\b";
                break;
            case '\f':
                out += u"\\f";
                break;
            case '\n':
                out += u"\\n";
                break;
            case '\r':
                out += u"\\r";
                break;
            case '\t':
                out += u"\\t";
                break;
            case '\v':
                out += u"\\v";
                break;
            case '"':
            case '\\':
                out += u'\\';
                out += u;
                break;
            default:
                if (u < 0x20) {
                    out += u"\\x";
                    AppendHex(out, u, 1, false);
                    escapeNextIfHex = true;
                } else {
                    out += u;
                }
                break;
        }
    }
    // The reader drops blanks around an unquoted value, and it counts every Unicode space as
    // one (a no-break space too).
    if (needsQuotes || (!out.empty() && (IsSpace(out.front()) || IsSpace(out.back())))) {
        out = u'"' + out + u'"';
    }
    return out;
}

// What an "entry=" line holds after the "=". Sets damaged for an unclosed quote or a
// continuation onto the next line.
std::optional<std::string> UnescapeValue(TextView raw, bool& damaged) {
    Text out;
    // Blanks outside quotes wait here until another character shows that they lie inside the
    // value. Those still waiting at the end are dropped, so "a  b  " reads as "a  b".
    Text spaces;
    bool inQuotes = false;
    size_t i = 0;
    const size_t n = raw.size();
    while (i < n && IsSpace(raw[i])) {
        ++i;
    }
    auto put = [&](char16_t c) {
        if (!inQuotes && !spaces.empty()) {
            out += spaces;
        }
        spaces.clear();
        out += c;
    };
    for (; i < n; ++i) {
        const char16_t c = raw[i];
        if (c == u'"') {
            // Blanks between quoted parts are kept once there is some text before them: "a" "b",
            // each in its quotes, reads as a b with one blank between.
            if (!inQuotes && !out.empty()) {
                out += spaces;
            }
            spaces.clear();
            inQuotes = !inQuotes;
            continue;
        }
        if (c == u'\\') {
            if (i + 1 == n) {
                damaged = true;  // a continuation: the next line would be swallowed
                break;
            }
            const char16_t e = raw[++i];
            switch (e) {
                case 'a':
                    put(u'\a');
                    break;
                case 'b':
                    put(u'\b');
                    break;
                case 'f':
                    put(u'\f');
                    break;
                case 'n':
                    put(u'\n');
                    break;
                case 'r':
                    put(u'\r');
                    break;
                case 't':
                    put(u'\t');
                    break;
                case 'v':
                    put(u'\v');
                    break;
                // Takes up to four digits, which always fit one UTF-16 unit: "\x41" is "A".
                // Without a digit the backslash alone is dropped, so "\xg" reads as "xg".
                case 'x': {
                    int v = 0;
                    int digits = 0;
                    while (digits < 4 && i + 1 < n && HexValue(raw[i + 1]) >= 0) {
                        v = v * 16 + HexValue(raw[++i]);
                        ++digits;
                    }
                    put(digits > 0 ? static_cast<char16_t>(v) : e);
                    break;
                }
                default:
                    // An octal escape of up to three digits: "\101" is 64 + 1 = 65, an "A", and
                    // the "\0" of EscapeValue is the zero unit.
                    if (e >= u'0' && e <= u'7') {
                        int v = e - '0';
                        int digits = 1;
                        while (digits < 3 && i + 1 < n && raw[i + 1] >= u'0' &&
                               raw[i + 1] <= u'7') {
                            v = v * 8 + (raw[++i] - '0');
                            ++digits;
                        }
                        put(static_cast<char16_t>(v));
                    } else {
                        // Any other escaped character stands for itself, which is how an escaped
                        // quote or backslash comes back.
                        put(e);
                    }
                    break;
            }
            continue;
        }
        if (inQuotes) {
            // Inside quotes blanks, ";" and "=" are plain text, and no blank goes through spaces,
            // so those at the edges of the value survive.
            out += c;
        } else if (c == u';') {
            break;  // the rest of the line is a comment
        } else if (IsSpace(c)) {
            spaces += c;
        } else {
            put(c);
        }
    }
    // The text gathered so far is still returned; the caller decides what the damage means.
    if (inQuotes) {
        damaged = true;
    }
    // QSettings' markers for texts it could not write plainly.
    const TextView text(out);
    // Must come before the marker tests below: "@@String(a)" is the plain text "@String(a)", not a
    // wrapped "a".
    if (StartsWith(text, "@@")) {
        return ToUtf8(text.substr(1));
    }
    if (StartsWith(text, "@")) {
        for (std::string_view wrapper : {"@ByteArray(", "@String("}) {
            // The wrapper ends in "(", so a match that also ends in ")" is longer than the wrapper
            // and the length below can't go negative. "@String(abc)" has 12 units, less 8 and 1
            // leaves the 3 of "abc".
            if (StartsWith(text, wrapper) && text.back() == u')') {
                return ToUtf8(text.substr(wrapper.size(), text.size() - wrapper.size() - 1));
            }
        }
        if (Equals(text, "@Invalid()") || StartsWith(text, "@Variant(")) {
            // The entry exists but holds no value: Find treats it as absent and Serialize writes
            // it as "@Invalid()".
            return std::nullopt;
        }
    }
    return ToUtf8(text);
}

}  // namespace

// Finds the section or appends an empty one, so a header that occurs twice in a file adds to the
// same section. The reference points into m_sections and is no longer valid once another section
// is appended; Parse takes a new one at each header.
CIniDocument::Section& CIniDocument::AddSection(const std::string& name) {
    auto it = m_index.find(name);
    if (it != m_index.end()) {
        return m_sections[it->second];
    }
    m_index.emplace(name, m_sections.size());
    m_sections.push_back(Section{name, {}, {}});
    return m_sections.back();
}

// A repeated entry keeps its first place and takes the last value. A new entry's index is the
// vector's size before the push_back, so the order of these two last steps matters.
void CIniDocument::SetIn(Section& section, const std::string& entry,
                         std::optional<std::string> value) {
    auto it = section.index.find(entry);
    if (it != section.index.end()) {
        section.entries[it->second].value = std::move(value);
        return;
    }
    section.index.emplace(entry, section.entries.size());
    section.entries.push_back(Entry{entry, std::move(value)});
}

void CIniDocument::Parse(std::string_view bytes) {
    m_root = Section{};
    m_sections.clear();
    m_index.clear();
    m_damaged = false;

    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);  // a byte-order mark some editors add
    }
    // Where entries go: the root until the first header, then the section of the latest header,
    // and nowhere (null) after a broken one. Lines below a broken header are still checked for
    // damage.
    Section* current = &m_root;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) {
            end = bytes.size();
        }
        std::string_view line = bytes.substr(start, end - start);
        start = end + 1;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        // Serialize writes a zero unit as an escape in names and values alike, so a raw zero byte
        // in a line is damage and the whole line is dropped.
        if (line.find('\0') != std::string_view::npos) {
            m_damaged = true;
            continue;
        }
        // Only the file's end may cut a character short.
        const Text decoded = FromUtf8(line, &m_damaged, start < bytes.size());
        const TextView text = Trimmed(decoded);
        // Blank lines and comments are not stored, so a document that is parsed and serialized
        // again loses them.
        if (text.empty() || text.front() == u';') {
            continue;
        }
        if (text.front() == u'[') {
            // This also catches a lone "[", so the text has at least two characters when size() -
            // 2 is taken below.
            if (text.back() != u']') {
                m_damaged = true;
                current = nullptr;  // entries below would land in the wrong section
                continue;
            }
            const TextView name = text.substr(1, text.size() - 2);
            // QSettings' names for entries outside any section and for a section "General".
            current = Equals(name, "General")    ? &m_root
                      : Equals(name, "%General") ? &AddSection("General")
                                                 : &AddSection(UnescapeName(name));
            continue;
        }
        // The first "=" ends the name, since EscapeName writes one within a name as "%3D". An
        // empty name is written as "%25", so nothing before the "=" is damage too.
        const size_t eq = text.find(u'=');
        const TextView key = eq == TextView::npos ? TextView() : Trimmed(text.substr(0, eq));
        if (key.empty()) {
            m_damaged = true;
            continue;
        }
        bool damaged = false;
        std::optional<std::string> value = UnescapeValue(text.substr(eq + 1), damaged);
        m_damaged = m_damaged || damaged;
        if (current != nullptr) {
            SetIn(*current, UnescapeName(key), std::move(value));
        }
    }
}

std::string CIniDocument::Serialize() const {
    Text out;
    auto entries = [&out](const Section& section) {
        for (const Entry& e : section.entries) {
            out += EscapeName(e.name);
            out += u'=';
            out += e.value ? EscapeValue(*e.value) : Text(u"@Invalid()");
            out += u'\n';
        }
    };
    // The root has no header of its own and must come first; after any header its entries would be
    // read as part of that section.
    entries(m_root);
    // Sections are set apart by a blank line, which is left out when nothing has been written
    // before the first of them.
    bool first = m_root.entries.empty();
    for (const Section& section : m_sections) {
        if (!first) {
            out += u'\n';
        }
        first = false;
        const Text name = EscapeName(section.name);
        out += u'[';
        // A plain [General] header is read as the root, so a section really named "General" needs
        // the other spelling to come back as itself.
        out += name == u"General" ? Text(u"%General") : name;
        out += u"]\n";
        entries(section);
    }
    return ToUtf8(out);
}

// Returns null for a missing section, a missing entry and an entry without a value alike. The
// pointer leads into the document and must not be kept across a change to it.
const std::string* CIniDocument::Find(const std::string& section, const std::string& entry) const {
    auto s = m_index.find(section);
    if (s == m_index.end()) {
        return nullptr;
    }
    const Section& sec = m_sections[s->second];
    auto e = sec.index.find(entry);
    if (e == sec.index.end() || !sec.entries[e->second].value) {
        return nullptr;
    }
    return &*sec.entries[e->second].value;
}

void CIniDocument::Set(const std::string& section, const std::string& entry,
                       const std::string& value) {
    SetIn(AddSection(section), entry, value);
}

// Drops the root entirely, then entries that are unknown or have no value, then sections left with
// no entry. The order of what remains is unchanged. Each section is built anew through SetIn so
// that its own index fits its shorter list.
void CIniDocument::KeepOnlyKnown() {
    m_root = Section{};
    std::vector<Section> kept;
    for (Section& section : m_sections) {
        Section s{section.name, {}, {}};
        for (Entry& e : section.entries) {
            if (e.value && IsKnownProfileEntry(section.name, e.name)) {
                SetIn(s, e.name, std::move(e.value));
            }
        }
        if (!s.entries.empty()) {
            kept.push_back(std::move(s));
        }
    }
    m_sections = std::move(kept);
    // Sections have moved up into the gaps, so the old positions in m_index would lead Find to the
    // wrong section or past the end.
    Reindex();
}

void CIniDocument::Reindex() {
    m_index.clear();
    for (size_t i = 0; i < m_sections.size(); ++i) {
        m_index.emplace(m_sections[i].name, i);
    }
}

// A section header alone makes the document non-empty, even with no entry below it.
bool CIniDocument::Empty() const {
    return m_root.entries.empty() && m_sections.empty();
}
