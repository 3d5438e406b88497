#pragma once
// The seven tables of the bot's database: every column in its order with its storage type,
// the single source for creating a database and for checking one that is opened.

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "bot/store/columns.h"

namespace mervok::store {

struct ColumnDef
{
    QString name;
    ColumnType type = ColumnType::Text;
};

struct TableDef
{
    QString name;
    QList<ColumnDef> columns;
    QStringList indexedColumns; // columns rows are found by
    TableId id = TableId::Users;
};

class Schema
{
public:
    // Tables in the order the bot opens them at start-up.
    static const QList<TableDef> &tables();
    static const TableDef *table(const QString &name);
    static const TableDef &table(TableId id);

    // A declared column named at run time (from a command list, a repair link, ...), in any letter
    // case. column() reports a name that is not declared loudly (see names.h) and gives an invalid
    // Column; findColumn() is for names an operator typed, which may well be unknown.
    static Column column(TableId table, const QString &name);
    static std::optional<Column> findColumn(TableId table, const QString &name);

    // The SQL type a column type is stored as.
    static QString sqlType(ColumnType type);
    // The column type a declared SQL type reads back as (for listing columns).
    static ColumnType typeFromSql(const QString &declared, bool autoIncrement);

    static QStringList createStatements(const TableDef &table);

    // Identifier quoting for names that come from the schema or from the database's own catalogue.
    static QString quoted(const QString &identifier);

    // The 23 rights columns shared by Users and Groups.
    static const QStringList &rightsColumns();
};

} // namespace mervok::store
