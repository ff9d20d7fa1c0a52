#pragma once

#include <vector>

// A dialog declares its controls once, like a resource script: id, kind, caption and geometry
// in 240 x 320 logical pixels. The id becomes each widget's objectName ("1043").
enum class CtrlKind {
    PushButton,     // QPushButton
    DefPushButton,  // QPushButton, the dialog's default button (Enter presses it)
    Edit,           // QLineEdit
    MultiLineEdit,  // QPlainTextEdit with a vertical scroll bar; Enter presses the default button
    Static,         // QLabel
    GroupBox,       // QGroupBox (a frame with a caption)
    RadioButton,    // QRadioButton; CtrlGroup starts a new exclusive group
    CheckBox,       // QCheckBox
    ListBox,        // QListWidget
    ComboBox,       // QComboBox (drop-down list); a larger h (a dropped-down height) is cut to
                    // the height of the field
    TabControl,     // QTabBar; the caption lists the tabs, separated by "|"
    ListView,       // QTreeWidget in report style; the caption lists the columns, "|" apart
    ModelList,      // QTreeView in report style for a model the dialog gives it; the caption
                    // lists the columns (property "tavColumns"), "|" apart
    Grid,           // CGridCtrl: fixed header row and column, display and selection only
    Custom,         // a plain QWidget the dialog fills itself
};

enum CtrlStyle : unsigned {
    CtrlNone = 0,
    CtrlRight = 1u << 0,      // right-aligned text (statics, edits)
    CtrlCenter = 1u << 1,     // centred text
    CtrlSmallFont = 1u << 2,  // the smaller font for long captions
    CtrlHidden = 1u << 3,     // created hidden
    CtrlDisabled = 1u << 4,   // created disabled
    CtrlReadOnly = 1u << 5,   // edits
    CtrlGroup = 1u << 6,      // starts a radio group (as does a radio after another kind)
    CtrlBorder = 1u << 7,     // statics drawn with a sunken frame
    CtrlBold = 1u << 8,
    CtrlNumber = 1u << 9,  // edits that take numbers only
};

struct ControlDef {
    int id;  // resource id; statics without an id use -1 (objectName stays empty)
    CtrlKind kind;
    const char* caption;
    int x, y, w, h;  // logical pixels
    unsigned style = CtrlNone;
    // What a screen reader calls a field that has no caption ("Expression"); a result line's
    // name is read before its text.
    const char* name = nullptr;
};

using ControlTable = std::vector<ControlDef>;
