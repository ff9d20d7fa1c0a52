#include "profile/IniDocument.h"

#include <cstring>
#include <string_view>

#include "profile/Profile.h"

namespace {

// The file's text is worked on in UTF-16 units, as the ini format's escapes ("%UXXXX", "\\xXXXX")
// count them.
using Text = std::u16string;

constexpr char16_t kReplacement = 0xFFFD;

// UTF-8 to UTF-16; a byte sequence that is no character is one U+FFFD. error tells whether there
// was one. A leading U+FEFF stays a character.
Text FromUtf8(std::string_view bytes, bool* error = nullptr) {
    Text out;
    out.reserve(bytes.size());
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = b[i];
        if (c < 0x80) {
            out += static_cast<char16_t>(c);
            ++i;
            continue;
        }
        const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        char32_t cp = length == 4 ? c & 0x07 : length == 3 ? c & 0x0F : c & 0x1F;
        size_t k = 1;
        for (; length != 0 && k < length && i + k < n; ++k) {
            const unsigned char t = b[i + k];
            // The second byte's range excludes overlong forms, surrogates and values past U+10FFFF.
            const unsigned char low = k == 1 && c == 0xE0   ? 0xA0
                                      : k == 1 && c == 0xF0 ? 0x90
                                                            : 0x80;
            const unsigned char high = k == 1 && c == 0xED   ? 0x9F
                                       : k == 1 && c == 0xF4 ? 0x8F
                                                             : 0xBF;
            if (t < low || t > high) {
                break;
            }
            cp = (cp << 6) | (t & 0x3F);
        }
        if (length == 0 || c > 0xF4 || k < length) {
            out += kReplacement;
            if (error != nullptr) {
                *error = true;
            }
            i += length == 0 ? 1 : k;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += length;
    }
    return out;
}

// UTF-16 to UTF-8; a lone surrogate is U+FFFD.
std::string ToUtf8(const Text& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

Text Ascii(const char* text) {
    return Text(text, text + std::strlen(text));
}

// The Unicode white space the format trims around names and values.
bool IsSpace(char16_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

Text Trimmed(const Text& text) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsSpace(text[first])) {
        ++first;
    }
    while (last > first && IsSpace(text[last - 1])) {
        --last;
    }
    return text.substr(first, last - first);
}

bool StartsWith(const Text& text, const char* prefix) {
    const size_t n = std::strlen(prefix);
    return text.size() >= n && text.compare(0, n, Ascii(prefix)) == 0;
}

// Upper-case hexadecimal digits, at least width of them.
Text Hex(unsigned value, int width, bool upper = true) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    Text out;
    do {
        out.insert(out.begin(), static_cast<char16_t>(digits[value % 16]));
        value /= 16;
    } while (value != 0);
    while (static_cast<int>(out.size()) < width) {
        out.insert(out.begin(), u'0');
    }
    return out;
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

// Names are escaped twice: "%", "/" and "\\" of the name itself first (so that no name can read
// as a group path), then the file form, where only letters, digits, "_", "-" and "." stand as
// they are and any other unit is "%XX" or "%UXXXX".
Text EscapeName(const std::string& name) {
    Text inner;
    if (name.empty()) {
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
    Text out;
    for (char16_t u : inner) {
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
            u == '_' || u == '-' || u == '.') {
            out += u;
        } else if (u <= 0xFF) {
            out += u'%' + Hex(u, 2);
        } else {
            out += u"%U" + Hex(u, 4);
        }
    }
    return out;
}

std::string UnescapeName(const Text& text) {
    auto hexAt = [&text](size_t k) { return k < text.size() ? HexValue(text[k]) : -1; };
    Text file;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] == u'U') {
            int v = 0;
            bool ok = true;
            for (int k = 0; k < 4 && ok; ++k) {
                const int h = hexAt(i + 2 + static_cast<size_t>(k));
                ok = h >= 0;
                v = v * 16 + h;
            }
            if (ok) {
                file += static_cast<char16_t>(v);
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
    if (file == u"%") {
        return std::string();
    }
    Text name;
    for (size_t i = 0; i < file.size(); ++i) {
        Text rest = file.substr(i, 3);
        for (char16_t& c : rest) {
            c = c >= 'a' && c <= 'z' ? static_cast<char16_t>(c - 'a' + 'A') : c;
        }
        if (file.compare(i, 3, u"%25") == 0) {
            name += u'%';
        } else if (rest == u"%2F") {
            name += u'/';
        } else if (rest == u"%5C") {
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
    if (!text.empty() && text.front() == u'@') {
        out += u'@';
    }
    for (char16_t u : text) {
        if (u == ';' || u == ',' || u == '=') {
            needsQuotes = true;
        }
        if (escapeNextIfHex && HexValue(u) >= 0) {
            out += u"\\x" + Hex(u, 0, false);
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
                    out += u"\\x" + Hex(u, 0, false);
                    escapeNextIfHex = true;
                } else {
                    out += u;
                }
                break;
        }
    }
    if (needsQuotes || (!out.empty() && (IsSpace(out.front()) || IsSpace(out.back())))) {
        out = u'"' + out + u'"';
    }
    return out;
}

std::optional<std::string> UnescapeValue(const Text& raw, bool& damaged) {
    Text out;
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
                        put(e);
                    }
                    break;
            }
            continue;
        }
        if (inQuotes) {
            out += c;
        } else if (c == u';') {
            break;  // the rest of the line is a comment
        } else if (IsSpace(c)) {
            spaces += c;
        } else {
            put(c);
        }
    }
    if (inQuotes) {
        damaged = true;
    }
    if (StartsWith(out, "@@")) {
        out.erase(0, 1);
    } else if (StartsWith(out, "@")) {
        for (const char* wrapper : {"@ByteArray(", "@String("}) {
            if (StartsWith(out, wrapper) && out.back() == u')') {
                const size_t len = std::strlen(wrapper);
                return ToUtf8(out.substr(len, out.size() - len - 1));
            }
        }
        if (out == u"@Invalid()" || StartsWith(out, "@Variant(")) {
            return std::nullopt;
        }
    }
    return ToUtf8(out);
}

}  // namespace

