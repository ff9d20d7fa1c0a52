/*
 * Builds the bar that holds the File and Mode menus and, on request, the Cut, Copy and Paste
 * buttons. A mode leads to a resource number, and MenuResource turns that number into a
 * description with the File menu's items and the current mode. The constructor makes the widgets
 * from the description and derives the Mode menu from its current mode. Menu items and buttons all
 * end in the one callback given at construction, which receives the command number. The same
 * number is the key under which actions and buttons can be looked up later.
 */
#include "app/CommandBar.h"

#include <QAction>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QToolButton>
#include <algorithm>

#include "app/Commands.h"

namespace {

MenuItem Item(int command, const char* text) {
    MenuItem item;
    item.command = command;
    item.text = QString::fromUtf8(text);
    return item;
}

// The order shown to the user is fixed here and does not depend on the numeric values of the
// modes. The item equal to currentMode is checked; a value outside the list leaves all five
// unchecked.
std::vector<MenuItem> ModeMenuItems(int currentMode) {
    static constexpr int kOrder[] = {Mode::kCalculator, Mode::kMatrix, Mode::kStat1, Mode::kStat2,
                                     Mode::kGrapher};
    std::vector<MenuItem> items;
    for (int mode : kOrder) {
        MenuItem item = Item(CommandOfMode(mode), ModeName(mode));
        item.checked = mode == currentMode;
        items.push_back(item);
    }
    return items;
}

}  // namespace

// Any value not named in the switch is treated as the matrix mode, so the result is never null.
// MenuResourceOfMode and MenuResource fall back the same way, and the three must stay in step.
const char* ModeName(int mode) {
    switch (mode) {
        case Mode::kCalculator:
            return "Scientific Calculator";
        case Mode::kGrapher:
            return "Function Plotter";
        case Mode::kStat1:
            return "1-Var Statistics";
        case Mode::kStat2:
            return "2-Var Statistics";
        default:
            return "Matrix Calculator";
    }
}

// The inverse of MenuResource: kStat2 gives 145, and MenuResource(145) sets currentMode back to
// kStat2. A new mode needs a case in both.
int MenuResourceOfMode(int mode) {
    switch (mode) {
        case Mode::kCalculator:
            return 130;
        case Mode::kGrapher:
            return 129;
        case Mode::kStat1:
            return 144;
        case Mode::kStat2:
            return 145;
        default:
            return 146;
    }
}

// Whether the clipboard buttons appear is not decided here; that field keeps its default, and a
// caller who wants another value sets it on the returned description.
CommandBarDesc MenuResource(int resourceId) {
    CommandBarDesc desc;
    desc.resourceId = resourceId;
    const MenuItem about = Item(Cmd::kAbout, "About...");
    const MenuItem config = Item(Cmd::kConfig, "Config...");
    const MenuItem exit = Item(Cmd::kExit, "Exit");
    switch (resourceId) {
        case 130:
            desc.currentMode = Mode::kCalculator;
            desc.fileMenu = {about,
                             MenuItem::Separator(),
                             config,
                             Item(Cmd::kEditUnitConvert, "Edit Unit Convert"),
                             Item(Cmd::kEditMacro, "Edit Macro"),
                             MenuItem::Separator(),
                             exit};
            break;
        case 129:
            desc.currentMode = Mode::kGrapher;
            desc.fileMenu = {about, config, Item(Cmd::kEditMacro, "Edit Macro..."), exit};
            break;
        case 144:
        case 145:
            desc.currentMode = resourceId == 144 ? Mode::kStat1 : Mode::kStat2;
            desc.fileMenu = {about, config, exit};
            break;
        default:
            // An unknown number also ends here, so the id is overwritten: asking for 7 returns a
            // consistent matrix description with id 146.
            desc.resourceId = 146;
            desc.currentMode = Mode::kMatrix;
            desc.fileMenu = {about, config, Item(Cmd::kEditMacro, "Edit Macro"), exit};
            break;
    }
    return desc;
}

