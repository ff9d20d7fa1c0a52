#pragma once

#include <string>

// The per-user settings store: sections of int and string entries. Reads go straight to the
// store, so a write is visible to the next read at once; a write reaches the disk before it
// returns. Absent entries read as the caller's default.
class IProfile {
public:
    virtual ~IProfile() = default;
    virtual int GetProfileInt(const std::string& section, const std::string& entry,
                              int defaultValue) = 0;
    virtual std::string GetProfileString(const std::string& section, const std::string& entry,
                                         const std::string& defaultValue) = 0;
    virtual void WriteProfileInt(const std::string& section, const std::string& entry,
                                 int value) = 0;
    virtual void WriteProfileString(const std::string& section, const std::string& entry,
                                    const std::string& value) = 0;
};

// Entries of a list are named "%s%d" from a stem and an index.
inline std::string NumberedEntry(const std::string& stem, int index) {
    return stem + std::to_string(index);
}
