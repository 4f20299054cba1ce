/*
 * Shows the "Entry Date" of each row copied from the data control's record set, refilling the copy
 * whenever the control opens a new record set. A click or Enter on a row turns that row's key into
 * a bookmark held in m_chosen and then emits RowChosen. Rows are indexed into the model's own
 * copy, so a chosen row stays the one shown even when the record set has changed since the list
 * was loaded.
 */
#include "data_bound_list.h"

#include "data_control.h"

#include "store/bookmark.h"

namespace controls {

void DateRowsModel::setRows(std::vector<store::RecordRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int DateRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant DateRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return QString::fromStdString(m_rows.at(size_t(index.row())).date);
}

DataBoundList::DataBoundList(QWidget *parent, DataControl &source)
    : QListView(parent)
    , m_source(source)
    , m_model(this)
{
    setObjectName(QStringLiteral("DBList1"));
    setModel(&m_model);
    setUniformItemSizes(true); // keeps a list of many thousand dates instant
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListView::clicked, this,
            [this](const QModelIndex &index) { chooseRow(index.row()); });
    connect(this, &QListView::activated, this,
            [this](const QModelIndex &index) { chooseRow(index.row()); });
    connect(&m_source, &DataControl::recordsetOpened, this, &DataBoundList::ReloadList);
}

void DataBoundList::ReloadList()
{
    // A closed control gives an empty list instead of calling Recordset(), which would raise
    // ObjectNotSet.
    m_model.setRows(m_source.isOpen() ? m_source.Recordset().records().rows()
                                      : std::vector<store::RecordRow>());
}

void DataBoundList::chooseRow(int row)
{
    // A row outside the copy, such as -1 from an invalid index, is ignored rather than reaching
    // row(), whose at() would throw.
    if (row < 0 || row >= m_model.rowCount())
        return;
    const std::string bookmark = store::bookmarkForKey(m_model.row(row).key);
    m_chosen = QByteArray(bookmark.data(), static_cast<qsizetype>(bookmark.size()));
    emit RowChosen();
}

} // namespace controls
