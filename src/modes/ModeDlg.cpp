/*
 * Gives the mode dialogs their common behaviour: the command bar, the routing of its commands, the
 * clipboard and the tool dialogs run on top of the page. A command arrives in OnMenuCommand(),
 * which either asks the frame to change mode or calls a handler that a derived dialog may
 * override. The tool dialogs are local objects whose fields are filled before the modal run and
 * read after it. At the end DestroyWindow() saves the settings and, during an exit, hands control
 * back to the frame.
 */
#include "modes/ModeDlg.h"

#include <QShortcut>

#include "converter/UserConvertDlg.h"
#include "macros/MacroEditDlg.h"
#include "macros/MacroStore.h"
#include "memory/MemVarDlg.h"
#include "modes/AboutDlg.h"
#include "modes/Commands.h"
#include "modes/ConfigDlg.h"
#include "modes/ModeTable.h"
#include "platform/Caption.h"
#include "platform/ExpressionLine.h"
#include "profile/Profile.h"

CModeDlg::CModeDlg(const ControlTable& controls, const CommandBarDesc& commandBar,
                   const ModeContext& context)
    : CDialogBase(controls, kAppCaption, context.host, context.screen, context.parent),
      m_frame(context.frame),
      m_profile(context.profile),
      m_ownMode(commandBar.currentMode),
      m_commandBarDesc(commandBar) {
    // A page of the main window, not a window of its own.
    setWindowFlags(Qt::Widget);
    setAutoFillBackground(true);  // covers the frame's "Loading..."
    SetLogicalSize(CLogicalScreen::kWidth, CLogicalScreen::kHeight);
    BuildCommandBar();
    auto* copyResult = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), this);
    // Limits the shortcut to times when the focus is on this page or one of its children.
    copyResult->setContext(Qt::WidgetWithChildrenShortcut);
    connect(copyResult, &QShortcut::activated, this, [this] { OnCopyResult(); });
}

void CModeDlg::OnCopyResult() {
    const QString text = ResultForClipboard();
    if (!text.isEmpty()) {
        CopyToClipboard(text);
    }
}

void CModeDlg::OfferCopyResult(QWidget* resultLine, std::function<void()> then) {
    resultLine->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(
        resultLine, &QWidget::customContextMenuRequested, this,
        [this, resultLine, then = std::move(then)](QPoint at) {
            const std::vector<MenuItem> items = {{Cmd::kCopyResult, "Copy Result\tCtrl+Shift+C"}};
            // The click arrives in the result line's own coordinates; it is mapped to the page
            // first and then to the logical units of the screen.
            const QPoint logical = m_screen.ToLogical(resultLine->mapTo(this, at));
            if (m_host.TrackPopupMenu(items, logical, PopupAlign::Left) == Cmd::kCopyResult) {
                OnCopyResult();
            }
            // Runs whether or not the entry was chosen, so the focus also moves on after a
            // dismissed popup.
            if (then) {
                then();
            }
        });
}

void CModeDlg::BuildCommandBar() {
    if (m_commandBar != nullptr) {
        // A command of the old bar may be running.
        m_commandBar->hide();
        // The old bar remains a child until the event loop deletes it. Without its name, a
        // findChild() for that name cannot return it in the meantime.
        m_commandBar->setObjectName(QString());
        m_commandBar->deleteLater();
    }
    m_commandBar = new CCommandBar(
        m_commandBarDesc, m_screen, NormalFont(), [this](int id) { OnMenuCommand(id); }, this);
    m_commandBar->setGeometry(Physical(QRect(0, CLogicalScreen::kHeight - kCommandBarHeight,
                                             CLogicalScreen::kWidth, kCommandBarHeight)));
    m_commandBar->show();
}

void CModeDlg::Rescale(const CLogicalScreen& screen) {
    // The base class goes first because BuildCommandBar() lays the bar out from m_screen, not from
    // the argument.
    CDialogBase::Rescale(screen);
    BuildCommandBar();
    // Tool dialogs the mode keeps between runs (its configuration dialog) open at the new
    // scale too.
    for (QDialog* child : findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
        if (auto* tool = dynamic_cast<CDialogBase*>(child); tool && tool->isWindow()) {
            tool->Rescale(screen);
        }
    }
}

