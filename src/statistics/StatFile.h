#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "statistics/StatList.h"

// Statistics data files: one line per row in list order, the cell texts separated by TAB and
// each line ended by CR LF ("2.5\t3\r\n"; two-variable lists "1\t2\t3\r\n").
//
// Reading takes tokens: maximal runs of the number characters 0-9 . e E + -, every other
// byte a separator. The tokens fill X, (Y,) Count, X, ... and the end of the data ends the
// last token. A row left incomplete at the end is dropped. Every token must be one finite
// number (X and Y at most 47 characters, counts at most 30) and every count must truncate to
// 1..10000; otherwise the data is refused whole.

// The shown message of every failure, the same for the file dialogs and tavcalc.
extern const char* const kFileErrorText;  // "File Error"

// A file's rows as they come, a chunk at a time, so that a file of any size can be read in
// constant memory: each complete row is handed to the sink, its texts valid for the call.
using StatRowSink = std::function<void(std::string_view x, std::string_view y, int count)>;
class CStatReader {
public:
    CStatReader(int variables, StatRowSink sink)
        : m_columns(variables + 1), m_sink(std::move(sink)) {}
    // The next bytes; false when a token is refused, with reason telling why.
    bool Feed(std::string_view data, std::string& reason);
    // The end of the data, which ends a token still open.
    bool Finish(std::string& reason);
    size_t Rows() const { return m_rows; }

private:
    bool Token(std::string_view token, std::string& reason);
    void KeepRow();
    bool OpenToken(std::string& reason);

    int m_columns;
    StatRowSink m_sink;
    int m_column = 0;
    std::string m_open;                 // a token cut by the end of a chunk
    std::string_view m_xView, m_yView;  // the row's texts so far
    std::string m_x, m_y, m_count;      // their copies across the end of a chunk
    size_t m_line = 1;
    size_t m_rows = 0;
};

// Reads an open stream to its end through a reader.
bool ScanStatStream(std::FILE* file, int variables, const StatRowSink& sink, std::string& reason);

// Parses data into a new list of the given number of variables; on failure returns false,
// leaves list alone and tells why in reason ("line 2: \"e\" is not a number").
bool ReadStatData(std::string_view data, int variables, CStatList& list, std::string& reason);
std::string WriteStatData(const CStatList& list);

// The files themselves. Saving writes a temporary file in the target's directory and renames
// it over the target only when it is complete, so a failed save leaves the old file as it was.
// Reads an open stream to its end; more than limit bytes refuse the data.
constexpr size_t kMaxStatFileBytes = size_t{256} << 20;
bool ReadStatStream(std::FILE* file, int variables, CStatList& list, std::string& reason,
                    size_t limit = kMaxStatFileBytes);
// A file with more rows than maxRows is refused after a first pass that only counts them, before
// anything is kept; tooManyRows then tells so.
bool LoadStatFile(const std::string& path, int variables, CStatList& list, std::string& reason,
                  size_t maxRows = CStatList::kMaxRows, bool* tooManyRows = nullptr);
bool SaveStatFile(const std::string& path, const CStatList& list, std::string& reason);
