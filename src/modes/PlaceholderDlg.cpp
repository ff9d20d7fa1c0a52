/*
 * Fills the page above the command bar with one wrapped label naming the mode.
 */
#include "modes/PlaceholderDlg.h"

#include <QLabel>

namespace {

// Builds the table outside the class because the base constructor needs it before any member
// exists.
ControlTable Controls() {
    const QRect area = CModeDlg::ContentRect();
    return {{CPlaceholderDlg::kTextId, CtrlKind::Static, "", area.x() + 8, area.y(),
             area.width() - 16, area.height(), CtrlCenter}};
}

}  // namespace

CPlaceholderDlg::CPlaceholderDlg(int mode, const ModeContext& context)
    : CModeDlg(Controls(), MenuResource(MenuResourceOfMode(mode)), context) {
    if (auto* text = ControlAs<QLabel>(kTextId)) {
        text->setWordWrap(true);
    }
    SetCaption(kTextId, QString::fromUtf8(ModeName(mode)) + QString::fromUtf8(" — coming soon"));
}
