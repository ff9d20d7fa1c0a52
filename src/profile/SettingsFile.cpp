/*
 * Reads the settings file once, in the constructor, and answers lookups from memory. Load follows
 * links, checks that the target is a regular file of bounded size, reads its bytes and hands them
 * to m_doc; a failure it reports ends up as one line in m_problem. The getters look in m_written
 * first and then in m_doc, so values written during the run hide those of the file. Integers are
 * kept as text and parsed at each read.
 */
#include "profile/SettingsFile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace {

// A real store is a few kilobytes; anything this large is not ours and is not read at all.
constexpr long long kMaxFileSize = 8 * 1024 * 1024;
const char* const kName = "Tav Calculator";

// An empty HOME counts as unset; the user database is asked next, and "/" is the last resort, so
// the result is not empty when HOME is missing.
std::string HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return home;
    }
    const passwd* pw = ::getpwuid(::getuid());
    return pw != nullptr && pw->pw_dir != nullptr ? pw->pw_dir : "/";
}

// Follows symbolic links to the file they name, existing or not.
std::string ResolveLinks(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path p = fs::absolute(path);
    std::error_code error;
    // The limit of 40 hops ends a cycle of links. A path that does not exist has no symlink
    // status, which ends the loop without an exception.
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(p, error)); ++hops) {
        const fs::path target = fs::read_symlink(p, error);
        if (error) {
            break;
        }
        // A relative link target counts from the directory of the link, not from the working
        // directory: /a/x.conf pointing to b/y.conf gives /a/b/y.conf.
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    return p.lexically_normal().string();
}

// The UTF-8 forms of the spaces beyond ASCII that the desktop store also trims from a number.
constexpr std::string_view kWideSpaces[] = {
    "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81",
    "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86",
    "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8",
    "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80"};

// The length of the blank at the front (or the back) of text, 0 when there is none.
size_t BlankAt(std::string_view text, bool back) {
    if (text.empty()) {
        return 0;
    }
    const char c = back ? text.back() : text.front();
    // The range from tab to carriage return also takes in line feed, vertical tab and form feed.
    if (c == ' ' || (c >= '\t' && c <= '\r')) {
        return 1;
    }
    // The result is a length in bytes, so the caller removes a multi-byte space whole and never
    // leaves half a character behind.
    for (std::string_view space : kWideSpaces) {
        if (back ? text.ends_with(space) : text.starts_with(space)) {
            return space.size();
        }
    }
    return 0;
}

// A decimal integer with an optional sign and blanks (Unicode spaces too) around it.
bool ParseInt(const std::string& text, int& value) {
    std::string_view t(text);
    for (size_t n; (n = BlankAt(t, false)) > 0;) {
        t.remove_prefix(n);
    }
    for (size_t n; (n = BlankAt(t, true)) > 0;) {
        t.remove_suffix(n);
    }
    // std::from_chars accepts a minus but no plus, so the plus is removed by hand. Without the
    // second check "+-5" would then pass as -5.
    if (t.starts_with('+')) {
        t.remove_prefix(1);
        if (t.starts_with('-')) {
            return false;
        }
    }
    int v = 0;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), v);
    // Comparing end with the end of the text rejects anything left over after the digits.
    if (t.empty() || error != std::errc() || end != t.data() + t.size()) {
        return false;
    }
    value = v;
    return true;
}

}  // namespace

std::string CSettingsFileReader::DefaultPath() {
    std::string dir;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') {
        dir = config;
    } else {
        dir = HomeDirectory() + "/.config";
    }
    return dir + "/" + kName + "/" + kName + ".conf";
}

CSettingsFileReader::CSettingsFileReader() {
    Load(DefaultPath());
}

CSettingsFileReader::CSettingsFileReader(const std::string& path) {
    Load(path);
}

void CSettingsFileReader::Load(const std::string& path) {
    const std::string target = ResolveLinks(path);
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) {
        return;  // no file yet: the defaults
    }
    if (!S_ISREG(st.st_mode)) {
        m_problem =
            "the settings file " + path + " is not a regular file; settings are at their defaults";
        return;
    }
    const std::string damaged = "the settings file " + path +
                                " could not be read completely; settings that could not be "
                                "read are at their defaults";
    // Too large a file is turned away before it is opened, so m_doc stays empty and every lookup
    // in it falls back to the default.
    if (st.st_size > kMaxFileSize) {
        m_problem = damaged;
        return;
    }
    // Not blocking, in case a FIFO took the file's place since the check above.
    const int fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat opened {};
    const std::string unreadable =
        "the settings file " + path + " could not be read; settings are at their defaults";
    // Checks the opened descriptor itself, since the path may name something else by now than it
    // did at the stat above.
    if (fd < 0 || ::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        if (fd >= 0) {
            ::close(fd);
        }
        m_problem = unreadable;
        return;
    }
    std::string bytes;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal interrupted the read before any data came; this is no error, so it is tried
        // again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // The bytes read so far are dropped unparsed, so a failed read does not yield half the
        // settings.
        if (n < 0) {
            ::close(fd);
            m_problem = unreadable;
            return;
        }
        if (n == 0) {
            break;
        }
        bytes.append(buf, static_cast<size_t>(n));
        // Checked again while reading because the file can grow after its size was taken. Exactly
        // 8 MiB still passes.
        if (static_cast<long long>(bytes.size()) > kMaxFileSize) {
            ::close(fd);
            m_problem = damaged;
            return;
        }
    }
    ::close(fd);
    m_doc.Parse(bytes);
    if (m_doc.Damaged()) {
        // Whatever else the damage left is not ours to show.
        m_doc.KeepOnlyKnown();
        m_problem = damaged;
    }
}

int CSettingsFileReader::GetProfileInt(const std::string& section, const std::string& entry,
                                       int defaultValue) {
    int value = defaultValue;
    // A written text that is no integer gives defaultValue; the file's value is not tried instead.
    if (auto w = m_written.find({section, entry}); w != m_written.end()) {
        ParseInt(w->second, value);
    } else if (const std::string* text = m_doc.Find(section, entry)) {
        ParseInt(*text, value);
    }
    return value;
}

std::string CSettingsFileReader::GetProfileString(const std::string& section,
                                                  const std::string& entry,
                                                  const std::string& defaultValue) {
    if (auto w = m_written.find({section, entry}); w != m_written.end()) {
        return w->second;
    }
    const std::string* text = m_doc.Find(section, entry);
    return text != nullptr ? *text : defaultValue;
}

void CSettingsFileReader::WriteProfileInt(const std::string& section, const std::string& entry,
                                          int value) {
    // Stored as decimal text, so the value can be read back as a string as well as an integer.
    m_written[{section, entry}] = std::to_string(value);
}

void CSettingsFileReader::WriteProfileString(const std::string& section, const std::string& entry,
                                             const std::string& value) {
    m_written[{section, entry}] = value;
}
