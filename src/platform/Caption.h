#pragma once

// The title of the main window, of every dialog and of every message box.
inline constexpr char kAppCaption[] = "Tav Calculator";
