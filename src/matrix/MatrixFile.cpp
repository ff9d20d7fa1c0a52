#include "matrix/MatrixFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "format/CellNumber.h"
#include "format/NumberFormat.h"
#include "storage/SafeSave.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The byte-by-byte reader of the matrix text format, fed in chunks.
class CMatrixTextReader {
public:
    CMatrixTextReader(const MatrixValue& start, const MatrixReadOptions& options)
        : m_matrix(start), m_options(options) {}

    void Feed(const char* data, size_t size) {
        for (size_t i = 0; i < size && !m_failed; ++i) {
            Take(data[i]);
        }
    }

    // Text left in the accumulator is dropped: a file must end with a separator. Whole rows
    // end with the file instead.
    bool Finish(MatrixValue& matrix) {
        if (m_options.wholeRows && m_headerSeen && !m_inHeader && !m_failed) {
            EndValue();
            EndLine();
            m_failed = m_failed || m_row != m_matrix.rows;
        }
        if (m_failed || m_inHeader || !m_headerSeen) {
            return false;
        }
        matrix = m_matrix;
        return true;
    }

private:
    static constexpr size_t kSizeChars = 30;  // characters of a header size that are converted

    void Take(char c) {
        if (m_inHeader) {
            TakeHeader(c);
            return;
        }
        if (c == '[') {
            m_inHeader = true;
            m_sawStar = false;
            m_rowsText.clear();
            m_colsText.clear();
            return;
        }
        if (IsDigit(c) || c == '.' || c == 'e' || c == '+' || c == '-' ||
            (c == 'E' && m_options.upperEInValue)) {
            Append(c);
            return;
        }
        if (c == ',' && m_options.commaInValue) {
            m_valueStarted = true;  // a value of commas alone is still a value, and empty
            return;
        }
        if (m_options.wholeRows && m_headerSeen) {
            if (c == '\r' || c == '\n') {
                EndValue();
                EndLine();
                return;
            }
            if (c != '\t' && c != ' ') {
                m_failed = true;  // a letter or sign inside a cell: not a number
                return;
            }
        }
        EndValue();
    }

    // A line of whole rows: blank, or all cols cells of the next row.
    void EndLine() {
        if (m_col == 0 || m_failed) {
            return;
        }
        if (m_col != m_matrix.cols) {
            m_failed = true;
            return;
        }
        ++m_row;
        m_col = 0;
    }

    void TakeHeader(char c) {
        if (c == ']') {
            m_inHeader = false;
            int rows = 0;
            int cols = 0;
            if (!m_sawStar || !ToSize(m_rowsText, rows) || !ToSize(m_colsText, cols)) {
                m_failed = true;
                return;
            }
            m_matrix.rows = rows;
            m_matrix.cols = cols;
            m_row = 0;
            m_col = 0;
            m_headerSeen = true;
            ClearValue();
            return;
        }
        if (c == '*' && !m_sawStar) {
            m_sawStar = true;
        } else if (!m_sawStar) {
            if (m_rowsText.size() < kSizeChars) {
                m_rowsText += c;
            }
        } else if (m_colsText.size() < kSizeChars) {
            m_colsText += c;
        }
    }

    static bool ToSize(const std::string& text, int& size) {
        const double v = ParseCellNumber(text);
        if (!(v >= 1 && v < MAX_MATRIX_DIM + 1)) {
            return false;
        }
        size = static_cast<int>(v);
        return true;
    }

    void Append(char c) {
        m_valueStarted = true;
        ++m_length;
        // A value past the limit refuses the file once it is stored; holding more is pointless.
        if (m_options.maxValueLength == 0 || m_value.size() <= m_options.maxValueLength) {
            m_value += c;
        }
    }

    void ClearValue() {
        m_value.clear();
        m_length = 0;
        m_valueStarted = false;
    }

    void EndValue() {
        if (!m_valueStarted) {
            return;
        }
        if (m_options.wholeRows && m_headerSeen) {
            // A value of commas alone is an empty cell, as the matrices kept between visits
            // write one.
            if (m_row >= m_matrix.rows || m_col >= m_matrix.cols ||
                !(m_value.empty() || IsNumberText(m_value))) {
                m_failed = true;
                return;
            }
        }
        if (m_headerSeen && m_row < m_matrix.rows) {
            if (m_options.maxValueLength != 0 && m_length > m_options.maxValueLength) {
                m_failed = true;
                return;
            }
            m_matrix.At(m_row, m_col) = m_value;
            m_matrix.ForgetNumber(m_row, m_col);  // a loaded text stands for itself
            // Whole rows end at the line's end, not after cols values.
            if (++m_col == m_matrix.cols && !m_options.wholeRows) {
                ++m_row;
                m_col = 0;
            }
        }
        ClearValue();
    }

    MatrixValue m_matrix;
    MatrixReadOptions m_options;
    bool m_failed = false;
    bool m_inHeader = false;
    bool m_headerSeen = false;
    bool m_sawStar = false;
    std::string m_rowsText;
    std::string m_colsText;
    std::string m_value;
    size_t m_length = 0;
    bool m_valueStarted = false;
    int m_row = 0;
    int m_col = 0;
};

}  // namespace

std::string FormatCellNumber(double value) {
    // The engine's variant is Floating Point alone: its one printer, without a formatter's state.
    const FormatVariant storage = FormatVariants::MatrixEngine();
    return FormatFloatingPoint(value, storage.exponentPrecision, storage.nineRun);
}

bool ReadMatrixBytes(std::string_view bytes, MatrixValue& matrix,
                     const MatrixReadOptions& options) {
    CMatrixTextReader reader(matrix, options);
    reader.Feed(bytes.data(), bytes.size());
    return reader.Finish(matrix);
}

bool ReadMatrixFile(const std::string& fileName, MatrixValue& matrix,
                    const MatrixReadOptions& options) {
    // Non-blocking, so that a named pipe given as a file cannot hang the open.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // The file's length as it was opened is what is read, however it grows meanwhile.
    CMatrixTextReader reader(matrix, options);
    off_t left = st.st_size;
    char buf[65536];
    while (left > 0) {
        const size_t want =
            left < static_cast<off_t>(sizeof buf) ? static_cast<size_t>(left) : sizeof buf;
        const ssize_t n = ::read(fd, buf, want);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        reader.Feed(buf, static_cast<size_t>(n));
        left -= n;
    }
    ::close(fd);
    return reader.Finish(matrix);
}

std::string MatrixFileText(const MatrixValue& matrix) {
    char header[32];
    std::snprintf(header, sizeof header, "[%d*%d]\r\n", matrix.rows, matrix.cols);
    std::string text = header;
    for (int r = 0; r < matrix.rows && r < MAX_MATRIX_DIM; ++r) {
        for (int c = 0; c < matrix.cols && c < MAX_MATRIX_DIM; ++c) {
            text += matrix.At(r, c);
            text += c + 1 < matrix.cols ? "\t" : "\r\n";
        }
    }
    return text;
}

bool WriteMatrixFile(const std::string& fileName, const MatrixValue& matrix) {
    // A link where the file should be was not made by this program.
    struct stat st {};
    if (::lstat(fileName.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        return false;
    }
    return static_cast<bool>(SafeSave(fileName, MatrixFileText(matrix)));
}

bool SaveMatrixFile(const std::string& path, const MatrixValue& matrix) {
    return static_cast<bool>(SafeSave(path, MatrixFileText(matrix)));
}

void DeleteMatrixFile(const std::string& fileName) {
    ::unlink(fileName.c_str());
}
