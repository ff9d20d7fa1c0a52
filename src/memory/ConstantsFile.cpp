/*
 * Finds the constants table, reads it into memory and cuts it into name and value pairs.
 * LoadConstants joins the steps: the first directory with a regular file wins, and its bytes go
 * through ParseConstants. Failures come back as a message in the result rather than as exceptions,
 * with the list left empty.
 */
#include "memory/ConstantsFile.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace {

void AddRecord(std::string_view record, std::vector<ConstantEntry>& out) {
    const std::string_view::size_type tagEnd = record.find(']');
    if (tagEnd != std::string_view::npos) {
        // The tag goes before "=" is looked for, so an "=" inside it does not count. "[a]g=9.8"
        // leaves "g=9.8". A line break in front of the tag goes with it.
        record.remove_prefix(tagEnd + 1);
    }
    const std::string_view::size_type equals = record.find('=');
    if (equals == std::string_view::npos) {
        return;
    }
    const std::string_view name = record.substr(0, equals);
    // Further "=" signs belong to the value: "x=1=2" gives "x" and "1=2".
    const std::string_view value = record.substr(equals + 1);
    if (name.empty() || value.empty()) {
        return;
    }
    out.push_back({std::string(name), std::string(value)});
}

std::string JoinPath(const std::string& directory, const std::string& name) {
    if (directory.empty()) {
        return name;
    }
    // Avoids a doubled slash: "/" gives "/name", "/usr" gives "/usr/name".
    return directory.back() == '/' ? directory + name : directory + "/" + name;
}

bool IsRegularFile(const std::string& path) {
    std::error_code error;
    // The overload with an error code reports failure as false instead of throwing.
    return std::filesystem::is_regular_file(path, error);
}

struct FileCloser {
    // unique_ptr does not call its deleter for a null pointer, so a failed open never reaches
    // fclose.
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::vector<ConstantEntry> ParseConstants(std::string_view bytes) {
    std::vector<ConstantEntry> out;
    std::string_view::size_type start = 0;
    // Text counts as a record once its ";" is found: "g=9.8;c=3" yields g alone.
    for (std::string_view::size_type end = bytes.find(';'); end != std::string_view::npos;
         end = bytes.find(';', start)) {
        AddRecord(bytes.substr(start, end - start), out);
        start = end + 1;
    }
    return out;
}

std::string ConstantsNotFoundMessage(const std::string& path) {
    return path + " file was not found.";
}

ConstantsLoad ReadConstantsFile(const std::string& path) {
    ConstantsLoad load;
    load.path = path;
    // Only a regular file: a FIFO or a device would block or never end.
    std::unique_ptr<std::FILE, FileCloser> file(IsRegularFile(path) ? std::fopen(path.c_str(), "rb")
                                                                    : nullptr);
    if (!file) {
        load.errorText = ConstantsNotFoundMessage(path);
        return load;
    }
    std::string bytes;
    char chunk[4096];
    for (;;) {
        const std::size_t n = std::fread(chunk, 1, sizeof chunk, file.get());
        bytes.append(chunk, n);
        // Tested after each chunk, so an oversized file is abandoned at most one chunk past the
        // limit. A file of exactly 262144 bytes still passes.
        if (bytes.size() > kMaxConstantsFileSize) {
            load.errorText = path + " is too large for a constants table (more than " +
                             std::to_string(kMaxConstantsFileSize / 1024) + " KB).";
            return load;
        }
        if (n < sizeof chunk) {
            break;
        }
    }
    // A short read means end of file or an error; after an error the partial bytes are discarded.
    if (std::ferror(file.get())) {
        load.errorText = ConstantsNotFoundMessage(path);
        return load;
    }
    load.constants = ParseConstants(bytes);
    return load;
}

std::string FindConstantsFile(const std::vector<std::string>& directories) {
    for (const std::string& directory : directories) {
        const std::string path = JoinPath(directory, kConstantsFileName);
        if (IsRegularFile(path)) {
            return path;
        }
    }
    return "";
}

ConstantsLoad LoadConstants(const std::vector<std::string>& directories) {
    const std::string found = FindConstantsFile(directories);
    if (!found.empty()) {
        return ReadConstantsFile(found);
    }
    ConstantsLoad load;
    // With no directories at all the message names the file under "./".
    load.path =
        JoinPath(directories.empty() ? std::string(".") : directories.front(), kConstantsFileName);
    load.errorText = ConstantsNotFoundMessage(load.path);
    return load;
}
