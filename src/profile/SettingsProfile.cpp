/*
 * Keeps the settings either in QSettings, when m_native is set, or in an ini file that this class
 * reads and replaces itself. For the ini file, Open loads it and words any problem for the user;
 * reads go through Value, which reloads the file when its stamp has changed. Writes are gathered
 * between BeginWrites and EndWrites, under a lock when it can be had, and Commit saves them
 * together after the earlier file has been kept. Once m_holdWrites is set, new writes go to m_held
 * and the file is left alone.
 */
#include "profile/SettingsProfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <limits>
#include <string_view>

#include "profile/SettingsFile.h"
#include "storage/SafeSave.h"

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace {

const QString kName = QStringLiteral("Tav Calculator");

// A real store is a few kilobytes; anything this large is not ours and is not read at all.
constexpr qint64 kMaxFileSize = 8 * 1024 * 1024;
// Another instance holds the lock only while it replaces the file.
constexpr int kLockWaitMs = 5000;

// Leaves value untouched on failure, so a default placed there beforehand survives. The base is
// fixed at 10: "010" is ten and "0x10" is refused.
bool ParseInt(const QString& text, int& value) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    if (ok) {
        value = v;
    }
    return ok;
}

// Follows symbolic links to the file they name, existing or not.
QString ResolveLinks(const QString& path) {
    QFileInfo info(path);
    // The limit ends a cycle of links. symLinkTarget already gives an absolute path, so relative
    // targets need no handling here.
    for (int hops = 0; hops < 40 && info.isSymLink(); ++hops) {
        info = QFileInfo(info.symLinkTarget());
    }
    return info.absoluteFilePath();
}

#ifndef Q_OS_WIN
QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

// Replaces target whole (see SafeSave). With exclusive, an existing target is left alone and
// the call fails.
bool ReplaceFile(const QString& target, const QByteArray& bytes, bool exclusive = false) {
    // The directory may not exist before the first save, and the new file needs it.
    QDir().mkpath(QFileInfo(target).absolutePath());
    return static_cast<bool>(SafeSave(Native(target).toStdString(),
                                      std::string_view(bytes.constData(), bytes.size()),
                                      exclusive ? SaveMode::kCreateNew : SaveMode::kReplace));
}
#endif

}  // namespace

CSettingsProfile::CSettingsProfile(ProfileAccess access) : m_access(access) {
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    // From here on m_native being set sends reads and writes to QSettings; Open is not called, and
    // the document, the stamp and the lock stay unused.
    m_native =
        std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, kName, kName);
    m_path = m_native->fileName();
#else
    // The native format here is an ini file at this very path; tavcalc finds it by the same
    // rule (a relative XDG_CONFIG_HOME is ignored, as the XDG rules say).
    Open(QFile::decodeName(QByteArray::fromStdString(CSettingsFileReader::DefaultPath())));
#endif
}

CSettingsProfile::CSettingsProfile(const QString& iniPath, ProfileAccess access)
    : m_access(access) {
    Open(iniPath);
}

// Defined here because the header only forward-declares QSettings and QLockFile, and unique_ptr
// needs the complete types to delete them.
CSettingsProfile::~CSettingsProfile() = default;

QString CSettingsProfile::FileName() const {
    return m_path;
}

