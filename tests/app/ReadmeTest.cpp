#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/ModeFactory.h"
#include "modes/Frame.h"
#include "modes/ModeTable.h"
#include "modes/PlaceholderDlg.h"
#include "platform/ScriptedHost.h"
#include "profile/MemoryProfile.h"

namespace {

class CStillFrame : public IFrame {
public:
    int Mode() const override { return 1; }
    void SetMode(int) override {}
    void SwitchMode() override {}
    bool IsClosing() const override { return false; }
    void Exit() override {}
    void EndFrame() override {}
};

// The README's list items ("* name ...") under "## Modes in this version": those before a
// line starting "Not yet" (the modes that open) and those after it (the modes that show a
// stand-in), so the README says which modes exist as the modes land.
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

bool Lists(const std::vector<std::string>& items, const std::string& name) {
    for (const std::string& item : items) {
        if (item == name || item.rfind(name + " —", 0) == 0) {
            return true;
        }
    }
    return false;
}

TEST(Readme, SaysWhichModesOpenToday) {
    std::vector<std::string> open;
    std::vector<std::string> notYet;
    ReadModeLists(open, notYet);
    ASSERT_FALSE(open.empty()) << "no \"## Modes in this version\" in " << TAV_README_PATH;
    CStillFrame frame;
    CMemoryProfile store;
    CScriptedHost host;
    for (const ModeRow& row : ModeTable()) {
        const auto dialog =
            CreateModeDialog(row.mode, ModeContext{frame, store, host, CLogicalScreen(1)});
        const bool placeholder = dynamic_cast<CPlaceholderDlg*>(dialog.get()) != nullptr;
        EXPECT_EQ(Lists(open, row.name), !placeholder) << row.name;
        EXPECT_EQ(Lists(notYet, row.name), placeholder) << row.name;
    }
}

}  // namespace
