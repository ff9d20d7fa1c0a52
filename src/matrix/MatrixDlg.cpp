#include "matrix/MatrixDlg.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextCursor>

#include "converter/ConverterDlg.h"
#include "engine/CalcEngine.h"
#include "macros/MacroExpansion.h"
#include "macros/MacroListDlg.h"
#include "macros/MacroStore.h"
#include "matrix/MatrixEngine.h"
#include "matrix/MatrixFile.h"
#include "matrix/MatrixRoute.h"
#include "matrix/MatrixSizeDlg.h"
#include "memory/ConstantsDlg.h"
#include "modes/Commands.h"
#include "modes/ConfigDlg.h"
#include "platform/Caption.h"
#include "platform/Colors.h"
#include "platform/ExpressionLine.h"
#include "platform/GridCtrl.h"
#include "profile/Profile.h"

namespace {

using Id = CMatrixDlg::Id;

enum class KeyColor { Digit, Tool, Angle, Edit, Equals, Other };

struct KeyDef {
    int id;
    const char* caption;
    KeyColor color;
    int x, y, w, h;
    bool smallFont = false;
};

constexpr int kCol = 40;  // six keys to a row
constexpr int kKeyW = 38;
constexpr int kKeyH = 20;
constexpr int kRow = 22;
constexpr int kRow1 = 158;
constexpr int X(int col) {
    return 2 + col * kCol;
}
constexpr int Y(int row) {
    return kRow1 + row * kRow;
}

const std::vector<KeyDef>& Keys() {
    static const std::vector<KeyDef> keys = {
        {Id::kClearCells, "M CLS", KeyColor::Edit, 190, 1, 48, 18},
        {Id::kTools, "Tools", KeyColor::Tool, 2, Y(0), 46, kKeyH},
        {Id::kFunctions, "F(X)", KeyColor::Tool, 49, Y(0), 46, kKeyH},
        {Id::kMTools, "MTools", KeyColor::Tool, 96, Y(0), 46, kKeyH},
        {Id::kSize, "MSize", KeyColor::Tool, 143, Y(0), 46, kKeyH},
        {Id::kAngle, "DEG", KeyColor::Angle, 190, Y(0), 48, kKeyH},
        {Id::kHistory, "MPB", KeyColor::Tool, X(0), Y(1), kKeyW, kKeyH},
        {Id::kOpers, "MOpers", KeyColor::Tool, X(1), Y(1), kKeyW, kKeyH, true},
        {Id::kMVar, "MVar", KeyColor::Tool, X(2), Y(1), kKeyW, kKeyH},
        {Id::kClear, "CLR", KeyColor::Edit, X(3), Y(1), kKeyW, kKeyH},
        {Id::kBackspace, "BS", KeyColor::Edit, X(4), Y(1), kKeyW, kKeyH},
        {Id::kDelete, "DEL", KeyColor::Edit, X(5), Y(1), 36, kKeyH},
        {Id::kDigit7, "7", KeyColor::Digit, X(0), Y(2), kKeyW, kKeyH},
        {Id::kDigit8, "8", KeyColor::Digit, X(1), Y(2), kKeyW, kKeyH},
        {Id::kDigit9, "9", KeyColor::Digit, X(2), Y(2), kKeyW, kKeyH},
        {Id::kDivide, "/", KeyColor::Other, X(3), Y(2), kKeyW, kKeyH},
        {Id::kPower, "Y^N", KeyColor::Other, X(4), Y(2), kKeyW, kKeyH, true},
        {Id::kParens, "(...)", KeyColor::Other, X(5), Y(2), 36, kKeyH, true},
        {Id::kDigit4, "4", KeyColor::Digit, X(0), Y(3), kKeyW, kKeyH},
        {Id::kDigit5, "5", KeyColor::Digit, X(1), Y(3), kKeyW, kKeyH},
        {Id::kDigit6, "6", KeyColor::Digit, X(2), Y(3), kKeyW, kKeyH},
        {Id::kTimes, "*", KeyColor::Other, X(3), Y(3), kKeyW, kKeyH},
        {Id::kExp, "Exp", KeyColor::Digit, X(4), Y(3), kKeyW + kCol - 2, kKeyH},
        {Id::kDigit1, "1", KeyColor::Digit, X(0), Y(4), kKeyW, kKeyH},
        {Id::kDigit2, "2", KeyColor::Digit, X(1), Y(4), kKeyW, kKeyH},
        {Id::kDigit3, "3", KeyColor::Digit, X(2), Y(4), kKeyW, kKeyH},
        {Id::kMinus, "-", KeyColor::Other, X(3), Y(4), kKeyW, kKeyH},
        {Id::kEquals, "=", KeyColor::Equals, X(4), Y(4), kKeyW + kCol - 2, kKeyH + kRow},
        {Id::kDigit0, "0", KeyColor::Digit, X(0), Y(5), kKeyW, kKeyH},
        {Id::kDoubleZero, "00", KeyColor::Digit, X(1), Y(5), kKeyW, kKeyH},
        {Id::kDot, ".", KeyColor::Digit, X(2), Y(5), kKeyW, kKeyH},
        {Id::kPlus, "+", KeyColor::Other, X(3), Y(5), kKeyW, kKeyH},
    };
    return keys;
}

ControlTable MatrixControls() {
    ControlTable table;
    table.push_back({Id::kTabs, CtrlKind::TabControl, "[M1]|[M2]|[M3]|[M Ans]", 1, 1, 186, 18});
    table.push_back({Id::kGrid, CtrlKind::Grid, "", 1, 20, 238, 106, CtrlNone, "Matrix M1"});
    table.push_back({Id::kExpression, CtrlKind::MultiLineEdit, "", 2, 128, 236, 28, CtrlNone,
                     "Matrix expression"});
    for (const KeyDef& k : Keys()) {
        const CtrlKind kind = k.id == Id::kEquals ? CtrlKind::DefPushButton : CtrlKind::PushButton;
        table.push_back(
            {k.id, kind, k.caption, k.x, k.y, k.w, k.h, k.smallFont ? CtrlSmallFont : CtrlNone});
    }
    return table;
}

std::string Narrow(const QString& text) {
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (QChar c : text) {
        const char16_t u = c.unicode();
        out += u > 0xff ? '?' : static_cast<char>(u);
    }
    return out;
}

QString Widen(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The popups' anchors on the 240 x 320 screen.
const QPoint kHistoryAt(35, 198);
const QPoint kMVarAt(155, 198);
const QPoint kOpersAt(55, 198);
const QPoint kFunctionsAt(80, 138);
const QPoint kToolsAt(90, 87);
const QPoint kMToolsAt(110, 158);

}  // namespace

CMatrixDlg::CMatrixDlg(const ModeContext& context)
    : CModeDlg(MatrixControls(), MenuResource(MenuRes::kMatrix), context),
      m_shownFormat(FormatVariants::MatrixFull()) {
    m_configDlg = std::make_unique<CConfigDlg>(m_profile, m_host, m_screen, this);
    m_line = ControlAs<QPlainTextEdit>(kExpression);
    m_grid = dynamic_cast<CGridCtrl*>(Control(kGrid));
    m_grid->SetScale(m_screen.Scale());
    m_grid->m_onBeginEdit = [this](int row, int col) { OnCellEdit(row, col); };
    for (const KeyDef& k : Keys()) {
        const int id = k.id;
        OnCommand(id, [this, id] { OnKey(id); });
    }
    OnCommand(kTabs, [this] { OnTabChange(); });
    ColorKeys();
    InitDialog();
}

CMatrixDlg::~CMatrixDlg() {
    DestroyWindow();
}

int CMatrixDlg::Clamp(int value, int low, int high) const {
    return value < low ? low : (value > high ? high : value);
}

void CMatrixDlg::OnInitDialog() {
    m_macroCount = CMacroStore(m_profile).ReadCount();
    m_angleMode = m_profile.GetProfileInt("Config", "Angle Type", 1) == 1 ? 1 : 2;
    SetCaption(kAngle, m_angleMode == 1 ? "DEG" : "RAD");
    const int count = ReadProfileCount(m_profile, "MHistory", "CalMHistoryCount", 20);
    m_history.clear();
    for (int i = 1; i <= count; ++i) {
        m_history.push_back(QString::fromStdString(
            m_profile.GetProfileString("MHistory", "CalMHistory" + std::to_string(i), "")));
    }
    m_classPos = m_profile.GetProfileInt("Convert", "ClassPos", -1);
    m_inputTypePos = m_profile.GetProfileInt("Convert", "InputTypePos", -1);
    m_outputTypePos = m_profile.GetProfileInt("Convert", "OutputTypePos", -1);
    m_configDlg->ReadSettings();
    // Stored settings are brought into their ranges: a size beyond 10 would overrun the storage.
    CConfigDlg& c = *m_configDlg;
    c.m_matrixDefaultRows = Clamp(c.m_matrixDefaultRows, 1, MAX_MATRIX_DIM);
    c.m_matrixDefaultCols = Clamp(c.m_matrixDefaultCols, 1, MAX_MATRIX_DIM);
    c.m_matrixPrecision = Clamp(c.m_matrixPrecision, 0, 12);
    c.m_precision = Clamp(c.m_precision, 0, 12);
    c.m_matrixColumnWidth = Clamp(c.m_matrixColumnWidth, 25, 100);

    for (int k = 0; k < 4; ++k) {
        m_matrices[static_cast<size_t>(k)] = MatrixValue{};
        m_matrices[static_cast<size_t>(k)].rows = c.m_matrixDefaultRows;
        m_matrices[static_cast<size_t>(k)].cols = c.m_matrixDefaultCols;
        ResetWidths(k);
    }
    m_baseMode = 1;
    m_shownMatrix = 0;
    m_grid->SetCellBackground(QColor(255, 255, 224));
    m_grid->SetFontHeight(13);
    ShowMatrix(0, false);
    EnableMatrixButtons(0);
    setWindowTitle(kAppCaption);
    FocusLine();
}

void CMatrixDlg::SaveSettings() {
    m_profile.WriteProfileInt("Config", "Angle Type", m_angleMode);
    m_profile.WriteProfileInt("Convert", "ClassPos", m_classPos);
    m_profile.WriteProfileInt("Convert", "InputTypePos", m_inputTypePos);
    m_profile.WriteProfileInt("Convert", "OutputTypePos", m_outputTypePos);
    m_profile.WriteProfileInt("MHistory", "CalMHistoryCount", static_cast<int>(m_history.size()));
    for (size_t i = 0; i < m_history.size(); ++i) {
        m_profile.WriteProfileString("MHistory", "CalMHistory" + std::to_string(i + 1),
                                     m_history[i].toStdString());
    }
}

void CMatrixDlg::Rescale(const CLogicalScreen& screen) {
    CModeDlg::Rescale(screen);
    m_grid->SetScale(screen.Scale());
    ColorKeys();
}

QWidget* CMatrixDlg::ClipboardTarget() const {
    return m_line;
}

void CMatrixDlg::ColorKeys() {
    for (const KeyDef& k : Keys()) {
        switch (k.color) {
            case KeyColor::Digit:
                SetControlColors(k.id, Colors::kDigitText, Colors::kWhite);
                break;
            case KeyColor::Tool:
                SetControlColors(k.id, Colors::kBlack, Colors::kLightOrange);
                break;
            case KeyColor::Angle:
                SetControlColors(k.id, Colors::kBlack, Colors::kLightBlue);
                break;
            case KeyColor::Edit:
                SetControlColors(k.id, Colors::kBlack, Colors::kLightPink);
                break;
            case KeyColor::Equals:
                SetControlColors(k.id, Colors::kEqualsText, Colors::kEqualsBack);
                break;
            case KeyColor::Other:
                SetControlColors(k.id, Colors::kBlack, Colors::kLightGreen);
                break;
        }
    }
}

int CMatrixDlg::SelectedTab() const {
    return ControlAs<QTabBar>(kTabs)->currentIndex();
}

void CMatrixDlg::SelectTab(int k) {
    auto* tabs = ControlAs<QTabBar>(kTabs);
    const QSignalBlocker block(tabs);
    tabs->setCurrentIndex(k);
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

QString CMatrixDlg::FormatShown(double v) {
    m_shownFormat.m_displayType = m_configDlg->m_matrixDisplayType;
    m_shownFormat.m_precision = m_configDlg->m_matrixPrecision;
    return Widen(m_shownFormat.FormatNumber(v));
}

// ---- keys

void CMatrixDlg::OnKey(int id) {
    const bool selection = m_line->textCursor().hasSelection();
    auto wrap = [this](const QString& open, const QString& close) {
        WrapSelection(m_line, open, close, static_cast<int>(open.size()) - 1);
    };
    switch (id) {
        case kDigit0:
        case kDigit1:
        case kDigit2:
        case kDigit3:
        case kDigit4:
        case kDigit5:
        case kDigit6:
        case kDigit7:
        case kDigit8:
        case kDigit9:
        case kDoubleZero:
        case kDot:
            InsertText(m_line, Caption(id));
            break;
        case kExp:
            InsertText(m_line, "E");
            break;
        case kPlus:
        case kMinus:
            if (selection) {
                wrap("", Caption(id));
            } else {
                InsertText(m_line, Caption(id));
            }
            break;
        case kTimes:
        case kDivide:
            if (selection) {
                wrap("(", ")" + Caption(id));
            } else {
                InsertText(m_line, Caption(id));
            }
            break;
        case kPower:
            if (selection) {
                wrap("(", ")^");
            } else {
                InsertText(m_line, "^");
            }
            break;
        case kParens:
            wrap("(", ")");
            break;
        case kBackspace:
        case kDelete: {
            QTextCursor c = m_line->textCursor();
            if (!c.hasSelection()) {
                c.movePosition(
                    id == kBackspace ? QTextCursor::PreviousCharacter : QTextCursor::NextCharacter,
                    QTextCursor::KeepAnchor);
            }
            c.removeSelectedText();
            m_line->setTextCursor(c);
            break;
        }
        case kClear:
            m_line->clear();
            break;
        case kAngle:
            m_angleMode = m_angleMode == 1 ? 2 : 1;
            SetCaption(kAngle, m_angleMode == 1 ? "DEG" : "RAD");
            break;
        case kEquals:
            OnEquals();
            return;
        case kHistory:
            OnHistory();
            break;
        case kSize:
            OnSize();
            break;
        case kMVar:
            OnMVar();
            break;
        case kOpers:
            OnOpers();
            break;
        case kFunctions:
            OnFunctions();
            break;
        case kTools:
            OnTools();
            break;
        case kMTools:
            OnMTools();
            return;
        case kClearCells:
            OnClearCells();
            return;
        default:
            break;
    }
    FocusLine();
}

// ---- "="

void CMatrixDlg::OnEquals() {
    m_expression = m_line->toPlainText();
    qsizetype blanks = 0;
    while (blanks < m_expression.size() && m_expression[blanks] == ' ') {
        ++blanks;
    }
    m_expression.remove(0, blanks);
    const std::string expression = Narrow(m_expression);
    if (NamesMatrix(expression)) {
        MatrixPath(expression);
    } else if (SelectedTab() != kAnswer) {
        ScalarPath();
    } else {
        FocusLine();
    }
}

void CMatrixDlg::MatrixPath(const std::string& expression) {
    // The engine reads names in any case, so "[m2]" must be complete as much as "[M2]".
    const int incomplete = FirstIncompleteMatrix(expression, m_matrices);
    if (incomplete >= 0) {
        ShowError(Widen(InvalidMatrixMessage(incomplete)));
        FocusLine();
        return;
    }
    CMatrixEngine engine;
    engine.m_matrices = m_matrices;
    engine.Evaluate(expression);
    m_errorText = Widen(engine.m_resultText);
    if (m_errorText.isEmpty()) {
        CopyMatrixInUse(engine.m_matrices[kAnswer], m_matrices[kAnswer]);
        SelectTab(kAnswer);
        ShowMatrix(kAnswer, true);
        EnableMatrixButtons(kAnswer);
    } else {
        m_lastResult = 0;
        ShowError(m_errorText);
    }
    AddHistory(m_expression);
    FocusLine(true);
}

void CMatrixDlg::ScalarPath() {
    CCalcEngine engine;
    m_errorText.clear();
    if (m_expression.isEmpty()) {
        m_errorText = "There is no expression.";
        m_lastResult = 0;
        ShowError("Expression is null.");
        FocusLine(true);
        return;
    }
    engine.m_baseMode = m_baseMode;
    MacroExpansion macros =
        ExpandMacroCalls(Narrow(m_expression), m_profile,
                         MacroContext{m_macroCount, m_angleMode, m_baseMode}, m_formula, engine);
    m_formula.ClearTokens();
    if (!macros.errorText.empty()) {
        m_errorText = Widen(macros.errorText);
    } else {
        if (macros.expression != macros.valueText) {
            engine.m_angleMode = m_angleMode;
            engine.Evaluate(std::move(macros.expression));
        }
        m_errorText = Widen(engine.m_resultText);
    }
    if (!m_errorText.isEmpty()) {
        m_lastResult = 0;
        ShowError(m_errorText);
        FocusLine(true);
        return;
    }
    m_lastResult = engine.m_result;
    const QPoint cell = m_grid->GetFocusCell();
    if (m_grid->IsDataCell(cell.x(), cell.y())) {
        m_grid->SetItemText(cell.x(), cell.y(), FormatShown(m_lastResult));
        m_grid->RedrawCell(cell.x(), cell.y());
        m_grid->EnsureVisible(cell.x(), cell.y());
        const std::string stored = FormatCellNumber(m_lastResult);
        if (stored == kOutOfRangeText) {
            ShowError(kOutOfRangeText);
        }
        m_matrices[static_cast<size_t>(SelectedTab())].At(cell.x() - 1, cell.y() - 1) = stored;
    }
    FocusLine(true);
}

void CMatrixDlg::AddHistory(const QString& text) {
    if (!m_history.empty() && m_history.back() == text) {
        return;
    }
    if (m_history.size() == 20) {
        m_history.erase(m_history.begin());
    }
    m_history.push_back(text);
}

void CMatrixDlg::OnHistory() {
    if (m_history.empty()) {
        return;
    }
    std::vector<MenuItem> items;
    for (int i = static_cast<int>(m_history.size()) - 1; i >= 0; --i) {
        const QString& e = m_history[static_cast<size_t>(i)];
        items.push_back({i + 1, e.size() > 23 ? e.left(20) + "..." : e});
    }
    const int chosen = m_host.TrackPopupMenu(items, kHistoryAt, PopupAlign::Left);
    if (chosen >= 1 && chosen <= static_cast<int>(m_history.size())) {
        InsertText(m_line, m_history[static_cast<size_t>(chosen - 1)]);
    }
}

// ---- the grid

void CMatrixDlg::SetGridShape(int rows, int cols) {
    m_grid->ClearSelectedRange();
    m_grid->SetRowCount(2);
    m_grid->SetColumnCount(2);
    m_grid->SetRowCount(rows + 1);
    m_grid->SetColumnCount(cols + 1);
}

void CMatrixDlg::FillGrid(int k) {
    const MatrixValue& m = m_matrices[static_cast<size_t>(k)];
    for (int c = 1; c <= m.cols; ++c) {
        m_grid->SetItemText(0, c, QString::number(c));
    }
    for (int r = 1; r <= m.rows; ++r) {
        m_grid->SetItemText(r, 0, QString::number(r));
    }
    const Qt::Alignment align =
        m_configDlg->m_matrixTextAlign != 0 ? Qt::AlignRight : Qt::AlignLeft;
    for (int r = 1; r <= m.rows; ++r) {
        for (int c = 1; c <= m.cols; ++c) {
            const std::string& text = m.At(r - 1, c - 1);
            m_grid->SetItemText(r, c,
                                text.empty() ? QString() : FormatShown(ParseCellNumber(text)));
            m_grid->SetItemAlignment(r, c, align);
        }
    }
}

void CMatrixDlg::ApplyWidths(int k) {
    const auto& widths = m_colWidths[static_cast<size_t>(k)];
    for (int c = 0; c < m_grid->GetColumnCount(); ++c) {
        m_grid->SetColumnWidth(c, widths[static_cast<size_t>(c)]);
    }
    m_grid->AutoSizeRows();
}

void CMatrixDlg::ShowMatrix(int k, bool autofit) {
    if (k != m_shownMatrix) {
        SaveGridState(m_shownMatrix);
    }
    const MatrixValue& m = m_matrices[static_cast<size_t>(k)];
    SetGridShape(m.rows, m.cols);
    FillGrid(k);
    m_grid->SetFontHeight(13);
    if (autofit) {
        Autofit(k);
    }
    ApplyWidths(k);
    m_grid->SelectCell(1, 1);
    m_shownMatrix = k;
    // Its cells read as "Matrix M1 row 2 column 3, 4.5".
    static const char* const kSpokenNames[] = {"Matrix M1", "Matrix M2", "Matrix M3",
                                               "Matrix M Ans"};
    m_grid->setAccessibleName(QString::fromLatin1(kSpokenNames[k]));
}

void CMatrixDlg::SaveGridState(int k) {
    auto& widths = m_colWidths[static_cast<size_t>(k)];
    MatrixValue& m = m_matrices[static_cast<size_t>(k)];
    const int cols = m_grid->GetColumnCount();
    for (int c = 0; c < cols && c <= MAX_MATRIX_DIM; ++c) {
        widths[static_cast<size_t>(c)] = m_grid->GetColumnWidth(c);
    }
    for (int r = 1; r < m_grid->GetRowCount() && r <= MAX_MATRIX_DIM; ++r) {
        for (int c = 1; c < cols && c <= MAX_MATRIX_DIM; ++c) {
            if (m_grid->GetItemText(r, c).isEmpty()) {
                m.At(r - 1, c - 1).clear();
            }
        }
    }
}

void CMatrixDlg::EnableMatrixButtons(int k) {
    EnableControl(kClearCells, k != kAnswer);
    EnableControl(kSize, k != kAnswer);
}

void CMatrixDlg::OnTabChange() {
    const int k = SelectedTab();
    EnableMatrixButtons(k);
    ShowMatrix(k, false);
    FocusLine();
}

void CMatrixDlg::OnCellEdit(int row, int col) {
    if (!m_grid->IsDataCell(row, col)) {
        return;
    }
    QString text = m_grid->GetItemText(row, col);
    if (!text.isEmpty()) {
        // The expression line cannot read thousands separators back.
        text.remove(u',');
        m_line->setPlainText(text);
    }
    FocusLine(true);
}

void CMatrixDlg::OnSize() {
    const int k = m_shownMatrix;
    MatrixValue& m = m_matrices[static_cast<size_t>(k)];
    CMatrixSizeDlg dlg(m_host, m_screen, this);
    dlg.m_rows = m.rows;
    dlg.m_cols = m.cols;
    m_host.RunModal(dlg);
    if (dlg.m_rows == m.rows && dlg.m_cols == m.cols) {
        return;
    }
    SaveGridState(k);
    m.rows = Clamp(dlg.m_rows, 1, MAX_MATRIX_DIM);
    m.cols = Clamp(dlg.m_cols, 1, MAX_MATRIX_DIM);
    SetGridShape(m.rows, m.cols);
    FillGrid(k);
    m_grid->SetFontHeight(13);
    ApplyWidths(k);
    m_grid->SelectCell(1, 1);
}

// ---- popups

void CMatrixDlg::OnMVar() {
    const std::vector<MenuItem> items = {{1, "[M1]"}, {2, "[M2]"}, {3, "[M3]"}, {4, "[M Ans]"}};
    const int chosen = m_host.TrackPopupMenu(items, kMVarAt, PopupAlign::Left);
    if (chosen >= 1 && chosen <= 4) {
        InsertText(m_line, items[static_cast<size_t>(chosen - 1)].text);
    }
}

void CMatrixDlg::OnOpers() {
    struct Oper {
        const char* text;
        const char* open;
        const char* close;
    };
    static const Oper opers[] = {{"Inverse", "inverse(", ")"},
                                 {"Transpose", "transpose(", ")"},
                                 {"Linear Equation", "linearequation(", " , )"},
                                 {"Determinant", "determinant(", ")"},
                                 {"Triangular", "triangular(", ")"}};
    std::vector<MenuItem> items;
    for (int i = 0; i < 5; ++i) {
        items.push_back({i + 1, opers[i].text});
    }
    const int chosen = m_host.TrackPopupMenu(items, kOpersAt, PopupAlign::Left);
    if (chosen >= 1 && chosen <= 5) {
        const QString open = opers[chosen - 1].open;
        WrapSelection(m_line, open, opers[chosen - 1].close, static_cast<int>(open.size()) - 1);
    }
}

void CMatrixDlg::OnFunctions() {
    static const char* const names[] = {
        "ABS(X)", "ACOS(X)", "ASIN(X)", "ATAN(X)", "COS(X)",  "COSH(X)", "EXP(X)", "FRAC(X)",
        "INT(X)", "LN(X)",   "LOG(X)",  "SIN(X)",  "SINH(X)", "SQRT(X)", "TAN(X)", "TANH(X)"};
    std::vector<MenuItem> items;
    for (int i = 0; i < 16; ++i) {
        items.push_back({9 + i, names[i]});
    }
    items.push_back({25, "XthR(X)"});
    items.push_back(MenuItem::Separator());
    items.push_back({3, "%"});
    items.push_back({4, "X!"});
    items.push_back({6, "nPr"});
    items.push_back({7, "nCr"});
    items.push_back(MenuItem::Separator());
    items.push_back({1, "Pi"});
    const int chosen = m_host.TrackPopupMenu(items, kFunctionsAt, PopupAlign::Left);
    const bool selection = m_line->textCursor().hasSelection();
    auto wrap = [this](const QString& open, const QString& close) {
        WrapSelection(m_line, open, close, static_cast<int>(open.size()) - 1);
    };
    if (chosen >= 9 && chosen <= 24) {
        const QString name = QString(names[chosen - 9]).chopped(3).toLower();  // "abs"
        wrap(name + "(", ")");
    } else if (chosen == 25) {
        if (selection) {
            wrap("(", ")");
        }
        wrap("^(1/", ")");
    } else if (chosen == 3 || chosen == 4 || chosen == 6 || chosen == 7) {
        const QString op = chosen == 3 ? "%" : chosen == 4 ? "!" : chosen == 6 ? "P" : "C";
        if (selection) {
            wrap("(", ")" + op);
        } else {
            InsertText(m_line, op);
        }
    } else if (chosen == 1) {
        InsertText(m_line, "Pi");
    }
}

void CMatrixDlg::OnTools() {
    const std::vector<MenuItem> items = {{kToolMacro, "Macro"},
                                         {kToolConverter, "Converter"},
                                         {kToolRecall, "Recall MemVar"},
                                         {kToolConstants, "Constants"}};
    switch (m_host.TrackPopupMenu(items, kToolsAt, PopupAlign::Left)) {
        case kToolMacro: {
            QString open;
            QString close;
            if (RunMacroKey(m_profile, m_host, m_screen, this, m_macroCount, open, close)) {
                WrapSelection(m_line, open, close, static_cast<int>(open.size()) - 1);
            }
            break;
        }
        case kToolConverter:
            OnConverter();
            break;
        case kToolRecall: {
            QString text;
            if (RecallMemVar(text)) {
                InsertText(m_line, FormatShown(ParseCellNumber(Narrow(text))).remove(u','));
            }
            break;
        }
        case kToolConstants: {
            CConstantsDlg dlg(m_host, m_screen, this);
            if (m_host.RunModal(dlg) == QDialog::Accepted) {
                InsertText(m_line, dlg.m_valueText);
            }
            break;
        }
        default:
            break;
    }
}

void CMatrixDlg::OnConverter() {
    CConverterDlg dlg(m_profile, m_host, m_screen, this);
    // The converter's number field cannot read thousands separators.
    dlg.m_valueText = !m_errorText.isEmpty() || m_lastResult == 0
                          ? QString("1")
                          : FormatShown(m_lastResult).remove(u',');
    dlg.m_exponentPrecision = 12;
    dlg.m_classPos = m_classPos;
    dlg.m_inputTypePos = m_inputTypePos;
    dlg.m_outputTypePos = m_outputTypePos;
    dlg.m_memory = m_converterMemory;
    dlg.m_memVars = MemVarAccessForTools();
    if (m_host.RunModal(dlg) == QDialog::Accepted) {
        InsertText(m_line, dlg.m_resultText);
    }
    m_classPos = dlg.m_classPos;
    m_inputTypePos = dlg.m_inputTypePos;
    m_outputTypePos = dlg.m_outputTypePos;
    m_converterMemory = dlg.m_memory;
}

// ---- matrix tools

void CMatrixDlg::OnMTools() {
    const int k = SelectedTab();
    const bool answer = k == kAnswer;
    std::vector<MenuItem> items;
    if (!answer) {
        items.push_back({kMCut, "M Cut"});
    }
    items.push_back({kMCopy, "M Copy"});
    if (!answer) {
        items.push_back({kMPaste, "M Paste"});
    }
    items.push_back(MenuItem::Separator());
    items.push_back({kMSave, "M Save"});
    if (!answer) {
        items.push_back({kMLoad, "M Load"});
    }
    items.push_back(MenuItem::Separator());
    items.push_back({kResetColWidth, "Reset Col Width"});
    items.push_back({kAutofitColWidth, "Autofit Col Width"});
    const int chosen = m_host.TrackPopupMenu(items, kMToolsAt, PopupAlign::Left);
    MatrixValue& m = m_matrices[static_cast<size_t>(k)];
    switch (chosen) {
        case kMCut:
            if (!answer) {
                SaveGridState(k);  // the widths the user dragged stay
                CopyToClipboard(k);
                for (int r = 0; r < m.rows; ++r) {
                    for (int c = 0; c < m.cols; ++c) {
                        m.At(r, c).clear();
                    }
                }
                ShowMatrix(k, false);
            }
            break;
        case kMCopy:
            CopyToClipboard(k);
            break;
        case kMPaste:
            if (!answer && m_clipboard.rows != 0) {
                CopyMatrixInUse(m_clipboard, m);
                for (int c = 0; c <= m_clipboard.cols; ++c) {
                    m_colWidths[static_cast<size_t>(k)][static_cast<size_t>(c)] =
                        m_clipboardWidths[static_cast<size_t>(c)];
                }
                ShowMatrix(k, false);
            }
            break;
        case kMSave:
            SaveToFile(k);
            break;
        case kMLoad:
            if (!answer) {
                LoadFromFile(k);
            }
            break;
        case kResetColWidth:
            ResetWidths(k);
            ShowMatrix(k, false);
            break;
        case kAutofitColWidth:
            ShowMatrix(k, true);
            break;
        default:
            break;
    }
    FocusLine();
}

void CMatrixDlg::CopyToClipboard(int k) {
    m_clipboard = MatrixValue{};
    CopyMatrixInUse(m_matrices[static_cast<size_t>(k)], m_clipboard);
    m_clipboardWidths.fill(0);
    for (int c = 0; c <= m_clipboard.cols; ++c) {
        m_clipboardWidths[static_cast<size_t>(c)] = m_grid->GetColumnWidth(c);
    }
}

void CMatrixDlg::SaveToFile(int k) {
    const MatrixValue& m = m_matrices[static_cast<size_t>(k)];
    if (!IsComplete(m)) {
        ShowError(Widen(InvalidMatrixMessage(k)));
        return;
    }
    const QString path = m_host.GetSaveFileName("Save", "TXT(*.txt)", "txt");
    if (path.isEmpty()) {
        return;
    }
    // The file keeps the numbers as the grid shows them.
    MatrixValue shown;
    shown.rows = m.rows;
    shown.cols = m.cols;
    for (int r = 0; r < m.rows; ++r) {
        for (int c = 0; c < m.cols; ++c) {
            shown.At(r, c) = Narrow(m_grid->GetItemText(r + 1, c + 1));
        }
    }
    if (!SaveMatrixFile(path.toLocal8Bit().toStdString(), shown)) {
        ShowError(path + " could not be saved.");
    }
}

void CMatrixDlg::LoadFromFile(int k) {
    QString path = m_host.GetOpenFileName("Open", "TXT(*.txt)");
    if (path.isEmpty()) {
        return;
    }
    if (QFileInfo(path).suffix().isEmpty() && !QFileInfo::exists(path) &&
        QFileInfo::exists(path + ".txt")) {
        path += ".txt";
    }
    MatrixValue read;
    if (!ReadMatrixFile(path.toLocal8Bit().toStdString(), read, MatrixReadOptions::UserFile())) {
        ShowError(path + " is invalid.");
        return;
    }
    MatrixValue& m = m_matrices[static_cast<size_t>(k)];
    CopyMatrixInUse(read, m);
    ShowMatrix(k, true);
}

void CMatrixDlg::ResetWidths(int k) {
    auto& widths = m_colWidths[static_cast<size_t>(k)];
    widths[0] = kRowNumberWidth;
    for (int c = 1; c <= MAX_MATRIX_DIM; ++c) {
        widths[static_cast<size_t>(c)] = m_configDlg->m_matrixColumnWidth;
    }
}

void CMatrixDlg::Autofit(int k) {
    auto& widths = m_colWidths[static_cast<size_t>(k)];
    const MatrixValue& m = m_matrices[static_cast<size_t>(k)];
    widths[0] = kRowNumberWidth;
    for (int c = 1; c <= m.cols; ++c) {
        int widest = 0;
        for (int r = 1; r <= m.rows; ++r) {
            const QString text = m_grid->GetItemText(r, c);
            int w = 25;
            if (!text.isEmpty()) {
                w = std::max(m_grid->TextWidth(text) + 4, 25);
                if (text.size() == 3 || text.size() == 4) {
                    w += 2;
                }
            }
            widest = std::max(widest, w);
        }
        widths[static_cast<size_t>(c)] = 4 + widest;
    }
}

void CMatrixDlg::OnClearCells() {
    const int answer = m_host.MessageBox("Are you sure you want to delete the selected cell(s)?",
                                         kAppCaption, MsgIcon::Question, MsgButtons::YesNo);
    if (answer == IDYES) {
        m_grid->ClearSelectedCells();
        SaveGridState(m_shownMatrix);
    }
    FocusLine();
}

// ---- shared commands

void CMatrixDlg::OnConfig() {
    m_configDlg->m_startTab = CConfigDlg::kMatrixTab;
    if (m_configDlg->Run() == QDialog::Accepted) {
        SaveGridState(m_shownMatrix);  // the widths the user dragged stay
        ShowMatrix(SelectedTab(), false);
    }
    FocusLine();
}

void CMatrixDlg::OnEditMacro() {
    RunMacroEditor(m_macroCount);
    FocusLine();
}
