#pragma once

#include <QRect>
#include <QString>
#include <functional>

#include "converter/MemVarAccess.h"
#include "modes/CommandBar.h"
#include "modes/Frame.h"
#include "platform/DialogBase.h"

class IProfile;

// What the frame hands to every mode dialog it creates.
struct ModeContext {
    IFrame& frame;
    IProfile& profile;
    IHost& host;
    CLogicalScreen screen;
    QWidget* parent = nullptr;  // the frame's client area
};

// Base of the five mode dialogs: a 240 x 320 page embedded in the main window with the command
// bar along its bottom edge. The controls of a mode lie in ContentRect(), above the bar.
//
// The frame retires a dialog with SendClose(), DestroyWindow() and then deletes it;
// DestroyWindow() is where the dialog saves its settings (SaveSettings), while the derived
// object is still whole.
class CModeDlg : public CDialogBase {
public:
    static constexpr int kCommandBarHeight = CCommandBar::kHeight;
    static QRect ContentRect() {
        return QRect(0, 0, CLogicalScreen::kWidth, CLogicalScreen::kHeight - kCommandBarHeight);
    }

    CModeDlg(const ControlTable& controls, const CommandBarDesc& commandBar,
             const ModeContext& context);

    int OwnMode() const { return m_ownMode; }
    CCommandBar* CommandBar() const { return m_commandBar; }

    // Every menu entry and command bar button arrives here by id. The own mode's entry does
    // nothing; derived dialogs add their commands and pass the rest on.
    virtual void OnMenuCommand(int id);

    // The page and its command bar laid out at another scale.
    void Rescale(const CLogicalScreen& screen) override;

    void SendClose() { OnClose(); }
    void DestroyWindow();

protected:
    virtual void OnClose();
    // Writes what the dialog keeps in the store when it goes.
    virtual void SaveSettings() {}
    virtual void OnAbout();
    // Runs a fresh configuration dialog filled from the store; dialogs that embed their own
    // configuration dialog run that one instead.
    virtual void OnConfig();
    // The edit that Cut, Copy and Paste act on (QLineEdit or QPlainTextEdit); none by default.
    virtual QWidget* ClipboardTarget() const { return nullptr; }
    // "Edit Macro": the macro editor with the stored macro count.
    virtual void OnEditMacro();
    // "Edit Unit Convert": the editor of the user's conversions.
    virtual void OnEditUnitConvert();

    // The commands every mode shares, for the dialogs that override the handlers above.
    // Runs the macro editor; count is the number of macros before and after.
    void RunMacroEditor(int& count);
    void RunUnitConvertEditor();
    // The memory variables dialog: recall (true on OK, with the chosen cell's text) and store.
    bool RecallMemVar(QString& text);
    void StoreMemVar(const QString& valueText);
    // How the tool dialogs (converter, user conversions) reach the memory variables.
    MemVarAccess MemVarAccessForTools();

    // Copy Result: the shown result as it goes on the clipboard (without thousands
    // separators); "" when the mode shows none, and then Copy Result leaves the clipboard.
    virtual QString ResultForClipboard() const { return {}; }
    // Ctrl+Shift+C anywhere in the mode, and the "Copy Result" entry of a result line.
    virtual void OnCopyResult();
    // A right click on the widget offers "Copy Result\tCtrl+Shift+C"; after the popup the
    // focus goes to `then` when it is given.
    void OfferCopyResult(QWidget* resultLine, std::function<void()> then = {});

    // Escape must not hide a dialog that is embedded in the main window.
    void reject() override {}

    IFrame& m_frame;
    IProfile& m_profile;

private:
    void OnClipboard(int id);
    void BuildCommandBar();

    int m_ownMode;
    CommandBarDesc m_commandBarDesc;
    CCommandBar* m_commandBar = nullptr;
    bool m_destroyed = false;
};
