/*
 * Turns a control table into a dialog of live widgets and keeps what is needed to lay it out again
 * at another scale. The constructor creates, places and registers a widget per table row;
 * afterwards callers reach widgets by id, and the type of the widget found decides how a caption,
 * colour or handler is applied. Logical geometry, style bits and colours stay stored, so a rescale
 * replays them instead of reading physical sizes back. Button colours go into one style sheet
 * shared by the dialog, which is rebuilt only when a face or the scale has changed and, before the
 * first show, waits for the show event.
 */
#include "platform/DialogBase.h"

#include "platform/GridCtrl.h"
#include "platform/SpokenNames.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabBar>
#include <QTreeView>
#include <QTreeWidget>
#include <algorithm>

#include <QApplication>
#include <QStyle>
#include <vector>

namespace {

// Halfway between the text and the face: readable on light and dark faces alike.
QColor DisabledText(const QColor& text, const QColor& background) {
    // Averages each channel: black text on a white face gives 127, a middle grey. The sums are
    // ints, so 255 + 255 does not overflow.
    return QColor((text.red() + background.red()) / 2, (text.green() + background.green()) / 2,
                  (text.blue() + background.blue()) / 2);
}

}  // namespace

namespace {

// A drop-down list shows one line; the rest of a resource's height is the dropped list.
constexpr int kComboFieldHeight = 16;

// A multi-line edit that does not want Enter passes it to the dialog's default button; with a
// modifier (Shift+Enter, Ctrl+Enter) it is swallowed, so no line break gets in either way.
class CEnterToDefault : public QObject {
public:
    // Holds a reference to the dialog's pointer, not its present value: a multi-line edit may be
    // declared before the default button, when the pointer is still null, and must find the button
    // once it exists.
    CEnterToDefault(QObject* parent, QPushButton*& button) : QObject(parent), m_button(button) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Enter on the numeric keypad arrives with KeypadModifier set, so that bit is
                // masked out before testing for a plain Enter. The button's state is tested at
                // each key press, as it can be disabled or hidden at any time.
                if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
                    m_button != nullptr && m_button->isEnabled() && !m_button->isHidden()) {
                    m_button->click();
                }
                // Reports the key as handled even when no button was clicked; otherwise the edit
                // would insert a line break.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPushButton*& m_button;
};

