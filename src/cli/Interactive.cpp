#include "cli/Interactive.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <type_traits>

// libedit's readline interface, for its types; it declares FILE-using functions, so <cstdio>
// comes first.
#include <editline/readline.h>

namespace {

constexpr int kHistoryLines = 1000;

// libedit is opened when a session starts, not linked: a command or a pipe never loads it and
// the libraries it pulls in (terminfo and more), a good part of tavcalc's start-up otherwise.
struct LineEditor {
    decltype(&::readline) readLine = nullptr;
    decltype(&::add_history) addHistory = nullptr;
    decltype(&::read_history) readHistory = nullptr;
    decltype(&::write_history) writeHistory = nullptr;
    decltype(&::stifle_history) stifleHistory = nullptr;
    decltype(&::using_history) usingHistory = nullptr;

    // False when libedit cannot be opened; the session then reads plain lines.
    bool Open() {
        void* lib = nullptr;
        for (const char* name : {"libedit.so.2", "libedit.so"}) {
            if ((lib = ::dlopen(name, RTLD_NOW | RTLD_LOCAL)) != nullptr) {
                break;
            }
        }
        if (lib == nullptr) {
            return false;
        }
        auto find = [lib](auto& function, const char* name) {
            function =
                reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(lib, name));
            return function != nullptr;
        };
        return find(readLine, "readline") && find(addHistory, "add_history") &&
               find(readHistory, "read_history") && find(writeHistory, "write_history") &&
               find(stifleHistory, "stifle_history") && find(usingHistory, "using_history");
    }
};

// A line of standard input without its line break, for a terminal without libedit; null at
// the end of input. The caller frees it.
char* ReadPlainLine(const char* prompt) {
    std::fputs(prompt, stdout);
    std::fflush(stdout);
    char* line = nullptr;
    size_t capacity = 0;
    const ssize_t n = ::getline(&line, &capacity, stdin);
    if (n < 0) {
        std::free(line);
        return nullptr;
    }
    if (n > 0 && line[n - 1] == '\n') {
        line[n - 1] = '\0';
    }
    return line;
}

bool IsBlank(const char* line) {
    for (; *line != '\0'; ++line) {
        if (*line != ' ' && *line != '\t') {
            return false;
        }
    }
    return true;
}

// The history may hold figures nobody else should read: create the file owner-only before
// libedit writes it (it opens an existing file without changing its mode).
void WriteHistory(const LineEditor& editor, const std::string& file) {
    if (file.empty()) {
        return;
    }
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return;
    }
    ::close(fd);
    editor.writeHistory(file.c_str());
}

}  // namespace

std::string InteractiveHistoryFile() {
    std::filesystem::path dir;
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') {
        dir = state;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        dir = std::filesystem::path(home) / ".local" / "state";
    } else {
        return "";
    }
    dir /= "tav-calculator";
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        return "";
    }
    return (dir / "history").string();
}

void RunInteractive(const std::function<void(const std::string& line)>& answer,
                    const std::string& historyFile) {
    LineEditor editor;
    if (!editor.Open()) {
        while (char* line = ReadPlainLine("tavcalc> ")) {
            if (!IsBlank(line)) {
                answer(line);
            }
            std::free(line);
        }
        std::fputs("\n", stdout);
        std::fflush(stdout);
        return;
    }
    editor.usingHistory();
    editor.stifleHistory(kHistoryLines);
    if (!historyFile.empty()) {
        editor.readHistory(historyFile.c_str());
    }
    while (char* line = editor.readLine("tavcalc> ")) {
        if (!IsBlank(line)) {
            editor.addHistory(line);
            WriteHistory(editor, historyFile);
            answer(line);
        }
        std::free(line);
    }
    // End of input leaves the cursor after the prompt; the shell's prompt starts a line.
    std::fputs("\n", stdout);
    std::fflush(stdout);
}
