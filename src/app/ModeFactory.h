#pragma once

#include <functional>
#include <memory>

#include "app/ModeDlg.h"

using ModeFactory = std::function<std::unique_ptr<CModeDlg>(int mode, const ModeContext&)>;

// The dialog of a mode: 1 calculator, 2 grapher, 3 and 4 statistics, any other the matrix.
std::unique_ptr<CModeDlg> CreateModeDialog(int mode, const ModeContext& context);
