/*
 * Runs the matrix mode's window: a key pad edits one expression line, and "=" evaluates it against
 * four matrices shown one at a time in a grid. OnKey is the common entry for the keys, applying a
 * text edit, a command or both. OnEquals sends a line that names a matrix to a cancellable
 * background run and other lines to an immediate scalar evaluation into the current cell.
 * m_matrices is the shared state: results are stored there first and the grid is filled from it.
 * Settings and matrices are loaded in OnInitDialog and written back by SaveSettings.
 */
#include "matrix/MatrixDlg.h"

#include <memory>

#include "matrix/MatrixText.h"
#include "modes/LineKeys.h"

#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextCursor>

#include "macros/MacroStore.h"
#include "matrix/MatrixState.h"
#include "modes/AngleKey.h"
#include "modes/Commands.h"
#include "modes/ConfigDlg.h"
#include "modes/TextCrossing.h"
#include "platform/Caption.h"
#include "platform/Colors.h"
#include "platform/ExpressionLine.h"
#include "platform/GridCtrl.h"
#include "profile/Profile.h"
#include "profile/ProfileKeys.h"

namespace {

using Id = CMatrixDlg::Id;

ControlTable MatrixControls() {
    ControlTable table;
    table.push_back({Id::kTabs, CtrlKind::TabControl, "[M1]|[M2]|[M3]|[M Ans]", 1, 1, 186, 18});
    table.push_back({Id::kGrid, CtrlKind::Grid, "", 1, 20, 238, 106, CtrlNone, "Matrix M1"});
    table.push_back({Id::kExpression, CtrlKind::MultiLineEdit, "", 2, 128, 236, 28, CtrlNone,
                     "Matrix expression"});
    for (const MatrixKeyDef& k : MatrixKeyTable()) {
        // "=" is the default button of the dialog; the other keys are plain ones.
        const CtrlKind kind = k.id == Id::kEquals ? CtrlKind::DefPushButton : CtrlKind::PushButton;
        table.push_back(
            {k.id, kind, k.caption, k.x, k.y, k.w, k.h, k.smallFont ? CtrlSmallFont : CtrlNone});
    }
    return table;
}

// The keys that run a command rather than edit the line. Those that end elsewhere than on the
// expression line give it the focus themselves.
struct KeyCommand {
    int id;
    void (CMatrixDlg::*run)();
    bool focusesLine;
};

}  // namespace

// The order matters: OnInitDialog uses m_configDlg, m_grid and m_line, so these are set, and the
// handlers attached, before InitDialog is called at the end.
CMatrixDlg::CMatrixDlg(const ModeContext& context)
    : CModeDlg(MatrixControls(), MenuResource(MenuRes::kMatrix), context),
      m_shownFormat(FormatVariants::MatrixFull()),
      m_statePath(MatrixStatePath()) {
    m_configDlg = std::make_unique<CConfigDlg>(m_profile, m_host, m_screen, this);
    m_line = ControlAs<QPlainTextEdit>(kExpression);
    m_grid = dynamic_cast<CGridCtrl*>(Control(kGrid));
    m_grid->SetScale(m_screen.Scale());
    m_grid->m_onBeginEdit = [this](int row, int col) { OnCellEdit(row, col); };
    for (const MatrixKeyDef& k : MatrixKeyTable()) {
        // Copied so that the handler holds the number itself; k refers to a table entry of this
        // loop and is not captured.
        const int id = k.id;
        OnCommand(id, [this, id] { OnKey(id); });
    }
    OnCommand(kTabs, [this] { OnTabChange(); });
    SetUpCellEditing();
    // The line's keys count history entries from 0 and m_history from 1, so index 0 asks for
    // Entry(1).
    CLineKeys::Attach(m_line,
                      {[this] { OnKey(kClear); }, [this] { return m_history.Count(); },
                       [this](int i) { return QString::fromStdString(m_history.Entry(i + 1)); }});
    ColorKeys();
    InitDialog();
}

QString CMatrixDlg::ResultForClipboard() const {
    return QString::fromStdString(MatrixToText(m_matrices[static_cast<size_t>(SelectedTab())]));
}

CMatrixDlg::~CMatrixDlg() {
    // Called while this destructor runs, because virtual calls made from the base destructor would
    // no longer reach this class's overrides.
    DestroyWindow();
}

int CMatrixDlg::Clamp(int value, int low, int high) const {
    return value < low ? low : (value > high ? high : value);
}

