/*
 * Turns statistics rows into text and back, in memory and in files. CStatReader takes the data in
 * chunks, cuts it into tokens and hands each complete row to a sink; Finish must follow the last
 * Feed, or a token still open is lost. The texts of a row are views into the current chunk or into
 * the reader's own strings, so they must be copied before a chunk goes away. The list readers fill
 * a local list and move it to the caller only on success. Loading a path reads the file twice,
 * first counting and then storing.
 */
#include "statistics/StatFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "format/CellNumber.h"
#include "storage/SafeSave.h"

const char* const kFileErrorText = "File Error";

namespace {

// The larger of the two limits, so Feed can refuse an open token beyond it whatever its column. A
// count of 31 to 47 characters is refused later, in Token.
constexpr size_t kValueChars = 47;
constexpr size_t kCountChars = 30;

// The number characters as a table: the reader asks for every byte of a file.
struct NumberChars {
    bool is[256] = {};
    constexpr NumberChars() {
        for (unsigned char c : std::string_view("0123456789.eE+-")) {
            is[c] = true;
        }
    }
};
constexpr NumberChars kNumberChars;

// The unsigned parameter keeps bytes above 127 at indexes 128 to 255; as a signed char they would
// index before the table.
bool IsNumberChar(unsigned char c) {
    return kNumberChars.is[c];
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

// A count token truncated toward zero; plain digits, the common case, without the conversion.
double CountValue(std::string_view token) {
    // Five digits give at most 99999, so the int cannot overflow, and 10000, the largest count
    // allowed, still takes this path.
    if (token.size() <= 5 &&
        std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        int v = 0;
        for (char c : token) {
            v = v * 10 + (c - '0');
        }
        return v;
    }
    return std::trunc(ParseCellNumber(token));
}

std::string LineText(size_t line) {
    return "line " + std::to_string(line) + ": ";
}

}  // namespace

// Checks one token and puts it in the current column. With one variable the columns are X and
// count, with two X, Y and count. The count completes the row, so only that branch calls the sink,
// and a row without one never reaches it.
bool CStatReader::Token(std::string_view token, std::string& reason) {
    const bool count = m_column == m_columns - 1;
    const size_t limit = count ? kCountChars : kValueChars;
    if (token.size() > limit) {
        reason = LineText(m_line) + Quoted(token) + " is longer than " + std::to_string(limit) +
                 " characters";
        return false;
    }
    if (!IsNumberText(token)) {
        reason = LineText(m_line) + Quoted(token) + " is not a number";
        return false;
    }
    if (m_column == 0) {
        m_xView = token;
    } else if (!count) {
        m_yView = token;
    } else {
        const double value = CountValue(token);
        // Written as a negation so that NaN is refused as well. The value is already truncated:
        // "10000.7" passes as 10000, while "0.9" becomes 0 and is refused.
        if (!(value >= 1 && value <= CStatList::kMaxCount)) {
            reason =
                LineText(m_line) + "the count " + Quoted(token) + " is not between 1 and 10000";
            return false;
        }
        ++m_rows;
        m_sink(m_xView, m_yView, static_cast<int>(value));
    }
    // Moves on to the next column, and from the count back to X: 0, 1, 2, 0 with two variables.
    m_column = (m_column + 1) % m_columns;
    return true;
}

bool CStatReader::Feed(std::string_view data, std::string& reason) {
    size_t i = 0;
    // A token left open by the last chunk goes on here. After "12", a chunk "3\t4\n" makes it
    // "123"; a chunk that starts with a separator ends it as "12".
    if (!m_open.empty()) {
        while (i < data.size() && IsNumberChar(static_cast<unsigned char>(data[i]))) {
            ++i;
        }
        m_open.append(data.substr(0, i));
        // A token already too long is refused now, so that one endless token is not kept.
        if (m_open.size() > kValueChars) {
            return OpenToken(reason);
        }
        if (i == data.size()) {
            return true;  // the views of this row, if any, are owned already
        }
        if (!OpenToken(reason)) {
            return false;
        }
    }
    while (i < data.size()) {
        const unsigned char c = static_cast<unsigned char>(data[i]);
        if (!IsNumberChar(c)) {
            if (c == '\n') {
                // Counted only when the scan passes the newline, after the token before it was
                // checked, so a message names the token's own line.
                ++m_line;
            }
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < data.size() && IsNumberChar(static_cast<unsigned char>(data[i]))) {
            ++i;
        }
        // The token touches the end of the chunk and may continue in the next one, so it is stored
        // and not judged yet.
        if (i == data.size()) {
            m_open.assign(data.substr(start));
            if (m_open.size() > kValueChars) {
                return OpenToken(reason);
            }
            break;
        }
        if (!Token(data.substr(start, i - start), reason)) {
            return false;
        }
    }
    KeepRow();
    return true;
}

// The texts of a row not yet complete point into the chunk that ends: they are copied.
void CStatReader::KeepRow() {
    // A view that already points at its own copy is skipped; only texts still in the chunk need
    // copying.
    if (m_column > 0 && m_xView.data() != m_x.data()) {
        m_x.assign(m_xView);
        m_xView = m_x;
    }
    if (m_column > 1 && m_yView.data() != m_y.data()) {
        m_y.assign(m_yView);
        m_yView = m_y;
    }
}

bool CStatReader::Finish(std::string& reason) {
    if (m_open.empty()) {
        return true;
    }
    // Lets data without a final separator count in full: "5\t2" still gives the row 5 with count
    // 2.
    return OpenToken(reason);
}

// The token gathered across chunks, kept where the row's texts are kept.
bool CStatReader::OpenToken(std::string& reason) {
    // X and Y need separate strings, since their views must last until the count arrives. Column 1
    // is Y only when there are three columns.
    std::string& holder = m_column == 0 ? m_x : m_column == 1 && m_columns == 3 ? m_y : m_count;
    holder = std::move(m_open);
    // A moved-from string has no guaranteed content, and Feed takes a non-empty m_open for an open
    // token.
    m_open.clear();
    return Token(holder, reason);
}

bool ReadStatData(std::string_view data, int variables, CStatList& list, std::string& reason) {
    CStatList read(variables);
    CStatReader reader(variables, [&read](std::string_view x, std::string_view y, int count) {
        // The views end with this call, so the row gets strings of its own.
        read.Append(StatRow{std::string(x), std::string(y), count});
    });
    if (!reader.Feed(data, reason) || !reader.Finish(reason)) {
        return false;
    }
    list = std::move(read);
    return true;
}

std::string WriteStatData(const CStatList& list) {
    std::string out;
    for (const StatRowView row : list.Rows()) {
        out += row.x;
        out += '\t';
        if (list.Variables() == 2) {
            out += row.y;
            out += '\t';
        }
        out += CStatList::CountText(row.count);
        // Reading back takes tab, CR and LF alike as separators; only LF advances the line number.
        out += "\r\n";
    }
    return out;
}

namespace {

constexpr size_t kChunk = 1 << 16;

// Feeds a stream to a reader; more than limit bytes refuse it.
bool FeedStream(std::FILE* file, CStatReader& reader, std::string& reason, size_t limit) {
    std::vector<char> buffer(kChunk);
    size_t total = 0;
    size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) {
        // total never exceeds limit, so the subtraction cannot wrap, whereas total + n could when
        // limit is SIZE_MAX. Exactly limit bytes are still accepted.
        if (n > limit - total) {
            reason = "larger than " + std::to_string(limit) + " bytes";
            return false;
        }
        total += n;
        if (!reader.Feed(std::string_view(buffer.data(), n), reason)) {
            return false;
        }
    }
    // fread returns 0 at the end and on an error alike; without this test a broken read would pass
    // for a complete file.
    if (std::ferror(file) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    return reader.Finish(reason);
}

}  // namespace

bool ScanStatStream(std::FILE* file, int variables, const StatRowSink& sink, std::string& reason) {
    CStatReader reader(variables, sink);
    return FeedStream(file, reader, reason, SIZE_MAX);
}

bool ReadStatStream(std::FILE* file, int variables, CStatList& list, std::string& reason,
                    size_t limit) {
    CStatList read(variables);
    CStatReader reader(variables, [&read](std::string_view x, std::string_view y, int count) {
        read.Append(StatRow{std::string(x), std::string(y), count});
    });
    if (!FeedStream(file, reader, reason, limit)) {
        return false;
    }
    list = std::move(read);
    return true;
}

bool LoadStatFile(const std::string& path, int variables, CStatList& list, std::string& reason,
                  size_t maxRows, bool* tooManyRows) {
    if (tooManyRows != nullptr) {
        *tooManyRows = false;
    }
    // Binary mode, so that the bytes arrive unchanged on every platform.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        reason = std::strerror(errno);
        return false;
    }
    // Counted first, so that a file too large for the list is refused before it takes memory.
    size_t rows = 0;
    // This pass also checks every token, so a malformed file is refused before a list is built.
    bool read = ScanStatStream(
        file, variables, [&rows](std::string_view, std::string_view, int) { ++rows; }, reason);
    if (read && rows > maxRows) {
        reason = "more than " + std::to_string(maxRows) + " rows";
        if (tooManyRows != nullptr) {
            *tooManyRows = true;
        }
        read = false;
    }
    if (read) {
        std::rewind(file);
        // No byte limit is needed here, as the first pass has already bounded the rows. The
        // caller's list changes only if this pass succeeds too.
        read = ReadStatStream(file, variables, list, reason, SIZE_MAX);
    }
    std::fclose(file);
    return read;
}

bool SaveStatFile(const std::string& path, const CStatList& list, std::string& reason) {
    // The whole text is built in memory before the save starts.
    const SaveResult saved = SafeSave(path, WriteStatData(list));
    if (!saved) {
        reason = saved.Reason();
    }
    return static_cast<bool>(saved);
}
