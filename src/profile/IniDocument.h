#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The settings file's text: "[section]" lines and "entry=value" lines, names and values escaped
// the way QSettings' ini format writes them, so files written by earlier versions read the same.
// Parsing never stops at damage: a line it cannot read is passed over, and Damaged() says so.
class CIniDocument {
public:
    // Replaces the content with what can be read of bytes.
    void Parse(std::string_view bytes);
    std::string Serialize() const;

    // True when the last Parse met something it could not read completely: NUL bytes, invalid
    // UTF-8, a line that is neither a section nor an entry, an unclosed quote, or a line that
    // continues onto the next one (which would swallow the entries below it).
    bool Damaged() const { return m_damaged; }

    // The entry's text, or null when it is absent (or stored in a form only QSettings reads).
    const std::string* Find(const std::string& section, const std::string& entry) const;
    void Set(const std::string& section, const std::string& entry, const std::string& value);
    // Drops every section and entry the application does not know.
    void KeepOnlyKnown();
    bool Empty() const;

private:
    struct Entry {
        std::string name;
        std::optional<std::string> value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
        std::map<std::string, size_t> index;
    };
    Section& AddSection(const std::string& name);
    static void SetIn(Section& section, const std::string& entry, std::optional<std::string> value);
    void Reindex();

    Section m_root;  // entries above the first section line; kept, never looked up
    std::vector<Section> m_sections;
    std::map<std::string, size_t> m_index;
    bool m_damaged = false;
};
