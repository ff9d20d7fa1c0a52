/*
 * Stands in for the user in tests: each request for a box, menu, file name or dialog is first
 * recorded and then answered with the front of the matching queue. Tests fill the queues
 * beforehand and read the records afterwards. A queued script drives a shown dialog through the
 * static helpers, which look up controls by id and report a googletest failure, without throwing,
 * when a control is absent or unsuitable.
 */
#include "platform/ScriptedHost.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

namespace {

std::string Text(const QString& text) {
    return text.toStdString();
}

}  // namespace

int CScriptedHost::MessageBox(const QString& text, const QString& caption, MsgIcon icon,
                              MsgButtons buttons) {
    m_messages.push_back({text, caption, icon, buttons});
    if (m_messageAnswers.empty()) {
        ADD_FAILURE() << "Unexpected message box: \"" << Text(text) << "\"";
        // The fallback declines where the box offers a way to, so a Yes/No/Cancel box yields
        // IDCANCEL here.
        return buttons == MsgButtons::YesNo         ? IDNO
               : buttons == MsgButtons::YesNoCancel ? IDCANCEL
                                                    : IDOK;
    }
    const int answer = m_messageAnswers.front();
    m_messageAnswers.pop_front();
    return answer;
}

int CScriptedHost::TrackPopupMenu(const std::vector<MenuItem>& items, QPoint logicalPoint,
                                  PopupAlign align) {
    m_popups.push_back({items, logicalPoint, align});
    if (m_popupCommands.empty()) {
        std::string texts;
        for (const MenuItem& item : items) {
            texts += (texts.empty() ? "" : ", ") + Text(item.text);
        }
        ADD_FAILURE() << "Unexpected popup menu: " << texts;
        return 0;
    }
    const int command = m_popupCommands.front();
    m_popupCommands.pop_front();
    return command;
}

QString CScriptedHost::GetOpenFileName(const QString& caption, const QString& filter) {
    m_fileDialogs.push_back({false, caption, filter, QString()});
    if (m_fileNames.empty()) {
        ADD_FAILURE() << "Unexpected open file dialog: \"" << Text(caption) << "\"";
        return QString();
    }
    const QString name = m_fileNames.front();
    m_fileNames.pop_front();
    return name;
}

QString CScriptedHost::GetSaveFileName(const QString& caption, const QString& filter,
                                       const QString& defaultSuffix) {
    m_fileDialogs.push_back({true, caption, filter, defaultSuffix});
    if (m_fileNames.empty()) {
        ADD_FAILURE() << "Unexpected save file dialog: \"" << Text(caption) << "\"";
        return QString();
    }
    // The suffix is added as the real host adds it: with "txt", a queued "report" comes back as
    // "report.txt", while "report.csv" and an empty name, which stands for a cancelled dialog,
    // stay as they are.
    const QString name = WithDefaultSuffix(m_fileNames.front(), defaultSuffix);
    m_fileNames.pop_front();
    return name;
}

int CScriptedHost::RunModal(QDialog& dialog) {
    // An index rather than a reference, because the script may open another modal dialog, and that
    // push_back can move the elements of m_modals.
    const size_t index = m_modals.size();
    m_modals.push_back({dialog.windowTitle(), dialog.metaObject()->className(), QDialog::Rejected});
    if (m_modalScripts.empty()) {
        ADD_FAILURE() << "Unexpected modal dialog: \"" << Text(dialog.windowTitle()) << "\"";
        return QDialog::Rejected;
    }
    // Taken off the queue before it runs, so that a dialog opened from within the script gets the
    // next script and not this one again.
    const ModalScript script = std::move(m_modalScripts.front());
    m_modalScripts.pop_front();
    // The dialog is shown but never executed: no modal loop runs, and the result is what the
    // script returns, whatever result code the dialog itself holds.
    dialog.show();
    const int result = script(dialog);
    dialog.hide();
    m_modals[index].result = result;
    return result;
}

bool CScriptedHost::RunLongWork(const QString& text, LongWork work) {
    m_longWorks.append(text);
    if (m_cancelLongWork) {
        return false;
    }
    const std::atomic<bool> never{false};
    work(never);
    return true;
}

void CScriptedHost::ShowInputPanel(bool show) {
    ++(show ? m_inputPanelShows : m_inputPanelHides);
}

QStringList CScriptedHost::MessageTexts() const {
    QStringList texts;
    for (const Message& message : m_messages) {
        texts << message.text;
    }
    return texts;
}

QWidget* CScriptedHost::FindControl(QWidget& dialog, int id) {
    // Controls carry their id as object name in decimal, so id 42 is looked up as "42", at any
    // depth below the dialog.
    QWidget* control = dialog.findChild<QWidget*>(QString::number(id));
    if (control == nullptr) {
        ADD_FAILURE() << "No control " << id << " in \"" << Text(dialog.windowTitle()) << "\"";
    }
    return control;
}

void CScriptedHost::Press(QWidget& dialog, int id) {
    QWidget* control = FindControl(dialog, id);
    auto* button = qobject_cast<QAbstractButton*>(control);
    if (control == nullptr) {
        return;
    }
    // A missing control has already been reported by FindControl, so only a control of the wrong
    // kind is reported here. isEnabledTo also counts a disabled parent between the button and the
    // dialog.
    if (button == nullptr) {
        ADD_FAILURE() << "Control " << id << " is not a button";
    } else if (button->isHidden() || !button->isEnabledTo(&dialog)) {
        ADD_FAILURE() << "Button " << id << " (\"" << Text(button->text())
                      << "\") cannot be pressed: " << (button->isHidden() ? "hidden" : "disabled");
    } else {
        button->click();
    }
}

void CScriptedHost::Type(QWidget& dialog, int id, const QString& text) {
    auto* edit = qobject_cast<QLineEdit*>(FindControl(dialog, id));
    if (edit == nullptr) {
        ADD_FAILURE() << "Control " << id << " is not a line edit";
        return;
    }
    edit->clear();
    for (const QChar c : text) {
        // The key code is 0 and only the text counts; each event passes through the edit's
        // validator and length limit, so "12a" typed into an integer edit leaves "12".
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

void CScriptedHost::SetText(QWidget& dialog, int id, const QString& text) {
    QWidget* control = FindControl(dialog, id);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        // Unlike Type, setText skips the validator and does not emit textEdited.
        edit->setText(text);
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(control)) {
        edit->setPlainText(text);
    } else if (control != nullptr) {
        ADD_FAILURE() << "Control " << id << " is not an edit";
    }
}

void CScriptedHost::Choose(QWidget& dialog, int id, int index) {
    QWidget* control = FindControl(dialog, id);
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        if (index < 0 || index >= combo->count()) {
            ADD_FAILURE() << "Combo box " << id << " has no item " << index;
            return;
        }
        combo->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so
        // slots tied to that signal would not run without this.
        emit combo->activated(index);
    } else if (auto* list = qobject_cast<QListWidget*>(control)) {
        if (index < 0 || index >= list->count()) {
            ADD_FAILURE() << "List box " << id << " has no row " << index;
            return;
        }
        list->setCurrentRow(index);
    } else if (control != nullptr) {
        ADD_FAILURE() << "Control " << id << " is not a list";
    }
}