void CMatrixDlg::OnInitDialog() {
    m_macroCount = CMacroStore(m_profile).ReadCount();
    m_angleMode = AngleMode::Read(m_profile);
    ShowAngleMode(*this, kAngle, m_angleMode);
    m_history.Load(m_profile);
    m_classPos = ReadSetting(m_profile, ProfileKeys::kClassPos);
    m_inputTypePos = ReadSetting(m_profile, ProfileKeys::kInputTypePos);
    m_outputTypePos = ReadSetting(m_profile, ProfileKeys::kOutputTypePos);
    m_configDlg->ReadSettings();
    // Stored settings are brought into their ranges: a size beyond 10 would overrun the storage.
    CConfigDlg& c = *m_configDlg;
    c.m_matrixDefaultRows = Clamp(c.m_matrixDefaultRows, 1, MAX_MATRIX_DIM);
    c.m_matrixDefaultCols = Clamp(c.m_matrixDefaultCols, 1, MAX_MATRIX_DIM);
    c.m_matrixPrecision = Clamp(c.m_matrixPrecision, 0, 12);
    c.m_precision = Clamp(c.m_precision, 0, 12);
    c.m_matrixColumnWidth = Clamp(c.m_matrixColumnWidth, 25, 100);

    // The default sizes were clamped just above and are copied here. This loop has to come before
    // LoadMatrixState, as it would otherwise wipe the matrices just loaded.
    for (int k = 0; k < 4; ++k) {
        m_matrices[static_cast<size_t>(k)] = MatrixValue{};
        m_matrices[static_cast<size_t>(k)].rows = c.m_matrixDefaultRows;
        m_matrices[static_cast<size_t>(k)].cols = c.m_matrixDefaultCols;
        ResetWidths(k);
    }
    // The matrices as the mode was last left; a damaged file is set aside without a word.
    LoadMatrixState(m_statePath, m_matrices);
    // The number base starts as decimal on each start of the mode; SaveSettings does not store it.
    m_baseMode = BaseMode::kDecimal;
    m_shownMatrix = 0;
    m_grid->SetCellBackground(QColor(255, 255, 224));
    m_grid->SetFontHeight(13);
    ShowMatrix(0, false);
    EnableMatrixButtons(0);
    setWindowTitle(kAppCaption);
    FocusLine();
}

// Writes back what OnInitDialog read, except the macro count and the configuration dialog's
// settings. The answer matrix is saved along with the three inputs.
void CMatrixDlg::SaveSettings() {
    AngleMode::Write(m_profile, m_angleMode);
    WriteSetting(m_profile, ProfileKeys::kClassPos, m_classPos);
    WriteSetting(m_profile, ProfileKeys::kInputTypePos, m_inputTypePos);
    WriteSetting(m_profile, ProfileKeys::kOutputTypePos, m_outputTypePos);
    m_history.Save(m_profile);
    SaveMatrixState(m_statePath, m_matrices);
}

// The grid is given its scale separately after the base class has done its part, as in the
// constructor, and the key colors are then set again.
void CMatrixDlg::Rescale(const CLogicalScreen& screen) {
    CModeDlg::Rescale(screen);
    m_grid->SetScale(screen.Scale());
    ColorKeys();
}

QWidget* CMatrixDlg::ClipboardTarget() const {
    return m_line;
}

void CMatrixDlg::ColorKeys() {
    struct Pair {
        QColor text, back;
    };
    auto colors = [](MatrixKeyColor color) -> Pair {
        switch (color) {
            case MatrixKeyColor::Digit:
                return {Colors::kDigitText, Colors::kWhite};
            case MatrixKeyColor::Tool:
                return {Colors::kBlack, Colors::kLightOrange};
            case MatrixKeyColor::Angle:
                return {Colors::kBlack, Colors::kLightBlue};
            case MatrixKeyColor::Edit:
                return {Colors::kBlack, Colors::kLightPink};
            case MatrixKeyColor::Equals:
                return {Colors::kEqualsText, Colors::kEqualsBack};
            case MatrixKeyColor::Other:
                // Leaves the switch for the light green pair below, which is also the result for a
                // value that has no case.
                break;
        }
        return {Colors::kBlack, Colors::kLightGreen};
    };
    for (const MatrixKeyDef& k : MatrixKeyTable()) {
        const Pair p = colors(k.color);
        SetControlColors(k.id, p.text, p.back);
    }
}

void CMatrixDlg::FocusLine(bool selectAll) {
    m_line->setFocus();
    if (selectAll) {
        m_line->selectAll();
    }
}

void CMatrixDlg::ShowError(const QString& text) {
    m_host.MessageBox(text, kAppCaption, MsgIcon::Stop, MsgButtons::Ok);
}