void CSettingsProfile::Open(const QString& path) {
    m_path = path;
    m_target = ResolveLinks(path);
    // Has to come before Load, which may turn m_holdWrites on but never off.
    m_holdWrites = m_access == ProfileAccess::ReadOnly;
    Load();
    // A missing file is an ordinary first start and gets no message.
    if (!m_damaged && (!m_stamp.exists || m_stamp.regular) && !m_unreadable) {
        return;
    }
    m_damagedAtStart = true;
    const QString file = QDir::toNativeSeparators(path);
    const bool readOnly = m_access == ProfileAccess::ReadOnly;
    if (m_stamp.exists && !m_stamp.regular) {
        m_message = readOnly ? QStringLiteral(
                                   "the settings file %1 is not a regular file; "
                                   "settings are at their defaults")
                                   .arg(file)
                             : QStringLiteral(
                                   "The settings file %1 is not a regular file. "
                                   "Settings are at their defaults and will not be "
                                   "saved.")
                                   .arg(file);
        return;
    }
    if (m_unreadable) {
        m_message = readOnly ? QStringLiteral(
                                   "the settings file %1 could not be read; settings "
                                   "are at their defaults")
                                   .arg(file)
                             : QStringLiteral(
                                   "The settings file %1 could not be read. Settings "
                                   "are at their defaults and will not be saved.")
                                   .arg(file);
        return;
    }
    if (readOnly) {
        m_message = QStringLiteral(
                        "the settings file %1 could not be read completely; settings "
                        "that could not be read are at their defaults")
                        .arg(file);
        return;
    }
    // The name is fixed now so that the message can tell it to the user; KeepBeforeFirstWrite
    // starts from the same name later.
    m_damagedCopy = m_target + QLatin1String(".corrupt-") +
                    QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    m_message = QStringLiteral(
                    "The settings file %1 could not be read completely. Settings that could not "
                    "be read are back at their defaults; the file will be kept as %2 when "
                    "settings are next saved.")
                    .arg(file, QDir::toNativeSeparators(m_damagedCopy));
}

// Takes the identity and state of a file, to be compared for changes. A failed stat gives the
// default stamp, whose exists is false, so a file that appears or vanishes also counts as a
// change.
CSettingsProfile::Stamp CSettingsProfile::StampOf(const QString& path) {
    Stamp s;
#ifndef Q_OS_WIN
    struct stat st {};
    if (::stat(Native(path).constData(), &st) != 0) {
        return s;
    }
    s.exists = true;
    s.regular = S_ISREG(st.st_mode);
    s.device = st.st_dev;
    // A file replaced by rename normally has another inode, which shows the change even when size
    // and modification time agree.
    s.inode = st.st_ino;
    s.size = st.st_size;
    // Seconds and nanoseconds are joined into one count: 2 s and 5 ns become 2000000005. The
    // multiplication is done in long long to hold such values.
    s.modified = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    // The change time moves even when a tool sets the modification time back after an edit.
    s.changed = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
#else
    Q_UNUSED(path);
#endif
    return s;
}

// Starts from a clean state because it also runs again for a changed file. m_holdWrites is left
// out of the reset on purpose of its meaning: once writes are held, they stay held for the rest of
// the run.
void CSettingsProfile::Load() {
    m_doc = CIniDocument();
    m_loadedBytes.clear();
    m_damaged = false;
    m_tooLarge = false;
    m_unreadable = false;
    m_ours = false;
#ifndef Q_OS_WIN
    // Taken before the content is read. If the file changes meanwhile, the stamp is already out of
    // date and the next Refresh reads it again.
    m_stamp = StampOf(m_target);
    if (!m_stamp.exists) {
        return;
    }
    if (!m_stamp.regular) {
        m_holdWrites = true;  // a FIFO or a device is never read or written
        return;
    }
    if (m_stamp.size > kMaxFileSize) {
        // Counts as damaged so that the file is kept before the first write; m_tooLarge makes that
        // a move, as its bytes are not in memory.
        m_damaged = m_tooLarge = true;
        return;
    }
    // Not blocking, in case a FIFO took the file's place since the check above.
    const int fd = ::open(Native(m_target).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    // Looks at the opened descriptor, since the path may have come to name something else after
    // the stamp was taken.
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0) {
            ::close(fd);
        }
        m_unreadable = true;
        m_holdWrites = true;  // what cannot be read is never overwritten
        return;
    }
    QByteArray bytes;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            m_unreadable = true;
            m_holdWrites = true;
            break;
        }
        if (n == 0) {
            break;
        }
        bytes.append(buf, n);
        // The file may have grown since its size was checked. Returning here leaves m_loadedBytes
        // empty, which suits the move of an oversized file.
        if (bytes.size() > kMaxFileSize) {
            m_damaged = m_tooLarge = true;
            ::close(fd);
            return;
        }
    }
    ::close(fd);
    if (m_unreadable) {
        return;
    }
    m_doc.Parse(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    m_damaged = m_doc.Damaged();
    if (m_damaged) {
        // Whatever else the damage left is not ours to keep or to show.
        m_doc.KeepOnlyKnown();
    } else {
        // The file counts as this program's own when writing its parsed content again gives the
        // same bytes. Any difference in layout or order that Serialize would not reproduce makes
        // it count as edited by hand.
        m_ours = m_doc.Serialize() ==
                 std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()));
    }
    // Holds the original bytes, even those of a damaged file whose unknown entries were just
    // dropped from m_doc, so the copy made before the first write is complete.
    m_loadedBytes = std::move(bytes);
