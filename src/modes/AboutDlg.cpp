/*
 * Lays out a fixed box from a control table, puts the program icon into its first label and ends
 * as accepted on OK.
 */
#include "modes/AboutDlg.h"

#include <QLabel>

#include "modes/AppIcon.h"
#include "platform/Caption.h"

namespace {

const ControlTable kControls = {
    {CAboutDlg::kIconId, CtrlKind::Static, "", 12, 14, 32, 32},
    {CAboutDlg::kTitleId, CtrlKind::Static, "Tav Calculator for Pocket PC", 52, 14, 184, 16,
     CtrlBold},
    {CAboutDlg::kVersionId, CtrlKind::Static, "Ver 2.51", 52, 32, 184, 16},
    {CAboutDlg::kOkId, CtrlKind::DefPushButton, "OK", 85, 62, 70, 24},
};

}  // namespace

CAboutDlg::CAboutDlg(IHost& host, const CLogicalScreen& screen, QWidget* parent)
    : CDialogBase(kControls, kAppCaption, host, screen, parent) {
    SetLogicalSize(240, 96);
    if (auto* icon = ControlAs<QLabel>(kIconId)) {
        // Rendered at the physical size of the 32-unit label, so the icon needs no scaling
        // afterwards.
        icon->setPixmap(AppIconPixmap(screen.ToPhysical(32)));
    }
    OnCommand(kOkId, [this] { accept(); });
}
