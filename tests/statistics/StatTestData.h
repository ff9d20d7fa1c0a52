#pragma once

#include <initializer_list>
#include <string>

#include "format/NumberFormat.h"
#include "statistics/StatList.h"

// Lists in list order, top row first.
inline CStatList List1(std::initializer_list<std::pair<const char*, int>> rows) {
    CStatList list(1);
    for (const auto& [x, count] : rows) {
        list.Append(StatRow{x, "", count});
    }
    return list;
}

struct Pair {
    const char* x;
    const char* y;
    int count = 1;
};

inline CStatList List2(std::initializer_list<Pair> rows) {
    CStatList list(2);
    for (const Pair& p : rows) {
        list.Append(StatRow{p.x, p.y, p.count});
    }
    return list;
}

// A result as the result line shows it with the default settings (Currency, precision 7).
inline std::string Shown(double v, int displayType = 3, int precision = 7) {
    CNumberFormat format(FormatVariants::Statistics());
    format.m_displayType = displayType;
    format.m_precision = precision;
    return format.FormatNumber(v);
}
