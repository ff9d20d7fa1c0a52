#pragma once

#include <functional>
#include <memory>

#include "modes/ModeDlg.h"

using ModeFactory = std::function<std::unique_ptr<CModeDlg>(int mode, const ModeContext&)>;

// The dialog of a mode (modes/ModeTable.h); any number without a mode of its own is the matrix
// calculator.
std::unique_ptr<CModeDlg> CreateModeDialog(int mode, const ModeContext& context);
