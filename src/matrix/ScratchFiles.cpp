#include "matrix/ScratchFiles.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "matrix/MatrixFile.h"

CScratchDirectory::CScratchDirectory(std::string base) {
    if (!base.empty()) {
        m_bases.push_back(std::move(base));
        return;
    }
    // The user's runtime directory is private and usually in memory; else the temporary one.
    // A variable left over from another user (su, sudo) may name a directory this user cannot
    // write to, so each one is only a first choice.
    for (const char* variable : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        const char* dir = std::getenv(variable);
        if (dir != nullptr && dir[0] != '\0') {
            m_bases.emplace_back(dir);
        }
    }
    m_bases.emplace_back("/tmp");
}

CScratchDirectory::~CScratchDirectory() {
    Finish();
}

bool CScratchDirectory::Write(const std::string& name, const MatrixValue& matrix) {
    if (m_dir.empty()) {
        // mkdtemp creates the directory exclusively with mode 0700.
        for (const std::string& base : m_bases) {
            std::string path = base + "/tavcalc-matrix-XXXXXX";
            if (::mkdtemp(path.data()) != nullptr) {
                m_dir = path;
                break;
            }
        }
        if (m_dir.empty()) {
            return false;
        }
    }
    return WriteMatrixFile(m_dir + "/" + name, matrix);
}

bool CScratchDirectory::Read(const std::string& name, MatrixValue& matrix) {
    // Cell texts copied unchanged (a transpose of loaded cells) may hold an "E"; it stays whole.
    MatrixReadOptions options;
    options.upperEInValue = true;
    return !m_dir.empty() && ReadMatrixFile(m_dir + "/" + name, matrix, options);
}

void CScratchDirectory::Delete(const std::string& name) {
    if (!m_dir.empty()) {
        DeleteMatrixFile(m_dir + "/" + name);
    }
}

void CScratchDirectory::Finish() {
    if (m_dir.empty()) {
        return;
    }
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);  // never follows a link inside
    m_dir.clear();
}
