#pragma once

#include <QString>

#include "engine/AngleMode.h"
#include "engine/FormulaEngine.h"
#include "modes/ModeDlg.h"
#include "modes/ModeHistory.h"

class QComboBox;
class QLineEdit;

// The function grapher (mode 2): the formula field with its keypad, up to three equations, the
// window and the drawing options; Plot opens the plot window.
class CGrapherDlg : public CModeDlg {
public:
    // Popup commands of the M key.
    enum Command { kRecallMemVar = 4, kConstants = 1 };
    static constexpr int kMaxEquations = 3;

    explicit CGrapherDlg(const ModeContext& context);
    ~CGrapherDlg() override;

    // A and D, Plot, the history popup.
    bool OnAdd();
    void OnDeleteEquation();
    void OnPlot();
    void OnHistory();

    QLineEdit* FormulaField() const { return m_formulaField; }
    QComboBox* EquationList() const { return m_equations; }
    QWidget* InputTarget() const { return m_inputTarget; }
    const CModeHistory& History() const { return m_history; }
    int EquationCount() const;

    int m_angleMode = AngleMode::kDegrees;
    int m_shift = 0;
    int m_macroCount = 0;
    double m_xMin = -10;
    double m_xMax = 10;
    double m_yMin = -10;
    double m_yMax = 10;
    QString m_errorText;
    CFormulaEngine m_formula;

    void Rescale(const CLogicalScreen& screen) override;
    void OnMenuCommand(int id) override;

protected:
    void OnInitDialog() override;
    void OnEditMacro() override;
    void SaveSettings() override;
    QWidget* ClipboardTarget() const override { return m_inputTarget; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WarnAboutWindowOnLeaving();
    void OnKey(int id);
    void OnShift(bool on);
    void OnAngle();
    void OnMemory();
    void OnMac();
    void OnEquationChosen();
    void ApplyShift();
    void ColorKeys();
    void ApplyPlotFont();
    void AddHistory(const QString& text);
    void FocusFormula();
    void ShowError(const QString& text);
    // Reads the four window edits; shows the standard prompt when prompt is set.
    bool ExchangeWindow(bool prompt);

    QLineEdit* m_formulaField = nullptr;
    QComboBox* m_equations = nullptr;
    QWidget* m_inputTarget = nullptr;
    CModeHistory m_history{ProfileKeys::kGraphHistory};
};
