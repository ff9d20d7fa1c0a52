#include "matrix/MatrixState.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "matrix/MatrixFile.h"
#include "storage/SafeSave.h"
#include "storage/StateDirectory.h"

namespace {

constexpr const char* kFileName = "/matrices";
constexpr char kEmptyCell[] = ",";
// Far beyond what the writer makes of four 10 x 10 matrices: a larger file is damaged.
constexpr size_t kLargest = 1 << 20;

// A cell text as the file holds it. Texts the reader would not give back (none that the
// calculator writes) are kept as the number they stand for.
std::string FileCell(const std::string& text) {
    if (text.empty()) {
        return kEmptyCell;
    }
    // The reader of the user's files takes whole numbers only.
    const bool readable =
        text.size() <= MatrixReadOptions::UserFile().maxValueLength && IsNumberText(text);
    return readable ? text : FormatCellNumber(ParseCellNumber(text));
}

bool ReadWhole(const std::string& path, std::string& bytes, bool& exists) {
    exists = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return errno == ENOENT;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    exists = true;
    char buf[65536];
    while (bytes.size() <= kLargest) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            ::close(fd);
            return n == 0;
        }
        bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return false;
}

// Where a damaged file goes: beside it, with the time, never over an earlier copy.
bool SetAside(const std::string& path) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = path + ".corrupt-" + stamp;
    for (int n = 1; n < 100; ++n) {
        const std::string copy = n == 1 ? base : base + "-" + std::to_string(n);
        // A hard link refuses an existing name, so no earlier copy is overwritten.
        if (::link(path.c_str(), copy.c_str()) == 0) {
            return ::unlink(path.c_str()) == 0;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}

}  // namespace

std::string MatrixStatePath() {
    const std::string folder = StateDirectory();
    return folder.empty() ? folder : folder + kFileName;
}

std::string MatrixStateText(const MatrixStore& matrices) {
    std::string text;
    for (const MatrixValue& m : matrices) {
        MatrixValue kept;
        kept.rows = m.rows;
        kept.cols = m.cols;
        for (int r = 0; r < m.rows && r < MAX_MATRIX_DIM; ++r) {
            for (int c = 0; c < m.cols && c < MAX_MATRIX_DIM; ++c) {
                kept.At(r, c) = FileCell(m.At(r, c));
            }
        }
        text += MatrixFileText(kept);
    }
    return text;
}

bool ReadMatrixState(std::string_view bytes, MatrixStore& matrices) {
    MatrixStore read;
    size_t start = 0;
    for (MatrixValue& m : read) {
        if (start >= bytes.size() || bytes[start] != '[') {
            return false;
        }
        size_t end = bytes.find('[', start + 1);
        if (end == std::string_view::npos) {
            end = bytes.size();
        }
        if (!ReadMatrixBytes(bytes.substr(start, end - start), m, MatrixReadOptions::UserFile())) {
            return false;
        }
        start = end;
    }
    // Anything but what the writer makes of what was read is damage: a cut or a changed file.
    if (start != bytes.size() || MatrixStateText(read) != bytes) {
        return false;
    }
    matrices = read;
    return true;
}

bool HoldsCells(const MatrixStore& matrices) {
    for (const MatrixValue& m : matrices) {
        for (int r = 0; r < m.rows && r < MAX_MATRIX_DIM; ++r) {
            for (int c = 0; c < m.cols && c < MAX_MATRIX_DIM; ++c) {
                if (!m.At(r, c).empty()) {
                    return true;
                }
            }
        }
    }
    return false;
}

MatrixStateLoad LoadMatrixState(const std::string& path, MatrixStore& matrices) {
    if (path.empty()) {
        return MatrixStateLoad::kNone;
    }
    std::string bytes;
    bool exists = false;
    const bool read = ReadWhole(path, bytes, exists);
    if (!exists) {
        return MatrixStateLoad::kNone;
    }
    if (read && ReadMatrixState(bytes, matrices)) {
        return MatrixStateLoad::kLoaded;
    }
    SetAside(path);
    return MatrixStateLoad::kSetAside;
}

bool SaveMatrixState(const std::string& path, const MatrixStore& matrices) {
    if (path.empty()) {
        return false;
    }
    if (!HoldsCells(matrices)) {
        return ::unlink(path.c_str()) == 0 || errno == ENOENT;
    }
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && !MakeStateDirectory(path.substr(0, slash))) {
        return false;
    }
    return static_cast<bool>(SafeSave(path, MatrixStateText(matrices)));
}
