#pragma once

#include "platform/DialogBase.h"

class IProfile;

// The configuration dialog (template 131): display type and precision for ordinary results
// ("Normal" tab) and for matrix cells ("Matrix" tab), plus the matrix defaults. The owner
// fills the fields before Run() and reads them afterwards; OK also writes them to "Config".
class CConfigDlg : public CDialogBase {
public:
    enum Id {
        kCancelId = 2,
        kOkId = 3,
        kTabId = 1003,
        kFloatingId = 1010,
        kFixedId = 1011,
        kScientificId = 1012,
        kPrecisionId = 1014,
        kCurrencyId = 1015,
        kEngineeringId = 1016,
        kColumnWidthId = 1017,
        kTextAlignId = 1122,
        kRowsId = 1123,
        kColsId = 1124,
        kSizeLabelId = 1125,
        kAlignLabelId = 1126,
        kWidthLabelId = 1127,
        kRecommendMarkId = 1128,
        kRecommendNoteId = 1129,
        kFormattingLabelId = 1131,
    };
    static constexpr int kNormalTab = 0;
    static constexpr int kMatrixTab = 1;

    CConfigDlg(IProfile& profile, IHost& host, const CLogicalScreen& screen,
               QWidget* parent = nullptr);

    // The eight stored fields from "Config", with the store's defaults.
    void ReadSettings();
    // Opens the dialog from the fields and runs it modally; QDialog::Accepted after OK.
    int Run();
    // The opening steps: lists, tabs and the start tab's values.
    void OnOpen();
    int CurrentTab() const;

    int m_shownDisplayType = 0;
    int m_shownPrecision = 0;
    int m_matrixColumnWidth = 60;
    int m_matrixDisplayType = 0;
    int m_matrixPrecision = 12;
    int m_displayType = 3;
    int m_precision = 7;
    int m_matrixDefaultRows = 3;
    int m_matrixDefaultCols = 3;
    int m_matrixTextAlign = 0;
    int m_startTab = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Field { None, Precision, ColumnWidth };

    void ShowTab(int tab);
    void OnTabChanged();
    void OnOK();
    // Takes the values from the controls; the field that was refused, if any.
    Field TakeValues();
    void PutValues();
    void EnablePrecision(int displayType);
    void PlaceMarks();

    IProfile& m_profile;
    int m_tabOnScreen = kNormalTab;  // the tab whose values the controls hold
};
