/*
 * Drives a two-variable statistics dialog the way a user would and checks what it shows: result
 * line, list rows, captions, button states and files. Data enters through the X, Y and count
 * fields, the clipboard or a file, and pressing a statistic's button puts its value in the result
 * line. Message answers, popup choices, file names and scripts for modal dialogs are queued on the
 * fake host, and must be there before the press that uses them up. The expected numbers come from
 * small data sets that mostly lie exactly on a known curve, so they can be worked out by hand.
 */
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QTest>

#include "StatDlgFixture.h"
#include "grapher/GraphModel.h"
#include "grapher/GraphViewDlg.h"
#include "memory/MemVarDlg.h"
#include "modes/Commands.h"
#include "statistics/Stat2Dlg.h"

namespace {

using S = CStat2Dlg;
// Shown in the result line in place of a number when a statistic has no value for the current data
// and model.
constexpr const char* kOverflow = "Out of range(overflow or underflow)";

class Stat2DlgTest : public StatDlgFixture<CStat2Dlg> {
protected:
    // Goes through the fields and the Add button, so the fields still hold the last pair
    // afterwards. The new row lands on top of the list, which is why expected rows read newest
    // first.
    void Add(const QString& x, const QString& y, const QString& count = "1") {
        SetText(D::kX, x);
        SetText(D::kY, y);
        SetText(D::kCount, count);
        Press(D::kAdd);
    }
    // The choice is queued before the press because the popup is answered while the press is being
    // handled. The enum value doubles as the menu command, 1 for linear up to 6 for quadratic.
    void ChooseModel(RegressionModel model) {
        m_host.m_popupCommands.push_back(static_cast<int>(model));
        Press(S::kModel);
    }
    // For the estimate buttons the X or Y field has to be filled first, since they compute from
    // it.
    QString Value(int id) {
        Press(id);
        return Result();
    }
};

TEST_F(Stat2DlgTest, Opening) {
    EXPECT_EQ(Header(2), "Cnt");
    EXPECT_EQ(m_dlg->Caption(S::kModel), "Lin");
    for (int id : {int(S::kModel), int(S::kPlot), int(S::kR), int(S::kA), int(S::kSumXY)}) {
        EXPECT_FALSE(Enabled(id)) << id;
    }
    // With no data r is visible but disabled, while the three quadratic buttons are hidden
    // altogether, so Shown and Enabled have to be checked separately.
    EXPECT_TRUE(Shown(S::kR));
    for (int id : {S::kC, S::kX1Estimate, S::kX2Estimate}) {
        EXPECT_FALSE(Shown(id)) << id;
    }
}

TEST_F(Stat2DlgTest, TheListTakesPastedPairsWithOrWithoutCounts) {
    // The first line has no count and gets 1, so the total is 1 + 5 = 6. Copying writes the count
    // out even where the pasted text had none.
    QGuiApplication::clipboard()->setText("1\t2\n3\t4\t5\n");
    QTest::keyClick(List(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Rows(), "1|2|1 3|4|5");
    EXPECT_EQ(m_dlg->Caption(D::kTotal), "6");
    QTest::keyClick(List(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "1\t2\t1\n3\t4\t5\n");
    // A line with a single column is no pair: the paste is refused with a message and the rows
    // stay as they were.
    QGuiApplication::clipboard()->setText("7\n");
    m_host.m_messageAnswers.push_back(IDOK);
    QTest::keyClick(List(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(m_host.MessageTexts(), QStringList{"Clipboard does not hold a data list."});
    EXPECT_EQ(Rows(), "1|2|1 3|4|5");
}

TEST_F(Stat2DlgTest, EveryValueButtonOfALine) {
    Add("1", "2");
    Add("2", "4");
    Add("3", "6");
    EXPECT_EQ(Rows(), "3|6|1 2|4|1 1|2|1");
    // Input for the two estimates at the end of the table. The data lie on y = 2x, so X = 5 gives
    // 10 and Y = 8 gives back 4.
    SetText(D::kX, "5");
    SetText(D::kY, "8");
    // For x = 1, 2, 3 the squared deviations add up to 2: the sample form divides by 2 and gives
    // 1, the population form divides by 3 and gives the root of 0.666..., 0.816496580928.
    const struct {
        int id;
        const char* text;
    } values[] = {{S::kSumX, "6"},
                  {S::kSumX2, "14"},
                  {S::kMeanX, "2"},
                  {S::kSampleDeviationX, "1"},
                  {S::kPopulationDeviationX, "0.816496580928"},
                  {S::kSumY, "12"},
                  {S::kSumY2, "56"},
                  {S::kMeanY, "4"},
                  {S::kSampleDeviationY, "2"},
                  {S::kPopulationDeviationY, "1.632993161855"},
                  {S::kSumXY, "28"},
                  {S::kR, "1"},
                  {S::kA, "2"},
                  {S::kB, "0"},
                  {S::kYEstimate, "10"},
                  {S::kXEstimate, "4"}};
    for (const auto& v : values) {
        EXPECT_EQ(Value(v.id), v.text) << v.id;
    }
}

TEST_F(Stat2DlgTest, TypedValuesReachTheList) {
    // The list shows the number rather than the typed spelling: 2.5E-3 becomes 0.0025.
    CScriptedHost::Type(*m_dlg, D::kX, "-0.5");
    CScriptedHost::Type(*m_dlg, D::kY, "2.5E-3");
    CScriptedHost::Type(*m_dlg, D::kCount, "3");
    Press(D::kAdd);
    EXPECT_EQ(Rows(), "-0.5|0.0025|3");
}

TEST_F(Stat2DlgTest, AValueTooLongForItsColumnKeepsItsSignAndExponent) {
    Add("-1.5e13", "2.5e-100");
    for (int scale : {1, 2}) {
        m_dlg->Rescale(CLogicalScreen(scale));
        for (int column : {0, 1}) {
            // A cell cut off at the right would lose the exponent and show a wrong magnitude, so
            // the digits in the middle must give way at either scale.
            const QString shown = ShownCell(0, column);
            EXPECT_TRUE(shown.startsWith(column == 0 ? "-1.5" : "2.5")) << shown.toStdString();
            EXPECT_TRUE(shown.endsWith(column == 0 ? "e+013" : "e-100")) << shown.toStdString();
        }
    }
}

TEST_F(Stat2DlgTest, ModelPopupSetsCaptionAndButtons) {
    // The points lie on y = x^2 + 1, hence A = 1, B = 0, C = 1.
    Add("0", "1");
    Add("1", "2");
    Add("2", "5");
    Add("3", "10");
    ChooseModel(RegressionModel::Quadratic);
    QStringList texts;
    for (const MenuItem& m : m_host.m_popups[0].items) {
        texts << QString::number(m.command) + " " + m.text;
    }
    EXPECT_EQ(texts, (QStringList{"1 Linear : A*X+B", "2 Power : A*X^B", "3 Inverse : A/X+B",
                                  "4 Logarithmic : A*ln(X)+B", "5 Exponential : A*exp(B*X)",
                                  "6 Quadratic : A*X^2+B*X+C"}));
    EXPECT_EQ(m_host.m_popups[0].point, QPoint(35, 170));
    EXPECT_EQ(m_host.m_popups[0].align, PopupAlign::Left);
    EXPECT_EQ(m_dlg->Caption(S::kModel), "Quad");
    for (int id : {S::kC, S::kX1Estimate, S::kX2Estimate}) {
        EXPECT_TRUE(Shown(id)) << id;
    }
    EXPECT_FALSE(Shown(S::kR));
    EXPECT_FALSE(Shown(S::kXEstimate));
    EXPECT_EQ(Value(S::kA), "1");
    EXPECT_EQ(Value(S::kB), "0");
    EXPECT_EQ(Value(S::kC), "1");
    // Solving x^2 + 1 = 5 gives 2 and -2, with the larger root on the first button. X = 4 then
    // estimates 16 + 1 = 17.
    SetText(D::kY, "5");
    EXPECT_EQ(Value(S::kX1Estimate), "2");
    EXPECT_EQ(Value(S::kX2Estimate), "-2");
    SetText(D::kX, "4");
    EXPECT_EQ(Value(S::kYEstimate), "17");

    ChooseModel(RegressionModel::Power);
    EXPECT_EQ(m_dlg->Caption(S::kModel), "Pow");
    EXPECT_TRUE(Shown(S::kR));
    EXPECT_FALSE(Enabled(S::kR));
    EXPECT_TRUE(Shown(S::kXEstimate));
    EXPECT_FALSE(Shown(S::kC));
    EXPECT_EQ(Value(S::kA), kOverflow);  // x = 0 is outside the power model

    m_host.m_popupCommands = {0};  // dismissed
    Press(S::kModel);
    EXPECT_EQ(m_dlg->Model(), RegressionModel::Power);
    ChooseModel(RegressionModel::Linear);
    EXPECT_TRUE(Enabled(S::kR));
}

TEST_F(Stat2DlgTest, CountedPairsEqualRepeatedPairs) {
    // All the points lie on y = 3x^2, so the power model gives A = 3 and B = 2 for either way of
    // entering the data.
    Add("1", "3", "2");
    Add("2", "12");
    Add("4", "48");
    ChooseModel(RegressionModel::Power);
    const QString a = Value(S::kA), b = Value(S::kB);
    // Clearing asks for confirmation. It leaves the power model chosen, so the second data set is
    // fitted without picking it again.
    m_host.m_messageAnswers = {IDYES};
    Press(D::kClear);
    Add("1", "3");
    Add("1", "3");
    Add("2", "12");
    Add("4", "48");
    EXPECT_EQ(Value(S::kA), a);
    EXPECT_EQ(Value(S::kB), b);
    EXPECT_EQ(a, "3");
    EXPECT_EQ(b, "2");
}

TEST_F(Stat2DlgTest, TheFitIsKeptUntilTheDataOrModelChanges) {
    Add("1", "2");
    Add("2", "4");
    EXPECT_EQ(Value(S::kA), "2");
    EXPECT_TRUE(m_dlg->FitValid());
    // The third point moves the slope: deviations of x are -1, 0, 1, the cross products add up to
    // 7, and 7 / 2 = 3.5.
    Add("3", "9");
    EXPECT_FALSE(m_dlg->FitValid());
    EXPECT_EQ(Value(S::kA), "3.5");
    // Linear is already the model here; choosing it again still drops the kept fit.
    ChooseModel(RegressionModel::Linear);
    EXPECT_FALSE(m_dlg->FitValid());
}

TEST_F(Stat2DlgTest, EstimatesReadTheFieldsFirst) {
    Add("1", "2");
    Add("2", "4");
    Press(S::kA);
    // The count field is checked along with X and Y, so a count of 0 stops the estimate and the
    // earlier result stays.
    SetText(D::kCount, "0");
    m_host.m_messageAnswers = {IDOK};
    Press(S::kYEstimate);
    EXPECT_EQ(m_host.m_messages.back().text, "Please enter an integer between 1 and 10000.");
    EXPECT_EQ(Result(), "2");  // unchanged
}

TEST_F(Stat2DlgTest, AllXEqualLeavesTheFitUndefined) {
    // With a single x value the spread of x is zero and no slope exists. The value buttons report
    // that in the result line, whereas Plot needs a range of X and raises a message box.
    Add("3", "1");
    Add("3", "2");
    EXPECT_EQ(Value(S::kA), kOverflow);
    EXPECT_EQ(Value(S::kB), kOverflow);
    EXPECT_EQ(Value(S::kR), kOverflow);
    m_host.m_messageAnswers = {IDOK};
    Press(S::kPlot);
    EXPECT_EQ(m_host.MessageTexts(),
              QStringList{"The maximum value of X should be bigger than the minimum value of X."});
    EXPECT_EQ(m_host.m_messages.back().icon, MsgIcon::Stop);
}

TEST_F(Stat2DlgTest, PlotOpensThePlotWindowWithTheFitAndThePoints) {
    // The points lie on y = 2x + 1. The pair counted twice is still plotted as one point, so three
    // are expected.
    Add("1", "3");
    Add("2", "5", "2");
    Add("4", "9");
    ChooseModel(RegressionModel::Linear);
    CGraphModel shown;
    QString listed;
    // The dialog can be reached only while the script runs, so the model and the equation text are
    // copied out for the checks below.
    m_host.m_modalScripts.push_back([&](QDialog& dlg) {
        auto& view = dynamic_cast<CGraphViewDlg&>(dlg);
        view.Open();
        shown = view.m_model;
        listed = view.EquationCombo()->itemText(0);
        return int(QDialog::Rejected);
    });
    Press(S::kPlot);
    ASSERT_EQ(m_host.m_modals.size(), 1u);
    EXPECT_EQ(listed, "R:F1(X)=2*X+1");
    ASSERT_EQ(shown.EquationCount(), 1);
    ASSERT_EQ(shown.DataPoints().size(), 3u);
    EXPECT_EQ(shown.DataPoints()[0].x, 4);  // list order: the last added on top
    EXPECT_EQ(shown.DataPoints()[0].y, 9);
    EXPECT_EQ(shown.DataPointPixels().size(), 3u);  // every point inside the window
    // Each axis is widened on both sides by 0.3 of the data's span: X runs from 1 to 4, span 3,
    // giving 0.1 to 4.9; Y from 3 to 9, span 6, giving 1.2 to 10.8.
    EXPECT_DOUBLE_EQ(shown.GivenRanges().xMin, 1 - 0.3 * 3);
    EXPECT_DOUBLE_EQ(shown.GivenRanges().xMax, 4 + 0.3 * 3);
    EXPECT_DOUBLE_EQ(shown.GivenRanges().yMin, 3 - 0.3 * 6);
    EXPECT_DOUBLE_EQ(shown.GivenRanges().yMax, 9 + 0.3 * 6);
    EXPECT_TRUE(shown.DataPointsShown());
    EXPECT_TRUE(shown.Line());
    EXPECT_FALSE(shown.Grid());
    EXPECT_FALSE(shown.Coordinates());
    EXPECT_EQ(shown.Angle(), AngleMode::kDegrees);
}

TEST_F(Stat2DlgTest, TwoVariableFilesRoundTrip) {
    Add("1", "2", "3");
    Add("-4.5", "1.000000000000e+020");
    const QString path = Path("pairs.txt");
    m_host.m_fileNames = {path};
    Press(D::kSave);
    EXPECT_EQ(Contents(path), "-4.5\t1.000000000000e+020\t1\r\n1\t2\t3\r\n");
    // The saved lines use tabs and the added one commas, so the load has to accept both. Loading
    // replaces the list instead of adding to it: three rows remain, with a total of 1 + 3 + 9 =
    // 13.
    Write(path, Contents(path) + "7,8,9\r\n");
    m_host.m_fileNames = {path};
    Press(D::kLoad);
    EXPECT_EQ(Rows(), "-4.5|1.000000000000e+020|1 1|2|3 7|8|9");
    EXPECT_EQ(m_dlg->Caption(D::kTotal), "13");
    EXPECT_TRUE(Enabled(S::kPlot));
}

TEST_F(Stat2DlgTest, TheLastFocusedFieldTakesRecalledValuesAndPaste) {
    auto* y = m_dlg->ControlAs<QLineEdit>(D::kY);
    const int shows = m_host.m_inputPanelShows;
    // Focus is sent as an event straight to the Y field, which makes it the target for recalled
    // values and opens the input panel once more.
    QFocusEvent focus(QEvent::FocusIn);
    QApplication::sendEvent(y, &focus);
    EXPECT_EQ(m_dlg->Data().MemoryTarget(), y);
    EXPECT_EQ(m_host.m_inputPanelShows, shows + 1);
    m_host.m_popupCommands = {D::kRecallMemVar};
    m_host.m_modalScripts.push_back([](QDialog& dlg) {
        static_cast<CMemVarDlg&>(dlg).m_recalledText = "2.5";
        return int(QDialog::Accepted);
    });
    Press(D::kMem);
    EXPECT_EQ(m_host.m_popups[0].point, QPoint(198, 220));
    EXPECT_EQ(Text(D::kY), "2.5");
    EXPECT_EQ(Text(D::kX), "0");

    QGuiApplication::clipboard()->setText("-7");
    // Selecting the text makes the paste replace 2.5 instead of being inserted into it.
    y->selectAll();
    m_dlg->OnMenuCommand(Cmd::kPaste);
    EXPECT_EQ(Text(D::kY), "-7");
}

TEST_F(Stat2DlgTest, ModeSwitchOffersToSave) {
    Add("1", "2");
    Add("2", "4");
    // Answering No drops the unsaved pairs and still lets the mode switch go ahead, exactly once.
    m_host.m_messageAnswers = {IDNO};
    m_dlg->OnMenuCommand(Cmd::kModeStat1);
    EXPECT_EQ(m_host.MessageTexts(), QStringList{"Do you want to save changes to Data?"});
    EXPECT_EQ(m_frame.m_mode, Mode::kStat1);
    EXPECT_EQ(m_frame.m_switches, 1);
}

}  // namespace

namespace {

// The button of the statistic on display stays checked, so the checked state tells which value the
// result line holds.
bool Marked(CStat2Dlg& dlg, int id) {
    return dlg.ControlAs<QPushButton>(id)->isChecked();
}

// The result line says which statistic it shows, and is emptied when the data or the model
// change; the enabled buttons stay.
TEST_F(Stat2DlgTest, ResultLineNamesItsStatisticAndEmptiesOnChange) {
    Add("1", "2");
    Add("2", "4");
    Add("3", "7");
    EXPECT_EQ(Value(S::kSampleDeviationX), "1");
    EXPECT_TRUE(Marked(*m_dlg, S::kSampleDeviationX));
    EXPECT_EQ(m_dlg->Control(D::kResult)->toolTip(), "σ(n-1) of X");
    // The mark and the tooltip move with each press. The slope is 5 / 2 = 2.5, so B = 13/3 - 2.5 *
    // 2 = -0.666....
    EXPECT_EQ(Value(S::kB), "-0.666666666667");
    EXPECT_FALSE(Marked(*m_dlg, S::kSampleDeviationX));
    EXPECT_TRUE(Marked(*m_dlg, S::kB));
    EXPECT_EQ(m_dlg->Control(D::kResult)->toolTip(), "B");

    // The changes run in turn on the same dialog: the added row makes four, and the delete, which
    // asks first, takes the top one away again.
    struct Change {
        const char* name;
        std::function<void()> run;
    } changes[] = {
        {"model", [&] { ChooseModel(RegressionModel::Quadratic); }},
        {"add", [&] { Add("4", "9"); }},
        {"delete",
         [&] {
             Select(0);
             m_host.m_messageAnswers = {IDYES};
             Press(D::kDelete);
         }},
    };
    for (const Change& c : changes) {
        Press(S::kMeanY);
        // Without a value on display beforehand, the checks for an emptied line would pass for no
        // reason.
        ASSERT_FALSE(Result().isEmpty());
        c.run();
        EXPECT_EQ(Result(), "") << c.name;
        EXPECT_FALSE(Marked(*m_dlg, S::kMeanY)) << c.name;
        EXPECT_EQ(m_dlg->Control(D::kResult)->toolTip(), "") << c.name;
        EXPECT_TRUE(Enabled(S::kMeanY)) << c.name;
    }
}

// Ok and Cancel of an edit leave r as the model has it.
TEST_F(Stat2DlgTest, EditKeepsRDisabledForTheModelsWithoutIt) {
    Add("1", "2");
    Add("2", "5");
    // Linear comes last to show that r is enabled again after the models without it. Quadratic is
    // left out because it hides r.
    const struct {
        RegressionModel model;
        bool r;
    } models[] = {{RegressionModel::Power, false},
                  {RegressionModel::Inverse, false},
                  {RegressionModel::Logarithmic, false},
                  {RegressionModel::Exponential, false},
                  {RegressionModel::Linear, true}};
    for (const auto& m : models) {
        ChooseModel(m.model);
        for (int leave : {int(D::kOk), int(D::kCancel)}) {
            Select(0);
            Press(D::kEdit);
            Press(leave);
            EXPECT_EQ(Enabled(S::kR), m.r) << static_cast<int>(m.model) << " " << leave;
            EXPECT_TRUE(Enabled(D::kClear));
            EXPECT_TRUE(Enabled(D::kSave));
            EXPECT_TRUE(Enabled(D::kLoad));
        }
    }
}

// Memory values go and come in Floating Point with the configured precision, which its exponent
// form shows.
TEST_F(Stat2DlgTest, MemoryUsesFloatingPointWithTheConfiguredPrecision) {
    m_store.WriteProfileInt("Config", "Display Type", 2);
    m_store.WriteProfileInt("Config", "Precision", 3);
    // The dialog is built anew after the settings are written, so that it starts out with them.
    m_dlg = std::make_unique<CStat2Dlg>(ModeContext{m_frame, m_store, m_host, CLogicalScreen(1)});
    Add("1e20", "1");
    Add("2e20", "1");
    Add("2e20", "1");
    // The mean is 5e20 / 3, rounded to three decimals.
    EXPECT_EQ(Value(S::kMeanX), "1.667e+020");
    QString stored;
    m_host.m_popupCommands = {D::kStoreMemVar};
    m_host.m_modalScripts.push_back([&](QDialog& dlg) {
        stored = static_cast<CMemVarDlg&>(dlg).m_valueText;
        return int(QDialog::Rejected);
    });
    Press(D::kMem);
    EXPECT_EQ(stored, "1.667e+020");
    m_host.m_popupCommands = {D::kRecallMemVar};
    m_host.m_modalScripts.push_back([](QDialog& dlg) {
        // Normalised, this is -1.23456789e-27, which three decimals turn into -1.235e-027. No
        // focus event is sent here, and the value lands in X.
        static_cast<CMemVarDlg&>(dlg).m_recalledText = "-1234.56789e-30";
        return int(QDialog::Accepted);
    });
    Press(D::kMem);
    EXPECT_EQ(Text(D::kX), "-1.235e-027");
}

}  // namespace
