#pragma once

#include <QString>
#include <memory>

#include "format/NumberFormat.h"
#include "modes/ModeDlg.h"
#include "statistics/StatDataList.h"

class CConfigDlg;
class CStatStateFile;

// What the one- and two-variable statistics dialogs share beyond the data entry: the result
// line and its last result, the display settings with the embedded configuration dialog, and
// the offer to save changed data before the mode goes.
class CStatDlgBase : public CModeDlg {
public:
    CStatDlgBase(const ControlTable& controls, int menuResource, const ModeContext& context);
    ~CStatDlgBase() override;

    void OnMenuCommand(int id) override;
    void Rescale(const CLogicalScreen& screen) override;

    CStatDataList& Data() { return *m_data; }
    QString ResultText() const { return Caption(CStatDataList::kResult); }
    double LastResult() const { return m_lastResult; }
    const QString& ResultErrorText() const { return m_errorText; }

protected:
    // Builds the data entry; the derived dialog calls it once its controls exist.
    void SetUpData(CStatDataList::Setup setup);
    // Keeps value as the last result and shows it with the configured display settings; the
    // button that asked for it stays marked and lends the line its caption as the tooltip.
    void ShowResult(double value, int button);
    // Empties the result line, when the data or the model change.
    void ClearResult();
    void MarkButton(int id, bool marked);
    void ColorDataControls();
    void OnConfig() override;
    void SaveSettings() override;
    QWidget* ClipboardTarget() const override;
    // The result line without thousands separators; a message as shown.
    QString ResultForClipboard() const override;

    std::unique_ptr<CStatDataList> m_data;
    std::unique_ptr<CConfigDlg> m_configDlg;
    std::unique_ptr<CStatStateFile> m_stateFile;
    CNumberFormat m_format;
    double m_lastResult = 0;
    int m_resultButton = 0;  // the marked button, 0 with the line empty
    QString m_errorText;
};
