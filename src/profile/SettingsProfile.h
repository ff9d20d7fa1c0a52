#pragma once

#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "profile/IniDocument.h"
#include "profile/Profile.h"

class QLockFile;
class QSettings;

// Who opens the store: the desktop program writes it (and repairs a damaged file when it first
// writes); tavcalc only reads it and never writes, moves or repairs anything.
enum class ProfileAccess { ReadWrite, ReadOnly };

// The settings store of the application, under organisation and application "Tav Calculator":
// the registry on Windows; elsewhere the ini file
// $XDG_CONFIG_HOME/Tav Calculator/Tav Calculator.conf (a symbolic link is followed).
//
// The file: every read sees what is on disk now (it is read again when it has changed); every
// write replaces the whole file at once (temporary file and rename) under the file's lock, so a
// kill leaves the old or the new file, never a mix; a write outside a group is on disk when the
// call returns. Before this run's first write the file is kept as ".bak" beside it when this
// program wrote it, else under a name with the time that overwrites nothing. A damaged file is
// read as far as it goes, and when the desktop program first writes, only the sections and
// entries it knows are carried over. A file that is not a regular file (a FIFO, a device) is
// never opened: the store starts at its defaults and this run's writes stay in memory.
class CSettingsProfile : public IProfile {
public:
    explicit CSettingsProfile(ProfileAccess access = ProfileAccess::ReadWrite);
    // An ini file at an explicit path, for tests and tools.
    explicit CSettingsProfile(const QString& iniPath,
                              ProfileAccess access = ProfileAccess::ReadWrite);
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
    void BeginWrites() override;
    void EndWrites() override;

    // The file (or registry path) behind the store.
    QString FileName() const;

    // True when the store could not be read completely at start; the message tells the user
    // once what happened and what will happen.
    bool RecoveredFromCorruption() const { return m_damagedAtStart; }
    QString RecoveryMessage() const { return m_message; }

private:
    struct Stamp {
        bool exists = false;
        bool regular = false;
        unsigned long long device = 0, inode = 0;
        long long size = 0, modified = 0, changed = 0;
        bool operator==(const Stamp&) const = default;
    };
    void Open(const QString& path);
    static Stamp StampOf(const QString& path);
    void Load();
    void Refresh();
    bool Commit();
    bool KeepBeforeFirstWrite();
    std::optional<std::string> Value(const std::string& section, const std::string& entry);
    void Write(const std::string& section, const std::string& entry, const std::string& value);

    ProfileAccess m_access;
    QString m_path;                       // as given
    QString m_target;                     // the file itself, symbolic links followed
    std::unique_ptr<QSettings> m_native;  // the registry on Windows, the plist on macOS

    CIniDocument m_doc;
    Stamp m_stamp;
    QByteArray m_loadedBytes;
    bool m_damaged = false;  // the file on disk could not be read completely
    bool m_tooLarge = false;
    bool m_unreadable = false;  // there, but could not be read
    bool m_ours = false;        // exactly what this program writes for its content
    bool m_firstWriteDone = false;
    bool m_damagedAtStart = false;
    QString m_message;
    QString m_damagedCopy;  // where a damaged file goes before the first write

    // This run's writes that never reach the file (read only, not a regular file, a damaged file
    // that could not be kept); reads see them first.
    bool m_holdWrites = false;
    std::map<std::pair<std::string, std::string>, std::string> m_held;

    int m_groupDepth = 0;
    std::vector<std::tuple<std::string, std::string, std::string>> m_pending;  // this group's
    std::unique_ptr<QLockFile> m_lock;
};
