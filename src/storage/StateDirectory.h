#pragma once

#include <string>

// The folder where this program keeps what it carries from one run to the next that is not a
// setting: $XDG_STATE_HOME/tav-calculator when that is an absolute path, else
// $HOME/.local/state/tav-calculator. Empty when neither variable gives a place. The folder is
// not created here.
std::string StateDirectory();

// Creates the state folder and its parents (0700 for those made here). False when it cannot be
// made or is not a folder.
bool MakeStateDirectory(const std::string& directory);