// With both bits set, right alignment wins over centring.
Qt::Alignment TextAlignment(unsigned style) {
    if (style & CtrlRight) {
        return Qt::AlignRight | Qt::AlignVCenter;
    }
    if (style & CtrlCenter) {
        return Qt::AlignHCenter | Qt::AlignVCenter;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// The kinds that take a static declared directly before them as their label; for other kinds the
// constructor sets no buddy.
bool IsField(CtrlKind kind) {
    switch (kind) {
        case CtrlKind::Edit:
        case CtrlKind::MultiLineEdit:
        case CtrlKind::ListBox:
        case CtrlKind::ComboBox:
        case CtrlKind::ListView:
        case CtrlKind::Grid:
            return true;
        default:
            return false;
    }
}

// Splitting an empty string would give one empty part, and so a tab without a name; an empty or
// null caption gives an empty list instead. "Sum|Mean" gives two parts.
QStringList Parts(const char* caption) {
    const QString text = QString::fromUtf8(caption);
    return text.isEmpty() ? QStringList() : text.split(u'|');
}

}  // namespace

// Walks the table once, in order, and the order matters: it decides which caption names which
// field and which radio buttons belong together. OnInitDialog is not run from here, because a
// virtual call in a base constructor would not reach the derived dialog's override.
CDialogBase::CDialogBase(const ControlTable& controls, const QString& caption, IHost& host,
                         const CLogicalScreen& screen, QWidget* parent)
    : QDialog(parent), m_host(host), m_screen(screen) {
    setWindowTitle(caption);
    setFont(NormalFont());

    QButtonGroup* group = nullptr;
    bool previousWasRadio = false;
    int right = 0;
    int bottom = 0;
    std::vector<QWidget*> groupBoxes;
    QLabel* previousLabel = nullptr;
    for (const ControlDef& def : controls) {
        QWidget* widget = CreateControl(def);
        // A caption just before a field names it, for the keyboard and for screen readers.
        if (previousLabel != nullptr && IsField(def.kind)) {
            previousLabel->setBuddy(widget);
        }
        // Remembered for one row only, so a label with any other control between it and the field
        // does not become its buddy. A static without text clears it as well.
        previousLabel = def.kind == CtrlKind::Static && def.caption && *def.caption
                            ? static_cast<QLabel*>(widget)
                            : nullptr;
        int h = def.h;
        // A resource height of 80 becomes 16, while one of 12 stays as it is. The cut height is
        // also the one that counts towards the dialog's size below.
        if (def.kind == CtrlKind::ComboBox && h > kComboFieldHeight) {
            h = kComboFieldHeight;
        }
        // Controls without an id are stored too, so that Rescale reaches them although Control()
        // cannot.
        m_layout.push_back({widget, QRect(def.x, def.y, def.w, h), def.style});
        Place(m_layout.back());
        if (def.style & CtrlHidden) {
            // An explicit hide() is needed: Qt shows children along with their parent unless they
            // were hidden themselves.
            widget->hide();
        }
        if (def.style & CtrlDisabled) {
            widget->setEnabled(false);
        }
        if (def.name != nullptr) {
            // Comes after CreateControl, so a name from the table replaces the one derived from
            // the caption.
            widget->setAccessibleName(QString::fromUtf8(def.name));
            if (auto* label = qobject_cast<QLabel*>(widget)) {
                m_spokenNames[label] = QString::fromUtf8(def.name);
                SpeakLabel(label);
            }
        }
        if (def.id != -1) {
            widget->setObjectName(QString::number(def.id));
            // After a duplicate the later widget answers to the id. The earlier one stays visible
            // and is still laid out, but can no longer be reached by id.
            if (m_controls.count(def.id) != 0) {
                qWarning("CDialogBase: control id %d declared twice", def.id);
            }
            m_controls[def.id] = widget;
        }

        const bool isRadio = def.kind == CtrlKind::RadioButton;
        if (isRadio) {
            // All radio buttons share the dialog as parent, and Qt would make them one exclusive
            // set without these groups. Two radios, a static and two more radios give two groups;
            // CtrlGroup splits a run that nothing interrupts.
            if (group == nullptr || !previousWasRadio || (def.style & CtrlGroup)) {
                group = new QButtonGroup(this);
            }
            group->addButton(static_cast<QRadioButton*>(widget));
        }
        previousWasRadio = isRadio;
        if (def.kind == CtrlKind::GroupBox) {
            groupBoxes.push_back(widget);
        }
        right = std::max(right, def.x + def.w);
        bottom = std::max(bottom, def.y + h);
    }
    // Group boxes are only frames: keep them under the controls they surround, which would
    // otherwise lose their clicks to a box declared after them.
    for (QWidget* box : groupBoxes) {
        box->lower();
    }
    // Right and bottom edges are measured from the dialog's origin, so a margin on the left or top
    // is kept, but none is added on the other sides. A derived dialog can set another size
    // afterwards.
    SetLogicalSize(right, bottom);
}

// Makes the widget with the dialog as its parent, which therefore owns it. Geometry, fonts, the
// hidden and disabled bits and the id are left to the constructor.
QWidget* CDialogBase::CreateControl(const ControlDef& def) {
    const QString caption = QString::fromUtf8(def.caption ? def.caption : "");
    switch (def.kind) {
        case CtrlKind::PushButton:
        case CtrlKind::DefPushButton: {
            auto* button = new QPushButton(caption, this);
            button->setAccessibleName(SpokenName(caption));
            if (def.kind == CtrlKind::DefPushButton) {
                button->setDefault(true);
                // Read by the Enter filter of the multi-line edits. If a table declares several
                // default buttons, the last one is kept.
                m_defaultButton = button;
            }
            return button;
        }
        case CtrlKind::Edit: {
            auto* edit = new QLineEdit(caption, this);
            edit->setAlignment(TextAlignment(def.style));
            edit->setReadOnly((def.style & CtrlReadOnly) != 0);
            if (def.style & CtrlNumber) {
                // Typing is limited to digits, which rules out a sign and a decimal point; an
                // empty field is still acceptable.
                edit->setValidator(new QRegularExpressionValidator(
                    QRegularExpression(QStringLiteral("[0-9]*")), edit));
            }
            return edit;
        }
        case CtrlKind::MultiLineEdit: {
            auto* edit = new QPlainTextEdit(caption, this);
            edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            edit->setReadOnly((def.style & CtrlReadOnly) != 0);
            // Tab moves on to the next control instead of putting a tab character into the text.
            edit->setTabChangesFocus(true);
            edit->installEventFilter(new CEnterToDefault(edit, m_defaultButton));
            return edit;
        }
        case CtrlKind::Static: {
            auto* label = new QLabel(caption, this);
            // Without this Qt guesses the format, and a caption that looks like markup would be
            // rendered as rich text rather than shown literally.
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(TextAlignment(def.style));
            if (def.style & CtrlBorder) {
                label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            } else {
                label->setWordWrap(true);
            }
            return label;
        }
        case CtrlKind::GroupBox:
            return new QGroupBox(caption, this);
        case CtrlKind::RadioButton: {
            auto* radio = new QRadioButton(caption, this);
            radio->setAccessibleName(SpokenName(caption));
            return radio;
        }
        case CtrlKind::CheckBox: {
            auto* box = new QCheckBox(caption, this);
            box->setAccessibleName(SpokenName(caption));
            return box;
        }
        case CtrlKind::ListBox:
            return new QListWidget(this);
        case CtrlKind::ComboBox:
            return new QComboBox(this);
        case CtrlKind::TabControl: {
            auto* tabs = new QTabBar(this);
            tabs->setExpanding(false);
            for (const QString& tab : Parts(def.caption)) {
                tabs->addTab(tab);
            }
            return tabs;
        }
        case CtrlKind::ListView: {
            auto* list = new QTreeWidget(this);
            list->setRootIsDecorated(false);
            list->setUniformRowHeights(true);
            list->setSelectionBehavior(QAbstractItemView::SelectRows);
            list->setSelectionMode(QAbstractItemView::SingleSelection);
            const QStringList columns = Parts(def.caption);
            // An empty caption still leaves one column, so that the list can show its items.
            list->setColumnCount(std::max<int>(1, static_cast<int>(columns.size())));
            list->setHeaderLabels(columns);
            list->header()->setStretchLastSection(true);
            list->header()->setAccessibleName(QStringLiteral("Column headers"));
            return list;
        }
        case CtrlKind::ModelList: {
            auto* view = new QTreeView(this);
            view->setRootIsDecorated(false);
            view->setUniformRowHeights(true);
            view->setItemsExpandable(false);
            view->setSelectionBehavior(QAbstractItemView::SelectRows);
            view->setSelectionMode(QAbstractItemView::SingleSelection);
            // Columns belong to the model in a QTreeView, so the names are only left here as a
            // property for the code that supplies the model.
            view->setProperty("tavColumns", Parts(def.caption));
            view->header()->setStretchLastSection(true);
            view->header()->setAccessibleName(QStringLiteral("Column headers"));
            return view;
        }
        case CtrlKind::Grid:
            return new CGridCtrl(this);
        case CtrlKind::Custom:
            break;
    }
    return new QWidget(this);
}

// Derives geometry and fonts afresh from the stored logical values and the current screen, so
// repeated rescaling adds up no rounding errors. The constructor and Rescale both come through
// here.
void CDialogBase::Place(const Placed& placed) {
    placed.widget->setGeometry(m_screen.ToPhysical(placed.logical));
    // Set on every control: a control with a style sheet keeps the font it was polished with
    // instead of following the dialog's.
    QFont font = (placed.style & CtrlSmallFont) ? SmallFont() : NormalFont();
    font.setBold((placed.style & CtrlBold) != 0);
    placed.widget->setFont(font);
    if (auto* tabs = qobject_cast<QTabBar*>(placed.widget)) {
        // Tab labels as large as the keys' where they fit the row, else the smaller font
        // (at scale 1 the font's hinting makes the labels relatively wider).
        if (tabs->sizeHint().width() > tabs->width()) {
            font = SmallFont();
            font.setBold((placed.style & CtrlBold) != 0);
            tabs->setFont(font);
        }
    }
    // The parts of a scroll area (scroll bars, headers, the viewport) keep the font they were
    // polished with once a style sheet is set, so they get it too.
    for (QWidget* part : placed.widget->findChildren<QWidget*>()) {
        // Uses the font finally chosen, including the smaller one a tab bar may have got. The
        // search is recursive, so widgets a dialog has put inside a custom control are given this
        // font too.
        part->setFont(font);
    }
}

void CDialogBase::SetLogicalSize(int w, int h) {
    m_logicalSize = QSize(w, h);
    setFixedSize(m_screen.ToPhysical(m_logicalSize));
}

// The new screen must be stored first, as the fonts, the sheet and Place all read m_screen. The
// logical size is kept, so a size set with SetLogicalSize survives a change of scale.
void CDialogBase::Rescale(const CLogicalScreen& screen) {
    m_screen = screen;
    setFont(NormalFont());
    // The sheet first: scroll areas lay out their bars when they are resized below.
    m_faceSheetDirty = !m_faces.empty();  // the focus frame follows the scale
    UpdateFaceSheet();
    for (const Placed& placed : m_layout) {
        Place(placed);
    }
    for (const auto& [widget, colors] : m_colors) {
        // The colours go on again after the sheet and the fonts. The faces are already known, so
        // this marks no new change to the sheet.
        ApplyColors(widget, colors);
    }
    setFixedSize(m_screen.ToPhysical(m_logicalSize));
}

// An unknown id gives a warning and null. The methods that look controls up by id accept that
// null: qobject_cast passes it on, so setters do nothing and queries return false or an empty
// text.
QWidget* CDialogBase::Control(int id) const {
    auto it = m_controls.find(id);
    if (it == m_controls.end()) {
        qWarning("CDialogBase: no control %d in dialog \"%s\"", id, qPrintable(windowTitle()));
        return nullptr;
    }
    return it->second;
}

QString CDialogBase::Caption(int id) const {
    QWidget* widget = Control(id);
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        return button->text();
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        return label->text();
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        return edit->text();
    }
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
        return edit->toPlainText();
    }
    if (auto* box = qobject_cast<QGroupBox*>(widget)) {
        return box->title();
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        return combo->currentText();
    }
    return QString();
}

