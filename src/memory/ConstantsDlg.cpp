/*
 * Shows the constants table in a two-column list and hands the chosen value text to the caller.
 * The constructor works out the search directories and connects the controls; the table itself is
 * loaded in OnInitDialog, so the caller can replace the directories in between. Selecting a row
 * copies its value to m_valueText, which OnOk requires before it accepts the dialog.
 */
#include "memory/ConstantsDlg.h"

#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QStandardPaths>
#include <QTreeWidget>

#include "memory/ConstantsFile.h"
#include "platform/Caption.h"
#include "platform/Colors.h"

namespace {

const ControlTable& Controls() {
    static const ControlTable table = {
        {-1, CtrlKind::Static, "Constants", 6, 4, 228, 16, CtrlBold},
        {CConstantsDlg::kList, CtrlKind::ListView, "Name|Value", 6, 22, 228, 172, CtrlNone,
         "Constants"},
        {-1, CtrlKind::Static, "Constant Name", 6, 198, 228, 14},
        {CConstantsDlg::kName, CtrlKind::Static, "", 6, 212, 228, 28},
        {-1, CtrlKind::Static, "Constant Value", 6, 242, 228, 14},
        {CConstantsDlg::kValue, CtrlKind::Static, "", 6, 256, 228, 18, CtrlBorder},
        {CConstantsDlg::kOk, CtrlKind::DefPushButton, "OK", 122, 282, 54, 22},
        {CConstantsDlg::kCancel, CtrlKind::PushButton, "Cancel", 180, 282, 54, 22},
    };
    return table;
}

// Built during static initialization from a Latin-1 literal, and shared by the dialog title and
// its messages.
const QString kCaption = QString::fromLatin1(kAppCaption);

// The file is single-byte text: every byte becomes one character.
QString FromBytes(const std::string& bytes) {
    // Latin-1 maps each byte to the character of the same code, so no byte is rejected or merged
    // with its neighbour.
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

std::vector<std::string> ConstantsSearchDirectories() {
    QStringList dirs{QCoreApplication::applicationDirPath()};
    dirs += QStandardPaths::standardLocations(QStandardPaths::AppDataLocation);
    for (const QString& dir :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        // Generic data locations are shared between programs, so the program's own subdirectory is
        // added; AppDataLocation already includes one.
        dirs += dir + QStringLiteral("/tav-calculator");
    }
    // An installation under another prefix keeps the table beside its bin directory.
    dirs += QCoreApplication::applicationDirPath() + QStringLiteral("/../share/tav-calculator");
    std::vector<std::string> out;
    for (const QString& dir : dirs) {
        if (!dir.isEmpty()) {
            // encodeName gives the bytes the file system uses, which the std::string paths of the
            // loader need.
            out.push_back(QFile::encodeName(dir).toStdString());
        }
    }
    return out;
}

CConstantsDlg::CConstantsDlg(IHost& host, const CLogicalScreen& screen, QWidget* parent)
    : CDialogBase(Controls(), kCaption, host, screen, parent),
      m_searchDirs(ConstantsSearchDirectories()),
      m_list(ControlAs<QTreeWidget>(kList)) {
    SetLogicalSize(240, 310);
    SetControlColors(kValue, Colors::kResultText, Colors::kResultBack);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Without stretching, both columns keep the widths set below: 220 + 150 = 370 logical units in
    // a list 228 wide, hence the horizontal scroll bar.
    m_list->header()->setStretchLastSection(false);
    m_list->setColumnWidth(0, Screen().ToPhysical(220));
    m_list->setColumnWidth(1, Screen().ToPhysical(150));
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    OnCommand(kList, [this] { OnSelect(); });
    OnCommand(kOk, [this] { OnOk(); });
    OnCommand(kCancel, [this] { reject(); });
}

void CConstantsDlg::OnInitDialog() {
    // A value left from an earlier opening must not pass the check in OnOk.
    m_valueText.clear();
    m_list->clear();
    const ConstantsLoad load = LoadConstants(m_searchDirs);
    if (!load.errorText.empty()) {
        // The message contains a path in the local encoding, so it is decoded as such, unlike the
        // table's own texts.
        m_host.MessageBox(QString::fromLocal8Bit(load.errorText), kCaption, MsgIcon::Stop,
                          MsgButtons::Ok);
        return;
    }
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(load.constants.size()));
    for (const ConstantEntry& c : load.constants) {
        // The items are made without a parent; addTopLevelItems below hands them to the tree,
        // which then owns and deletes them.
        rows.append(new QTreeWidgetItem(QStringList{FromBytes(c.name), FromBytes(c.value)}));
    }
    m_list->addTopLevelItems(rows);
}

void CConstantsDlg::OnSelect() {
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    // front() needs a non-empty list, and clearing the selection can bring control here as well.
    if (selected.isEmpty()) {
        return;
    }
    SetCaption(kName, selected.front()->text(0));
    SetCaption(kValue, selected.front()->text(1));
    m_valueText = selected.front()->text(1);
}

void CConstantsDlg::OnOk() {
    // With nothing chosen the dialog stays open after the message.
    if (m_valueText.isEmpty()) {
        m_host.MessageBox(QStringLiteral("Please select a constant"), kCaption, MsgIcon::Stop,
                          MsgButtons::Ok);
        return;
    }
    accept();
}
