#pragma once

#include <string_view>

// The expression as "=" reads it: the blanks before it removed (the blanks after it are the
// engine's to judge).
std::string_view WithoutLeadingBlanks(std::string_view text);
