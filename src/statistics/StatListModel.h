#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <functional>

#include "statistics/StatList.h"

// The statistics list as the list control shows it: the rows are read from the list's own
// storage when they are drawn, so a row costs the window nothing beyond what the list keeps.
// Every change of the list goes through one of the calls below, which tell the view.
class CStatListModel : public QAbstractTableModel {
public:
    CStatListModel(const CStatList& list, QStringList titles, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // change() alters the list as the call's name says.
    void InsertRow(int row, const std::function<void()>& change);
    void RemoveRow(int row, const std::function<void()>& change);
    void ChangeRow(int row, const std::function<void()>& change);
    void ChangeAll(const std::function<void()>& change);

    // A cell's text as the list shows it.
    QString CellText(int row, int column) const;

private:
    const CStatList& m_list;
    QStringList m_titles;
};
