/*
 * Compares the mode table with the README's list of modes, so that the two can't drift apart. Each
 * table row must be among the items listed as open and absent from those listed as not yet open.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "modes/ModeTable.h"

namespace {

// The README's list items ("* name ...") under "## Modes in this version": those before a
// line starting "Not yet" (the modes that open) and those after it.
void ReadModeLists(std::vector<std::string>& open, std::vector<std::string>& notYet) {
    std::ifstream in(TAV_README_PATH);
    std::string line;
    bool inSection = false;
    bool later = false;
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0) {
            inSection = line == "## Modes in this version";
            continue;
        }
        if (!inSection) {
            continue;
        }
        if (line.rfind("Not yet", 0) == 0) {
            later = true;
        } else if (line.rfind("* ", 0) == 0) {
            (later ? notYet : open).push_back(line.substr(2));
        }
    }
}

// The name must fill the item or be followed by a space and a dash, so a mode isn't found through
// a longer name that begins with it.
bool Lists(const std::vector<std::string>& items, const std::string& name) {
    for (const std::string& item : items) {
        if (item == name || item.rfind(name + " —", 0) == 0) {
            return true;
        }
    }
    return false;
}

TEST(Readme, ListsEveryModeAsOpen) {
    std::vector<std::string> open;
    std::vector<std::string> notYet;
    ReadModeLists(open, notYet);
    // A file that can't be opened yields no lines, so it ends here too.
    ASSERT_FALSE(open.empty()) << "no \"## Modes in this version\" in " << TAV_README_PATH;
    for (const ModeRow& row : ModeTable()) {
        EXPECT_TRUE(Lists(open, row.name)) << row.name;
        EXPECT_FALSE(Lists(notYet, row.name)) << row.name;
    }
}

}  // namespace