// Setting the text of an edit emits textChanged, so a handler connected with OnCommand runs as if
// the user had typed.
void CDialogBase::SetCaption(int id, const QString& text) {
    QWidget* widget = Control(id);
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(text);
        button->setAccessibleName(SpokenName(text));
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(text);
        // Must follow setText, because the spoken name is built from the label's present text.
        SpeakLabel(label);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(text);
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
        edit->setPlainText(text);
    } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
        box->setTitle(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // A text that is not in the list gives index -1, which leaves the combo box with nothing
        // selected. The activated signal is not emitted, so no handler runs.
        combo->setCurrentIndex(combo->findText(text));
    }
}

// Does nothing for labels that got no name in the table. A label named "Result" showing 12 is
// spoken as "Result, 12", and as plain "Result" while it is empty.
void CDialogBase::SpeakLabel(QLabel* label) {
    const auto it = m_spokenNames.find(label);
    if (it == m_spokenNames.end()) {
        return;
    }
    // The name carries the text, so that a new result is announced as the name changes.
    label->setAccessibleName(label->text().isEmpty() ? it->second
                                                     : it->second + ", " + label->text());
}

void CDialogBase::EnableControl(int id, bool enable) {
    if (QWidget* widget = Control(id)) {
        widget->setEnabled(enable);
    }
}

