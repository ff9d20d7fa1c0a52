#include "profile/IniDocument.h"

#include <QString>
#include <QStringDecoder>
#include <cstring>

#include "profile/Profile.h"

namespace {

// UTF-8 to UTF-16 with a leading U+FEFF kept as a character: QString::fromUtf8 would drop it,
// and a name or value that starts with one would not come back the same.
QString FromUtf8(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder(bytes);
}

QString FromUtf8(const std::string& text) {
    return FromUtf8(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
}

int HexValue(QChar c) {
    const char16_t u = c.unicode();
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
QString EscapeName(const std::string& name) {
    QString inner;
    if (name.empty()) {
        inner = QStringLiteral("%");
    } else {
        for (QChar c : FromUtf8(name)) {
            if (c == u'%') {
                inner += QLatin1String("%25");
            } else if (c == u'/') {
                inner += QLatin1String("%2F");
            } else if (c == u'\\') {
                inner += QLatin1String("%5C");
            } else {
                inner += c;
            }
        }
    }
    QString out;
    for (QChar c : inner) {
        const char16_t u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
            u == '_' || u == '-' || u == '.') {
            out += c;
        } else if (u <= 0xFF) {
            out += u'%' + QString::number(u, 16).toUpper().rightJustified(2, u'0');
        } else {
            out += QLatin1String("%U") + QString::number(u, 16).toUpper().rightJustified(4, u'0');
        }
    }
    return out;
}

std::string UnescapeName(const QString& text) {
    auto hexAt = [&text](qsizetype k) { return k < text.size() ? HexValue(text[k]) : -1; };
    QString file;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] == u'U') {
            int v = 0;
            bool ok = true;
            for (int k = 0; k < 4 && ok; ++k) {
                const int h = hexAt(i + 2 + k);
                ok = h >= 0;
                v = v * 16 + h;
            }
            if (ok) {
                file += QChar(static_cast<char16_t>(v));
                i += 5;
                continue;
            }
        }
        if (text[i] == u'%' && hexAt(i + 1) >= 0 && hexAt(i + 2) >= 0) {
            file += QChar(static_cast<char16_t>(hexAt(i + 1) * 16 + hexAt(i + 2)));
            i += 2;
            continue;
        }
        file += text[i];
    }
    if (file == QLatin1String("%")) {
        return std::string();
    }
    QString name;
    for (qsizetype i = 0; i < file.size(); ++i) {
        const QStringView rest = QStringView(file).mid(i, 3);
        if (rest == QLatin1String("%25")) {
            name += u'%';
        } else if (rest.compare(QLatin1String("%2F"), Qt::CaseInsensitive) == 0) {
            name += u'/';
        } else if (rest.compare(QLatin1String("%5C"), Qt::CaseInsensitive) == 0) {
            name += u'\\';
        } else {
            name += file[i];
            continue;
        }
        i += 2;
    }
    return name.toStdString();
}

QString EscapeValue(const std::string& value) {
    const QString text = FromUtf8(value);
    QString out;
    bool needsQuotes = false;
    bool escapeNextIfHex = false;
    if (text.startsWith(u'@')) {
        out += u'@';
    }
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == ';' || u == ',' || u == '=') {
            needsQuotes = true;
        }
        if (escapeNextIfHex && HexValue(c) >= 0) {
            out += QStringLiteral("\\x%1").arg(static_cast<int>(u), 0, 16);
            continue;
        }
        escapeNextIfHex = false;
        switch (u) {
            case 0:
                out += QLatin1String("\\0");
                escapeNextIfHex = true;
                break;
            case '\a':
                out += QLatin1String("\\a");
                break;
            case '\b':
                out += QLatin1String("\\b");
                break;
            case '\f':
                out += QLatin1String("\\f");
                break;
            case '\n':
                out += QLatin1String("\\n");
                break;
            case '\r':
                out += QLatin1String("\\r");
                break;
            case '\t':
                out += QLatin1String("\\t");
                break;
            case '\v':
                out += QLatin1String("\\v");
                break;
            case '"':
            case '\\':
                out += u'\\';
                out += c;
                break;
            default:
                if (u < 0x20) {
                    out += QStringLiteral("\\x%1").arg(static_cast<int>(u), 0, 16);
                    escapeNextIfHex = true;
                } else {
                    out += c;
                }
                break;
        }
    }
    // The reader drops blanks around an unquoted value, and it counts every Unicode space as
    // one (a no-break space too).
    if (needsQuotes || (!out.isEmpty() && (out.front().isSpace() || out.back().isSpace()))) {
        out = u'"' + out + u'"';
    }
    return out;
}

