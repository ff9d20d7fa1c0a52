#pragma once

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

inline constexpr int kCopy = 57634;
inline constexpr int kCut = 57635;
inline constexpr int kPaste = 57637;
}  // namespace Cmd

namespace Mode {
inline constexpr int kCalculator = 1;
inline constexpr int kGrapher = 2;
inline constexpr int kStat1 = 3;
inline constexpr int kStat2 = 4;
inline constexpr int kMatrix = 5;  // also every number other than 1 to 4
}  // namespace Mode

// The mode a Mode menu command selects, 0 for any other command.
constexpr int ModeOfCommand(int command) {
    switch (command) {
        case Cmd::kModeCalculator:
            return Mode::kCalculator;
        case Cmd::kModeGrapher:
            return Mode::kGrapher;
        case Cmd::kModeStat1:
            return Mode::kStat1;
        case Cmd::kModeStat2:
            return Mode::kStat2;
        case Cmd::kModeMatrix:
            return Mode::kMatrix;
        default:
            return 0;
    }
}

// The Mode menu command of a mode; numbers other than 1 to 4 are the matrix calculator.
constexpr int CommandOfMode(int mode) {
    switch (mode) {
        case Mode::kCalculator:
            return Cmd::kModeCalculator;
        case Mode::kGrapher:
            return Cmd::kModeGrapher;
        case Mode::kStat1:
            return Cmd::kModeStat1;
        case Mode::kStat2:
            return Cmd::kModeStat2;
        default:
            return Cmd::kModeMatrix;
    }
}
