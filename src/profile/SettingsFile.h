#pragma once

#include <map>
#include <string>
#include <utility>

#include "profile/IniDocument.h"
#include "profile/Profile.h"

// The desktop program's settings file read once, for programs that only read it (tavcalc):
// $XDG_CONFIG_HOME/Tav Calculator/Tav Calculator.conf, with ~/.config for an unset or relative
// XDG_CONFIG_HOME; a symbolic link is followed. The file is read as the desktop program reads
// it (CIniDocument); it is never written, moved or repaired. A file that is not a regular file (a
// FIFO, a device) is never opened. Writes stay in memory.
class CSettingsFileReader : public IProfile {
public:
    CSettingsFileReader();
    // A file at an explicit path, for tests.
    explicit CSettingsFileReader(const std::string& path);

    int GetProfileInt(const std::string& section, const std::string& entry,
                      int defaultValue) override;
    std::string GetProfileString(const std::string& section, const std::string& entry,
                                 const std::string& defaultValue) override;
    void WriteProfileInt(const std::string& section, const std::string& entry, int value) override;
    void WriteProfileString(const std::string& section, const std::string& entry,
                            const std::string& value) override;

    // The file behind the store.
    static std::string DefaultPath();
    // "" when the file was read whole (or is absent); else what happened, in one line.
    const std::string& Problem() const { return m_problem; }

private:
    void Load(const std::string& path);

    CIniDocument m_doc;
    std::map<std::pair<std::string, std::string>, std::string> m_written;
    std::string m_problem;
};