// What an "entry=" line holds after the "=". Sets damaged for an unclosed quote or a
// continuation onto the next line.
std::optional<std::string> UnescapeValue(const QString& raw, bool& damaged) {
    QString out;
    QString spaces;
    bool inQuotes = false;
    qsizetype i = 0;
    const qsizetype n = raw.size();
    while (i < n && raw[i].isSpace()) {
        ++i;
    }
    auto put = [&](QChar c) {
        if (!inQuotes && !spaces.isEmpty()) {
            out += spaces;
        }
        spaces.clear();
        out += c;
    };
    for (; i < n; ++i) {
        const QChar c = raw[i];
        if (c == u'"') {
            if (!inQuotes && !out.isEmpty()) {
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
            const QChar e = raw[++i];
            switch (e.unicode()) {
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
                    put(digits > 0 ? QChar(static_cast<char16_t>(v)) : e);
                    break;
                }
                default:
                    if (e >= u'0' && e <= u'7') {
                        int v = e.unicode() - '0';
                        int digits = 1;
                        while (digits < 3 && i + 1 < n && raw[i + 1] >= u'0' &&
                               raw[i + 1] <= u'7') {
                            v = v * 8 + (raw[++i].unicode() - '0');
                            ++digits;
                        }
                        put(QChar(static_cast<char16_t>(v)));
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
        } else if (c.isSpace()) {
            spaces += c;
        } else {
            put(c);
        }
    }
    if (inQuotes) {
        damaged = true;
    }
    // QSettings' markers for texts it could not write plainly.
    if (out.startsWith(QLatin1String("@@"))) {
        out.remove(0, 1);
    } else if (out.startsWith(u'@')) {
        for (const char* wrapper : {"@ByteArray(", "@String("}) {
            if (out.startsWith(QLatin1String(wrapper)) && out.endsWith(u')')) {
                const qsizetype len = static_cast<qsizetype>(std::strlen(wrapper));
                return out.mid(len, out.size() - len - 1).toStdString();
            }
        }
        if (out == QLatin1String("@Invalid()") || out.startsWith(QLatin1String("@Variant("))) {
            return std::nullopt;
        }
    }
    return out.toStdString();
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

void CIniDocument::Parse(const QByteArray& input) {
    m_root = Section{};
    m_sections.clear();
    m_index.clear();
    m_damaged = false;

    QByteArray bytes = input;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes.remove(0, 3);  // a byte-order mark some editors add
    }
    {
        QStringDecoder check(QStringDecoder::Utf8);
        (void)QString(check(bytes));
        if (check.hasError()) {
            m_damaged = true;
        }
    }
    Section* current = &m_root;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) {
            end = bytes.size();
        }
        QByteArray line = bytes.mid(start, end - start);
        start = end + 1;
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        if (line.contains('\0')) {
            m_damaged = true;
            continue;
        }
        const QString text = FromUtf8(line).trimmed();
        if (text.isEmpty() || text.startsWith(u';')) {
            continue;
        }
        if (text.startsWith(u'[')) {
            if (!text.endsWith(u']')) {
                m_damaged = true;
                current = nullptr;  // entries below would land in the wrong section
                continue;
            }
            const QString name = text.mid(1, text.size() - 2);
            // QSettings' names for entries outside any section and for a section "General".
            current = name == QLatin1String("General")    ? &m_root
                      : name == QLatin1String("%General") ? &AddSection("General")
                                                          : &AddSection(UnescapeName(name));
            continue;
        }
        const qsizetype eq = text.indexOf(u'=');
        const QString key = eq < 0 ? QString() : text.left(eq).trimmed();
        if (key.isEmpty()) {
            m_damaged = true;
            continue;
        }
        bool damaged = false;
        std::optional<std::string> value = UnescapeValue(text.mid(eq + 1), damaged);
        m_damaged = m_damaged || damaged;
        if (current != nullptr) {
            SetIn(*current, UnescapeName(key), std::move(value));
        }
    }
}

QByteArray CIniDocument::Serialize() const {
    QString out;
    auto entries = [&out](const Section& section) {
        for (const Entry& e : section.entries) {
            out += EscapeName(e.name);
            out += u'=';
            out += e.value ? EscapeValue(*e.value) : QStringLiteral("@Invalid()");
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
        const QString name = EscapeName(section.name);
        out += u'[';
        out += name == QLatin1String("General") ? QStringLiteral("%General") : name;
        out += QLatin1String("]\n");
        entries(section);
    }
    return out.toUtf8();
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
