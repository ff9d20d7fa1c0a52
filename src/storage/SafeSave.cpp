#include "storage/SafeSave.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>

namespace {

constexpr std::string_view kTempPrefix = ".tavsave-";
constexpr std::string_view kTempSuffix = ".tmp";
// A named temporary older than this is stale even when a process of its number runs: the number
// may have been reused, or the folder is shared with another machine.
constexpr std::time_t kStaleSeconds = 60 * 60;
constexpr int kMaxLinkHops = 40;
constexpr int kNameAttempts = 100;

// Closes a descriptor when the save is over, however it ends.
class CFd {
public:
    explicit CFd(int fd = -1) : m_fd(fd) {}
    CFd(const CFd&) = delete;
    CFd& operator=(const CFd&) = delete;
    ~CFd() { Close(); }
    int Get() const { return m_fd; }
    void Reset(int fd) {
        Close();
        m_fd = fd;
    }
    int Close() {
        const int result = m_fd >= 0 ? ::close(m_fd) : 0;
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

SaveResult Failed(int error) {
    return {SaveFailure::kSystem, error};
}

std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links to the file they name, existing or not, so the save replaces that
// file and the links stay as they are.
bool ResolveLinks(const std::string& path, std::string& resolved, int& error) {
    resolved = path;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(resolved.c_str(), &st) != 0) {
            error = errno;
            return errno == ENOENT;
        }
        if (!S_ISLNK(st.st_mode)) {
            return true;
        }
        std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(resolved.c_str(), link.data(), link.size());
        if (n < 0 || static_cast<size_t>(n) >= link.size()) {
            error = n < 0 ? errno : ENAMETOOLONG;
            return false;
        }
        link.resize(static_cast<size_t>(n));
        resolved = link.front() == '/' ? link : DirectoryOf(resolved) + "/" + link;
    }
    error = ELOOP;
    return false;
}

std::string TemporaryName(unsigned attempt) {
    return std::string(kTempPrefix) + std::to_string(::getpid()) + "-" + std::to_string(attempt) +
           std::string(kTempSuffix);
}

// The process number in a temporary's name, 0 when the name is not one of ours.
pid_t TemporaryOwner(std::string_view name) {
    if (name.size() <= kTempPrefix.size() + kTempSuffix.size() || !name.starts_with(kTempPrefix) ||
        !name.ends_with(kTempSuffix)) {
        return 0;
    }
    name.remove_prefix(kTempPrefix.size());
    name.remove_suffix(kTempSuffix.size());
    const size_t dash = name.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == name.size()) {
        return 0;
    }
    long pid = 0;
    unsigned attempt = 0;
    const auto pidEnd = std::from_chars(name.data(), name.data() + dash, pid);
    const auto attemptEnd =
        std::from_chars(name.data() + dash + 1, name.data() + name.size(), attempt);
    if (pidEnd.ec != std::errc() || pidEnd.ptr != name.data() + dash || pid <= 0 ||
        attemptEnd.ec != std::errc() || attemptEnd.ptr != name.data() + name.size()) {
        return 0;
    }
    return static_cast<pid_t>(pid);
}

// Removes the temporaries of saves that never finished: their process is gone, or they are old.
void RemoveStaleTemporaries(int dirFd) {
    const int listFd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) {
        return;
    }
    DIR* dir = ::fdopendir(listFd);
    if (dir == nullptr) {
        ::close(listFd);
        return;
    }
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t owner = TemporaryOwner(entry->d_name);
        if (owner == 0 || owner == ::getpid()) {
            continue;
        }
        struct stat st {};
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode)) {
            continue;
        }
        const bool gone = ::kill(owner, 0) != 0 && errno == ESRCH;
        if (gone || now - st.st_mtime > kStaleSeconds) {
            ::unlinkat(dirFd, entry->d_name, 0);
        }
    }
    ::closedir(dir);
}

