#pragma once

#include <QWidget>
#include <functional>
#include <map>
#include <vector>

#include "platform/Host.h"
#include "platform/LogicalScreen.h"

class QAction;
class QMenu;
class QMenuBar;
class QToolButton;

// The menus of one mode dialog's command bar, as its menu resource lists them.
struct CommandBarDesc {
    int resourceId = 0;
    int currentMode = 0;  // its entry in the Mode menu is checked and does nothing
    std::vector<MenuItem> fileMenu;
    bool clipboardButtons = true;  // Cut, Copy and Paste
};

// Menu resources 129 (grapher), 130 (calculator), 144 and 145 (statistics), 146 (matrix).
CommandBarDesc MenuResource(int resourceId);
// The menu resource of a mode's dialog.
int MenuResourceOfMode(int mode);
// "Scientific Calculator", ... for a mode number.
const char* ModeName(int mode);

// The bar along the bottom of a mode dialog: "File" and "Mode" menus and the clipboard buttons.
// Every menu entry and button reports its command id.
class CCommandBar : public QWidget {
public:
    static constexpr int kHeight = 26;  // logical pixels

    CCommandBar(const CommandBarDesc& desc, const CLogicalScreen& screen, const QFont& font,
                std::function<void(int)> onCommand, QWidget* parent);

    QMenu* FileMenu() const { return m_fileMenu; }
    QMenu* ModeMenu() const { return m_modeMenu; }
    QAction* Action(int command) const;      // a menu entry, nullptr when absent
    QToolButton* Button(int command) const;  // a clipboard button, nullptr when absent

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void AddItems(QMenu* menu, const std::vector<MenuItem>& items, int inertCommand);

    std::function<void(int)> m_onCommand;
    QMenuBar* m_menuBar = nullptr;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_modeMenu = nullptr;
    std::map<int, QAction*> m_actions;
    std::map<int, QToolButton*> m_buttons;
};
