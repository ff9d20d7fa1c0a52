#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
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

// A row as the list hands it out: its texts viewed in the list's own storage, valid until the
// list next changes.
struct StatRowView {
    std::string_view x;
    std::string_view y;
    int count = 1;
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
    StatRowView Row(size_t index) const;
    size_t Size() const { return m_records.size(); }
    bool Empty() const { return m_records.empty(); }
    int64_t TotalCount() const { return m_total; }

    // The rows in list order, for range-for.
    class RowIterator {
    public:
        RowIterator(const CStatList* list, size_t index) : m_list(list), m_index(index) {}
        StatRowView operator*() const { return m_list->Row(m_index); }
        RowIterator& operator++() {
            ++m_index;
            return *this;
        }
        bool operator!=(const RowIterator& o) const { return m_index != o.m_index; }

    private:
        const CStatList* m_list;
        size_t m_index;
    };
    struct RowRange {
        const CStatList* list;
        RowIterator begin() const { return {list, 0}; }
        RowIterator end() const { return {list, list->Size()}; }
    };
    RowRange Rows() const { return {this}; }

    // Add inserts at the top of the list; a file's rows are appended in file order. A text
    // keeps at most 255 characters (a file's at most 47).
    void Insert(size_t index, std::string_view x, std::string_view y, int count);
    void Insert(size_t index, const StatRow& row) { Insert(index, row.x, row.y, row.count); }
    void Append(std::string_view x, std::string_view y, int count) { Insert(Size(), x, y, count); }
    void Append(const StatRow& row) { Append(row.x, row.y, row.count); }
    void Replace(size_t index, const StatRow& row);
    void Remove(size_t index);
    void Clear();
    void Reserve(size_t rows, size_t textBytes);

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
    // A row in 8 bytes; its texts lie one after the other in m_texts, so that a row of
    // entered values (at most 19 characters each) takes at most 8 + 2 * 19 + a little.
    struct Record {
        uint32_t offset;
        uint16_t count;
        uint8_t xLength;
        uint8_t yLength;
    };
    uint32_t Store(std::string_view x, std::string_view y, uint8_t& xLength, uint8_t& yLength);
    void Compact();

    int m_variables;
    std::vector<Record> m_records;
    std::string m_texts;
    size_t m_liveBytes = 0;  // the texts of rows still in the list
    int64_t m_total = 0;
};
