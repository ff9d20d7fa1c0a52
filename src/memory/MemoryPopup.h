#pragma once

#include <QPoint>
#include <functional>

class IHost;

// The commands of the memory popup (the calculator's M/C key, the converter's MEM button).
namespace MemoryPopupCmd {
enum Command : int {
    kMemoryPlus = 9,
    kMemoryMinus = 8,
    kMemoryRecall = 7,
    kMemoryClear = 6,
    kRecallMemVar = 4,
    kStoreMemVar = 3,
    kConstants = 1,
};
}  // namespace MemoryPopupCmd

// What the popup acts on. Memory +, Memory - and Store MemVar are offered only with a valid
// last result; Constants only when pickConstant is set. The register commands change memory
// here; the others call back.
struct MemoryPopup {
    MemoryPopup() = default;
    MemoryPopup(bool validResult, double lastResult, double* memory)
        : validResult(validResult), lastResult(lastResult), memory(memory) {}

    bool validResult = true;
    double lastResult = 0;
    double* memory = nullptr;            // the register
    std::function<void()> recallMemory;  // "Memory Recall": put the register into the input
    std::function<void()> recallMemVar;  // "ReCall MemVar"
    std::function<void()> storeMemVar;   // "Store MemVar"
    std::function<void()> pickConstant;  // "Constants"
};

// Tracks the popup at a point of the logical screen (its right edge there) and carries out
// the chosen command.
void RunMemoryPopup(IHost& host, QPoint at, const MemoryPopup& popup);
