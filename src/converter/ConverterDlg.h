#pragma once

#include <QString>

#include "converter/MemVarAccess.h"
#include "converter/UnitConverter.h"
#include "memory/MemoryPopup.h"
#include "platform/DialogBase.h"
#include "platform/ExpressionLine.h"

class IProfile;
class QComboBox;
class QLineEdit;

// The unit converter ("Unit Converter"), a modal tool dialog. The opener sets the public
// fields, runs it and copies them back:
//
//     CConverterDlg dlg(profile, host, screen, this);
//     dlg.m_valueText = text;            // "1" without a valid last result
//     dlg.m_exponentPrecision = 12;
//     dlg.m_classPos = m_classPos;       // -1 each when nothing is stored
//     dlg.m_inputTypePos = m_inputTypePos;
//     dlg.m_outputTypePos = m_outputTypePos;
//     dlg.m_memory = m_memory;
//     dlg.m_memVars = memVars;           // for "ReCall MemVar" and "Store MemVar"
//     const int answer = host.RunModal(dlg);
//     m_classPos = dlg.m_classPos;       // whatever the answer
//     m_inputTypePos = dlg.m_inputTypePos;
//     m_outputTypePos = dlg.m_outputTypePos;
//     m_memory = dlg.m_memory;
//     if (answer == QDialog::Accepted) InsertText(dlg.m_resultText);
//
// The user conversions are read from the profile; when the user picks an empty "15. User
// Define" the dialog runs CUserConvertDlg itself.
class CConverterDlg : public CDialogBase {
public:
    enum Id : int {
        kMultiLineResult = 1000,
        kResult = 1001,
        kOk = 1022,
        kCategory = 1026,
        kCancel = 1028,
        kValue = 1029,
        kInputUnit = 1030,
        kMem = 1031,
        kOutputUnit = 1032,
        kInputGroup = 1052,
        kOutputGroup = 1053,
        kCopy = kClipboardCopy,  // the command bar
        kCut = kClipboardCut,
        kPaste = kClipboardPaste,
    };
    // Commands of the MEM popup.
    using enum MemoryPopupCmd::Command;

    CConverterDlg(IProfile& profile, IHost& host, const CLogicalScreen& screen,
                  QWidget* parent = nullptr);

    QString m_valueText;           // in: put into the value field when the dialog opens
    int m_exponentPrecision = 12;  // in: decimals of the exponent form
    int m_classPos = -1;           // in and out: category, -1 = none ("Convert"/"ClassPos")
    int m_inputTypePos = -1;       // in and out: input entry ("InputTypePos")
    int m_outputTypePos = -1;      // in and out: output entry ("OutputTypePos")
    double m_memory = 0;           // in and out: the converter's memory register
    QString m_resultText;          // out after OK: the last result without separators
    MemVarAccess m_memVars;

    // The opening; runs when the dialog is first shown.
    void OnInitDialog() override;

    bool IsTwoLineLayout() const { return m_twoLine; }
    const QString& ErrorText() const { return m_errorText; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadCategory(int category);  // both unit lists and the table
    void SetTwoLineLayout(bool twoLine);
    void SelectUnits(int input, int output);
    void Convert();

    void OnCategoryChange();
    void OnValueChange();
    void OnOk();
    void OnMem();
    void OnClipboard(int command);
    void PutValue(const QString& text);

    QComboBox* Combo(int id) const;
    QLineEdit* ValueField() const;

    IProfile& m_profile;
    CUnitConverter m_converter;
    double m_value = 0;
    double m_lastResult = 0;
    QString m_errorText;
    int m_userCount = 0;
    bool m_suppress = false;  // the dialog itself writes the value field
    bool m_twoLine = false;
};
