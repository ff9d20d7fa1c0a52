/*
 * Picks an absolute folder path from the environment and, as a separate step, creates it with
 * whatever parents are missing.
 */
#include "storage/StateDirectory.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

namespace {

constexpr const char* kFolder = "/tav-calculator";

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

std::string StateDirectory() {
    // The XDG base directory rules ignore a relative path.
    const std::string state = Variable("XDG_STATE_HOME");
    if (!state.empty() && state.front() == '/') {
        return state + kFolder;
    }
    const std::string home = Variable("HOME");
    if (home.empty() || home.front() != '/') {
        return {};
    }
    return home + "/.local/state" + kFolder;
}

bool MakeStateDirectory(const std::string& directory) {
    if (directory.empty()) {
        return false;
    }
    // The search starts at 1 to skip the root slash. "/home/u/.local" gives "/home", "/home/u",
    // then, when no slash is left, the whole path, after which the loop ends.
    for (size_t slash = directory.find('/', 1);; slash = directory.find('/', slash + 1)) {
        const std::string part = directory.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
        if (slash == std::string::npos) {
            break;
        }
    }
    // EEXIST also comes back for a plain file, so the finished path is checked to be a folder.
    struct stat st {};
    return ::stat(directory.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
