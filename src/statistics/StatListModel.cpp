/*
 * Presents a statistics list to a Qt view without copying it: cells are turned into strings when
 * the view asks for them. Changes are passed in as functions and run between the notifications Qt
 * expects, so the view's idea of the rows matches the list before and after.
 */
#include "statistics/StatListModel.h"

#include <utility>

namespace {

QString Latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// The list is held by reference, so it must outlive the model.
CStatListModel::CStatListModel(const CStatList& list, QStringList titles, QObject* parent)
    : QAbstractTableModel(parent), m_list(list), m_titles(std::move(titles)) {}

// A valid parent means a cell, and cells of a table have no children.
int CStatListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_list.Size());
}

int CStatListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_list.Variables() + 1;
}

QString CStatListModel::CellText(int row, int column) const {
    const StatRowView r = m_list.Row(static_cast<size_t>(row));
    if (column == StatColumn::kX) {
        return Latin1(r.x);
    }
    // Column 1 is Y in a two-variable list but Count in a one-variable list.
    if (column == StatColumn::kY && m_list.Variables() == 2) {
        return Latin1(r.y);
    }
    return QString::number(r.count);
}

QVariant CStatListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) {
        return {};
    }
    return CellText(index.row(), index.column());
}

QVariant CStatListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section >= m_titles.size()) {
        return {};
    }
    return m_titles[section];
}

// The change must insert exactly one row, at this index, because the view has been told so before
// it runs.
void CStatListModel::InsertRow(int row, const std::function<void()>& change) {
    beginInsertRows(QModelIndex(), row, row);
    change();
    endInsertRows();
}

void CStatListModel::RemoveRow(int row, const std::function<void()>& change) {
    beginRemoveRows(QModelIndex(), row, row);
    change();
    endRemoveRows();
}

void CStatListModel::ChangeRow(int row, const std::function<void()>& change) {
    change();
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// For changes that move or replace many rows, such as a sort. The reset makes views drop their
// selection and current cell.
void CStatListModel::ChangeAll(const std::function<void()>& change) {
    beginResetModel();
    change();
    endResetModel();
}
