#pragma once

#include <string>
#include <vector>

class IProfile;

// The calculator's history: at most 20 entries, oldest first. A result entry is "=" + the base
// marker + the result as shown ("=[H]FF"); an expression entry is the expression as typed.
class CCalcHistory {
public:
    static constexpr int MAX_HISTORY = 20;

    const std::vector<std::string>& Entries() const { return m_history; }
    int Count() const { return static_cast<int>(m_history.size()); }
    void AddHistory(const std::string& text);

    // "History"/"CalHistoryCount" (clamped to 0..20) and "CalHistory1".."CalHistoryN".
    void Load(IProfile& store);
    void Save(IProfile& store) const;

    // The value of a result entry: the base marker chooses how the number text is read.
    static double ResultEntryValue(const std::string& entry);

private:
    std::vector<std::string> m_history;
};