CIniDocument::Section& CIniDocument::AddSection(const std::string& name) {
    auto it = m_index.find(name);
    if (it != m_index.end()) {
        return m_sections[it->second];
    }
    m_index.emplace(name, m_sections.size());
    m_sections.push_back(Section{name, {}, {}});
    return m_sections.back();
}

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

void CIniDocument::Parse(std::string_view input) {
    m_root = Section{};
    m_sections.clear();
    m_index.clear();
    m_damaged = false;

    std::string_view bytes = input;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        bytes.remove_prefix(3);  // a byte-order mark some editors add
    }
    Section* current = &m_root;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) {
            end = bytes.size();
        }
        std::string_view line = bytes.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.find('\0') != std::string_view::npos) {
            m_damaged = true;
            continue;
        }
        bool invalid = false;
        const Text text = Trimmed(FromUtf8(line, &invalid));
        m_damaged = m_damaged || invalid;
        if (text.empty() || text.front() == u';') {
            continue;
        }
        if (text.front() == u'[') {
            if (text.back() != u']' || text.size() < 2) {
                m_damaged = true;
                current = nullptr;  // entries below would land in the wrong section
                continue;
            }
            const Text name = text.substr(1, text.size() - 2);
            current = name == u"General"    ? &m_root
                      : name == u"%General" ? &AddSection("General")
                                            : &AddSection(UnescapeName(name));
            continue;
        }
        const size_t eq = text.find(u'=');
        const Text key = eq == Text::npos ? Text() : Trimmed(text.substr(0, eq));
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
    entries(m_root);
    bool first = m_root.entries.empty();
    for (const Section& section : m_sections) {
        if (!first) {
            out += u'\n';
        }
        first = false;
        const Text name = EscapeName(section.name);
        out += u'[';
        out += name == u"General" ? Text(u"%General") : name;
        out += u"]\n";
        entries(section);
    }
    return ToUtf8(out);
}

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
    Reindex();
}

void CIniDocument::Reindex() {
    m_index.clear();
    for (size_t i = 0; i < m_sections.size(); ++i) {
        m_index.emplace(m_sections[i].name, i);
    }
}

bool CIniDocument::Empty() const {
    return m_root.entries.empty() && m_sections.empty();
}
