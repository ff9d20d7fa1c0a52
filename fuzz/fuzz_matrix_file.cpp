/*
 * Feeds arbitrary bytes to the matrix reader and traps when it breaks its promises. Each set of
 * options is first tried from memory against a matrix with a known cell, to check limits after
 * success and no change after failure. The bytes then go through a temporary file, and both ways
 * of reading must agree.
 */
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "matrix/MatrixFile.h"

// Arbitrary bytes through the reader, as the evaluator's files and as a user's file, from memory
// and from a file; a read either fails and changes nothing or gives a matrix of 1..10 x 1..10.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Worked out once per process and reused for every input; the process number keeps parallel
    // fuzzers from writing to the same file.
    static std::string path = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string p = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") +
                        "/fuzz-matrix-file-" + std::to_string(getpid());
        return p;
    }();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const MatrixReadOptions& options : {MatrixReadOptions{}, MatrixReadOptions::UserFile()}) {
        MatrixValue m;
        m.rows = 1;
        m.cols = 1;
        // A marker that a failed read must leave in place.
        m.At(0, 0) = "x";
        if (ReadMatrixBytes(bytes, m, options)) {
            if (m.rows < 1 || m.rows > 10 || m.cols < 1 || m.cols > 10) {
                __builtin_trap();
            }
            // Goes over the whole storage, not just the rows and columns in use, so an overlong
            // text outside the matrix is found too. A limit of 0 turns the length check off.
            for (int r = 0; r < MAX_MATRIX_DIM; ++r) {
                for (int c = 0; c < MAX_MATRIX_DIM; ++c) {
                    const std::string& cell = std::as_const(m).At(r, c);
                    if (options.maxValueLength != 0 && cell.size() > options.maxValueLength) {
                        __builtin_trap();
                    }
                }
            }
        } else if (m.rows != 1 || m.cols != 1 || m.At(0, 0) != "x") {
            __builtin_trap();
        }
    }
    // When the file cannot be created, the comparison is skipped and the input still counts as
    // handled.
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
        MatrixValue fromMemory;
        MatrixValue fromFile;
        const bool a = ReadMatrixBytes(bytes, fromMemory, MatrixReadOptions::UserFile());
        const bool b = ReadMatrixFile(path, fromFile, MatrixReadOptions::UserFile());
        // The two reads must succeed or fail together; after success the matrices are compared by
        // the text they would be saved as.
        if (a != b || (a && MatrixFileText(fromMemory) != MatrixFileText(fromFile))) {
            __builtin_trap();
        }
        std::remove(path.c_str());
    }
    return 0;
}
