#pragma once

#include <QString>
#include <functional>

// The memory-variables dialog as the converter's dialogs use it; the opener supplies it, so
// these dialogs need not know how that dialog is built. Unset, the MemVar commands do nothing.
struct MemVarAccess {
    // Runs it in recall mode; true on OK, with the chosen cell's text.
    std::function<bool(QString& recalledText)> recall;
    // Runs it in store mode with the text to store.
    std::function<void(const QString& valueText)> store;
};
