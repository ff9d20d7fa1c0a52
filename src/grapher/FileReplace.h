#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes bytes to a new temporary file in path's directory and renames it over path only once
// the whole content is written and closed. On any failure the temporary file is removed, a file
// already at path is left as it was, and the result is false.
bool WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes);