// onCommand must be callable, since the handlers call it without testing it.
CCommandBar::CCommandBar(const CommandBarDesc& desc, const CLogicalScreen& screen,
                         const QFont& font, std::function<void(int)> onCommand, QWidget* parent)
    : QWidget(parent), m_onCommand(std::move(onCommand)) {
    setObjectName("CommandBar");
    setAutoFillBackground(true);
    setFont(font);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, screen.ToPhysical(2), 0);
    layout->setSpacing(0);

    m_menuBar = new QMenuBar(this);
    // Keeps the menus inside this widget on desktops that would otherwise move them to a global
    // menu bar.
    m_menuBar->setNativeMenuBar(false);
    m_menuBar->setFont(font);
    // Fusion underlines a menu bar as the top of a window; here it sits in the bar.
    m_menuBar->setStyleSheet(
        QString("QMenuBar { background: transparent; border: none; }"
                "QMenuBar::item { background: transparent; padding: %1px %2px; }"
                "QMenuBar::item:selected, QMenuBar::item:pressed {"
                " background: palette(highlight); color: palette(highlighted-text); }")
            .arg(std::max(0, (screen.ToPhysical(kHeight - 4) - QFontMetrics(font).height()) / 2))
            .arg(screen.ToPhysical(6)));
    m_fileMenu = m_menuBar->addMenu("File");
    m_fileMenu->setObjectName("File");
    m_modeMenu = m_menuBar->addMenu("Mode");
    m_modeMenu->setObjectName("Mode");
    // Menus are popup windows, and a window does not inherit its parent's font by default, so each
    // one is given it directly.
    for (QMenu* menu : {m_fileMenu, m_modeMenu}) {
        menu->setFont(font);
    }
    AddItems(m_fileMenu, desc.fileMenu, 0);
    // The current mode's command is passed as the inert one, so that choosing it again cannot
    // remove its check mark.
    AddItems(m_modeMenu, ModeMenuItems(desc.currentMode), CommandOfMode(desc.currentMode));
    layout->addWidget(m_menuBar, 0, Qt::AlignVCenter);
    // The stretch takes up the free width and so pushes the buttons added after it to the right
    // edge.
    layout->addStretch(1);

    if (desc.clipboardButtons) {
        struct Button {
            int command;
            const char* text;
        };
        for (const Button& b :
             {Button{Cmd::kCut, "Cut"}, Button{Cmd::kCopy, "Copy"}, Button{Cmd::kPaste, "Paste"}}) {
            auto* button = new QToolButton(this);
            button->setObjectName(QString::number(b.command));
            button->setText(b.text);
            button->setToolTip(b.text);
            button->setAutoRaise(true);
            button->setFocusPolicy(Qt::NoFocus);  // the target keeps the focus and its selection
            button->setFont(font);
            button->setFixedHeight(screen.ToPhysical(kHeight - 4));
            // The handler outlives the loop and the temporary list that b refers to, so it
            // captures a copy of the number.
            const int command = b.command;
            connect(button, &QToolButton::clicked, this, [this, command] { m_onCommand(command); });
            layout->addWidget(button, 0, Qt::AlignVCenter);
            m_buttons[b.command] = button;
        }
    }
}

void CCommandBar::AddItems(QMenu* menu, const std::vector<MenuItem>& items, int inertCommand) {
    for (const MenuItem& item : items) {
        // Only an item with neither command nor text is a separator. Separators are not recorded
        // in m_actions.
        if (item.command == 0 && item.text.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(item.text);
        action->setObjectName(QString::number(item.command));
        action->setData(item.command);
        action->setEnabled(item.enabled);
        if (item.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        const int command = item.command;
        // Qt toggles a checkable action before it emits triggered, so choosing the checked mode
        // has just unchecked it. Setting it back emits no second triggered, and the command still
        // goes to the callback.
        connect(action, &QAction::triggered, this, [this, action, command, inertCommand] {
            if (command == inertCommand) {
                action->setChecked(true);  // the current mode stays checked
            }
            m_onCommand(command);
        });
        m_actions[command] = action;
    }
}

// Returns null for a command this bar does not offer, such as kEditUnitConvert outside menu 130,
// so callers must test the result.
QAction* CCommandBar::Action(int command) const {
    auto it = m_actions.find(command);
    return it == m_actions.end() ? nullptr : it->second;
}

// Null for every command when the description asked for no clipboard buttons.
QToolButton* CCommandBar::Button(int command) const {
    auto it = m_buttons.find(command);
    return it == m_buttons.end() ? nullptr : it->second;
}

// Draws the line that separates the bar from the area above it. Both end points are included,
// hence width() - 1.
void CCommandBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, 0, width() - 1, 0);
}
