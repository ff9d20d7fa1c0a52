#pragma once

#include <QImage>
#include <QPoint>
#include <map>
#include <vector>

#include "format/NumberFormat.h"
#include "grapher/GraphModel.h"
#include "grapher/PlotNavigator.h"
#include "platform/DialogBase.h"

class IProfile;
class QComboBox;
class QLineEdit;
class QToolButton;

// The plot window: up to three curves over a window of the plane, with the data points of a
// regression when asked. The caller fills the caller's half of m_model (equations, angle mode,
// given window, options, data points) and runs the window modally:
//
//   CGraphViewDlg view(profile, host, screen, this);
//   view.m_model.AddEquation("R:F1(X)=x^2", parsed);  // parsed: a CFormulaEngine, m_argType
//   FormulaArgs::kX view.m_model.m_givenRanges = {-10, 10, -10, 10};   // a window CheckRanges
//   accepts host.RunModal(view);
//
// Opening samples every curve once; painting only draws the stored samples.
class CGraphViewDlg : public CDialogBase {
    Q_OBJECT
public:
    enum : int {
        kXValue = 1000,  // "X =" edit
        kSaveGraph = 1002,
        kCal = 1007,
        kClose = 1028,
        kTrace = 1032,
        kEquations = 1037,
        kResults = 1039,
        kAngle = 1049,
    };
    // The toolbar's commands, in the order of its buttons.
    enum ToolCommand : int {
        kGraphOptions = 32824,
        kZoomIn = 32818,
        kZoomOut = 32819,
        kReset = 32820,
        kUndo = 32823,
        kMoveLeft = 32813,
        kMoveRight = 32814,
        kMoveUp = 32815,
        kMoveDown = 32816,
    };
    struct ToolButtonDef {
        int command;
        const char* name;  // tool tip and accessible name
        const char* key;   // its key (QKeySequence text), "" for none; the tip names it
    };
    static const std::vector<ToolButtonDef>& ToolButtons();
    static constexpr int kToolBarHeight = 26;

    CGraphViewDlg(IProfile& profile, IHost& host, const CLogicalScreen& screen,
                  QWidget* parent = nullptr);

    CGraphModel m_model;

    // The window's own state.
    int m_displayType = 3;  // "Config"/"Display Type" and "Precision", read at opening
    int m_precision = 5;
    bool m_trace = true;
    bool m_rubberBand = false;  // a drag rectangle is on screen
    // The given, current and undo windows and the at-initial-window flag; the model's m_ranges
    // follows its current window.
    CPlotNavigator m_navigator;
    QPoint m_dragStart;
    QPoint m_dragCurrent;
    double m_xValue = 0;
    std::string m_errorText;  // the engine's message of the last evaluation

    // Runs the opening once; showing the window does it too. Tests and pictures call it to
    // open a window that is not run.
    void Open() { InitDialog(); }
    void Rescale(const CLogicalScreen& screen) override;

    // Samples the current window again and repaints.
    void Resample();
    // Evaluates every equation at the "X =" value and lists the values.
    void OnCal();
    // Every toolbar button arrives here.
    void OnToolCommand(int command);
    // Left and Right keys: trace the column `columns` to the right (negative: left) of the one
    // "X =" stands on, as a tap there with trace on would.
    void TraceBy(int columns);
    // Ctrl+Shift+C: the value of the results line on the clipboard.
    void OnCopyResult();
    // Up and Down keys: the next (+1) or previous (-1) equation of the combo, and its value.
    void SelectEquationBy(int step);
    // "Graph Options": the options dialog on the current window and flags.
    void OnGraphOptions();
    // Stylus (mouse) events in logical window pixels.
    void OnStylusDown(QPoint point);
    void OnStylusMove(QPoint point);
    void OnStylusUp(QPoint point);
    // Asks for a file and writes the picture as the 16-colour bitmap; "File Error" when it
    // cannot be written, and a file already there is left as it was.
    void OnSaveGraph();

    // The picture of the plot area as Save Graph writes it (234 x 176).
    QImage GraphImage() const { return RenderGraphImageOf(1); }
    QImage RenderGraphImageOf(int scale) const;

    QToolButton* ToolButton(int command) const;
    QComboBox* EquationCombo() const;
    QComboBox* ResultsCombo() const;
    QLineEdit* XValueEdit() const;

    // The range labels with the window's display settings, and with the plain variant.
    void FormatLabels();
    void FormatLabelsPlain();
    // A number as trace and Cal show it.
    QString FormatPlain(double v);

protected:
    void OnInitDialog() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void BuildToolBar();
    void BuildKeys();
    void ApplyButtonFonts();
    // Shows a refused step's message; after a change, the labels (plain after Graph Options),
    // the samples and the picture.
    void ApplyWindowStep(const WindowStep& step, bool plainLabels = false);
    // "X =" and the results line "y = " for a point of the plot area.
    void ShowCoordinates(QPoint point);
    void ShowX(double x);
    void EndRubberBand();
    void OnComboSelection(int fromId);

    IProfile& m_profile;
    QWidget* m_toolBar = nullptr;
    CNumberFormat m_fullFormat;
    CNumberFormat m_plainFormat;
    std::map<int, QToolButton*> m_toolButtons;
};
