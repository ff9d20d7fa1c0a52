#pragma once

#include <QString>
#include <memory>

#include "calculator/CalcHistory.h"
#include "converter/MemVarAccess.h"
#include "engine/AngleMode.h"
#include "engine/FormulaEngine.h"
#include "format/BaseMode.h"
#include "format/NumberFormat.h"
#include "memory/MemoryPopup.h"
#include "modes/ModeDlg.h"
#include "modes/ModeHistory.h"

class CConfigDlg;
class QPlainTextEdit;

// The expression calculator (mode 1): the expression line, the keypad, the result line, the
// history and the memory register.
class CLineKeys;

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
    // Puts the result on the clipboard as the calculator reads numbers: in the current base,
    // without thousands separators. A message is copied as shown.
    void OnCopyResult() override;
    QString ResultForClipboard() const override;
    void Rescale(const CLogicalScreen& screen) override;

    QPlainTextEdit* ExpressionLine() const { return m_line; }
    QString ResultText() const;
    const CModeHistory& History() const { return m_history; }

    QString m_expression;
    QString m_errorText;
    double m_lastResult = 0;
    bool m_hasResult = false;  // an "=" has given m_lastResult
    double m_memory = 0;
    int m_angleMode = AngleMode::kDegrees;
    int m_baseMode = BaseMode::kDecimal;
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
    // FormatNumber with the dialog's settings; a displayType (DisplayType::kFloating, say) or a
    // baseMode overrides the setting for this one call.
    QString Format(double v, int displayType = -1, int baseMode = -1);
    void ApplyEqualsFont();
    // A history entry as PB and Up put it in: an expression as it is, a result as a number.
    QString HistoryEntryText(const std::string& entry);
    void InsertHistoryEntry(const std::string& entry);

    QPlainTextEdit* m_line = nullptr;
    CLineKeys* m_lineKeys = nullptr;  // Esc, Up and Down in the line
    CModeHistory m_history{ProfileKeys::kCalcHistory};
    CNumberFormat m_format;
};
