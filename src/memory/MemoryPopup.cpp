/*
 * Builds the memory menu from what the caller offers, tracks it, and carries out the choice in the
 * same call. Register arithmetic is done here through the caller's pointer, while recall, the
 * memory variables and the constants go back to the caller through callbacks.
 */
#include "memory/MemoryPopup.h"

#include <vector>

#include "platform/Host.h"

using namespace MemoryPopupCmd;

void RunMemoryPopup(IHost& host, QPoint at, const MemoryPopup& popup) {
    std::vector<MenuItem> items;
    if (popup.validResult) {
        items.push_back({kMemoryPlus, QStringLiteral("Memory +")});
        items.push_back({kMemoryMinus, QStringLiteral("Memory -")});
    }
    items.push_back({kMemoryRecall, QStringLiteral("Memory Recall")});
    items.push_back({kMemoryClear, QStringLiteral("Memory Clear")});
    items.push_back(MenuItem::Separator());
    items.push_back({kRecallMemVar, QStringLiteral("ReCall MemVar")});
    if (popup.validResult) {
        items.push_back({kStoreMemVar, QStringLiteral("Store MemVar")});
    }
    if (popup.pickConstant) {
        items.push_back(MenuItem::Separator());
        items.push_back({kConstants, QStringLiteral("Constants")});
    }

    // Calling an empty std::function throws std::bad_function_call, so a command whose callback is
    // unset does nothing instead.
    const auto call = [](const std::function<void()>& f) {
        if (f) {
            f();
        }
    };
    // Without a register the arithmetic lands in this local and is lost, so the cases below need
    // no null checks.
    double unused = 0;
    double& memory = popup.memory ? *popup.memory : unused;
    switch (host.TrackPopupMenu(items, at, PopupAlign::Right)) {
        case kMemoryPlus:
            memory = popup.lastResult + memory;
            break;
        case kMemoryMinus:
            memory = memory - popup.lastResult;
            break;
        case kMemoryRecall:
            call(popup.recallMemory);
            break;
        case kMemoryClear:
            memory = 0;
            break;
        case kRecallMemVar:
            call(popup.recallMemVar);
            break;
        case kStoreMemVar:
            call(popup.storeMemVar);
            break;
        case kConstants:
            call(popup.pickConstant);
            break;
        // A return value that matches no command leaves the register alone.
        default:
            break;
    }
}
