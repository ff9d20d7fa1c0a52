#pragma once

#include <QPoint>
#include <string>

#include "platform/Host.h"

class CModeHistory;

// The history key's popup: the entries newest first, an entry longer than longest characters
// cut to longest - 3 and "...". Returns the entry chosen, nullptr when none was (or the history
// is empty, when no popup opens).
const std::string* RunHistoryPopup(IHost& host, const CModeHistory& history, QPoint at,
                                   PopupAlign align, int longest = 20);
