#pragma once

#include <QDialog>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "platform/Host.h"

// The host of the tests: records every modal request and answers it from a queue. A modal
// request with no queued answer fails the test (with its text) and is answered IDOK (IDNO for
// a Yes/No box), 0, "" or Rejected.
class CScriptedHost : public IHost {
public:
    struct Message {
        QString text;
        QString caption;
        MsgIcon icon;
        MsgButtons buttons;
    };
    struct Popup {
        std::vector<MenuItem> items;
        QPoint point;
        PopupAlign align;
    };
    struct FileDialog {
        bool save;
        QString caption;
        QString filter;
        QString defaultSuffix;
    };
    struct Modal {
        QString title;      // the dialog's window title
        QString className;  // its most derived QObject class name, when it has Q_OBJECT
        int result;
    };
    // Acts on a shown modal dialog (press its controls by id) and returns its result code.
    using ModalScript = std::function<int(QDialog&)>;

    int MessageBox(const QString& text, const QString& caption, MsgIcon icon,
                   MsgButtons buttons) override;
    int TrackPopupMenu(const std::vector<MenuItem>& items, QPoint logicalPoint,
                       PopupAlign align) override;
    QString GetOpenFileName(const QString& caption, const QString& filter) override;
    QString GetSaveFileName(const QString& caption, const QString& filter,
                            const QString& defaultSuffix) override;
    int RunModal(QDialog& dialog) override;
    void ShowInputPanel(bool show) override;
    // Runs the work at once and records its text; with m_cancelLongWork the user cancels it
    // instead, before it has changed anything.
    bool RunLongWork(const QString& text, LongWork work) override;

    // The texts of all message boxes so far, in order.
    QStringList MessageTexts() const;

    // For scripts: the control with this id among the dialog's descendants, or a failure.
    static QWidget* FindControl(QWidget& dialog, int id);
    // Clicks a button as the user would; fails when it is missing, hidden or disabled.
    static void Press(QWidget& dialog, int id);
    // Replaces the text of an edit (QLineEdit or QPlainTextEdit).
    static void SetText(QWidget& dialog, int id, const QString& text);
    // Empties an edit and types the text into it key by key, as the user would: what the
    // edit refuses to take stays out.
    static void Type(QWidget& dialog, int id, const QString& text);
    // Chooses an item of a combo box (as the user: activated is emitted) or a list box row.
    static void Choose(QWidget& dialog, int id, int index);

    std::deque<int> m_messageAnswers;
    std::deque<int> m_popupCommands;
    std::deque<QString> m_fileNames;
    std::deque<ModalScript> m_modalScripts;

    std::vector<Message> m_messages;
    std::vector<Popup> m_popups;
    std::vector<FileDialog> m_fileDialogs;
    std::vector<Modal> m_modals;
    bool m_cancelLongWork = false;
    QStringList m_longWorks;
    int m_inputPanelShows = 0;
    int m_inputPanelHides = 0;
};