void CDialogBase::ShowControl(int id, bool show) {
    if (QWidget* widget = Control(id)) {
        widget->setVisible(show);
    }
}

bool CDialogBase::IsControlEnabled(int id) const {
    QWidget* widget = Control(id);
    // Asks about the state relative to the dialog, so a control still counts as enabled while the
    // dialog itself is disabled.
    return widget != nullptr && widget->isEnabledTo(this);
}

bool CDialogBase::IsControlShown(int id) const {
    QWidget* widget = Control(id);
    // Uses isHidden() because isVisible() would be false for every control until the dialog is on
    // screen.
    return widget != nullptr && !widget->isHidden();
}

// setChecked() does not emit clicked, so the handler given to OnCommand does not run; a caller
// that needs its effect has to bring it about itself.
void CDialogBase::CheckControl(int id, bool checked) {
    if (auto* button = qobject_cast<QAbstractButton*>(Control(id))) {
        button->setChecked(checked);
    }
}

bool CDialogBase::IsControlChecked(int id) const {
    auto* button = qobject_cast<QAbstractButton*>(Control(id));
    return button != nullptr && button->isChecked();
}

// Picks the signal by widget type. Each call adds a connection, so a second handler for the same
// id runs besides the first instead of replacing it. With the dialog as context object the
// connections end when it is destroyed.
void CDialogBase::OnCommand(int id, std::function<void()> handler) {
    QWidget* widget = Control(id);
    // Takes no parameters, so one lambda fits all the signals below whatever arguments they carry.
    auto run = [handler = std::move(handler)] { handler(); };
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        connect(button, &QAbstractButton::clicked, this, run);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        connect(edit, &QLineEdit::textChanged, this, run);
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
        connect(edit, &QPlainTextEdit::textChanged, this, run);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        connect(combo, &QComboBox::activated, this, run);
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        connect(list, &QListWidget::currentRowChanged, this, run);
    } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
        connect(tabs, &QTabBar::currentChanged, this, run);
    } else if (auto* view = qobject_cast<QTreeWidget*>(widget)) {
        // QTreeWidget derives from QTreeView and so has to be tested before it. For a plain view
        // the model must be set before OnCommand is called: the selection model comes with it, and
        // without one only the warning below is given.
        connect(view, &QTreeWidget::itemSelectionChanged, this, run);
    } else if (auto* model = qobject_cast<QTreeView*>(widget);
               model != nullptr && model->selectionModel() != nullptr) {
        // The selection of the model the dialog has given the view by now.
        connect(model->selectionModel(), &QItemSelectionModel::selectionChanged, this, run);
    } else if (widget != nullptr) {
        qWarning("CDialogBase: control %d sends no commands", id);
    }
}

