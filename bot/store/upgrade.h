#pragma once
// Bringing an older database file up to the columns the bot declares: every table that lacks
// declared columns gains them with their declared types, one transaction per table, so a failed
// or interrupted upgrade leaves each table as it was. Runs on an open connection before the
// tables are opened (Rows reads a table's columns when it opens).

#include <functional>

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "bot/store/columns.h"

namespace mervok::store {

class Database;
class Dialect;

// What an upgrade shows and records while it runs; every member may be left empty.
struct UpgradeObserver
{
    std::function<void(const QString &)> tableLine;  // "Обновление таблицы ..."
    std::function<void(const QString &)> columnLine; // "Добавление поля ..."
    std::function<void(int position, int maximum)> progress;
    std::function<void(const QString &)> eventLog;
    std::function<void(const QString &table, const QString &text)> error;
};

class DatabaseUpgrade
{
public:
    DatabaseUpgrade(Database &db, UpgradeObserver observer = {});

    // Every table in start-up order; stops at the first table that cannot be upgraded (that table
    // stays as it was, and so do the ones after it). On success the database is marked upgraded.
    bool upgradeDatabase();
    // One table. A table the file does not hold is left to the opening of the tables, which
    // reports it: there is nothing to upgrade. Columns the table has beyond the declared ones
    // (the operator's own) are kept. Declared columns are matched by name, in any letter case,
    // as the engine matches them; a declared column missing anywhere is appended at the end.
    bool upgradeTable(TableId table);

    // The columns the last upgradeDatabase()/upgradeTable() added, as "Table.Column".
    QStringList added() const { return m_added; }
    QString lastError() const { return m_lastError; }

    // The value an empty field of a column of this type is filled with after an upgrade.
    static QVariant emptyValue(ColumnType type, const QDateTime &now);
    // The declared SQL type a column of the type is appended with.
    static QString addedColumnType(const Dialect &dialect, ColumnType type);

private:
    bool addMissingColumn(const QString &catalogName, const QString &column, ColumnType type);

    Database &m_db;
    UpgradeObserver m_observer;
    QStringList m_added;
    QString m_lastError;
};

// Fills the empty fields (NULL or '') of every declared column of a table with emptyValue():
// what the self-check does after an upgrade when the operator asked for it. Returns the number of
// fields filled; errors leave the fields empty.
int fillEmptyValues(Database &db, TableId table, const QDateTime &now);

} // namespace mervok::store