#endif
}

void CSettingsProfile::Refresh() {
    if (m_native) {
        return;
    }
    // Reloading replaces m_doc and would lose values set but not yet saved. Callers therefore
    // refresh outside a group or before the first change in it.
    if (!(StampOf(m_target) == m_stamp)) {
        Load();
    }
}

// Gives nullopt for a missing entry and "" for one that is present but empty, so the default
// replaces only the former.
std::optional<std::string> CSettingsProfile::Value(const std::string& section,
                                                   const std::string& entry) {
    if (m_native) {
        const QVariant v =
            m_native->value(QString::fromStdString(section) + u'/' + QString::fromStdString(entry));
        if (!v.isValid() || !v.canConvert<QString>()) {
            return std::nullopt;
        }
        return v.toString().toStdString();
    }
    auto held = m_held.find({section, entry});
    if (held != m_held.end()) {
        return held->second;
    }
    // Inside a group m_doc already carries the group's changes, and a reload would discard them.
    if (m_groupDepth == 0) {
        Refresh();
    }
    const std::string* text = m_doc.Find(section, entry);
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

int CSettingsProfile::GetProfileInt(const std::string& section, const std::string& entry,
                                    int defaultValue) {
    const std::optional<std::string> text = Value(section, entry);
    int value = defaultValue;
    if (text) {
        // The result can be ignored: when the text is no integer, value still holds the default.
        ParseInt(QString::fromStdString(*text), value);
    }
    return value;
}

std::string CSettingsProfile::GetProfileString(const std::string& section, const std::string& entry,
                                               const std::string& defaultValue) {
    std::optional<std::string> text = Value(section, entry);
    return text ? std::move(*text) : defaultValue;
}

void CSettingsProfile::WriteProfileInt(const std::string& section, const std::string& entry,
                                       int value) {
    Write(section, entry, std::to_string(value));
}

void CSettingsProfile::WriteProfileString(const std::string& section, const std::string& entry,
                                          const std::string& value) {
    Write(section, entry, value);
}

// A single write is a group of its own. Outside a group the depth goes from 0 to 1 and back to 0,
// which saves at once; inside one it goes from 1 to 2 and back to 1, and saving waits for the
// outer EndWrites.
void CSettingsProfile::Write(const std::string& section, const std::string& entry,
                             const std::string& value) {
    if (m_native) {
        m_native->setValue(QString::fromStdString(section) + u'/' + QString::fromStdString(entry),
                           QString::fromStdString(value));
        if (m_groupDepth == 0) {
            m_native->sync();
        }
        return;
    }
    if (m_holdWrites) {
        m_held[{section, entry}] = value;
        return;
    }
    // Must precede Set, because it may reload m_doc from the file.
    BeginWrites();
    m_doc.Set(section, entry, value);
    // Remembered apart from m_doc so that EndWrites can move the values to m_held if saving fails.
    m_pending.emplace_back(section, entry, value);
    EndWrites();
}

void CSettingsProfile::BeginWrites() {
    // The depth is raised even when there is nothing else to do, so that each call can be paired
    // with an EndWrites. Nested calls share the lock of the outermost one.
    if (m_groupDepth++ > 0 || m_native || m_holdWrites) {
        return;
    }
    // The lock file lies beside the target and cannot be created without its directory. It is
    // named after the resolved target, so programs that reach the file through different links use
    // the same lock.
    QDir().mkpath(QFileInfo(m_target).absolutePath());
    m_lock = std::make_unique<QLockFile>(m_target + QLatin1String(".lock"));
    if (!m_lock->tryLock(kLockWaitMs)) {
        m_lock.reset();  // better an unguarded write than none
    }
    // Reads again after the attempt to lock, so that changes another instance has just saved are
    // carried into this save and not overwritten with older values.
    Refresh();
}

void CSettingsProfile::EndWrites() {
    // A call without a matching BeginWrites is ignored and does not push the depth below zero.
    if (m_groupDepth == 0 || --m_groupDepth > 0) {
        return;
    }
    if (m_native) {
        m_native->sync();
        return;
    }
    // A group without writes leaves the file alone. m_holdWrites is tested again because the
    // reload in BeginWrites may have set it after Write let the value through.
    if (!m_pending.empty() && (m_holdWrites || !Commit())) {
        // Lost for the file, but this run still reads what it wrote.
        for (auto& [section, entry, value] : m_pending) {
            m_held[{section, entry}] = value;
        }
    }
    m_pending.clear();
    // Released last, once the file has been replaced or the attempt has failed.
    m_lock.reset();
}

// Saves the whole document, not just the pending entries, and returns false when the file was not
// replaced. The earlier file is kept first, since the replacement would destroy it.
bool CSettingsProfile::Commit() {
#ifndef Q_OS_WIN
    if (!m_firstWriteDone) {
        if (!KeepBeforeFirstWrite()) {
            m_holdWrites = true;  // never overwrite a file of which no copy could be made
            return false;
        }
        // Set before the replacement, so a save that fails and is tried again does not make a
        // second copy.
        m_firstWriteDone = true;
    }
    const QByteArray bytes = QByteArray::fromStdString(m_doc.Serialize());
    if (!ReplaceFile(m_target, bytes)) {
        return false;
    }
    // Without the new stamp, the next Refresh would take this program's own write for a foreign
    // change and load the file again.
    m_stamp = StampOf(m_target);
    m_loadedBytes = bytes;
    m_damaged = m_tooLarge = false;
    m_ours = true;
    return true;
#else
    return false;
#endif
}

// The file as it was before this run's first write: ".bak" when this program wrote it; when it
// was edited by hand or is damaged, a name with the time, so no earlier copy is overwritten.
bool CSettingsProfile::KeepBeforeFirstWrite() {
#ifndef Q_OS_WIN
    if (!m_stamp.exists) {
        return true;
    }
    if (m_ours) {
        // Uses the replacing mode, so an earlier ".bak" gives way to the file as this run found
        // it.
        ReplaceFile(m_target + QLatin1String(".bak"), m_loadedBytes);
        return true;
    }
    // Already set when Open found the damage; otherwise the name is made now, for a file edited by
    // hand or damaged since.
    QString base = m_damagedCopy;
    if (base.isEmpty()) {
        base = m_target + (m_damaged ? QLatin1String(".corrupt-") : QLatin1String(".bak-")) +
               QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    }
    // Tries the base name, then base-2 up to base-99. With all of them taken the function fails,
    // and Commit then holds writes in memory.
    for (int n = 1; n < 100; ++n) {
        const QString copy = n == 1 ? base : base + u'-' + QString::number(n);
        // exists follows links and is false for one whose target is missing, so links are tested
        // separately.
        if (QFileInfo::exists(copy) || QFileInfo(copy).isSymLink()) {
            continue;
        }
        // link fails if the new name exists, where a rename would overwrite it. Until unlink runs
        // the file has both names, so stopping in between loses nothing.
        if (m_tooLarge) {
            // Moved, not copied: a file this size is not worth a second copy.
            return ::link(Native(m_target).constData(), Native(copy).constData()) == 0 &&
                   ::unlink(Native(m_target).constData()) == 0;
        }
        // Exclusive, so a file that took the name after the check above is left alone and the call
        // fails.
        return ReplaceFile(copy, m_loadedBytes, true);
    }
    return false;
#else
    return true;
#endif
}
