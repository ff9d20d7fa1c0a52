#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The constants table constable.dat: single-byte text records, each ended by ";". Everything up
// to and including a record's first "]" is a tag and ignored; the name runs from there to the
// first "=", the value text from that "=" to the ";". Nothing is trimmed; a record with an empty
// name or value is skipped, and text after the last ";" is lost. Texts stay bytes here; the
// dialog turns each byte into one character.

inline constexpr const char* kConstantsFileName = "constable.dat";
// Our table is a few kilobytes; a file beyond this is not a constants table and is not read.
inline constexpr std::size_t kMaxConstantsFileSize = 256 * 1024;

struct ConstantEntry {
    std::string name;
    std::string value;
};

std::vector<ConstantEntry> ParseConstants(std::string_view bytes);

struct ConstantsLoad {
    std::string path;  // the file read, or the one the message names
    std::vector<ConstantEntry> constants;
    std::string errorText;  // "" or the message to show; the list is then empty
};

// Path + " file was not found.".
std::string ConstantsNotFoundMessage(const std::string& path);

// Reads one file: a missing, unreadable or non-regular file gives the not-found message, a file
// above kMaxConstantsFileSize a message of its own.
ConstantsLoad ReadConstantsFile(const std::string& path);

// The first of the directories (in order: the executable's, then the data directories) that
// holds a regular constable.dat; "" when none does.
std::string FindConstantsFile(const std::vector<std::string>& directories);

// Finds and reads the table. When no directory holds it, the message names the file in the
// first directory, where the program looks first.
ConstantsLoad LoadConstants(const std::vector<std::string>& directories);
