/*
 * Numbers the popup's commands with the history's own 1-based entry numbers, so the chosen command
 * leads straight back to its entry.
 */
#include "modes/HistoryPopup.h"

#include <vector>

#include "modes/ModeHistory.h"

const std::string* RunHistoryPopup(IHost& host, const CModeHistory& history, QPoint at,
                                   PopupAlign align, int longest) {
    if (history.Empty()) {
        return nullptr;
    }
    std::vector<MenuItem> items;
    for (int i = history.Count(); i >= 1; --i) {
        const QString e = QString::fromStdString(history.Entry(i));
        items.push_back({i, e.size() > longest ? e.left(longest - 3) + "..." : e});
    }
    const int chosen = host.TrackPopupMenu(items, at, align);
    // The pointer refers into the history itself, so it is good only until the entries change.
    return chosen >= 1 && chosen <= history.Count() ? &history.Entry(chosen) : nullptr;
}
