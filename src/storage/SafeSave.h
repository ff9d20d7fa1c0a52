#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

// How a save went. A failure names its cause: a target that is not a regular file, or the
// system call that failed with its errno. Callers show their own message either way.
enum class SaveFailure { kNone, kNotRegularFile, kSystem };

struct SaveResult {
    SaveFailure failure = SaveFailure::kNone;
    int error = 0;  // errno of the failed call

    explicit operator bool() const { return failure == SaveFailure::kNone; }
    // The cause in words, for a log or a detail line.
    std::string Reason() const;
};

// The calls a save makes that a test may replace; a full disk is a write that fails.
struct SaveSeams {
    ssize_t (*write)(int fd, const void* data, size_t size) = nullptr;
    // When false, a save does as on a file system without unnamed temporaries.
    bool unnamedTemporaries = true;
};

enum class SaveMode {
    kReplace,    // the target is replaced whole, or left as it was
    kCreateNew,  // the target must not exist yet; an existing one is left alone and the save fails
};

// Writes bytes to path so that path holds either its old contents or all of the new ones,
// whatever happens meanwhile, a kill or a power cut included:
//  * the new contents go to a temporary file beside the target, unnamed where the file system
//    allows it, else under a short name of the pattern below, so any target name fits;
//  * the file is written whole and synced, renamed over the target, and the folder is synced;
//  * an existing target keeps its permissions; a new one gets 0666 less the umask;
//  * a symbolic link is written through: the file it names is replaced, the link stays;
//  * a target that exists and is not a regular file (directory, FIFO, device) is refused;
//  * on every failure the temporary is gone and the target untouched.
// Named temporaries left by a process that was killed mid-save are removed by the next save
// into the same folder.
SaveResult SafeSave(const std::string& path, std::string_view bytes,
                    SaveMode mode = SaveMode::kReplace, const SaveSeams& seams = {});

// True for a name SafeSave gives its named temporaries.
bool IsSaveTemporaryName(std::string_view name);
