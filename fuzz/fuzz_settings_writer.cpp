// The settings writer on any valid UTF-8 values: what is set reads back the same at once, from
// the written document, and from the file through a second store, and the file never reads as
// damaged.
#include <fuzzer/FuzzedDataProvider.h>

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include "format/Utf8.h"
#include "profile/IniDocument.h"
#include "profile/SettingsProfile.h"

namespace {

// Names the application keeps, so a store carries them over whatever happens.
const std::pair<const char*, const char*> kNames[] = {
    {"History", "CalHistory1"}, {"History", "CalHistory2"}, {"History", "GrapHistory1"},
    {"Macro1", "Name"},         {"Macro1", "Formula"},      {"MemoryVar", "Var1"},
    {"Config", "Display Type"}, {"Grapher", "Fun2"},        {"UserDefine_Convert_3", "Rate"},
};

// Valid UTF-8 from any bytes: a byte below 0x80 is itself; a higher one starts a code point
// made of it and the next two bytes (surrogates become U+FFFD).
std::string Utf8Value(const std::string& bytes) {
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            continue;
        }
        uint32_t cp = b & 0x7F;
        for (int k = 0; k < 2 && i + 1 < bytes.size(); ++k) {
            cp = cp << 8 | static_cast<unsigned char>(bytes[++i]);
        }
        cp %= 0x110000;
        AppendUtf8(out, cp >= 0xD800 && cp <= 0xDFFF ? 0xFFFD : cp);
    }
    return out;
}

const QString& StorePath() {
    static const QString path = [] {
        // On a memory file system where there is one: every write is synced to disk.
        std::string dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        dir += "/fuzz-settings-writer-XXXXXX";
        if (mkdtemp(dir.data()) == nullptr) {
            std::abort();
        }
        return QString::fromStdString(dir) + QStringLiteral("/Tav Calculator.conf");
    }();
    return path;
}

void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const bool grouped = input.ConsumeBool();
    std::map<std::pair<std::string, std::string>, std::string> expected;
    CIniDocument doc;
    const QString& path = StorePath();
    QFile::remove(path);
    {
        CSettingsProfile store(path);
        if (grouped) {
            store.BeginWrites();
        }
        for (int n = 0; n < 8 && input.remaining_bytes() > 0; ++n) {
            const auto& name =
                kNames[input.ConsumeIntegralInRange<size_t>(0, std::size(kNames) - 1)];
            const std::string value = Utf8Value(input.ConsumeRandomLengthString(200));
            store.WriteProfileString(name.first, name.second, value);
            doc.Set(name.first, name.second, value);
            expected[{name.first, name.second}] = value;
            Check(store.GetProfileString(name.first, name.second, "\x01") == value);
        }
        if (grouped) {
            store.EndWrites();
        }
    }
    CIniDocument again;
    again.Parse(doc.Serialize());
    Check(!again.Damaged());
    CSettingsProfile reader(path, ProfileAccess::ReadOnly);
    Check(!reader.RecoveredFromCorruption());
    for (const auto& [name, value] : expected) {
        const std::string* parsed = again.Find(name.first, name.second);
        Check(parsed != nullptr && *parsed == value);
        Check(reader.GetProfileString(name.first, name.second, "\x01") == value);
    }
    return 0;
}
