#pragma once

#include <QString>
#include <QVariant>
#include <map>
#include <memory>

#include "profile/Profile.h"

class QSettings;

// The settings store of the application: QSettings in native format under organisation and
// application "Tav Calculator" (the registry on Windows, on Linux
// $XDG_CONFIG_HOME/Tav Calculator/Tav Calculator.conf). A section is a group, an entry a key.
// Every write is synced at once; QSettings' lock file and atomic rename keep two running
// instances from corrupting the file.
//
// A file that cannot be read completely is copied aside (same name + ".corrupt") before
// anything is written to it; what could be read is kept and the rest reads as defaults.
class CSettingsProfile : public IProfile {
public:
    CSettingsProfile();
    // An ini file at an explicit path, for tests and tools.
    explicit CSettingsProfile(const QString& iniPath);
    ~CSettingsProfile() override;

    CSettingsProfile(const CSettingsProfile&) = delete;
    CSettingsProfile& operator=(const CSettingsProfile&) = delete;

    int GetProfileInt(const std::string& section, const std::string& entry,
                      int defaultValue) override;
    std::string GetProfileString(const std::string& section, const std::string& entry,
                                 const std::string& defaultValue) override;
    void WriteProfileInt(const std::string& section, const std::string& entry, int value) override;
    void WriteProfileString(const std::string& section, const std::string& entry,
                            const std::string& value) override;

    // The file (or registry path) behind the store.
    QString FileName() const;

    // True when the store could not be read completely at start; the message tells the user
    // once what happened.
    bool RecoveredFromCorruption() const { return m_recovered; }
    QString RecoveryMessage() const { return m_recoveryMessage; }

private:
    void OpenFile(const QString& path);
    QVariant Value(const std::string& section, const std::string& entry) const;
    void Write(const std::string& section, const std::string& entry, const QVariant& value);

    QString m_path;
    std::unique_ptr<QSettings> m_settings;  // null only when a damaged file could not be moved
    bool m_recovered = false;
    QString m_recoveryMessage;
    // When a damaged file could not be copied aside it is never overwritten; this session's
    // writes then live here only.
    bool m_holdWrites = false;
    std::map<QString, QVariant> m_heldWrites;
};
