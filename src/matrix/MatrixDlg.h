#pragma once

#include <QPoint>
#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "engine/FormulaEngine.h"
#include "format/BaseMode.h"
#include "format/NumberFormat.h"
#include "matrix/MatrixKeypad.h"
#include "matrix/MatrixRoute.h"
#include "matrix/MatrixValue.h"
#include "modes/AngleSetting.h"
#include "modes/ModeDlg.h"
#include "modes/ModeHistory.h"

class CConfigDlg;
class CGridCtrl;
class QPlainTextEdit;

// The matrix calculator (mode 5, and every mode number other than 1 to 4): the four matrices
// [M1], [M2], [M3] and [M Ans] in a grid under a row of tabs, the expression line and its
// keypad. "=" evaluates a matrix expression into [M Ans], or a scalar one into the current cell.
class CMatrixDlg : public CModeDlg {
public:
    using Id = MatrixKeys::Id;
    using enum MatrixKeys::Id;
    // Commands of the MTools popup.
    enum MToolsCommand : int {
        kMCut = 1,
        kMCopy = 2,
        kMPaste = 3,
        kMSave = 5,
        kMLoad = 6,
        kResetColWidth = 8,
        kAutofitColWidth = 9,
    };
    // Commands of the Tools popup.
    enum ToolsCommand : int {
        kToolMacro = 1,
        kToolConverter = 2,
        kToolRecall = 3,
        kToolConstants = 4
    };
    static constexpr int kAnswer = kAnswerMatrix;
    static constexpr int kRowNumberWidth = 20;

    explicit CMatrixDlg(const ModeContext& context);
    ~CMatrixDlg() override;

    void OnEquals();
    void OnTabChange();
    void ShowMatrix(int k, bool autofit);
    void SaveGridState(int k);
    void OnCellEdit(int row, int col);
    void AddHistory(const QString& text);
    void OnMTools();
    void OnClearCells();
    void Rescale(const CLogicalScreen& screen) override;

    CGridCtrl* Grid() const { return m_grid; }
    QPlainTextEdit* ExpressionLine() const { return m_line; }
    int SelectedTab() const;
    // The history's entries, oldest first.
    std::vector<QString> History() const;
    // The matrix display form of a value (the grid's cells).
    QString FormatShown(double v);

    QString m_expression;
    QString m_errorText;
    double m_lastResult = 0;
    bool m_hasResult = false;  // a scalar "=" has given m_lastResult
    int32_t m_angleMode = AngleMode::kDegrees;
    int32_t m_baseMode = BaseMode::kDecimal;  // always DEC here
    int m_macroCount = 0;
    CFormulaEngine m_formula;
    std::unique_ptr<CConfigDlg> m_configDlg;
    MatrixStore m_matrices;
    std::array<std::array<int, MAX_MATRIX_DIM + 1>, 4> m_colWidths{};
    int m_shownMatrix = 0;
    MatrixValue m_clipboard;
    std::array<int, MAX_MATRIX_DIM + 1> m_clipboardWidths{};
    int m_classPos = -1;
    int m_inputTypePos = -1;
    int m_outputTypePos = -1;
    double m_converterMemory = 0;

protected:
    void SaveSettings() override;
    void OnConfig() override;
    QWidget* ClipboardTarget() const override;
    // The shown matrix as tab-separated rows.
    QString ResultForClipboard() const override;
    void OnEditMacro() override;
    void OnInitDialog() override;

private:
    // Keys and popups (MatrixDlg.cpp, MatrixPopups.cpp).
    void OnKey(int id);
    void ApplyEdit(const MatrixEdit& edit);
    void RunTextPopup(const std::vector<MatrixPopupItem>& items, QPoint at);
    void OnAngle();
    void OnClearLine();
    void OnBackspace();
    void OnDeleteKey();
    void RemoveBesideCaret(bool before);
    void OnHistory();
    void OnMVar();
    void OnOpers();
    void OnFunctions();
    void OnTools();
    void OnToolMacro();
    void OnConverter();
    void OnToolRecall();
    void OnToolConstants();
    // "=" after the route (MatrixDlg.cpp).
    void ShowMatrixOutcome(const MatrixEqualsResult& result);
    void ShowScalarOutcome(const MatrixEqualsResult& result, const MatrixEqualsTarget& target);
    // A scalar value in its cell, shown (the last result either way).
    void StoreScalar(const MatrixEqualsResult& result, const MatrixEqualsTarget& target);
    // Typing into the grid (MatrixCellEdit.cpp).
    void SetUpCellEditing();
    bool CommitCell(int row, int col, const QString& text);
    void OnGridMenu(QPoint at);
    // The grid (MatrixGrid.cpp).
    void OnSize();
    void Autofit(int k);
    void ResetWidths(int k);
    void SetGridShape(int rows, int cols);
    void FillGrid(int k);
    QString ShownCell(const MatrixValue& m, int row, int col);
    void ApplyWidths(int k);
    void EnableMatrixButtons(int k);
    void SelectTab(int k);
    // The MTools commands (MatrixTools.cpp).
    void OnMCut(int k);
    void CopyToClipboard(int k);
    // The system clipboard's matrix when it holds one that M Copy did not put there, else the
    // dialog's own; text that is no matrix is refused with a message.
    void OnMPaste(int k);
    void SaveToFile(int k);
    void LoadFromFile(int k);
    void OnResetColWidth(int k);
    void OnAutofitColWidth(int k);

    void ShowError(const QString& text);
    void FocusLine(bool selectAll = false);
    void ColorKeys();
    int Clamp(int value, int low, int high) const;

    QPlainTextEdit* m_line = nullptr;
    CGridCtrl* m_grid = nullptr;
    CModeHistory m_history{ProfileKeys::kMatrixHistory};
    CNumberFormat m_shownFormat;
    std::string m_statePath;  // where the matrices are kept between visits; "" for nowhere
};
