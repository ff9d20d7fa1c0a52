#pragma once

#include <cstddef>
#include <cstdio>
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
bool LoadStatFile(const std::string& path, int variables, CStatList& list, std::string& reason);
bool SaveStatFile(const std::string& path, const CStatList& list, std::string& reason);
