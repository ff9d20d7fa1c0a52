#include "statistics/StatList.h"

#include <utility>

#include "format/CellNumber.h"
#include "format/NumberFormat.h"

void CStatList::Insert(size_t index, StatRow row) {
    m_total += row.count;
    m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(index), std::move(row));
}

void CStatList::Replace(size_t index, StatRow row) {
    m_total += static_cast<int64_t>(row.count) - m_rows[index].count;
    m_rows[index] = std::move(row);
}

void CStatList::Remove(size_t index) {
    m_total -= m_rows[index].count;
    m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(index));
}

void CStatList::Clear() {
    m_rows.clear();
    m_total = 0;
}

void CStatList::Sort(int column, bool ascending) {
    const bool countColumn = column >= m_variables;
    std::vector<double> keys(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const StatRow& r = m_rows[i];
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
                        std::swap(m_rows[a], m_rows[b]);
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
    if (!m_rows.empty()) {
        sort(sort, 0, static_cast<std::ptrdiff_t>(m_rows.size()) - 1);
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