// Looks the id up twice: in the key table for a text edit, then in kCommands for a method to run.
// The edit comes first, so a command of the same key sees the changed line. A key with neither
// just returns the focus to the line.
void CMatrixDlg::OnKey(int id) {
    static const KeyCommand kCommands[] = {
        {kEquals, &CMatrixDlg::OnEquals, true},
        {kMTools, &CMatrixDlg::OnMTools, true},
        {kClearCells, &CMatrixDlg::OnClearCells, true},
        {kAngle, &CMatrixDlg::OnAngle, false},
        {kClear, &CMatrixDlg::OnClearLine, false},
        {kBackspace, &CMatrixDlg::OnBackspace, false},
        {kDelete, &CMatrixDlg::OnDeleteKey, false},
        {kHistory, &CMatrixDlg::OnHistory, false},
        {kSize, &CMatrixDlg::OnSize, false},
        {kMVar, &CMatrixDlg::OnMVar, false},
        {kOpers, &CMatrixDlg::OnOpers, false},
        {kFunctions, &CMatrixDlg::OnFunctions, false},
        {kTools, &CMatrixDlg::OnTools, false},
    };
    const MatrixKeyDef* key = FindMatrixKey(id);
    if (key != nullptr && key->edit.kind != MatrixEdit::None) {
        ApplyEdit(key->edit);
    }
    for (const KeyCommand& c : kCommands) {
        if (c.id == id) {
            (this->*c.run)();
            // These commands have placed the focus themselves, some with the line's text selected,
            // so the final FocusLine is skipped.
            if (c.focusesLine) {
                return;
            }
        }
    }
    FocusLine();
}

void CMatrixDlg::ApplyEdit(const MatrixEdit& edit) {
    const QString open = edit.open;
    const QString close = edit.close;
    // The index of the last character of open: "sin(" gives 3. An empty open gives -1, which the
    // plain Insert case does not use.
    const int n = static_cast<int>(open.size()) - 1;
    const bool selection = m_line->textCursor().hasSelection();
    switch (edit.kind) {
        case MatrixEdit::Insert:
            InsertText(m_line, edit.text);
            break;
        // With a selection the key encloses it in open and close; without one it inserts the
        // separate text, which may differ from open + close.
        case MatrixEdit::InsertOrWrap:
            if (selection) {
                WrapSelection(m_line, open, close, n);
            } else {
                InsertText(m_line, edit.text);
            }
            break;
        case MatrixEdit::RootWrap:
            // The selection gets its own parentheses first, so that a sum such as 1+8 stands as
            // the single operand (1+8) when open and close are added.
            if (selection) {
                WrapSelection(m_line, "(", ")", 0);
            }
            WrapSelection(m_line, open, close, n);
            break;
        case MatrixEdit::Wrap:
            WrapSelection(m_line, open, close, n);
            break;
        case MatrixEdit::None:
            break;
    }
}

void CMatrixDlg::OnAngle() {
    ToggleAngleMode(*this, kAngle, m_angleMode);
}

void CMatrixDlg::OnClearLine() {
    m_line->clear();
}

// "BS" and "DEL": the selection, else the character on that side of the caret.
void CMatrixDlg::RemoveBesideCaret(bool before) {
    // textCursor() returns a copy, so the change of position has to be handed back with
    // setTextCursor. KeepAnchor turns the move into a selection of one character; at the start or
    // end of the text the move fails, nothing is selected and nothing is removed.
    QTextCursor c = m_line->textCursor();
    if (!c.hasSelection()) {
        c.movePosition(before ? QTextCursor::PreviousCharacter : QTextCursor::NextCharacter,
                       QTextCursor::KeepAnchor);
    }
    c.removeSelectedText();
    m_line->setTextCursor(c);
}

void CMatrixDlg::OnBackspace() {
    RemoveBesideCaret(true);
}

void CMatrixDlg::OnDeleteKey() {
    RemoveBesideCaret(false);
}

void CMatrixDlg::OnEquals() {
    m_expression = WithoutLeadingBlanks(m_line->toPlainText());
    MatrixEqualsTarget target;
    target.matrix = SelectedTab();
    const QPoint cell = m_grid->GetFocusCell();
    // Grid cell (3, 2) becomes row 2, column 1 of the matrix. When the focus is not on a data
    // cell, target keeps its default row and column.
    if (m_grid->IsDataCell(cell.x(), cell.y())) {
        target.row = cell.x() - 1;
        target.col = cell.y() - 1;
    }
    const std::string line = ToEngineText(m_expression);
    MatrixEqualsResult result;
    if (NamesMatrix(line)) {
        // A matrix evaluation runs off the window, on a copy of the matrices; cancelled, it
        // leaves everything as it was.
        struct Work {
            MatrixStore matrices;
            MatrixEqualsResult result;
        };
        // The closure shares ownership of work, so the data stays alive for as long as the task
        // holds it, even after this method has returned on a cancel. The task works on this copy
        // alone and does not touch the window's members.
        auto work = std::make_shared<Work>(Work{m_matrices, {}});
        if (!Host().RunLongWork(QStringLiteral("Calculating..."),
                                [work, line](const std::atomic<bool>&) {
                                    work->result = RunMatrixPath(line, work->matrices);
                                })) {
            FocusLine();
            return;
        }
        // Taken over before the switch, because ShowMatrixOutcome displays the answer from
        // m_matrices.
        m_matrices = std::move(work->matrices);
        result = std::move(work->result);
    } else {
        const MatrixScalarRecipe recipe{
            m_profile, MacroContext{m_macroCount, m_angleMode, m_baseMode}, m_formula};
        // Runs at once on the window's own matrices: with a valid target the value may already be
        // in its cell when this returns.
        result = RunMatrixEquals(line, m_matrices, target, recipe);
    }
    switch (result.path) {
        case MatrixEqualsResult::Path::Matrix:
            ShowMatrixOutcome(result);
            break;
        case MatrixEqualsResult::Path::Scalar:
            ShowScalarOutcome(result, target);
            break;
        // There is no outcome to show, so the last result and the history stay as they are.
        case MatrixEqualsResult::Path::None:
            FocusLine();
            break;
    }
}

