/*
 * Keeps settings as text in one map keyed by section and entry, so integers are formatted on
 * writing and parsed on reading. Profile reads and writes can leave a log line, and writes feed a
 * replacement counter that treats an outermost group as one. Has, Raw and SetRaw reach the same
 * map without touching the log or the counter.
 */
#include "profile/MemoryProfile.h"

#include <charconv>
#include <optional>

namespace {

// Only text that is a whole 32-bit integer counts, as a DWORD value would.
std::optional<int> ParseInt(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') {
        ++first;
        // from_chars takes a minus but no plus, so once the plus is skipped "+-5" would otherwise
        // read as -5.
        if (first != last && *first == '-') {
            return std::nullopt;
        }
    }
    int value = 0;
    auto [ptr, ec] = std::from_chars(first, last, value);
    // "12x" stops with ptr at the x, and "99999999999" sets ec to out of range; both are refused.
    if (ec != std::errc() || ptr != last || first == last) {
        return std::nullopt;
    }
    return value;
}

std::string Path(const std::string& section, const std::string& entry) {
    return section + "/" + entry;
}

}  // namespace

int CMemoryProfile::GetProfileInt(const std::string& section, const std::string& entry,
                                  int defaultValue) {
    if (m_logging) {
        m_log.push_back("R " + Path(section, entry));
    }
    auto it = m_values.find({section, entry});
    if (it == m_values.end()) {
        return defaultValue;
    }
    // Text that is present but not an integer also reads as the default.
    return ParseInt(it->second).value_or(defaultValue);
}

std::string CMemoryProfile::GetProfileString(const std::string& section, const std::string& entry,
                                             const std::string& defaultValue) {
    if (m_logging) {
        m_log.push_back("R " + Path(section, entry));
    }
    auto it = m_values.find({section, entry});
    return it == m_values.end() ? defaultValue : it->second;
}

void CMemoryProfile::WriteProfileInt(const std::string& section, const std::string& entry,
                                     int value) {
    // Going through the string writer logs and counts the write exactly once.
    WriteProfileString(section, entry, std::to_string(value));
}

void CMemoryProfile::WriteProfileString(const std::string& section, const std::string& entry,
                                        const std::string& value) {
    if (m_logging) {
        m_log.push_back("W " + Path(section, entry) + "=" + value);
    }
    m_values[{section, entry}] = value;
    if (m_groupDepth > 0) {
        m_groupWrote = true;
    } else {
        ++m_replacements;
    }
}

void CMemoryProfile::EndWrites() {
    // With depth 2 the inner call only lowers it to 1, leaving m_groupWrote set for the outer one.
    // A call without an open group changes nothing.
    if (m_groupDepth > 0 && --m_groupDepth == 0 && m_groupWrote) {
        m_groupWrote = false;
        ++m_replacements;
    }
}

bool CMemoryProfile::Has(const std::string& section, const std::string& entry) const {
    return m_values.count({section, entry}) != 0;
}

std::string CMemoryProfile::Raw(const std::string& section, const std::string& entry) const {
    auto it = m_values.find({section, entry});
    // An entry stored as "" looks the same as an absent one here; Has tells them apart.
    return it == m_values.end() ? std::string() : it->second;
}

void CMemoryProfile::SetRaw(const std::string& section, const std::string& entry,
                            const std::string& text) {
    m_values[{section, entry}] = text;
}
