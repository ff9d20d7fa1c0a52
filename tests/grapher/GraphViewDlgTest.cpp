/*
 * Opens the graph dialog on an in-memory profile and a scripted host, and checks what its combos,
 * edit, labels and pixels show. Where a test needs formulas, they go into the view's model before
 * the dialog opens, since opening fills the list of values at X = 0 and the range labels. Display
 * settings are likewise written to the profile before the dialog that reads them is built. Every
 * test makes its own profile, host and view, so no state passes between them.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolButton>

#include "grapher/GraphViewDlg.h"
#include "platform/ScriptedHost.h"
#include "profile/MemoryProfile.h"

using namespace PlotArea;

namespace {

using Host = CScriptedHost;

// A failed ASSERT leaves only this helper, not the calling test. The prefix depends on the
// position in the list, so k must advance once per formula.
void AddEquations(CGraphViewDlg& view, std::initializer_list<const char*> formulas) {
    int k = 0;
    for (const char* text : formulas) {
        CFormulaEngine f;
        f.Parse(text);
        ASSERT_EQ(f.ResultText(), "") << text;
        view.m_model.AddEquation(std::string(CGraphModel::TitlePrefix(k++)) + text, f);
    }
}

QStringList Items(QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) {
        items << combo->itemText(i);
    }
    return items;
}

TEST(GraphViewDlg, OpeningListsTheEquationsAndTheirValuesAtZero) {
    CMemoryProfile profile;
    Host host;
    CGraphViewDlg view(profile, host, CLogicalScreen());
    AddEquations(view, {"x+2", "x^2/10", "1/x"});
    view.m_model.SetAngleMode(AngleMode::kRadians);
    // The script runs while the dialog is modal, and its return value becomes RunModal's result.
    // It uses EXPECT throughout because ASSERT returns void and would not compile in a lambda that
    // returns int.
    host.m_modalScripts.push_back([](QDialog& d) {
        auto& v = static_cast<CGraphViewDlg&>(d);
        EXPECT_EQ(Items(v.EquationCombo()),
                  QStringList({"R:F1(X)=x+2", "G:F2(x)=x^2/10", "B:F3(X)=1/x"}));
        EXPECT_EQ(v.EquationCombo()->currentIndex(), 0);
        // The second title above has a small x and its value line a capital one; both are compared
        // exactly. 1/x has no value at 0, yet it keeps its line, so line k still belongs to
        // equation k.
        EXPECT_EQ(Items(v.ResultsCombo()),
                  QStringList({"R:F1(X) = 2", "G:F2(X) = 0", "B:F3(X) = Out of range"}));
        EXPECT_EQ(v.ResultsCombo()->currentIndex(), 0);
        EXPECT_EQ(v.Caption(CGraphViewDlg::kAngle), "RAD");
        EXPECT_EQ(v.XValueEdit()->text(), "0");
        EXPECT_TRUE(v.IsControlChecked(CGraphViewDlg::kTrace));
        // The range labels use the window's display settings (Currency, 5 by default).
        EXPECT_EQ(v.m_model.RangeLabels()[0], "-10");
        // Index 116 lies just right of X = 0, the first column there where 1/x is back inside the
        // window.
        EXPECT_TRUE(v.m_model.Samples(2)[116].Has());
        return static_cast<int>(QDialog::Rejected);
    });
    EXPECT_EQ(host.RunModal(view), QDialog::Rejected);
    ASSERT_EQ(host.m_modals.size(), 1u);
    EXPECT_EQ(host.m_modals[0].className, "CGraphViewDlg");
    EXPECT_EQ(host.m_modals[0].title, "Tav Calculator");
}

TEST(GraphViewDlg, CalAtATypedX) {
    CMemoryProfile profile;
    Host host;
    CGraphViewDlg view(profile, host, CLogicalScreen());
    AddEquations(view, {"sqrt x", "x*1000000"});
    view.m_model.SetAngleMode(AngleMode::kDegrees);
    view.Open();
    EXPECT_EQ(view.Caption(CGraphViewDlg::kAngle), "DEG");
    EXPECT_EQ(Items(view.ResultsCombo()), QStringList({"R:F1(X) = 0", "G:F2(X) = 0"}));

    // "-0" must not show a minus sign. At -4 only the root fails, so one equation's failure leaves
    // the other's value intact. At 1e300 the root is 1e150 and the product 1e306, both still
    // within double range.
    struct Case {
        const char* x;
        QStringList lines;
    } cases[] = {
        {"-0", {"R:F1(X) = 0", "G:F2(X) = 0"}},
        {"2", {"R:F1(X) = 1.414213562373", "G:F2(X) = 2000000"}},
        {"-4", {"R:F1(X) = Out of range", "G:F2(X) = -4000000"}},
        {"1e300", {"R:F1(X) = 1.000000000000e+150", "G:F2(X) = 1.000000000000e+306"}},
    };
    view.EquationCombo()->setCurrentIndex(1);
    for (const Case& c : cases) {
        view.XValueEdit()->setText(c.x);
        Host::Press(view, CGraphViewDlg::kCal);
        EXPECT_EQ(Items(view.ResultsCombo()), c.lines) << c.x;
        EXPECT_EQ(view.ResultsCombo()->currentIndex(), 1);
    }
    EXPECT_EQ(view.XValueEdit()->text(), "1e300");

    view.XValueEdit()->setText("abc");
    // The answer must be queued before the press, because the message box is raised inside it.
    host.m_messageAnswers.push_back(IDOK);
    Host::Press(view, CGraphViewDlg::kCal);
    EXPECT_EQ(host.MessageTexts(), QStringList({"Please enter a number."}));
    EXPECT_EQ(view.ResultsCombo()->count(), 2);  // left as it was
}

TEST(GraphViewDlg, DisplaySettingsFromTheStoreAndTheToolbar) {
    CMemoryProfile profile;
    // These settings turn -1500 into "-1.50e+003": two decimals and a three-digit exponent.
    profile.WriteProfileInt("Config", "Display Type", 2);
    profile.WriteProfileInt("Config", "Precision", 2);
    Host host;
    CGraphViewDlg view(profile, host, CLogicalScreen());
    view.m_model.SetGivenRanges({-1500, 10, 0, 1});
    view.Open();
    EXPECT_EQ(view.m_model.RangeLabels()[0], "-1.50e+003");
    EXPECT_EQ(view.ResultsCombo()->count(), 0);  // no equations, no values

    // A precision beyond 0..12 in the store is read as the nearest end.
    for (const auto& [stored, read] : {std::pair{40, 12}, std::pair{-3, 0}}) {
        profile.WriteProfileInt("Config", "Precision", stored);
        // A new dialog is built for each stored value; the one opened above keeps the precision it
        // has already read.
        CGraphViewDlg other(profile, host, CLogicalScreen());
        other.Open();
        EXPECT_EQ(other.m_precision, read) << stored;
    }

    QStringList names;
    for (const auto& def : CGraphViewDlg::ToolButtons()) {
        QToolButton* button = view.ToolButton(def.command);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->objectName(), QString::number(def.command));
        names << button->accessibleName();
    }
    EXPECT_EQ(names, QStringList({"Graph Options", "Zoom In", "Zoom Out", "Reset", "Undo",
                                  "Move Left", "Move Right", "Move Up", "Move Down"}));
}

TEST(GraphViewDlg, TheWindowShowsThePictureAtEveryScale) {
    for (int scale : {1, 2}) {
        CMemoryProfile profile;
        Host host;
        CGraphViewDlg view(profile, host, CLogicalScreen(scale));
        AddEquations(view, {"x", "0-x"});
        view.Open();
        const QImage shown = view.grab().toImage();
        const QImage picture = view.RenderGraphImageOf(scale);
        ASSERT_EQ(shown.width(), 240 * scale);
        // The picture is cut out of the grabbed window at its scaled origin. QImage's comparison
        // also fails on differing formats, hence the conversion before comparing pixels.
        EXPECT_EQ(
            shown.copy(kImageLeft * scale, kImageTop * scale, picture.width(), picture.height())
                .convertToFormat(picture.format()),
            picture)
            << scale;
        // Samples are in logical window coordinates, so here they are only scaled; the picture's
        // origin is not subtracted as it would be for a pixel of the picture itself.
        const PixelSample s = view.m_model.Samples(1)[60];
        EXPECT_EQ(shown.pixelColor(s.x * scale, s.y * scale), QColor(0, 255, 0));
    }
}

// From scale 2 on the results field shows the longest line of precision 12 whole.
TEST(GraphViewDlg, TheLongestResultLineFitsItsField) {
    for (int scale : {2, 3}) {
        CMemoryProfile profile;
        profile.WriteProfileInt("Config", "Precision", 12);
        Host host;
        CGraphViewDlg view(profile, host, CLogicalScreen(scale));
        // At X = 0 this gives a negative value with twelve decimals and a three-digit exponent, so
        // sign, digits and exponent all take their full width.
        AddEquations(view, {"x-4.1152263004114e299"});
        view.Open();
        QComboBox* results = view.ResultsCombo();
        ASSERT_EQ(results->currentText(), "R:F1(X) = -4.115226300411e+299");
        QStyleOptionComboBox option;
        option.initFrom(results);
        // The style is asked for the text part of the closed combo, which leaves out the frame and
        // the arrow; the widget's full width would let a cut-off text pass.
        const QRect field = results->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                             QStyle::SC_ComboBoxEditField, results);
        EXPECT_GE(field.width(), results->fontMetrics().horizontalAdvance(results->currentText()))
            << scale;
    }
}

}  // namespace
