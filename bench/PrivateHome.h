#pragma once

#include <QTemporaryDir>
#include <QtGlobal>

// The dialogs keep their state (the matrices, the history) and settings under the user's
// directories. A benchmark gives them a directory of its own, removed when it ends, so that a
// run neither reads nor overwrites what the user keeps.
class CPrivateHome {
public:
    CPrivateHome() {
        qputenv("XDG_STATE_HOME", m_dir.filePath("state").toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toLocal8Bit());
        qputenv("XDG_DATA_HOME", m_dir.filePath("data").toLocal8Bit());
    }

private:
    QTemporaryDir m_dir;
};
