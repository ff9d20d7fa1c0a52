/*
 * Saves a statistics list to a state file, loads it back at a later start and removes it on
 * request. Loading leaves the file in place, so it stays until Drop or the next Keep.
 */
#include "statistics/StatStateFile.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>

#include "statistics/StatFile.h"
#include "storage/SafeSave.h"
#include "storage/StateDirectory.h"

CStatStateFile::CStatStateFile(int variables) : CStatStateFile(variables, StateDirectory()) {}

CStatStateFile::CStatStateFile(int variables, const std::string& directory)
    : m_variables(variables),
      m_directory(directory),
      m_path(directory.empty() ? std::string()
                               : directory + "/statistics" + std::to_string(variables) + ".txt") {}

bool CStatStateFile::Take(CStatList& list) const {
    struct stat st {};
    if (m_path.empty() || ::stat(m_path.c_str(), &st) != 0) {
        return false;
    }
    // The file is loaded into a separate list, so a failed load leaves the caller's rows as they
    // were.
    CStatList read(m_variables);
    std::string reason;
    if (LoadStatFile(m_path, m_variables, read, reason)) {
        list = std::move(read);
        return true;
    }
    char stamp[32];
    // The time in UTC goes into the new name, so files set aside in different seconds do not
    // replace one another.
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::rename(m_path.c_str(), (m_path + ".corrupt-" + stamp).c_str());
    return false;
}

bool CStatStateFile::Keep(const CStatList& list) const {
    return MakeStateDirectory(m_directory) &&
           static_cast<bool>(SafeSave(m_path, WriteStatData(list)));
}

void CStatStateFile::Drop() const {
    if (!m_path.empty()) {
        std::remove(m_path.c_str());
    }
}
