#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QString>
#include <functional>
#include <map>
#include <vector>

#include "platform/ControlTable.h"
#include "platform/Host.h"
#include "platform/LogicalScreen.h"

class IProfile;
class QLabel;
class QPushButton;

// Base of every dialog: builds its widgets from a control table, addresses them by id,
// connects handlers by id and colours them. Mode dialogs are embedded in the main window;
// tool dialogs run modally through the host.
class CDialogBase : public QDialog {
public:
    CDialogBase(const ControlTable& controls, const QString& caption, IHost& host,
                const CLogicalScreen& screen, QWidget* parent = nullptr);

    QWidget* Control(int id) const;
    template <class T>
    T* ControlAs(int id) const {
        return qobject_cast<T*>(Control(id));
    }

    QString Caption(int id) const;  // button, static, edit, group box texts
    void SetCaption(int id, const QString& text);
    void EnableControl(int id, bool enable);
    void ShowControl(int id, bool show);
    bool IsControlEnabled(int id) const;
    bool IsControlShown(int id) const;  // its own visibility flag (not the parents')

    // Check boxes and radio buttons.
    void CheckControl(int id, bool checked);
    bool IsControlChecked(int id) const;

    // Handler run when the control is activated: button, radio button or check box clicked
    // (by the user or by click()), combo box item chosen by the user (activated), list box row
    // or tab changed, report list selection changed, edit text changed.
    void OnCommand(int id, std::function<void()> handler);

    // Fixed colours per control, as the control-colour message gave them. Calling it again
    // replaces the colours.
    void SetControlColors(int id, const QColor& text, const QColor& background);

    // The logical screen's pixels for a dialog-local logical rectangle.
    QRect Physical(const QRect& logical) const { return m_screen.ToPhysical(logical); }

    IHost& Host() const { return m_host; }
    const CLogicalScreen& Screen() const { return m_screen; }

    // Fonts of the 240 x 320 screen, scaled: normal (about 8 pt Tahoma) and small.
    QFont NormalFont() const { return m_screen.NormalFont(); }
    QFont SmallFont() const { return m_screen.SmallFont(); }

    // The dialog is as large as its controls' bounding box unless set here (logical pixels).
    void SetLogicalSize(int w, int h);

    // Lays the dialog out again on a screen of another scale: geometry, fonts and colours of
    // every control of the table. Dialogs with widgets of their own extend it.
    virtual void Rescale(const CLogicalScreen& screen);

protected:
    // The dialog's opening steps; runs once, when the dialog is first shown, or earlier when
    // the dialog calls InitDialog() itself (an embedded mode dialog in its constructor).
    virtual void OnInitDialog() {}
    void InitDialog();
    void showEvent(QShowEvent* event) override;

    IHost& m_host;
    CLogicalScreen m_screen;

private:
    struct Placed {
        QWidget* widget;
        QRect logical;
        unsigned style;
    };
    struct ColorPair {
        QColor text;
        QColor background;
    };

    QWidget* CreateControl(const ControlDef& def);
    void Place(const Placed& placed);
    void ApplyColors(QWidget* widget, const ColorPair& colors);
    void UpdateFaceSheet();
    void SpeakLabel(QLabel* label);

    std::map<int, QWidget*> m_controls;
    std::vector<Placed> m_layout;
    std::map<QWidget*, ColorPair> m_colors;
    std::map<QLabel*, QString> m_spokenNames;  // named statics: result lines
    // The button faces in use ("tavFace" property values) and their colours.
    std::vector<QString> m_faces;
    std::vector<ColorPair> m_faceColors;
    bool m_faceSheetDirty = false;
    int m_sheetScale = 0;  // the scale the dialog's style sheet was made for
    QSize m_logicalSize;
    QPushButton* m_defaultButton = nullptr;
    bool m_dialogInitialised = false;
};