void CModeDlg::OnMenuCommand(int id) {
    // ModeOfCommand() gives 0 for a command that is not in the Mode menu, and such a command falls
    // through to the switch.
    if (const int mode = ModeOfCommand(id); mode != 0) {
        if (mode != m_ownMode) {
            // The mode is set first because SwitchMode() creates the dialog of whatever mode is
            // current. That call also retires this dialog, so no member is used after it.
            m_frame.SetMode(mode);
            m_frame.SwitchMode();
        }
        return;
    }
    switch (id) {
        case Cmd::kAbout:
            OnAbout();
            break;
        case Cmd::kConfig:
            OnConfig();
            break;
        case Cmd::kExit:
            m_frame.Exit();
            break;
        case Cmd::kEditMacro:
            OnEditMacro();
            break;
        case Cmd::kEditUnitConvert:
            OnEditUnitConvert();
            break;
        case Cmd::kCut:
        case Cmd::kCopy:
        case Cmd::kPaste:
            OnClipboard(id);
            break;
        default:
            break;
    }
}

// Closing only hides the page; the settings are saved later, in DestroyWindow().
void CModeDlg::OnClose() {
    hide();
}

void CModeDlg::DestroyWindow() {
    // A repeated call returns here, so the settings are saved once and the frame is told to end at
    // most once.
    if (m_destroyed) {
        return;
    }
    m_destroyed = true;
    hide();
    {
        // Whatever the dialog keeps reaches the disk as one replacement of the store.
        CProfileWrites group(m_profile);
        SaveSettings();
    }
    // The write group has gone out of scope by now, so it is finished before the frame ends the
    // application.
    if (m_frame.IsClosing()) {
        m_frame.EndFrame();
    }
}

void CModeDlg::OnAbout() {
    CAboutDlg about(m_host, m_screen, this);
    m_host.RunModal(about);
}

void CModeDlg::OnConfig() {
    CConfigDlg config(m_profile, m_host, m_screen, this);
    // Run() opens the dialog from its fields, so they are read from the store beforehand. The
    // result of Run() is not needed, since OK writes the store itself.
    config.ReadSettings();
    config.m_startTab = ModeRowOf(m_ownMode).configTab;
    config.Run();
}

void CModeDlg::OnEditMacro() {
    // The changed count is dropped here; a dialog that needs it can override this handler and pass
    // its own variable to RunMacroEditor().
    int count = CMacroStore(m_profile).ReadCount();
    RunMacroEditor(count);
}

void CModeDlg::OnEditUnitConvert() {
    RunUnitConvertEditor();
}

void CModeDlg::RunMacroEditor(int& count) {
    CMacroEditDlg dlg(m_profile, m_host, m_screen, this);
    dlg.m_count = count;
    m_host.RunModal(dlg);
    count = dlg.m_count;
}

void CModeDlg::RunUnitConvertEditor() {
    CUserConvertDlg dlg(m_profile, m_host, m_screen, this);
    dlg.m_memVars = MemVarAccessForTools();
    m_host.RunModal(dlg);
}

bool CModeDlg::RecallMemVar(QString& text) {
    CMemVarDlg dlg(m_profile, m_host, m_screen, this);
    dlg.m_mode = CMemVarDlg::kRecall;
    if (m_host.RunModal(dlg) != QDialog::Accepted) {
        // On a cancelled dialog text keeps the value the caller gave it.
        return false;
    }
    text = dlg.m_recalledText;
    return true;
}

void CModeDlg::StoreMemVar(const QString& valueText) {
    CMemVarDlg dlg(m_profile, m_host, m_screen, this);
    dlg.m_mode = CMemVarDlg::kStore;
    dlg.m_valueText = valueText;
    m_host.RunModal(dlg);
}

MemVarAccess CModeDlg::MemVarAccessForTools() {
    MemVarAccess access;
    // Both callbacks capture this dialog, so the access object must not be used after the dialog
    // is gone.
    access.recall = [this](QString& text) { return RecallMemVar(text); };
    access.store = [this](const QString& text) { StoreMemVar(text); };
    return access;
}

void CModeDlg::OnClipboard(int id) {
    QWidget* target = ClipboardTarget();
    // The focus moves to the edit only when the command was applied, so a refused command leaves
    // it where it was.
    if (ApplyClipboardCommand(target, id)) {
        target->setFocus();
    }
}
