// Drives the settings store from a process of its own, for the scripts beside it:
//   close PATH          rewrites the entries the calculator keeps when it closes, each round
//                       with the round's number, one group per round, until killed
//   conversions PATH NAME K
//   macros PATH NAME K  saves K new records named NAME0.. the way the editors do
#include <QCoreApplication>
#include <cstdio>
#include <cstring>
#include <string>

#include "converter/UserConversions.h"
#include "macros/MacroEdit.h"
#include "macros/MacroStore.h"
#include "profile/SettingsProfile.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: tav-profile-stress close|conversions|macros PATH ...\n");
        return 2;
    }
    CSettingsProfile profile(QString::fromLocal8Bit(argv[2]));
    if (std::strcmp(argv[1], "close") == 0) {
        for (int round = 1;; ++round) {
            CProfileWrites group(profile);
            const std::string text = std::to_string(round);
            for (int i = 1; i <= 20; ++i) {
                profile.WriteProfileString("History", NumberedEntry("CalHistory", i), text);
            }
            profile.WriteProfileInt("History", "CalHistoryCount", round);
            for (const char* entry : {"Angle Type", "Base Type"}) {
                profile.WriteProfileInt("Config", entry, round);
            }
            for (const char* entry : {"ClassPos", "InputTypePos", "OutputTypePos"}) {
                profile.WriteProfileInt("Convert", entry, round);
            }
        }
    }
    if (argc < 5) {
        return 2;
    }
    const std::string name = argv[3];
    const int count = std::atoi(argv[4]);
    if (std::strcmp(argv[1], "conversions") == 0) {
        UnitTable records = LoadUserConversions(profile);
        for (int i = 0; i < count; ++i) {
            if (SaveUserConversion(profile, records, -1, name + std::to_string(i) + " -> x", 2,
                                   "2") < 0) {
                return 1;
            }
        }
        return 0;
    }
    if (std::strcmp(argv[1], "macros") == 0) {
        CMacroStore store(profile);
        int macros = store.ReadCount();
        for (int i = 0; i < count; ++i) {
            if (SaveMacro(store, macros, -1, {name + std::to_string(i), kMacroTypes[0], "x"}) < 0) {
                return 1;
            }
        }
        return 0;
    }
    return 2;
}
