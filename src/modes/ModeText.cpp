/*
 * Drops leading spaces, but not tabs, by narrowing the caller's view without copying.
 */
#include "modes/ModeText.h"

std::string_view WithoutLeadingBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}
