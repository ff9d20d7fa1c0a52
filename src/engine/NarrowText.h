#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text as the engines examine it: the expression line hands each UTF-16 unit on as one byte,
// "?" for a unit beyond 0xFF. These do the same for UTF-8 text (a command line, a line of
// standard input, a stored name), so both give the engine the same bytes: "2×3" gives "2\xD73",
// "π" gives "?", a character beyond U+FFFF (two units) gives "??". A byte that is not part of
// well-formed UTF-8 gives "?".
std::string NarrowText(std::string_view utf8);
// In place: the narrowed text is never longer. Returns its length.
size_t NarrowTextInPlace(char* text, size_t length);

// Bytes the engine examined, for a terminal or a file: each byte is the character of that code
// (as the dialogs widen them), written as UTF-8; control characters (C0, DEL, C1) are "?".
void AppendShownLatin1(std::string& out, std::string_view bytes);
// UTF-8 text from outside (a unit name, a stored conversion, an option's value): control
// characters and bytes that are not well-formed UTF-8 are "?". With keepLayout, line breaks and
// tabs stay.
void AppendShownUtf8(std::string& out, std::string_view utf8, bool keepLayout = false);
