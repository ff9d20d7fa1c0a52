#pragma once

#include <QString>
#include <memory>

#include "calculator/CalcHistory.h"
#include "converter/MemVarAccess.h"
#include "engine/FormulaEngine.h"
#include "format/NumberFormat.h"
#include "memory/MemoryPopup.h"
#include "modes/ModeDlg.h"

class CConfigDlg;
class QPlainTextEdit;

// The expression calculator (mode 1): the expression line, the keypad, the result line, the
// history and the memory register.
class CCalcDlg : public CModeDlg {
public:
    // Popup commands of the base key.
    enum Command {
        kBinary = 32805,
        kOctal = 32806,
        kDecimal = 32807,
        kHexadecimal = 32808,
    };
    // And of the M/C key.
    using enum MemoryPopupCmd::Command;

    explicit CCalcDlg(const ModeContext& context);
    ~CCalcDlg() override;

    void OnMenuCommand(int id) override;

    void OnEquals();
    void OnHistory();
    void InsertText(const QString& text);
    void SwitchBase(int target);

    QPlainTextEdit* ExpressionLine() const { return m_line; }
    QString ResultText() const;
    const CCalcHistory& History() const { return m_history; }

    QString m_expression;
    QString m_errorText;
    double m_lastResult = 0;
    double m_memory = 0;
    int m_angleMode = 1;
    int m_baseMode = 1;
    int m_shift = 0;
    int m_macroCount = 0;
    int m_classPos = -1;
    int m_inputTypePos = -1;
    int m_outputTypePos = -1;
    CFormulaEngine m_formula;
    std::unique_ptr<CConfigDlg> m_configDlg;

protected:
    void SaveSettings() override;
    void OnConfig() override;
    QWidget* ClipboardTarget() const override;
    void OnEditMacro() override;
    void OnEditUnitConvert() override;

    void OnInitDialog() override;

private:
    void OnKey(int id);
    void OnShift(bool on);
    void OnAngle();
    void OnBaseKey();
    void OnMemory();
    void OnConvert();
    void OnMac();
    void Finish();
    void ApplyKeypad();
    void ColorKeys();
    void SetResult(const QString& text);
    void AddHistory(const QString& text);
    void FocusLine();
    // FormatNumber with the dialog's settings; a displayType of 0 formats as Floating Point
    // for this one call, a baseMode overrides the base for this one call.
    QString Format(double v, int displayType = -1, int baseMode = -1);

    QPlainTextEdit* m_line = nullptr;
    CCalcHistory m_history;
    CNumberFormat m_format;
};

// The expression text as the engine reads it: each character narrowed to one byte.
std::string NarrowExpression(const QString& text);
