#include "profile/SettingsProfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringList>
#include <limits>

namespace {

const QString kName = QStringLiteral("Tav Calculator");

// A real store is a few kilobytes; anything this large is not ours and is not read at all.
constexpr qint64 kMaxFileSize = 8 * 1024 * 1024;

// QSettings reads "/" and "\" in a key as group separators; escaping them (and "%", to keep
// the mapping one to one) lets any section or entry name round-trip. An empty name becomes
// "%", which no escaped name can be.
QString KeyPart(const std::string& name) {
    if (name.empty()) {
        return QStringLiteral("%");
    }
    const QString text = QString::fromStdString(name);
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == u'%') {
            out += QLatin1String("%25");
        } else if (c == u'/') {
            out += QLatin1String("%2F");
        } else if (c == u'\\') {
            out += QLatin1String("%5C");
        } else {
            out += c;
        }
    }
    return out;
}

QString Key(const std::string& section, const std::string& entry) {
    return KeyPart(section) + u'/' + KeyPart(entry);
}

// Damage that QSettings passes over without a status: NUL bytes and invalid UTF-8 (we only
// ever write UTF-8 text), and sheer size.
enum class FileCheck { Fine, Damaged, TooLarge };

FileCheck CheckFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) {
        return FileCheck::Fine;
    }
    if (info.size() > kMaxFileSize) {
        return FileCheck::TooLarge;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return FileCheck::Fine;  // QSettings reports it as an access error
    }
    const QByteArray bytes = file.read(kMaxFileSize + 1);
    if (bytes.size() > kMaxFileSize || bytes.contains('\0')) {
        return FileCheck::Damaged;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    return decoder.hasError() ? FileCheck::Damaged : FileCheck::Fine;
}

bool CopyAside(const QString& path, const QString& aside, bool move) {
    QFile::remove(aside);
    return move ? QFile::rename(path, aside) : QFile::copy(path, aside);
}

}  // namespace

CSettingsProfile::CSettingsProfile() {
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    m_settings =
        std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, kName, kName);
    m_path = m_settings->fileName();
#else
    // The native format here is an ini file at this very path; opening it by name lets the
    // file be checked before QSettings reads it.
    OpenFile(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' +
             kName + u'/' + kName + QLatin1String(".conf"));
#endif
}

CSettingsProfile::CSettingsProfile(const QString& iniPath) {
    OpenFile(iniPath);
}

CSettingsProfile::~CSettingsProfile() = default;

void CSettingsProfile::OpenFile(const QString& path) {
    m_path = path;
    const QString aside = path + QLatin1String(".corrupt");
    const FileCheck check = CheckFile(path);
    bool damaged = check != FileCheck::Fine;
    bool savedAside = false;

    if (check == FileCheck::TooLarge) {
        savedAside = CopyAside(path, aside, true);
        if (!savedAside) {
            m_holdWrites = true;
        }
    }
    if (!m_holdWrites) {
        m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
        // Sections are parsed lazily; reading every key brings their errors out now.
        const QStringList keys = m_settings->allKeys();
        damaged = damaged || m_settings->status() != QSettings::NoError;

        if (damaged && check != FileCheck::TooLarge) {
            savedAside = CopyAside(path, aside, false);
            if (savedAside) {
                // Write back what could be read, so the damage is reported only once.
                if (keys.isEmpty()) {
                    QFile::remove(path);
                } else {
                    for (const QString& key : keys) {
                        m_settings->setValue(key, m_settings->value(key));
                    }
                    m_settings->sync();
                }
            } else {
                m_holdWrites = true;
            }
        }
    }

    if (!damaged) {
        return;
    }
    m_recovered = true;
    if (savedAside) {
        m_recoveryMessage =
            QStringLiteral(
                "The settings file could not be read completely and was copied to %1. "
                "Settings that could not be read are back at their defaults.")
                .arg(QDir::toNativeSeparators(aside));
    } else {
        m_recoveryMessage =
            QStringLiteral(
                "The settings file %1 could not be read completely, and no copy of it could "
                "be made. Settings that could not be read are back at their defaults; changes "
                "made now will not be saved.")
                .arg(QDir::toNativeSeparators(path));
    }
}

QString CSettingsProfile::FileName() const {
    return m_path;
}

QVariant CSettingsProfile::Value(const std::string& section, const std::string& entry) const {
    const QString key = Key(section, entry);
    if (m_holdWrites) {
        auto it = m_heldWrites.find(key);
        if (it != m_heldWrites.end()) {
            return it->second;
        }
    }
    return m_settings ? m_settings->value(key) : QVariant();
}

void CSettingsProfile::Write(const std::string& section, const std::string& entry,
                             const QVariant& value) {
    const QString key = Key(section, entry);
    if (m_holdWrites) {
        m_heldWrites[key] = value;
        return;
    }
    m_settings->setValue(key, value);
    m_settings->sync();
}

int CSettingsProfile::GetProfileInt(const std::string& section, const std::string& entry,
                                    int defaultValue) {
    const QVariant value = Value(section, entry);
    bool ok = false;
    int result = 0;
    switch (value.typeId()) {
        case QMetaType::QString:
        case QMetaType::QByteArray:
            // Ini files hold every value as text.
            result = value.toString().trimmed().toInt(&ok, 10);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong: {
            const qlonglong wide = value.toLongLong(&ok);
            ok = ok && wide >= std::numeric_limits<int>::min() &&
                 wide <= std::numeric_limits<int>::max();
            result = static_cast<int>(wide);
            break;
        }
        default:
            break;
    }
    return ok ? result : defaultValue;
}

std::string CSettingsProfile::GetProfileString(const std::string& section, const std::string& entry,
                                               const std::string& defaultValue) {
    const QVariant value = Value(section, entry);
    if (value.typeId() == QMetaType::QStringList) {
        // A hand-edited ini line with unquoted commas reads as a list.
        return value.toStringList().join(QLatin1String(", ")).toStdString();
    }
    if (!value.isValid() || !value.canConvert<QString>()) {
        return defaultValue;
    }
    return value.toString().toStdString();
}

void CSettingsProfile::WriteProfileInt(const std::string& section, const std::string& entry,
                                       int value) {
    Write(section, entry, value);
}

void CSettingsProfile::WriteProfileString(const std::string& section, const std::string& entry,
                                          const std::string& value) {
    Write(section, entry, QString::fromStdString(value));
}
