#pragma once

#include <string>
#include <vector>

#include "profile/ProfileKeys.h"

// A mode's history of "=" presses, oldest first, kept in the store as the list its key names:
// at most cap entries, the oldest dropped first; an entry equal to the newest is not recorded
// again.
class CModeHistory {
public:
    explicit CModeHistory(const ProfileListKey& key) : m_key(key) {}

    const std::vector<std::string>& Entries() const { return m_entries; }
    int Count() const { return static_cast<int>(m_entries.size()); }
    bool Empty() const { return m_entries.empty(); }
    // The newest entry; the history must not be empty.
    const std::string& Newest() const { return m_entries.back(); }
    // Entry i (1-based, oldest first), as the history popups number them.
    const std::string& Entry(int i) const { return m_entries[static_cast<size_t>(i - 1)]; }

    void AddHistory(const std::string& text);

    // The count (clamped to 0..cap) and the entries stem1..stemN.
    void Load(IProfile& store);
    void Save(IProfile& store) const;

private:
    ProfileListKey m_key;
    std::vector<std::string> m_entries;
};
