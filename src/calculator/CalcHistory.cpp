#include "calculator/CalcHistory.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "profile/Profile.h"

void CCalcHistory::AddHistory(const std::string& text) {
    if (!m_history.empty() && m_history.back() == text) {
        return;
    }
    if (Count() == MAX_HISTORY) {
        m_history.erase(m_history.begin());
    }
    m_history.push_back(text);
}

void CCalcHistory::Load(IProfile& store) {
    int count = ReadProfileCount(store, "History", "CalHistoryCount", MAX_HISTORY);
    m_history.clear();
    for (int i = 0; i < count; ++i) {
        m_history.push_back(
            store.GetProfileString("History", NumberedEntry("CalHistory", i + 1), ""));
    }
}

void CCalcHistory::Save(IProfile& store) const {
    store.WriteProfileInt("History", "CalHistoryCount", Count());
    for (int i = 0; i < Count(); ++i) {
        store.WriteProfileString("History", NumberedEntry("CalHistory", i + 1), m_history[i]);
    }
}

double CCalcHistory::ResultEntryValue(const std::string& entry) {
    char marker = 0;
    std::string number = entry;
    if (!entry.empty() && entry[0] == '=') {
        marker = entry.size() > 2 ? entry[2] : 0;
        number = entry.size() > 4 ? entry.substr(4) : "";
    }
    int radix = marker == 'H' ? 16 : marker == 'B' ? 2 : marker == 'O' ? 8 : 10;
    if (radix == 10) {
        number.erase(std::remove(number.begin(), number.end(), ','), number.end());
        return std::atof(number.c_str());
    }
    double value = 0;
    const size_t n = number.size();
    for (size_t i = 0; i < n; ++i) {
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(number[i])));
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        }
        if (digit >= 0 && digit < radix) {
            value += digit * std::pow(static_cast<double>(radix), static_cast<double>(n - 1 - i));
        }
    }
    return value;
}
