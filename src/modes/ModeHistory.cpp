/*
 * Keeps a capped list of texts in memory and copies it to and from numbered profile entries.
 */
#include "modes/ModeHistory.h"

void CModeHistory::AddHistory(const std::string& text) {
    // Only the newest entry is compared: after A and B, adding A again gives A, B, A.
    if (!m_entries.empty() && m_entries.back() == text) {
        return;
    }
    if (Count() >= m_key.cap) {
        m_entries.erase(m_entries.begin());
    }
    m_entries.push_back(text);
}

void CModeHistory::Load(IProfile& store) {
    const int count = ReadProfileCount(store, m_key.section, m_key.countEntry, m_key.cap);
    m_entries.clear();
    for (int i = 1; i <= count; ++i) {
        m_entries.push_back(
            store.GetProfileString(m_key.section, NumberedEntry(m_key.stem, i), ""));
    }
}

void CModeHistory::Save(IProfile& store) const {
    // Load() reads no further than this count, whatever higher-numbered entries the store holds.
    store.WriteProfileInt(m_key.section, m_key.countEntry, Count());
    for (int i = 1; i <= Count(); ++i) {
        store.WriteProfileString(m_key.section, NumberedEntry(m_key.stem, i), Entry(i));
    }
}
