#pragma once

#include <functional>
#include <string>

// Where the interactive history is kept: $XDG_STATE_HOME/tav-calculator/history, with
// ~/.local/state for an unset or relative XDG_STATE_HOME; "" without a home directory.
std::string InteractiveHistoryFile();

// The terminal session: reads expressions at the prompt "tavcalc> " with line editing (libedit)
// until end of input, hands each non-blank line to answer, and keeps the lines in historyFile
// between runs (none when it is ""). The file is written after every line, owner-only.
void RunInteractive(const std::function<void(const std::string& line)>& answer,
                    const std::string& historyFile);
