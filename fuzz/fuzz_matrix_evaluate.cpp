/*
 * Evaluates arbitrary text as a matrix expression over four fixed matrices and traps when the
 * outcome contradicts itself. The result text and the error code must agree, and the token count
 * must stay in its limits. The last matrix receives the answer: complete after success, untouched
 * after failure.
 */
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "matrix/MatrixEngine.h"
#include "matrix/MatrixFile.h"

namespace {

MatrixValue Fill(int rows, int cols, const char* const* cells) {
    MatrixValue m;
    m.rows = rows;
    m.cols = cols;
    for (int i = 0; i < rows * cols; ++i) {
        // The cells are listed row by row: with 3 columns, cell 5 goes to row 1, column 2.
        m.At(i / cols, i % cols) = cells[i];
    }
    return m;
}

}  // namespace

// The input is the expression; the four matrices are fixed: square, singular, a column and 1 x 1.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* const m1[] = {"1", "2", "3", "4"};
    // Two equal rows and a column of zeros make this singular, and squaring 1e200 overflows a
    // double.
    static const char* const m2[] = {"0", "1", "0", "0", "1", "0", "1e200", "-0.5", "0"};
    static const char* const m3[] = {"3", "4"};
    static const char* const ans[] = {"-7"};
    CMatrixEngine engine;
    engine.m_matrices[0] = Fill(2, 2, m1);
    engine.m_matrices[1] = Fill(3, 3, m2);
    engine.m_matrices[2] = Fill(2, 1, m3);
    engine.m_matrices[3] = Fill(1, 1, ans);
    engine.Evaluate(std::string_view(reinterpret_cast<const char*>(data), size));
    const bool failed = !engine.m_resultText.empty();
    const MatrixValue& a = engine.m_matrices[3];
    // The starting answer of -7 serves as a marker: after a failure it must still be there as a 1
    // x 1 matrix.
    if (failed != (engine.m_error != 0) || engine.m_tokenCount < 0 ||
        engine.m_tokenCount > MAX_MATRIX_TOKENS || (!failed && !IsComplete(a)) ||
        (failed && (a.rows != 1 || a.cols != 1 || a.At(0, 0) != "-7"))) {
        __builtin_trap();
    }
    return 0;
}
