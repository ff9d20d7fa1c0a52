/*
 * Builds real dialogs from a small control table and checks scaled geometry, access to controls by
 * id, radio groups, commands, the default button and colours. The fixture gives each of its tests
 * a new dialog at scale 2. The tests act through the dialog, the Qt widgets or the scripted host's
 * helpers and often look at the result from another of these sides. The last test builds its own
 * dialogs, as it varies the scale.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <cstdlib>
#include <vector>

#include "platform/Colors.h"
#include "platform/DialogBase.h"
#include "platform/ScriptedHost.h"

namespace {

// Each row has id, kind, caption, left, top, width, height and flags, the geometry in units that
// are multiplied by the scale. CtrlGroup starts a new radio group, so 1010 and 1011 form one and
// 1012 and 1013 the next. Shift and TANH share one rectangle, with Shift hidden. The tests expect
// sizes worked out from these numbers, so a changed row can change them.
const ControlTable kTable = {
    {1001, CtrlKind::MultiLineEdit, "", 2, 2, 236, 30},
    {1000, CtrlKind::Static, "0", 2, 34, 236, 14, CtrlRight | CtrlBorder},
    {-1, CtrlKind::Static, "Label :", 2, 50, 50, 12},
    {1002, CtrlKind::Edit, "abc", 54, 50, 60, 14},
    {1010, CtrlKind::RadioButton, "DEG", 6, 78, 40, 12, CtrlGroup},
    {1011, CtrlKind::RadioButton, "RAD", 6, 92, 40, 12},
    {1012, CtrlKind::RadioButton, "HEX", 60, 78, 40, 12, CtrlGroup},
    {1013, CtrlKind::RadioButton, "BIN", 60, 92, 40, 12},
    {1050, CtrlKind::GroupBox, "Angle", 2, 66, 110, 50},
    {1020, CtrlKind::CheckBox, "Matrix", 120, 66, 60, 12},
    {1030, CtrlKind::ComboBox, "", 120, 80, 60, 100},
    {1040, CtrlKind::ListBox, "", 120, 100, 60, 40},
    {1045, CtrlKind::PushButton, "Shift", 2, 120, 40, 20, CtrlHidden},
    {1046, CtrlKind::PushButton, "TANH", 2, 120, 40, 20, CtrlSmallFont | CtrlDisabled},
    {1043, CtrlKind::DefPushButton, "=", 190, 150, 48, 20},
};

class DialogBaseTest : public ::testing::Test {
protected:
    // Declared before the dialog that is given it, so it is built first and destroyed last.
    CScriptedHost m_host;
    CDialogBase m_dialog{kTable, "Tav Calculator", m_host, CLogicalScreen(2)};
};

TEST_F(DialogBaseTest, ControlsAreBuiltAtScaledGeometryAndNamedById) {
    auto* equals = m_dialog.ControlAs<QPushButton>(1043);
    ASSERT_NE(equals, nullptr);
    EXPECT_EQ(equals->objectName(), "1043");
    EXPECT_TRUE(equals->isDefault());
    // The row's 190, 150, 48 and 20, each doubled.
    EXPECT_EQ(equals->geometry(), QRect(380, 300, 96, 40));
    EXPECT_NE(m_dialog.ControlAs<QPlainTextEdit>(1001), nullptr);
    EXPECT_NE(m_dialog.ControlAs<QRadioButton>(1013), nullptr);
    // A drop-down list keeps one line of the resource's dropped-down height.
    EXPECT_EQ(m_dialog.Control(1030)->geometry(), QRect(240, 160, 120, 32));

    // Id -1 gives a control without an object name, so the label is looked for by its text.
    int unnamed = 0;
    for (const QLabel* label : m_dialog.findChildren<QLabel*>()) {
        unnamed += label->objectName().isEmpty() && label->text() == "Label :";
    }
    EXPECT_EQ(unnamed, 1);

    // The right edge is 2 + 236 = 238 and the bottom, set by the = button, 150 + 20 = 170, both
    // doubled. The combo box counts with its one-line height; its full 100 would reach 180 and
    // make the dialog 360 high.
    EXPECT_EQ(m_dialog.size(), QSize(476, 340));  // the controls' bounding box
    m_dialog.SetLogicalSize(240, 320);
    EXPECT_EQ(m_dialog.size(), QSize(480, 640));

    EXPECT_EQ(m_dialog.windowTitle(), "Tav Calculator");
    EXPECT_EQ(equals->font().pixelSize(), 22);
    EXPECT_EQ(m_dialog.Control(1046)->font().pixelSize(), 18);
}

TEST_F(DialogBaseTest, CaptionsAreReadAndSetByKind) {
    struct Case {
        int id;
        const char* initial;
        const char* replaced;
    } cases[] = {
        {1043, "=", "RAD"},          {1000, "0", "Out of range(overflow or underflow)"},
        {1002, "abc", "1.5"},        {1001, "", "1+2"},
        {1050, "Angle", "Base"},     {1010, "DEG", "DEC"},
        {1020, "Matrix", "Matrix2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_dialog.Caption(c.id), c.initial) << c.id;
        m_dialog.SetCaption(c.id, c.replaced);
        EXPECT_EQ(m_dialog.Caption(c.id), c.replaced) << c.id;
    }
    EXPECT_EQ(m_dialog.ControlAs<QGroupBox>(1050)->title(), "Base");
}

TEST_F(DialogBaseTest, EnabledAndShownAreTheControlsOwnFlags) {
    // The dialog itself is never shown here, and is even disabled.
    m_dialog.setEnabled(false);
    // The answers can't come from isVisible or isEnabled, which are false for a child while its
    // parent is hidden or disabled.
    EXPECT_TRUE(m_dialog.IsControlShown(1043));
    EXPECT_FALSE(m_dialog.IsControlShown(1045));
    EXPECT_TRUE(m_dialog.IsControlEnabled(1043));
    EXPECT_FALSE(m_dialog.IsControlEnabled(1046));

    m_dialog.ShowControl(1045, true);
    m_dialog.ShowControl(1043, false);
    m_dialog.EnableControl(1046, true);
    m_dialog.EnableControl(1043, false);
    EXPECT_TRUE(m_dialog.IsControlShown(1045));
    EXPECT_FALSE(m_dialog.IsControlShown(1043));
    EXPECT_TRUE(m_dialog.IsControlEnabled(1046));
    EXPECT_FALSE(m_dialog.IsControlEnabled(1043));
}

TEST_F(DialogBaseTest, RadioButtonsAreExclusiveWithinTheirGroupOnly) {
    // One button is checked in each pair, then the other is clicked. By default Qt treats all
    // radio buttons with the same parent as one exclusive set, in which the click on 1012 would
    // clear 1011.
    m_dialog.CheckControl(1010, true);
    m_dialog.CheckControl(1013, true);
    m_dialog.ControlAs<QRadioButton>(1011)->click();
    m_dialog.ControlAs<QRadioButton>(1012)->click();
    EXPECT_FALSE(m_dialog.IsControlChecked(1010));
    EXPECT_TRUE(m_dialog.IsControlChecked(1011));
    EXPECT_TRUE(m_dialog.IsControlChecked(1012));
    EXPECT_FALSE(m_dialog.IsControlChecked(1013));
}

TEST_F(DialogBaseTest, HandlersRunOnEachKindsNaturalSignal) {
    std::vector<int> commands;
    for (int id : {1001, 1002, 1011, 1020, 1030, 1040, 1043, 1046}) {
        m_dialog.OnCommand(id, [&commands, id] { commands.push_back(id); });
    }
    // The handlers are already registered, and filling an empty combo box makes its first item
    // current. The expected list has 1030 just once, so that change must not count as a command.
    m_dialog.ControlAs<QComboBox>(1030)->addItems({"Left", "Right"});
    m_dialog.ControlAs<QListWidget>(1040)->addItems({"inch", "feet"});
    m_dialog.show();

    CScriptedHost::Press(m_dialog, 1043);
    m_dialog.ControlAs<QPushButton>(1046)->click();  // disabled: no command
    CScriptedHost::Press(m_dialog, 1011);
    CScriptedHost::Press(m_dialog, 1020);
    CScriptedHost::Choose(m_dialog, 1030, 1);
    CScriptedHost::Choose(m_dialog, 1040, 1);
    CScriptedHost::SetText(m_dialog, 1002, "7");
    CScriptedHost::SetText(m_dialog, 1001, "1+2");
    EXPECT_EQ(commands, (std::vector<int>{1043, 1011, 1020, 1030, 1040, 1002, 1001}));
}

// The event is sent straight to the edit, so the dialog needs no focus and isn't shown. The
// unchanged text proves that Enter added no line break.
TEST_F(DialogBaseTest, EnterInTheMultiLineEditPressesTheDefaultButton) {
    int presses = 0;
    m_dialog.OnCommand(1043, [&presses] { ++presses; });
    auto* line = m_dialog.ControlAs<QPlainTextEdit>(1001);
    line->setPlainText("1+2");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(line, &enter);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(line->toPlainText(), "1+2");
}

TEST_F(DialogBaseTest, ControlColoursShowWhenDrawn) {
    m_dialog.SetControlColors(1043, Colors::kEqualsText, Colors::kEqualsBack);
    m_dialog.SetControlColors(1000, Colors::kResultText, Colors::kResultBack);
    m_dialog.SetControlColors(1002, Colors::kDigitText, Colors::kWhite);
    m_dialog.show();

    struct Case {
        int id;
        QColor text, background;
        bool textAtLeft;
    } cases[] = {
        {1043, Colors::kEqualsText, Colors::kEqualsBack, false},
        {1000, Colors::kResultText, Colors::kResultBack, false},
        {1002, Colors::kDigitText, Colors::kWhite, true},
    };
    for (const Case& c : cases) {
        QWidget* control = m_dialog.Control(c.id);
        // Button, label and line edit all have a Qt property of this name, so one call serves the
        // three kinds.
        control->setProperty("text", "888");
        const QImage image = control->grab().toImage();
        // A point inside the frame but away from the text, and ink of the text colour.
        const int x = c.textAtLeft ? image.width() - 6 : 6;
        EXPECT_EQ(image.pixelColor(x, image.height() / 2).name(), c.background.name()) << c.id;
        bool inked = false;
        for (int y = 0; y < image.height() && !inked; ++y) {
            for (int x = 0; x < image.width() && !inked; ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Smoothed glyph edges blend the two colours, so each channel may be off by less
                // than 40, and one such pixel is enough. The background point must match exactly.
                inked = std::abs(pixel.red() - c.text.red()) < 40 &&
                        std::abs(pixel.green() - c.text.green()) < 40 &&
                        std::abs(pixel.blue() - c.text.blue()) < 40;
            }
        }
        EXPECT_TRUE(inked) << c.id;
    }
}

TEST(DialogBaseScale, CheckAndRadioMarksGrowWithTheScale) {
    // The application's style gives the unscaled sizes: a mark of 13 pixels, say, must measure 26
    // at scale 2 and 39 at scale 3.
    const QStyle* style = QApplication::style();
    const int check = style->pixelMetric(QStyle::PM_IndicatorWidth);
    const int radio = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth);
    for (int scale : {1, 2, 3}) {
        CScriptedHost host;
        CDialogBase dialog{kTable, "Tav Calculator", host, CLogicalScreen(scale)};
        dialog.show();
        // Asks the button's own style, which can differ from the application's, where it places
        // the mark; the option carries the button's size and state.
        auto indicator = [](QAbstractButton* button, QStyle::SubElement element) {
            QStyleOptionButton option;
            option.initFrom(button);
            return button->style()->subElementRect(element, &option, button).width();
        };
        EXPECT_EQ(indicator(dialog.ControlAs<QCheckBox>(1020), QStyle::SE_CheckBoxIndicator),
                  check * scale)
            << scale;
        EXPECT_EQ(indicator(dialog.ControlAs<QRadioButton>(1010), QStyle::SE_RadioButtonIndicator),
                  radio * scale)
            << scale;
    }
}

}  // namespace
