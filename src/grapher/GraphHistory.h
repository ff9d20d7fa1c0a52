#pragma once

#include <string>
#include <vector>

class IProfile;

// The formulas submitted with A, oldest first, at most 20; a formula equal to the newest entry
// is not recorded again.
class CGraphHistory {
public:
    static constexpr int MAX_HISTORY = 20;

    const std::vector<std::string>& Entries() const { return m_history; }
    int Count() const { return static_cast<int>(m_history.size()); }
    void AddHistory(const std::string& text);

    // "History"/"GrapHistoryCount" (clamped to 0..20) and "GrapHistory1".."GrapHistoryN".
    void Load(IProfile& store);
    void Save(IProfile& store) const;

private:
    std::vector<std::string> m_history;
};
