#include "tablemodel.h"

#include "bot/store/database.h"
#include "bot/store/schema.h"
#include "bot/store/table.h"

namespace mervok::console {

TableModel::TableModel(store::Database &db, const QString &table, QObject *parent)
    : QAbstractTableModel(parent)
    , m_db(db)
    , m_tableName(table)
{
    refresh();
}

store::Table *TableModel::table() const
{
    return m_db.table(m_tableName);
}

int TableModel::columnOf(const QString &column) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

qint64 TableModel::rowIdAt(int row) const
{
    return row >= 0 && row < m_rowIds.size() ? m_rowIds.at(row) : 0;
}

int TableModel::rowOf(qint64 rowId) const
{
    return int(m_rowIds.indexOf(rowId));
}

void TableModel::refresh()
{
    beginResetModel();
    m_columns.clear();
    m_yesNo.clear();
    m_rowIds.clear();
    m_rows.clear();
    store::Table *t = table();
    store::Rows *rows = m_db.rows(m_tableName);
    if (t && t->isOpen() && rows && rows->isOpen()) {
        for (const auto &c : rows->columns()) {
            m_columns << c.name;
            m_yesNo << (c.type == store::ColumnType::YesNo);
        }
        // The rows are read as values, by the store: showing the grid never moves the table's cursor.
        rows->forEach({m_filter, {}, {}, false, 0}, [this](const store::Row &row) {
            m_rowIds << row.id().toInteger();
            m_rows << row.values();
            return true;
        });
    }
    endResetModel();
}

bool TableModel::setFilter(const QString &expression, QString *error)
{
    store::Table *t = table();
    if (!t || !t->isOpen()) {
        if (error)
            *error = QStringLiteral("table is not open");
        return false;
    }
    auto parsed = store::Condition::expression(
        expression, [t](const QString &c) { return t->columnName(c); }, error);
    if (!parsed)
        return false;
    m_filter = *parsed;
    m_filtered = !expression.trimmed().isEmpty() && !m_filter.isEmpty();
    refresh();
    return true;
}

void TableModel::clearFilter()
{
    m_filter = {};
    m_filtered = false;
    refresh();
}

int TableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

bool TableModel::isYesNo(int column) const
{
    return column >= 0 && column < m_yesNo.size() && m_yesNo.at(column);
}

QVariant TableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_columns.size())
        return {};
    const QVariant v = m_rows.at(index.row()).at(index.column());
    if (isYesNo(index.column())) {
        if (role == Qt::CheckStateRole)
            return v.toInt() != 0 ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return v;
    return {};
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_columns.size() ? QVariant(m_columns.at(section)) : QVariant();
    return section + 1;
}

bool TableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return false;
    QVariant stored = value;
    if (isYesNo(index.column())) {
        if (role != Qt::CheckStateRole)
            return false;
        stored = value.toInt() == Qt::Checked ? 1 : 0;
    } else if (role != Qt::EditRole) {
        return false;
    }
    store::Table *t = table();
    if (!t || !t->isOpen())
        return false;
    // The table's cursor is put back where the engine left it.
    const qint64 keep = t->currentRowId();
    bool ok = t->setCurrentRowId(m_rowIds.at(index.row())) && t->setValue(m_columns.at(index.column()), stored);
    if (ok)
        m_rows[index.row()][index.column()] = t->value(m_columns.at(index.column()));
    if (keep)
        t->setCurrentRowId(keep);
    if (ok)
        emit dataChanged(index, index);
    return ok;
}

Qt::ItemFlags TableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    f |= isYesNo(index.column()) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

} // namespace mervok::console
