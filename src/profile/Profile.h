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

    // Writes between BeginWrites and the matching EndWrites reach the disk together, as one
    // replacement of the store, and other processes are kept from writing meanwhile; reads in
    // between see what is on disk now. A tool that reads a list and writes it back does both
    // inside one such group, so no record another process saves at the same time is lost.
    // Groups nest; only the outermost EndWrites writes.
    virtual void BeginWrites() {}
    virtual void EndWrites() {}
};

// The one reader of a stored count ("TotalNumber", "CalHistoryCount", ...): a hand-edited value
// outside 0..max would have every walk of the list read the store for ever, so it is read as the
// nearest count the program can write.
inline int ReadProfileCount(IProfile& profile, const std::string& section, const std::string& entry,
                            int max) {
    const int count = profile.GetProfileInt(section, entry, 0);
    return count < 0 ? 0 : count > max ? max : count;
}

// Holds a group of writes for one scope.
class CProfileWrites {
public:
    explicit CProfileWrites(IProfile& profile) : m_profile(profile) { m_profile.BeginWrites(); }
    ~CProfileWrites() { m_profile.EndWrites(); }
    CProfileWrites(const CProfileWrites&) = delete;
    CProfileWrites& operator=(const CProfileWrites&) = delete;

private:
    IProfile& m_profile;
};

// Whether an entry is one the application keeps (sections and entries of the settings table,
// numbered ones with any index). Only these are carried over from a damaged store.
bool IsKnownProfileEntry(const std::string& section, const std::string& entry);

// Entries of a list are named "%s%d" from a stem and an index.
inline std::string NumberedEntry(const std::string& stem, int index) {
    return stem + std::to_string(index);
}
