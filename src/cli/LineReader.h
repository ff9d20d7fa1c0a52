#pragma once

#include <cstddef>
#include <functional>
#include <string>

// The one reader of standard input (or another descriptor) for the commands that take one
// expression a line. Each line goes to line without its line break (and a CR before it); its
// bytes may be changed in place. The last line needs no line break. Lines are read in blocks as
// they come; before waiting for more input, idle runs, so that a pipe full of lines costs one
// write per block while a program waiting for each answer gets it at once. A line takes little
// more memory than its own length. Reading stops when line returns false.
// Returns false with err ("cannot read standard input: ...") when the input could not be read.
bool ReadLines(int fd, const std::function<bool(char* text, size_t length)>& line,
               const std::function<void()>& idle, std::string& err);
