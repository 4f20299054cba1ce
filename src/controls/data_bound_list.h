#pragma once

#include "store/record_row.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QListView>
#include <vector>

namespace controls {

class DataControl;

// The rows of a data-bound list: a copy of the record set's keys and dates, taken when the
// list is (re)loaded, so that a list not re-read keeps showing what it showed.
class DateRowsModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setRows(std::vector<store::RecordRow> rows);
    const store::RecordRow &row(int index) const { return m_rows.at(size_t(index)); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    std::vector<store::RecordRow> m_rows;
};

// A list of the data control's records showing their "Entry Date"; it writes nothing back.
// A click or Enter on a row chooses it: RowChosen follows, and ChosenRowBookmark names it.
class DataBoundList : public QListView
{
    Q_OBJECT
public:
    DataBoundList(QWidget *parent, DataControl &source);

    // Re-reads the rows from the data control's record set.
    void ReloadList();
    QByteArray ChosenRowBookmark() const { return m_chosen; }

    // Chooses the row as a click would.
    void chooseRow(int row);

signals:
    void RowChosen();

private:
    DataControl &m_source;
    DateRowsModel m_model;
    QByteArray m_chosen;
};

} // namespace controls
