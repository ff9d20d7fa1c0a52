#pragma once

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

// The one reader of standard input (or another descriptor) for the commands that take one
// expression a line. Each line goes to line without its line break (and a CR before it); its
// bytes may be changed in place. The last line needs no line break. Lines are read in blocks as
// they come; before waiting for more input, idle runs, so that a pipe full of lines costs one
// write per block while a program waiting for each answer gets it at once. A line takes little
// more memory than its own length. Reading stops when line returns false.
// Returns false with err ("cannot read standard input: ...") when the input could not be read.
// line: bool(char* text, size_t length); idle: void(). A template, as it runs for every line.
template <class Line, class Idle>
bool ReadLines(int fd, Line&& line, Idle&& idle, std::string& err) {
    // The buffer grows with realloc, which moves the pages of a long line instead of copying
    // them.
#ifdef M_MMAP_THRESHOLD
    // A fixed threshold keeps a growing line in pages of its own, which realloc moves.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    size_t capacity = 1 << 16;
    char* buffer = static_cast<char*>(std::malloc(capacity));
    size_t start = 0;    // first byte not yet handed on
    size_t scanned = 0;  // no line break before this
    size_t end = 0;
    bool atEnd = false;
    bool ok = buffer != nullptr;
    if (!ok) {
        err = "a line is too long for the memory";
    }
    while (ok) {
        char* brk = static_cast<char*>(std::memchr(buffer + scanned, '\n', end - scanned));
        if (brk == nullptr && atEnd && start < end) {
            brk = buffer + end;  // the last line without a line break
        }
        if (brk != nullptr) {
            size_t length = static_cast<size_t>(brk - (buffer + start));
            if (length > 0 && buffer[start + length - 1] == '\r') {
                --length;
            }
            if (!line(buffer + start, length)) {
                break;
            }
            start = scanned = std::min(static_cast<size_t>(brk - buffer) + 1, end);
            continue;
        }
        if (atEnd) {
            break;
        }
        scanned = end;
        if (start > 0) {
            std::memmove(buffer, buffer + start, end - start);
            end -= start;
            scanned -= start;
            start = 0;
        }
        if (end == capacity) {
            char* grown = static_cast<char*>(std::realloc(buffer, capacity * 2));
            if (grown == nullptr) {
                err = "a line is too long for the memory";
                ok = false;
                break;
            }
            buffer = grown;
            capacity *= 2;
        }
        idle();
        // In pieces, so the buffer holds little beyond the line being read.
        const ssize_t n = ::read(fd, buffer + end, std::min<size_t>(capacity - end, 1 << 18));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            err = std::string("cannot read standard input: ") + std::strerror(errno);
            ok = false;
            break;
        }
        if (n == 0) {
            atEnd = true;
        }
        end += static_cast<size_t>(n);
    }
    std::free(buffer);
    return ok;
}
