/*
 * Keeps the rows of a data list as small fixed-size records whose texts lie end to end in one
 * shared string. Adding or replacing a row appends its texts there, so replaced and removed rows
 * leave dead bytes behind until Compact rebuilds the string. The live byte count and the total
 * count are adjusted on each edit and must stay in step with the records. Views from Row point
 * into the shared string, so an append or a compaction can end them.
 */
#include "statistics/StatList.h"

#include <algorithm>
#include <utility>

#include "format/CellNumber.h"
#include "format/NumberFormat.h"

namespace {

// A record holds a text length in one byte, so 255 is the largest that fits; a longer text is cut,
// not refused.
constexpr size_t kLongestText = 255;

uint8_t Length(std::string_view text) {
    return static_cast<uint8_t>(std::min(text.size(), kLongestText));
}

}  // namespace

StatRowView CStatList::Row(size_t index) const {
    const Record& r = m_records[index];
    const char* base = m_texts.data() + r.offset;
    return {std::string_view(base, r.xLength), std::string_view(base + r.xLength, r.yLength),
            r.count};
}

// Appends the texts and returns where they start; y follows x directly, which is why one offset
// serves both. The arguments must not be views into m_texts, since the first append may move it
// before y is read.
uint32_t CStatList::Store(std::string_view x, std::string_view y, uint8_t& xLength,
                          uint8_t& yLength) {
    xLength = Length(x);
    yLength = m_variables == 2 ? Length(y) : 0;
    const auto offset = static_cast<uint32_t>(m_texts.size());
    m_texts.append(x.substr(0, xLength));
    m_texts.append(y.substr(0, yLength));
    m_liveBytes += xLength + yLength;
    return offset;
}

void CStatList::Insert(size_t index, std::string_view x, std::string_view y, int count) {
    Record r{};
    r.offset = Store(x, y, r.xLength, r.yLength);
    r.count = static_cast<uint16_t>(count);
    m_total += count;
    m_records.insert(m_records.begin() + static_cast<std::ptrdiff_t>(index), r);
}

void CStatList::Replace(size_t index, const StatRow& row) {
    Record& r = m_records[index];
    // The old lengths and count must leave the totals before Store and the new count overwrite
    // them. A count going from 3 to 5 adds 2 to the total.
    m_liveBytes -= r.xLength + r.yLength;
    m_total += static_cast<int64_t>(row.count) - r.count;
    r.offset = Store(row.x, row.y, r.xLength, r.yLength);
    r.count = static_cast<uint16_t>(row.count);
    Compact();
}

void CStatList::Remove(size_t index) {
    const Record& r = m_records[index];
    // r refers into m_records, so it has to be read before erase moves the later rows down over
    // it.
    m_liveBytes -= r.xLength + r.yLength;
    m_total -= r.count;
    m_records.erase(m_records.begin() + static_cast<std::ptrdiff_t>(index));
    Compact();
}

void CStatList::Clear() {
    m_records.clear();
    m_texts.clear();
    m_liveBytes = 0;
    m_total = 0;
}

void CStatList::Reserve(size_t rows, size_t textBytes) {
    m_records.reserve(rows);
    m_texts.reserve(textBytes);
}

// Texts of edited and removed rows are dropped once they are as many as the live ones.
void CStatList::Compact() {
    // The slack of 1 MiB spares small lists a rebuild at each edit: with 500000 live bytes the
    // string may grow to 2048576 before it is copied.
    constexpr size_t kSlack = 1 << 20;
    if (m_texts.size() <= 2 * m_liveBytes + kSlack) {
        return;
    }
    std::string texts;
    texts.reserve(m_liveBytes);
    for (Record& r : m_records) {
        const size_t length = r.xLength + r.yLength;
        const auto offset = static_cast<uint32_t>(texts.size());
        texts.append(m_texts, r.offset, length);
        r.offset = offset;
    }
    m_texts = std::move(texts);
}

void CStatList::Sort(int column, bool ascending) {
    const bool countColumn = column >= m_variables;
    // Each text is parsed once here instead of at each comparison. From then on keys[i] belongs to
    // m_records[i], so the two are swapped together.
    std::vector<double> keys(m_records.size());
    for (size_t i = 0; i < m_records.size(); ++i) {
        const StatRowView r = Row(i);
        keys[i] = countColumn ? r.count : ParseCellNumber(column == StatColumn::kX ? r.x : r.y);
    }
    auto before = [ascending](double a, double b) { return ascending ? a < b : a > b; };
    // Quicksort around the middle row. The smaller part is sorted first by recursion and the
    // larger one by the loop, so the depth stays logarithmic; the parts are disjoint, so the
    // order of the work does not change the result.
    auto sort = [&](auto& self, std::ptrdiff_t lo, std::ptrdiff_t hi) -> void {
        while (lo < hi) {
            const double pivot = keys[static_cast<size_t>((lo + hi) / 2)];
            std::ptrdiff_t i = lo;
            std::ptrdiff_t j = hi;
            while (i <= j) {
                // Both scans stop at a key equal to the pivot, so a column of duplicates still
                // splits near its middle. Ascending, 3, 1, 2 has pivot 1: the 3 and the 1 change
                // places, leaving the parts 1 and 3, 2.
                while (i < hi && before(keys[static_cast<size_t>(i)], pivot)) {
                    ++i;
                }
                while (j > lo && before(pivot, keys[static_cast<size_t>(j)])) {
                    --j;
                }
                if (i <= j) {
                    const size_t a = static_cast<size_t>(i);
                    const size_t b = static_cast<size_t>(j);
                    if (keys[a] != keys[b]) {
                        std::swap(keys[a], keys[b]);
                        std::swap(m_records[a], m_records[b]);
                    }
                    ++i;
                    --j;
                }
            }
            if (j - lo < hi - i) {
                self(self, lo, j);
                lo = i;
            } else {
                self(self, i, hi);
                hi = j;
            }
        }
    };
    if (!m_records.empty()) {
        sort(sort, 0, static_cast<std::ptrdiff_t>(m_records.size()) - 1);
    }
}

std::string CStatList::ValueText(double v) {
    FormatVariant variant = FormatVariants::Statistics();
    variant.floatingOnly = true;
    variant.exponentPrecision = 12;
    CNumberFormat format(variant);
    return format.FormatNumber(v);
}

std::string CStatList::CountText(int count) {
    return std::to_string(count);
}
