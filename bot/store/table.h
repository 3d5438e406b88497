#pragma once
// One table of the bot's database seen through a cursor, for the administration window's record
// navigation (first, next, a 1-based row number, sort, filter) and its data-bound controls. Feature
// code never moves it: features reach rows by key through Rows.

#include <optional>

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVector>

#include "bot/store/filterexpression.h"
#include "bot/store/rows.h"
#include "bot/store/schema.h"

namespace mervok::store {

class Table
{
public:
    Table(const QSqlDatabase &db, const QString &name, quint64 *writes = nullptr);

    QString name() const { return m_name; }

    // Opening reads the table's catalogue and puts the cursor on the first row.
    bool open(QString *error = nullptr);
    void close();
    bool isOpen() const { return m_open; }

    // Navigation over the rows of the current view (filter and sort applied; natural order otherwise).
    int recordCount();
    bool first();
    bool next();
    bool prior();
    bool last();
    bool eof() const { return m_current == 0; }
    // 1-based; 0 when there is no current row.
    int rowNumber();
    bool setRowNumber(int number);
    qint64 currentRowId() const { return m_current; }
    RowId currentId() const { return RowId(m_current); }
    bool setCurrentRowId(qint64 rowId);

    // The first row of the view whose column equals value becomes current; false when there is none
    // (the cursor then stays where it was).
    bool locate(const QString &column, const QVariant &value);
    // One column of the first row whose keyColumn equals key; the cursor does not move.
    QVariant lookup(const QString &keyColumn, const QVariant &key, const QString &resultColumn);

    // Reads of the current row. An unknown column or no current row gives an invalid value.
    QVariant value(const QString &column);
    QString text(const QString &column);
    qlonglong integer(const QString &column, qlonglong fallback = 0);
    bool boolean(const QString &column);
    bool hasColumn(const QString &column) const { return !columnName(column).isEmpty(); }

    // Writes go to the database at once; edit and post are kept for callers written in that style.
    bool setValue(const QString &column, const QVariant &value);
    void edit() {}
    bool post() { return m_open; }

    // A new row at the end of the natural order, filled from values (column name -> value); it becomes
    // the current row. insert does the same: rows have no position other than their order of arrival.
    bool append(const QVariantHash &values = {});
    bool insert(const QVariantHash &values = {}) { return append(values); }
    // Deletes the current row; the next row (or the new last one) becomes current.
    bool remove();

    // Ascending by one column for navigation; an empty name restores the natural order.
    bool setSort(const QString &column);
    QString sort() const { return m_sortColumn; }
    // The expression language of FilterExpression; refused expressions leave the view unchanged.
    bool setFilter(const QString &expression, QString *error = nullptr);
    void clearFilter();
    bool isFiltered() const { return !m_filter.where.isEmpty(); }

    QList<ColumnInfo> columns() const { return m_columns; }
    bool addColumn(const QString &name, ColumnType type, int width = 255, QString *error = nullptr);

    // The table's spelling of a column written in any letter case; empty when unknown.
    QString columnName(const QString &column) const;

    QString lastError() const { return m_lastError; }

    // Drops cached positions and the current row's values after someone else changed the rows
    // (raw SQL on the same file); forgetRow drops only the values.
    void refresh();
    // Drops the prepared statements, which belong to a connection that was closed.
    void forgetStatements()
    {
        m_statements.clear();
        refresh();
    }
    void forgetRow();

private:
    QSqlQuery *prepared(const QString &sql);
    bool exec(QSqlQuery *q);
    QString viewWhere(const QString &extra = {}) const;
    QString viewOrder() const;
    const QVector<qint64> &rowIds();
    bool loadRow();
    bool readCatalogue(QString *error);
    QString selectList() const;

    QSqlDatabase m_db;
    QString m_name;
    QString m_quotedName;
    bool m_open = false;
    QList<ColumnInfo> m_columns;
    QHash<QString, int> m_columnIndex; // lower-case name -> position
    QString m_sortColumn;
    FilterSql m_filter;
    qint64 m_current = 0; // rowid of the current row; 0 = none
    std::optional<QVector<qint64>> m_rowIds;
    int m_rowIndex = -1; // index of m_current in m_rowIds when known
    bool m_rowLoaded = false;
    QVariantList m_row;
    QHash<QString, QSqlQuery> m_statements;
    QString m_lastError;
    quint64 *m_writes = nullptr;
    quint64 m_loadedAt = 0; // write count when m_row was read
    quint64 m_idsAt = 0;    // write count when m_rowIds was read
    QString m_order;        // the engine's ordering column (see dialect.h)
    bool m_postgres = false;
};

} // namespace mervok::store
