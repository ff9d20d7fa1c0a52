/*
 * Fills two drop-down lists with the sizes 1 to MAX_MATRIX_DIM, preselects the opener's m_rows and
 * m_cols, and writes the chosen sizes back to those fields when OK is pressed.
 */
#include "matrix/MatrixSizeDlg.h"

#include <QComboBox>

#include "matrix/MatrixValue.h"

namespace {

ControlTable SizeControls() {
    return {
        {-1, CtrlKind::Static, "Rows", 8, 10, 50, 14},
        {CMatrixSizeDlg::kRows, CtrlKind::ComboBox, "", 60, 8, 50, 120},
        {-1, CtrlKind::Static, "Columns", 8, 32, 50, 14},
        {CMatrixSizeDlg::kCols, CtrlKind::ComboBox, "", 60, 30, 50, 120},
        {CMatrixSizeDlg::kOk, CtrlKind::DefPushButton, "OK", 120, 8, 44, 18},
        {CMatrixSizeDlg::kCancel, CtrlKind::PushButton, "Cancel", 120, 30, 44, 18},
    };
}

}  // namespace

CMatrixSizeDlg::CMatrixSizeDlg(IHost& host, const CLogicalScreen& screen, QWidget* parent)
    : CDialogBase(SizeControls(), "Select Matrix Size", host, screen, parent) {
    SetLogicalSize(172, 56);
    // OK goes through OnOk because the fields must be set before accept; Cancel rejects without
    // touching them.
    OnCommand(kOk, [this] { OnOk(); });
    OnCommand(kCancel, [this] { reject(); });
}

void CMatrixSizeDlg::OnInitDialog() {
    for (auto [id, selected] : {std::pair{kRows, m_rows}, std::pair{kCols, m_cols}}) {
        auto* list = ControlAs<QComboBox>(id);
        list->clear();
        for (int i = 1; i <= MAX_MATRIX_DIM; ++i) {
            list->addItem(QString::number(i));
        }
        // List positions start at 0 and sizes at 1: size 3 is position 2, and OnOk adds the 1
        // back.
        list->setCurrentIndex(selected - 1);
    }
}

void CMatrixSizeDlg::OnOk() {
    m_rows = ControlAs<QComboBox>(kRows)->currentIndex() + 1;
    m_cols = ControlAs<QComboBox>(kCols)->currentIndex() + 1;
    accept();
}
