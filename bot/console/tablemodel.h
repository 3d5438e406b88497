#pragma once
// A database table as an editable grid model: rows in the table's natural order (optionally
// through a parameterised filter), every edit written straight into the table's row.

#include <QAbstractTableModel>
#include <QList>
#include <QVariantList>

#include "bot/store/rows.h"

namespace mervok::store {
class Database;
class Table;
} // namespace mervok::store

namespace mervok::console {

class TableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    TableModel(store::Database &db, const QString &table, QObject *parent = nullptr);

    store::Table *table() const;
    QStringList columnNames() const { return m_columns; }
    int columnOf(const QString &column) const;
    qint64 rowIdAt(int row) const;
    int rowOf(qint64 rowId) const;

    // Reads the rows again: after the engine or an action changed the table.
    void refresh();

    // Shows only the rows the expression matches (the tables' filter language, bound values); an
    // expression that does not parse is refused and the grid stays as it was.
    bool setFilter(const QString &expression, QString *error = nullptr);
    void clearFilter();
    bool isFiltered() const { return m_filtered; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    bool isYesNo(int column) const;

    store::Database &m_db;
    QString m_tableName;
    QStringList m_columns;
    QList<bool> m_yesNo;
    store::Condition m_filter;
    bool m_filtered = false;
    // What the grid shows now; read again by refresh(), never written except through the table.
    QList<qint64> m_rowIds;
    QList<QVariantList> m_rows;
};

} // namespace mervok::console