bool WriteAll(int fd, std::string_view bytes, const SaveSeams& seams, int& error) {
    auto write = seams.write != nullptr ? seams.write : &::write;
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

struct SaveTarget {
    int dirFd;
    std::string name;  // the file to replace, in dirFd
    bool exists;
    struct stat old;  // the file replaced, when it exists
    SaveMode mode;
};

// Fills a new file with bytes, synced, with the old file's permissions.
bool FillTemporary(int fd, const SaveTarget& target, std::string_view bytes, const SaveSeams& seams,
                   int& error) {
    if (target.exists) {
        // The group where allowed (a file of another group stays ours), then the mode, which a
        // change of owner may have cleared.
        if (::fchown(fd, static_cast<uid_t>(-1), target.old.st_gid) != 0) {
            errno = 0;
        }
        if (::fchmod(fd, target.old.st_mode & 07777) != 0) {
            error = errno;
            return false;
        }
    }
    if (!WriteAll(fd, bytes, seams, error)) {
        return false;
    }
    if (::fsync(fd) != 0) {
        error = errno;
        return false;
    }
    return true;
}

// Puts the finished temporary, named temp in the folder, in the target's place.
bool PutInPlace(const SaveTarget& target, const std::string& temp, int& error) {
    if (target.mode == SaveMode::kCreateNew) {
        const bool linked =
            ::linkat(target.dirFd, temp.c_str(), target.dirFd, target.name.c_str(), 0) == 0;
        error = errno;
        ::unlinkat(target.dirFd, temp.c_str(), 0);
        return linked;
    }
    if (::renameat(target.dirFd, temp.c_str(), target.dirFd, target.name.c_str()) != 0) {
        error = errno;
        ::unlinkat(target.dirFd, temp.c_str(), 0);
        return false;
    }
    return true;
}

// The save through a file that has no name until it is complete, so a kill leaves nothing.
// Answers false with error 0 when the file system or the system has no such files.
bool SaveUnnamed(const SaveTarget& target, std::string_view bytes, const SaveSeams& seams,
                 int& error) {
    error = 0;
#ifdef O_TMPFILE
    CFd fd(::openat(target.dirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (fd.Get() < 0) {
        return false;
    }
    if (!FillTemporary(fd.Get(), target, bytes, seams, error)) {
        return false;
    }
    const std::string self = "/proc/self/fd/" + std::to_string(fd.Get());
    if (target.mode == SaveMode::kCreateNew) {
        if (::linkat(AT_FDCWD, self.c_str(), target.dirFd, target.name.c_str(),
                     AT_SYMLINK_FOLLOW) == 0) {
            return true;
        }
        error = errno == ENOENT ? 0 : errno;  // no /proc: the named way still works
        return false;
    }
    // A name is needed for the rename; between the two calls it has the pattern a later save
    // clears.
    for (unsigned attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string temp = TemporaryName(attempt);
        if (::linkat(AT_FDCWD, self.c_str(), target.dirFd, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            return PutInPlace(target, temp, error);
        }
        if (errno != EEXIST) {
            error = errno == ENOENT ? 0 : errno;
            return false;
        }
    }
    error = EEXIST;
    return false;
#else
    (void)target;
    (void)bytes;
    (void)seams;
    return false;
#endif
}

bool SaveNamed(const SaveTarget& target, std::string_view bytes, const SaveSeams& seams,
               int& error) {
    for (unsigned attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string temp = TemporaryName(attempt);
        CFd fd(::openat(target.dirFd, temp.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (fd.Get() < 0) {
            if (errno == EEXIST) {
                continue;
            }
            error = errno;
            return false;
        }
        bool ok = FillTemporary(fd.Get(), target, bytes, seams, error);
        if (fd.Close() != 0 && ok) {
            error = errno;
            ok = false;
        }
        if (!ok) {
            ::unlinkat(target.dirFd, temp.c_str(), 0);
            return false;
        }
        return PutInPlace(target, temp, error);
    }
    error = EEXIST;
    return false;
}

}  // namespace

std::string SaveResult::Reason() const {
    switch (failure) {
        case SaveFailure::kNone:
            return {};
        case SaveFailure::kNotRegularFile:
            return "not a regular file";
        case SaveFailure::kSystem:
            break;
    }
    return std::strerror(error);
}

bool IsSaveTemporaryName(std::string_view name) {
    return TemporaryOwner(name) != 0;
}

SaveResult SafeSave(const std::string& path, std::string_view bytes, SaveMode mode,
                    const SaveSeams& seams) {
    if (path.empty()) {
        return Failed(ENOENT);
    }
    std::string resolved;
    int error = 0;
    if (!ResolveLinks(path, resolved, error)) {
        return Failed(error);
    }
    SaveTarget target{-1, BaseNameOf(resolved), false, {}, mode};
    if (::lstat(resolved.c_str(), &target.old) == 0) {
        if (!S_ISREG(target.old.st_mode)) {
            return {SaveFailure::kNotRegularFile, 0};
        }
        if (mode == SaveMode::kCreateNew) {
            return Failed(EEXIST);
        }
        target.exists = true;
    } else if (errno != ENOENT) {
        return Failed(errno);
    }
    CFd dir(::open(DirectoryOf(resolved).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0) {
        return Failed(errno);
    }
    target.dirFd = dir.Get();
    RemoveStaleTemporaries(dir.Get());
    error = 0;
    bool saved = seams.unnamedTemporaries && SaveUnnamed(target, bytes, seams, error);
    if (!saved && error != 0) {
        return Failed(error);
    }
    if (!saved && !SaveNamed(target, bytes, seams, error)) {
        return Failed(error);
    }
    // The rename itself lasts only once the folder is on disk; some file systems cannot sync a
    // folder, which is no failure of the save.
    if (::fsync(dir.Get()) != 0 && errno != EINVAL && errno != EROFS) {
        return Failed(errno);
    }
    return {};
}
