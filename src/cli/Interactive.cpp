#include "cli/Interactive.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

// libedit's readline interface; it declares FILE-using functions, so <cstdio> comes first.
#include <editline/readline.h>

namespace {

constexpr int kHistoryLines = 1000;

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
void WriteHistory(const std::string& file) {
    if (file.empty()) {
        return;
    }
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return;
    }
    ::close(fd);
    write_history(file.c_str());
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
    using_history();
    stifle_history(kHistoryLines);
    if (!historyFile.empty()) {
        read_history(historyFile.c_str());
    }
    while (char* line = readline("tavcalc> ")) {
        if (!IsBlank(line)) {
            add_history(line);
            WriteHistory(historyFile);
            answer(line);
        }
        std::free(line);
    }
    // End of input leaves the cursor after the prompt; the shell's prompt starts a line.
    std::fputs("\n", stdout);
    std::fflush(stdout);
}
