// Saves one file over and over, each time a megabyte of one repeated letter, until killed:
//   tav-save-stress FILE [named]
// With "named" the saves use named temporaries, as on a file system without unnamed ones.
#include <cstring>
#include <string>

#include "storage/SafeSave.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        return 2;
    }
    SaveSeams seams;
    seams.unnamedTemporaries = !(argc > 2 && std::strcmp(argv[2], "named") == 0);
    const bool once = argc > 3 && std::strcmp(argv[3], "once") == 0;
    for (unsigned round = 0;; ++round) {
        const std::string bytes(1 << 20, static_cast<char>('a' + round % 26));
        if (!SafeSave(argv[1], bytes, SaveMode::kReplace, seams)) {
            return 1;
        }
        if (once) {
            return 0;
        }
    }
}
