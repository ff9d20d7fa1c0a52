/*
 * Keeps the caption of a dialog's angle key in step with a mode value the caller owns.
 */
#include "modes/AngleKey.h"

#include "platform/DialogBase.h"

void ShowAngleMode(CDialogBase& dialog, int keyId, int32_t mode) {
    dialog.SetCaption(keyId, AngleMode::Caption(mode));
}

void ToggleAngleMode(CDialogBase& dialog, int keyId, int32_t& mode) {
    mode = AngleMode::Toggled(mode);
    ShowAngleMode(dialog, keyId, mode);
}
