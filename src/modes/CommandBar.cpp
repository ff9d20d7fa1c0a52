/*
 * Turns a menu description into the bar of a mode dialog. MenuResource fills the description from
 * a row of the mode table; the constructor builds both menus through AddItems, which asks KeysOf
 * for each entry's mnemonic and shortcut, and then adds the clipboard buttons if wanted. Menu
 * entries and buttons alike end in the m_onCommand callback with their command number, and are
 * kept in maps under that number for later lookup.
 */
#include "modes/CommandBar.h"

#include <QAction>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QToolButton>
#include <algorithm>

#include "modes/Commands.h"
#include "modes/ModeTable.h"

namespace {

// Entries follow the order of the mode table, which is also the order KeysOf numbers their
// shortcuts in.
std::vector<MenuItem> ModeMenuItems(int currentMode) {
    std::vector<MenuItem> items;
    for (const ModeRow& row : ModeTable()) {
        MenuItem item;
        item.command = row.command;
        item.text = QString::fromUtf8(row.name);
        item.checked = row.mode == currentMode;
        items.push_back(item);
    }
    return items;
}

// The keyboard of the shared commands: the underlined letter of each File menu entry and the
// keys that run it from anywhere in the window. The Mode menu's come from the mode table.
struct CommandKeys {
    char mnemonic;
    QKeySequence shortcut;
};

CommandKeys KeysOf(int command) {
    switch (command) {
        case Cmd::kAbout:
            return {'A', QKeySequence(Qt::Key_F1)};
        case Cmd::kConfig:
            return {'C', {}};
        case Cmd::kEditUnitConvert:
            return {'U', {}};
        case Cmd::kEditMacro:
            return {'M', {}};
        case Cmd::kExit:
            return {'x', QKeySequence(Qt::CTRL | Qt::Key_Q)};
        default:
            break;
    }
    const std::vector<ModeRow>& modes = ModeTable();
    for (size_t i = 0; i < modes.size(); ++i) {
        if (modes[i].command == command) {
            // The position in the table picks the digit, not the mode number: index 0 gives
            // Ctrl+1, index 2 gives Ctrl+3. The sum relies on Qt's digit keys being consecutive,
            // so it holds for the first nine rows.
            return {modes[i].mnemonic,
                    QKeySequence(static_cast<int>(Qt::CTRL) + Qt::Key_1 + static_cast<int>(i))};
        }
    }
    // An unknown command gets no underlined letter and no shortcut.
    return {0, {}};
}

// "E&xit": the mnemonic marked before its first occurrence in the text.
QString WithMnemonic(const QString& text, char mnemonic) {
    QString marked = text;
    // Qt shows "&&" as a plain ampersand. The doubling has to come before the marker is inserted,
    // or the marker would be doubled too.
    marked.replace(u'&', QStringLiteral("&&"));
    // The search is case-sensitive, so 'x' marks the second letter of "Exit". A letter that does
    // not occur leaves the text unmarked.
    const qsizetype at = mnemonic != 0 ? marked.indexOf(QChar(mnemonic)) : -1;
    if (at >= 0) {
        marked.insert(at, u'&');
    }
    return marked;
}

}  // namespace

const char* ModeName(int mode) {
    return ModeRowOf(mode).name;
}

int MenuResourceOfMode(int mode) {
    return ModeRowOf(mode).menuResource;
}

CommandBarDesc MenuResource(int resourceId) {
    const ModeRow& row = ModeRowOfResource(resourceId);
    CommandBarDesc desc;
    desc.resourceId = row.menuResource;
    desc.currentMode = row.mode;
    desc.fileMenu = row.fileMenu;
    return desc;
}

// The vertical padding of the menu titles is half of what the bar's inner height leaves over the
// font height, and is held at 0 when the font is taller than that.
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
    // Keeps the menus inside this widget on platforms that would move them to a global menu bar.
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
    m_fileMenu = m_menuBar->addMenu("&File");
    m_fileMenu->setObjectName("File");
    m_modeMenu = m_menuBar->addMenu("&Mode");
    m_modeMenu->setObjectName("Mode");
    for (QMenu* menu : {m_fileMenu, m_modeMenu}) {
        menu->setFont(font);
    }
    // The File menu has no entry for the current mode, so 0 is passed as its inert command.
    AddItems(m_fileMenu, desc.fileMenu, 0);
    AddItems(m_modeMenu, ModeMenuItems(desc.currentMode), CommandOfMode(desc.currentMode));
    layout->addWidget(m_menuBar, 0, Qt::AlignVCenter);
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
            const int command = b.command;
            connect(button, &QToolButton::clicked, this, [this, command] { m_onCommand(command); });
            layout->addWidget(button, 0, Qt::AlignVCenter);
            m_buttons[b.command] = button;
        }
    }
}

// Appends the items in order; one with command 0 and no text becomes a separator. If a command
// occurs twice, m_actions keeps the later entry, since both menus share the map.
void CCommandBar::AddItems(QMenu* menu, const std::vector<MenuItem>& items, int inertCommand) {
    for (const MenuItem& item : items) {
        if (item.command == 0 && item.text.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        const CommandKeys keys = KeysOf(item.command);
        QAction* action = menu->addAction(WithMnemonic(item.text, keys.mnemonic));
        if (!keys.shortcut.isEmpty()) {
            // Shown beside the entry, and live wherever the focus is in the window.
            action->setShortcut(keys.shortcut);
            action->setShortcutContext(Qt::WindowShortcut);
        }
        action->setObjectName(QString::number(item.command));
        action->setData(item.command);
        action->setEnabled(item.enabled);
        if (item.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        const int command = item.command;
        connect(action, &QAction::triggered, this, [this, action, command, inertCommand] {
            // Qt toggles a checkable action before it emits triggered, so choosing the current
            // mode has just cleared its check mark. Setting it again emits toggled, not triggered,
            // and so does not come back here. The callback still runs for this entry.
            if (command == inertCommand) {
                action->setChecked(true);  // the current mode stays checked
            }
            m_onCommand(command);
        });
        m_actions[command] = action;
    }
}

QAction* CCommandBar::Action(int command) const {
    auto it = m_actions.find(command);
    return it == m_actions.end() ? nullptr : it->second;
}

QToolButton* CCommandBar::Button(int command) const {
    auto it = m_buttons.find(command);
    return it == m_buttons.end() ? nullptr : it->second;
}

void CCommandBar::paintEvent(QPaintEvent*) {
    // A single line along the top edge sets the bar off from the dialog above it.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, 0, width() - 1, 0);
}