void CMatrixDlg::ShowMatrixOutcome(const MatrixEqualsResult& result) {
    // The expression was turned down before the engine ran: the message is shown, but the last
    // result, the error text and the history are kept.
    if (!result.ranEngine) {
        ShowError(FromEngineText(result.message));
        FocusLine();
        return;
    }
    m_errorText = FromEngineText(result.errorText);
    // The tab is changed before the grid is filled and the buttons are set, so all three agree on
    // [M Ans].
    if (m_errorText.isEmpty()) {
        SelectTab(kAnswer);
        ShowMatrix(kAnswer, true);
        EnableMatrixButtons(kAnswer);
    } else {
        m_lastResult = 0;
        m_hasResult = false;
        ShowError(FromEngineText(result.message));
    }
    // Reached after an engine error too, so a faulty expression can be called back from the
    // history and corrected.
    AddHistory(m_expression);
    FocusLine(true);
}

// On an error the current cell does not move and the line is selected, so the next typing replaces
// it. On success the move follows StoreScalar, which still shows the value at the old position.
void CMatrixDlg::ShowScalarOutcome(const MatrixEqualsResult& result,
                                   const MatrixEqualsTarget& target) {
    m_errorText = FromEngineText(result.errorText);
    if (!m_errorText.isEmpty()) {
        m_lastResult = 0;
        m_hasResult = false;
        ShowError(FromEngineText(result.message));
        FocusLine(true);
        return;
    }
    StoreScalar(result, target);
    if (result.cellWritten) {
        // The next cell is current, as Return in the grid moves on: a matrix is filled by
        // typing value, "=", value, "=".
        m_grid->MoveCurrentCell(false);
    }
    FocusLine(true);
}

// Shared by "=" and by a cell edit. The matrix cell has been written by the evaluation already;
// this records the last result and updates the grid. Without a written cell just the last result
// changes.
void CMatrixDlg::StoreScalar(const MatrixEqualsResult& result, const MatrixEqualsTarget& target) {
    m_lastResult = result.value;
    m_hasResult = true;
    if (result.cellWritten) {
        const int row = target.row + 1;
        const int col = target.col + 1;
        const MatrixValue& m = m_matrices[static_cast<size_t>(target.matrix)];
        const std::string& stored = m.At(target.row, target.col);
        // Shown from the store, where the route wrote the value with its number.
        m_grid->SetItemText(row, col, ShownCell(m, target.row, target.col));
        m_grid->RedrawCell(row, col);
        m_grid->EnsureVisible(row, col);
        // An out-of-range value is stored as this text and counts as a result, not an error: the
        // cell shows it and the message comes in addition.
        if (stored == kOutOfRangeText) {
            ShowError(kOutOfRangeText);
        }
    }
}

void CMatrixDlg::AddHistory(const QString& text) {
    // Entries are kept as UTF-8, which matches the fromStdString calls that read them back.
    m_history.AddHistory(text.toStdString());
}

void CMatrixDlg::OnConfig() {
    m_configDlg->m_startTab = CConfigDlg::kMatrixTab;
    if (m_configDlg->Run() == QDialog::Accepted) {
        // Must come before ShowMatrix, which fills the grid anew. After Cancel neither call is
        // made and the grid stays as it is.
        SaveGridState(m_shownMatrix);  // the widths the user dragged stay
        ShowMatrix(SelectedTab(), false);
    }
    FocusLine();
}

void CMatrixDlg::OnEditMacro() {
    RunMacroEditor(m_macroCount);
    FocusLine();
}

// Returns a converted copy, so later additions to m_history do not show up in a list already
// handed out.
std::vector<QString> CMatrixDlg::History() const {
    std::vector<QString> entries;
    for (const std::string& e : m_history.Entries()) {
        entries.push_back(QString::fromStdString(e));
    }
    return entries;
}
