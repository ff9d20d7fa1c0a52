/*
 * Keeps a short list of submitted formulas and copies it to and from the profile store.
 */
#include "grapher/GraphHistory.h"

#include <algorithm>

#include "profile/Profile.h"

void CGraphHistory::AddHistory(const std::string& text) {
    if (!m_history.empty() && m_history.back() == text) {
        return;
    }
    // Dropping the oldest entry before the append keeps the list within the limit that Load also
    // applies.
    if (Count() == MAX_HISTORY) {
        m_history.erase(m_history.begin());
    }
    m_history.push_back(text);
}

void CGraphHistory::Load(IProfile& store) {
    const int count = ReadProfileCount(store, "History", "GrapHistoryCount", MAX_HISTORY);
    m_history.clear();
    for (int i = 0; i < count; ++i) {
        m_history.push_back(
            store.GetProfileString("History", NumberedEntry("GrapHistory", i + 1), ""));
    }
}

void CGraphHistory::Save(IProfile& store) const {
    store.WriteProfileInt("History", "GrapHistoryCount", Count());
    for (int i = 0; i < Count(); ++i) {
        // Entries with higher numbers from an earlier save stay in the store; the count keeps Load
        // from reading them.
        store.WriteProfileString("History", NumberedEntry("GrapHistory", i + 1), m_history[i]);
    }
}
