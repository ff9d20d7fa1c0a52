#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "profile/Profile.h"

// In-memory store for tests. Optionally records every access ("R Config/Mode",
// "W Config/Mode=5") so tests can check the order of reads and writes.
class CMemoryProfile : public IProfile {
public:
    int GetProfileInt(const std::string& section, const std::string& entry,
                      int defaultValue) override;
    std::string GetProfileString(const std::string& section, const std::string& entry,
                                 const std::string& defaultValue) override;
    void WriteProfileInt(const std::string& section, const std::string& entry, int value) override;
    void WriteProfileString(const std::string& section, const std::string& entry,
                            const std::string& value) override;

    void BeginWrites() override { ++m_groupDepth; }
    void EndWrites() override;

    bool Has(const std::string& section, const std::string& entry) const;
    // Stored text of an entry (ints as decimal text), "" when absent.
    std::string Raw(const std::string& section, const std::string& entry) const;
    // Puts raw text in place, as a hand-edited store would hold it.
    void SetRaw(const std::string& section, const std::string& entry, const std::string& text);

    bool m_logging = false;
    std::vector<std::string> m_log;
    // How many times a file store would have been replaced: once per write outside a group,
    // once per outermost group that wrote something.
    int m_replacements = 0;

private:
    int m_groupDepth = 0;
    bool m_groupWrote = false;
    std::map<std::pair<std::string, std::string>, std::string> m_values;
};
