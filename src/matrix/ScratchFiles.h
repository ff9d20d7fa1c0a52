#pragma once

#include <string>
#include <vector>

#include "matrix/MatrixValue.h"

// Where the evaluator keeps the matrices of its tokens for one evaluation, by scratch file name.
class IScratchFiles {
public:
    virtual ~IScratchFiles() = default;
    virtual bool Write(const std::string& name, const MatrixValue& matrix) = 0;
    // Reads into a matrix with empty cells; false when the file is missing or unreadable.
    virtual bool Read(const std::string& name, MatrixValue& matrix) = 0;
    virtual void Delete(const std::string& name) = 0;
    // The evaluation is over: nothing of it may remain.
    virtual void Finish() = 0;
};

// Scratch files in a directory of their own, made when the first file is written (owner-only,
// created exclusively under the base directory) and removed with everything in it by Finish.
// A second evaluation, another instance or a planted link can neither see nor redirect them.
class CScratchDirectory : public IScratchFiles {
public:
    // base empty: the first of $XDG_RUNTIME_DIR, $TMPDIR and /tmp that takes the directory.
    explicit CScratchDirectory(std::string base = {});
    ~CScratchDirectory() override;

    bool Write(const std::string& name, const MatrixValue& matrix) override;
    bool Read(const std::string& name, MatrixValue& matrix) override;
    void Delete(const std::string& name) override;
    void Finish() override;

    const std::string& Directory() const { return m_dir; }

private:
    std::vector<std::string> m_bases;  // tried in this order
    std::string m_dir;                 // empty until the first write
};
