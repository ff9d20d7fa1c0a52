#pragma once

#include <cstdint>

#include "modes/AngleSetting.h"

class CDialogBase;

// The DEG/RAD key of a mode dialog: its caption for mode, and the press that toggles mode.
void ShowAngleMode(CDialogBase& dialog, int keyId, int32_t mode);
void ToggleAngleMode(CDialogBase& dialog, int keyId, int32_t& mode);
