#include "statistics/StatFile.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "format/CellNumber.h"
#include "storage/SafeSave.h"

const char* const kFileErrorText = "File Error";

namespace {

constexpr size_t kValueChars = 47;
constexpr size_t kCountChars = 30;

bool IsNumberChar(unsigned char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
}

// A token as the message shows it: at most 20 characters.
std::string Quoted(std::string_view token) {
    std::string text = "\"";
    text += token.substr(0, 20);
    if (token.size() > 20) {
        text += "...";
    }
    return text + "\"";
}

std::string LineText(size_t line) {
    return "line " + std::to_string(line) + ": ";
}

}  // namespace

bool ReadStatData(std::string_view data, int variables, CStatList& list, std::string& reason) {
    CStatList read(variables);
    const int columns = variables + 1;
    int column = 0;
    StatRow row;
    size_t line = 1;
    size_t i = 0;
    while (i < data.size()) {
        const unsigned char c = static_cast<unsigned char>(data[i]);
        if (!IsNumberChar(c)) {
            if (c == '\n') {
                ++line;
            }
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < data.size() && IsNumberChar(static_cast<unsigned char>(data[i]))) {
            ++i;
        }
        const std::string_view token = data.substr(start, i - start);
        const bool count = column == columns - 1;
        const size_t limit = count ? kCountChars : kValueChars;
        if (token.size() > limit) {
            reason = LineText(line) + Quoted(token) + " is longer than " + std::to_string(limit) +
                     " characters";
            return false;
        }
        if (!IsNumberText(token)) {
            reason = LineText(line) + Quoted(token) + " is not a number";
            return false;
        }
        if (column == 0) {
            row.x = std::string(token);
        } else if (!count) {
            row.y = std::string(token);
        } else {
            const double value = std::trunc(ParseCellNumber(token));
            if (!(value >= 1 && value <= CStatList::kMaxCount)) {
                reason =
                    LineText(line) + "the count " + Quoted(token) + " is not between 1 and 10000";
                return false;
            }
            row.count = static_cast<int>(value);
            read.Append(std::move(row));
            row = StatRow{};
        }
        column = (column + 1) % columns;
    }
    list = std::move(read);
    return true;
}

std::string WriteStatData(const CStatList& list) {
    std::string out;
    for (const StatRow& row : list.Rows()) {
        out += row.x;
        out += '\t';
        if (list.Variables() == 2) {
            out += row.y;
            out += '\t';
        }
        out += CStatList::CountText(row.count);
        out += "\r\n";
    }
    return out;
}

bool ReadStatStream(std::FILE* file, int variables, CStatList& list, std::string& reason,
                    size_t limit) {
    std::string data;
    char buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        // A device such as /dev/zero never ends; no list of ours is anywhere near this size.
        if (n > limit - data.size()) {
            reason = "larger than " + std::to_string(limit) + " bytes";
            return false;
        }
        data.append(buffer, n);
    }
    if (std::ferror(file) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    return ReadStatData(data, variables, list, reason);
}

bool LoadStatFile(const std::string& path, int variables, CStatList& list, std::string& reason) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        reason = std::strerror(errno);
        return false;
    }
    const bool read = ReadStatStream(file, variables, list, reason);
    std::fclose(file);
    return read;
}

bool SaveStatFile(const std::string& path, const CStatList& list, std::string& reason) {
    const SaveResult saved = SafeSave(path, WriteStatData(list));
    if (!saved) {
        reason = saved.Reason();
    }
    return static_cast<bool>(saved);
}
