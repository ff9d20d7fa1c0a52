#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The value columns of a data list.
namespace StatColumn {
inline constexpr int kX = 0;
inline constexpr int kY = 1;
}  // namespace StatColumn

// One row of a statistics data list. The texts are the data: every computation reads them
// back, so a value has only the digits its text shows.
struct StatRow {
    std::string x;
    std::string y;  // two-variable lists only
    int count = 1;  // 1..10000
};

// The data list of the one- and two-variable statistics: its rows in list order and the total
// count N, the sum of the row counts.
class CStatList {
public:
    static constexpr int kMaxCount = 10000;
    // The most rows a list holds: a desktop's memory keeps them with room to spare, and a file
    // with more is refused before it is read.
    static constexpr size_t kMaxRows = 5000000;

    explicit CStatList(int variables = 1) : m_variables(variables) {}

    int Variables() const { return m_variables; }
    const std::vector<StatRow>& Rows() const { return m_rows; }
    const StatRow& Row(size_t index) const { return m_rows[index]; }
    size_t Size() const { return m_rows.size(); }
    bool Empty() const { return m_rows.empty(); }
    int64_t TotalCount() const { return m_total; }

    // Add inserts at the top of the list; a file's rows are appended in file order.
    void Insert(size_t index, StatRow row);
    void Append(StatRow row) { Insert(m_rows.size(), std::move(row)); }
    void Replace(size_t index, StatRow row);
    void Remove(size_t index);
    void Clear();

    // Sorts by the numeric value of a list column (StatColumn::kX; kY or, in the one-variable list,
    // Count; then Count), ascending or descending. Rows with equal values are never exchanged,
    // though the sort is not stable.
    void Sort(int column, bool ascending);

    // The stored text of an entered value: Floating Point with 12 decimals in exponent form,
    // whatever the display settings say, so storing never changes the data.
    static std::string ValueText(double v);
    // A count's text, "%d".
    static std::string CountText(int count);

private:
    int m_variables;
    std::vector<StatRow> m_rows;
    int64_t m_total = 0;
};
