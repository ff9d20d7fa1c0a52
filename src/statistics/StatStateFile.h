#pragma once

#include <string>

#include "statistics/StatList.h"

// Where a changed statistics list waits for the next start when the program ended without a
// chance to ask about it (the desktop session ended, a signal): statistics1.txt or
// statistics2.txt in the state folder, in the statistics file format.
class CStatStateFile {
public:
    explicit CStatStateFile(int variables);
    // In another folder than StateDirectory(); for tests.
    CStatStateFile(int variables, const std::string& directory);

    const std::string& Path() const { return m_path; }
    // Reads the waiting list into list. False when there is none; a file that cannot be read
    // is set aside under a ".corrupt-<time>" name, and the mode opens empty.
    bool Take(CStatList& list) const;
    bool Keep(const CStatList& list) const;
    void Drop() const;

private:
    int m_variables;
    std::string m_directory;
    std::string m_path;
};
