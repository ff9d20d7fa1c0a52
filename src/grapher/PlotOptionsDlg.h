#pragma once

#include "grapher/GraphGeometry.h"
#include "platform/DialogBase.h"

class QLineEdit;

// "Plotter Options" (template 148): the window and the Grid, Line and Coordinates flags of
// the plot window. The caller fills the fields, runs it modally and reads them back after OK:
//
//     CPlotOptionsDlg dlg(host, screen, this);
//     dlg.m_xMin = ...; dlg.m_grid = ...;
//     if (host.RunModal(dlg) == QDialog::Accepted) use(dlg.Ranges(), dlg.m_grid, ...);
class CPlotOptionsDlg : public CDialogBase {
    Q_OBJECT
public:
    enum Id : int {
        kCancel = 2,
        kOk = 3,
        kXMin = 1000,
        kXMax = 1002,
        kYMin = 1003,
        kYMax = 1007,
        kGrid = 1027,
        kCoordinates = 1028,
        kLine = 1031,
        kCopy = 57634,  // the command bar
        kCut = 57635,
        kPaste = 57637,
    };

    CPlotOptionsDlg(IHost& host, const CLogicalScreen& screen, QWidget* parent = nullptr);

    double m_xMin = -10;
    double m_xMax = 10;
    double m_yMin = -10;
    double m_yMax = 10;
    bool m_coordinates = true;
    bool m_grid = true;
    bool m_line = true;

    GraphRanges Ranges() const { return {m_xMin, m_xMax, m_yMin, m_yMax}; }

    // The edit Cut, Copy and Paste act on.
    int InputTarget() const { return m_inputTarget; }

protected:
    // Puts the fields into the controls when the dialog is first shown.
    void OnInitDialog() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* Field(int id) const;
    void OnOk();
    void OnClipboard(int command);

    int m_inputTarget = kXMin;
};
