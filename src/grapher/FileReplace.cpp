#include "grapher/FileReplace.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

namespace {

// Creates a file that did not exist before ("x": exclusive), beside target. Its name is short
// whatever the target's, so a target name near the length limit can still be written.
std::FILE* CreateTemporary(const std::filesystem::path& target, std::filesystem::path& made) {
    std::random_device entropy;
    std::mt19937 random(entropy());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate =
            target.parent_path() / (".~" + std::to_string(random() % 1000000) + ".tmp");
        errno = 0;
        if (std::FILE* f = std::fopen(candidate.c_str(), "wbx")) {
            made = candidate;
            return f;
        }
        if (errno != EEXIST) {
            return nullptr;
        }
    }
    return nullptr;
}

}  // namespace

bool WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (path.empty()) {
        return false;
    }
    const std::filesystem::path target(path);
    std::filesystem::path temporary;
    std::FILE* f = CreateTemporary(target, temporary);
    if (f == nullptr) {
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    std::error_code error;
    if (ok) {
        std::filesystem::rename(temporary, target, error);
        ok = !error;
    }
    if (!ok) {
        std::filesystem::remove(temporary, error);
    }
    return ok;
}
