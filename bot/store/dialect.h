#pragma once
// What differs between the SQL engines the store runs on: the embedded SQLite file and a
// PostgreSQL server. Everything engine-specific in the store goes through here; the rest of the
// store writes portable SQL.
//
// Natural order: SQLite keeps it in the rowid. PostgreSQL has no such thing, so every table there
// carries a hidden BIGSERIAL column that is never listed as one of the table's columns.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "bot/store/columns.h"

namespace mervok::store {

struct TableDef;

class Dialect
{
public:
    enum class Engine { Sqlite, Postgres };

    explicit Dialect(const QSqlDatabase &db);
    explicit Dialect(Engine engine) : m_engine(engine) {}

    Engine engine() const { return m_engine; }
    bool isPostgres() const { return m_engine == Engine::Postgres; }

    static QString driverName(Engine engine);

    // The (quoted where needed) column that holds the natural order and a row's identity.
    QString orderColumn() const;
    // The hidden column's own name on engines that have one; empty on SQLite.
    static QString hiddenOrderColumn() { return QStringLiteral("mervok_order"); }

    // The type a column is declared with when a table is created or a column added.
    QString declaredType(ColumnType type, int width = 255) const;

    // Statements that create one of the bot's tables with its indexes on this engine.
    QStringList createStatements(const TableDef &table) const;
    // Statements run once before any table is created (types the tables use).
    QStringList preambleStatements() const;

    struct CatalogueColumn
    {
        QString name;
        ColumnType type = ColumnType::Text;
    };
    // The columns of a table as the engine's catalogue lists them, in their order, without the
    // hidden ordering column. False with the engine's message when the query fails; an empty list
    // means there is no such table.
    bool readColumns(const QSqlDatabase &db, const QString &table, QList<CatalogueColumn> *columns,
                     QString *error) const;

    // A value as this engine can hold it: the server's text has no NUL character, which becomes
    // the replacement character there (the file keeps it).
    QVariant storable(const QVariant &value) const;

    // The SQL test of an empty field (NULL, or the empty text) of a quoted column of the type. The
    // file may hold an empty text in any column (older files do); the server only in text columns.
    QString emptyTest(const QString &quotedColumn, ColumnType type) const;

    // Appended to an INSERT so that insertedId() can read the new row's identity.
    QString insertSuffix() const;
    // The identity of the row the last executed INSERT (with insertSuffix()) made.
    qint64 insertedId(QSqlQuery &query) const;

    // After rows were written with their own numbers in a counter column, new rows go on numbering
    // after the largest (PostgreSQL's identity columns do not follow explicit values by themselves).
    bool followExplicitIds(const QSqlDatabase &db, const TableDef &table, QString *error) const;

    // The function that lowers a text in every alphabet (SQLite's own lower() knows only Latin
    // letters; the store gives each SQLite connection one that does, registerTextFunctions).
    QString lowerFunction() const;
    // The 1-based position of needle in haystack, 0 when it is not in it.
    QString positionSql(const QString &haystack, const QString &needle) const;
    // Adds the store's own SQL functions to an open SQLite connection; false when the driver's
    // handle is not one it can use.
    static bool registerTextFunctions(const QSqlDatabase &db);

    // The names of the tables the database holds.
    QStringList tableNames(const QSqlDatabase &db) const;

private:
    Engine m_engine = Engine::Sqlite;
};

} // namespace mervok::store
