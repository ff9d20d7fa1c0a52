#pragma once

#include "platform/ExpressionLine.h"

// Mode numbers and the commands that every mode dialog's command bar carries.
namespace Cmd {
inline constexpr int kAbout = 32779;
inline constexpr int kExit = 32780;
inline constexpr int kConfig = 32781;
inline constexpr int kEditMacro = 32793;
inline constexpr int kEditUnitConvert = 32821;

inline constexpr int kModeCalculator = 32828;
inline constexpr int kModeGrapher = 32829;
inline constexpr int kModeStat1 = 32833;
inline constexpr int kModeStat2 = 32834;
inline constexpr int kModeMatrix = 32835;

inline constexpr int kCopy = kClipboardCopy;
inline constexpr int kCut = kClipboardCut;
inline constexpr int kPaste = kClipboardPaste;
// The result lines' context menu entry, also Ctrl+Shift+C.
inline constexpr int kCopyResult = 33001;
}  // namespace Cmd

namespace Mode {
inline constexpr int kCalculator = 1;
inline constexpr int kGrapher = 2;
inline constexpr int kStat1 = 3;
inline constexpr int kStat2 = 4;
inline constexpr int kMatrix = 5;  // also every number other than 1 to 4
}  // namespace Mode

// Menu resources of the mode dialogs' command bars.
namespace MenuRes {
inline constexpr int kGrapher = 129;
inline constexpr int kCalculator = 130;
inline constexpr int kStat1 = 144;
inline constexpr int kStat2 = 145;
inline constexpr int kMatrix = 146;
}  // namespace MenuRes

// The mode a Mode menu command selects, 0 for any other command (from the mode table).
int ModeOfCommand(int command);
// The Mode menu command of a mode; numbers without a mode of their own are the matrix calculator.
int CommandOfMode(int mode);
