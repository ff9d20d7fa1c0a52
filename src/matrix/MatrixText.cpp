/*
 * Converts a matrix to tab-separated text and back. Reading goes in stages: cut the text into
 * lines, drop the blank ones at both ends, choose one separator for the whole text, then split and
 * check row by row. The cells go into a copy that replaces the caller's matrix as the last step,
 * so a failed check leaves that matrix as it was.
 */
#include "matrix/MatrixText.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string Trimmed(const std::string& s) {
    size_t a = 0;
    size_t b = s.size();
    while (a < b && IsBlank(s[a])) {
        ++a;
    }
    while (b > a && IsBlank(s[b - 1])) {
        --b;
    }
    return s.substr(a, b - a);
}

// A whole decimal number, nothing before or after it; hexadecimal, "inf" and "nan" are no
// matrix cells.
bool IsNumber(const std::string& cell) {
    // These letters are ruled out first because strtod itself accepts 0x1F, inf and nan.
    if (cell.empty() || cell.find_first_of("xXnNiI") != std::string::npos) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    std::strtod(cell.c_str(), &end);
    // strtod must have used up the whole cell: "12a" stops at the a and fails. ERANGE turns away
    // values such as 1e999; errno is zeroed beforehand because strtod does not reset it on
    // success.
    return end == cell.c_str() + cell.size() && errno != ERANGE;
}

std::vector<std::string> Split(const std::string& line, char separator) {
    std::vector<std::string> cells;
    size_t start = 0;
    for (;;) {
        const size_t at = line.find(separator, start);
        // For the last cell at is npos, and substr cuts the huge count down to the rest of the
        // line. "1,2," gives "1", "2" and an empty third cell.
        cells.push_back(Trimmed(line.substr(start, at - start)));
        if (at == std::string::npos) {
            return cells;
        }
        start = at + 1;
    }
}

std::vector<std::string> SplitBlanks(const std::string& line) {
    std::vector<std::string> cells;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) {
            ++i;
        }
        const size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) {
            ++i;
        }
        if (i > start) {
            cells.push_back(line.substr(start, i - start));
        }
    }
    return cells;
}

}  // namespace

std::string MatrixToText(const MatrixValue& m) {
    std::string text;
    for (int r = 0; r < m.rows; ++r) {
        for (int c = 0; c < m.cols; ++c) {
            if (c > 0) {
                text += '\t';
            }
            text += m.At(r, c);
        }
        text += '\n';
    }
    return text;
}

bool MatrixFromText(const std::string& text, MatrixValue& m) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i <= text.size(); ++i) {
        // The step past the end acts as a line break, so a last line without one is stored too.
        const char c = i < text.size() ? text[i] : '\n';
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            line += c;
        }
    }
    while (!lines.empty() && Trimmed(lines.back()).empty()) {
        lines.pop_back();
    }
    size_t first = 0;
    while (first < lines.size() && Trimmed(lines[first]).empty()) {
        ++first;
    }
    const size_t rows = lines.size() - first;
    if (rows == 0 || rows > MAX_MATRIX_DIM) {
        return false;
    }
    // One rule for the whole text: tabs if any line has one, else commas, else blanks.
    char separator = ' ';
    // A tab ends the search; a comma does not, since a later line may still hold a tab.
    for (size_t r = first; r < lines.size() && separator != '\t'; ++r) {
        if (lines[r].find('\t') != std::string::npos) {
            separator = '\t';
        } else if (lines[r].find(',') != std::string::npos) {
            separator = ',';
        }
    }
    std::vector<std::vector<std::string>> cells;
    for (size_t r = first; r < lines.size(); ++r) {
        cells.push_back(separator == ' ' ? SplitBlanks(lines[r]) : Split(lines[r], separator));
        const auto& row = cells.back();
        if (row.empty() || row.size() > MAX_MATRIX_DIM || row.size() != cells.front().size()) {
            return false;
        }
        for (const std::string& cell : row) {
            // With tabs "1", nothing, "2" is a row with an empty middle cell; "1,,2" is refused.
            if (!(cell.empty() && separator == '\t') && !IsNumber(cell)) {
                return false;
            }
        }
    }
    // Starting from m keeps the texts of cells outside the new size.
    MatrixValue read = m;
    read.rows = static_cast<int32_t>(rows);
    read.cols = static_cast<int32_t>(cells.front().size());
    for (int r = 0; r < read.rows; ++r) {
        for (int c = 0; c < read.cols; ++c) {
            read.At(r, c) = cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
        }
    }
    m = read;
    return true;
}