void CDialogBase::SetControlColors(int id, const QColor& text, const QColor& background) {
    QWidget* widget = Control(id);
    if (widget == nullptr) {
        return;
    }
    // Kept by widget so that Rescale can apply the colours again; a later call for the same
    // control overwrites the entry.
    m_colors[widget] = {text, background};
    ApplyColors(widget, m_colors[widget]);
}

// Push buttons get their colours through the shared style sheet, other widgets through their
// palette.
void CDialogBase::ApplyColors(QWidget* widget, const ColorPair& colors) {
    const QColor& text = colors.text;
    const QColor& background = colors.background;
    if (qobject_cast<QPushButton*>(widget) != nullptr) {
        // The Fusion style shades a button's palette colour into a gradient; a style sheet
        // gives the flat face the dialog asks for. One sheet for the whole dialog holds a rule
        // per face, which each button picks by a property: parsing a sheet per key was a third
        // of building the calculator.
        const QString face = text.name().mid(1) + background.name().mid(1);
        // The face key is both colours in hex without the '#': black on white gives
        // "000000ffffff". Buttons with equal colours share a key and therefore a rule.
        widget->setProperty("tavFace", face);
        // m_faces and m_faceColors run in parallel, the same index meaning the same face, so they
        // must grow together.
        if (std::find(m_faces.begin(), m_faces.end(), face) == m_faces.end()) {
            m_faces.push_back(face);
            m_faceColors.push_back(colors);
            m_faceSheetDirty = true;
        }
        // Before the dialog is shown the sheet is left to showEvent, so colouring many buttons
        // costs one parse instead of one for each new face.
        if (isVisible()) {
            UpdateFaceSheet();
            // A property change alone does not restyle a widget already shown.
            widget->style()->unpolish(widget);
            widget->style()->polish(widget);
        }
        return;
    }
    QPalette palette = widget->palette();
    // Text colours are set for the active and inactive states only, so a disabled control keeps
    // its palette's disabled text colour. The background below applies to all three states.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Active, role, text);
        palette.setColor(QPalette::Inactive, role, text);
    }
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
        palette.setColor(role, background);
    }
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void CDialogBase::UpdateFaceSheet() {
    const int scale = m_screen.ToPhysical(1);
    // m_sheetScale starts at 0, so a first call at a real scale gets past this test even when no
    // button has a face.
    if (!m_faceSheetDirty && m_sheetScale == scale) {
        return;
    }
    m_faceSheetDirty = false;
    m_sheetScale = scale;
    QString sheet;
    if (scale > 1) {
        // Scroll bars too stay one width for every scale, a hairline at 3.
        sheet += QStringLiteral(
                     "QScrollBar:vertical { width: %1px; }"
                     "QScrollBar:horizontal { height: %1px; }")
                     .arg(QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) * scale);
        // The style draws check and radio marks at one size for every scale; at a larger
        // scale they would be dots beside their captions.
        const QStyle* base = QApplication::style();
        sheet += QStringLiteral(
                     "QCheckBox::indicator { width: %1px; height: %1px; }"
                     "QRadioButton::indicator { width: %2px; height: %2px; }")
                     .arg(base->pixelMetric(QStyle::PM_IndicatorWidth) * scale)
                     .arg(base->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) * scale);
    }
    for (size_t i = 0; i < m_faces.size(); ++i) {
        const QColor& text = m_faceColors[i].text;
        const QColor& background = m_faceColors[i].background;
        // The focused key wears a frame that shows on every face, light or dark.
        const QColor focus = background.lightness() < 64 ? Qt::white : Qt::black;
        // The arg() calls fill the lowest free place markers first, so their order matters: five
        // colours for %1 to %5, then the frame width for %6, then the focus colour and the face
        // key for %7 and %8.
        sheet += QStringLiteral(
                     "QPushButton[tavFace=\"%8\"] { color: %1; background-color: %2;"
                     " border: 1px solid %3; border-radius: 2px; padding: 0px; }"
                     "QPushButton[tavFace=\"%8\"]:focus { border: %6px solid %7; }"
                     "QPushButton[tavFace=\"%8\"]:pressed { background-color: %4; }"
                     // A checked button (the statistic a result line shows) looks pressed in.
                     "QPushButton[tavFace=\"%8\"]:checked { background-color: %4;"
                     " border: %6px solid %3; }"
                     "QPushButton[tavFace=\"%8\"]:disabled { color: %5; }")
                     .arg(text.name(), background.name(), background.darker(170).name(),
                          background.darker(125).name(), DisabledText(text, background).name())
                     .arg(m_screen.ToPhysical(2))
                     .arg(focus.name(), m_faces[i]);
    }
    // Setting a sheet restyles the whole dialog, so an empty one is set only to clear an earlier
    // sheet, as when a dialog without coloured buttons goes from scale 2 back to 1.
    if (!sheet.isEmpty() || !styleSheet().isEmpty()) {
        setStyleSheet(sheet);
    }
}

void CDialogBase::InitDialog() {
    if (!m_dialogInitialised) {
        // Set before the call, so that opening steps which lead back here, for instance by showing
        // the dialog, do not run twice.
        m_dialogInitialised = true;
        OnInitDialog();
    }
}

void CDialogBase::showEvent(QShowEvent* event) {
    // The opening steps may colour buttons, so they run before the sheet is brought up to date.
    // Later show events find the flag set and go straight on to the sheet.
    InitDialog();
    UpdateFaceSheet();
    QDialog::showEvent(event);
}
