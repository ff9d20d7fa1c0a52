// The settings file's reader on any bytes: it never crashes, what it writes back reads as
// undamaged and the same, and the text filters of tavcalc keep their promises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/NarrowText.h"
#include "profile/IniDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CIniDocument doc;
    doc.Parse(bytes);
    const std::string written = doc.Serialize();
    CIniDocument again;
    again.Parse(written);
    if (again.Damaged() || again.Serialize() != written) {
        std::abort();
    }

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string narrowed(text);
    if (NarrowTextInPlace(narrowed.data(), narrowed.size()) > size) {
        std::abort();
    }
    for (bool latin1 : {true, false}) {
        std::string shown;
        if (latin1) {
            AppendShownLatin1(shown, text);
        } else {
            AppendShownUtf8(shown, text);
        }
        // Well-formed UTF-8 without control characters: narrowing it back loses only "?"s for
        // characters beyond one byte, and no byte below 0x20 or DEL is left.
        for (unsigned char c : shown) {
            if (c < 0x20 || c == 0x7F) {
                std::abort();
            }
        }
        std::string check = shown;
        check.resize(NarrowTextInPlace(check.data(), check.size()));
        for (unsigned char c : check) {
            if (c >= 0x80 && c <= 0x9F) {
                std::abort();  // a C1 control got through
            }
        }
    }
    return 0;
}
