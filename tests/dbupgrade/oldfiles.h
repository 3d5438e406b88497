#pragma once
// Database files as older versions of the bot left them: a new file with rows in every table,
// then tables rebuilt without some of their columns.

#include <QDir>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include "bot/store/database.h"
#include "bot/store/schema.h"

namespace oldfiles {

using namespace mervok::store;

struct FileColumn
{
    QString name;
    QString type;
};

inline QList<FileColumn> tableInfo(const QSqlDatabase &db, const QString &table)
{
    QList<FileColumn> columns;
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(Schema::quoted(table)));
    while (q.next())
        columns.append({q.value(1).toString(), q.value(2).toString()});
    return columns;
}

inline QStringList names(const QList<FileColumn> &columns)
{
    QStringList out;
    for (const FileColumn &c : columns)
        out.append(c.name);
    return out;
}

// Every row's values of the given columns, in rowid order, as text.
inline QList<QStringList> contents(const QSqlDatabase &db, const QString &table, const QStringList &columns)
{
    QStringList quoted;
    for (const QString &c : columns)
        quoted.append(Schema::quoted(c));
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(quoted.join(u','), Schema::quoted(table))))
        qWarning() << q.lastError().text();
    QList<QStringList> rows;
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < columns.size(); ++i)
            row.append(q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        rows.append(row);
    }
    return rows;
}

// Fills every table of a new file with rows whose every field has a value of its type.
inline void addRows(const QSqlDatabase &db, int count)
{
    QSqlDatabase conn = db;
    conn.transaction();
    for (const TableDef &def : Schema::tables()) {
        QStringList cols, marks;
        for (const ColumnDef &c : def.columns) {
            if (c.type == ColumnType::AutoNumber)
                continue;
            cols.append(Schema::quoted(c.name));
            marks.append(QStringLiteral("?"));
        }
        QSqlQuery q(conn);
        q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Schema::quoted(def.name), cols.join(u','), marks.join(u',')));
        for (int r = 0; r < count; ++r) {
            int i = 0;
            for (const ColumnDef &c : def.columns) {
                if (c.type == ColumnType::AutoNumber)
                    continue;
                switch (c.type) {
                case ColumnType::Integer: q.bindValue(i, 1000 + r); break;
                case ColumnType::YesNo: q.bindValue(i, r % 2); break;
                case ColumnType::DateTime: q.bindValue(i, QStringLiteral("2020-01-%1T10:00:00").arg(1 + r % 28, 2, 10, QChar(u'0'))); break;
                default: q.bindValue(i, QStringLiteral("%1 %2 №%3").arg(def.name, c.name).arg(r)); break;
                }
                ++i;
            }
            if (!q.exec())
                qWarning() << def.name << q.lastError().text();
        }
    }
    conn.commit();
}

// Rebuilds a table without the given columns, with the rest in their order and declared types:
// the table as an older version of the bot made it.
inline bool dropColumns(const QSqlDatabase &db, const QString &table, const QStringList &drop)
{
    QStringList defs, keep;
    for (const FileColumn &c : tableInfo(db, table)) {
        if (drop.contains(c.name))
            continue;
        QString type = c.type;
        if (type.startsWith(u"INTEGER") && Schema::table(table)->columns.value(0).name == c.name
            && Schema::table(table)->columns.value(0).type == ColumnType::AutoNumber)
            type = QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        defs.append(Schema::quoted(c.name) + u' ' + type);
        keep.append(Schema::quoted(c.name));
    }
    QSqlQuery q(db);
    const QString old = Schema::quoted(table + QStringLiteral("_old"));
    return q.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(Schema::quoted(table), old))
           && q.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(Schema::quoted(table), defs.join(u',')))
           && q.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(Schema::quoted(table), keep.join(u','), old))
           && q.exec(QStringLiteral("DROP TABLE %1").arg(old));
}

inline QStringList lastColumns(const QString &table, int n)
{
    QStringList out;
    const auto &columns = Schema::table(table)->columns;
    for (qsizetype i = columns.size() - n; i < columns.size(); ++i)
        out.append(columns.at(i).name);
    return out;
}

// A new database file with rows in every table; its column types are what an upgrade must give.
inline QString makeNewFile(const QString &dir, int rows, QMap<QString, QList<FileColumn>> *newTypes = nullptr)
{
    const QString path = QDir(dir).filePath(Database::fileName());
    Database db;
    if (!db.open(path))
        return {};
    addRows(db.connection(), rows);
    if (newTypes) {
        for (const TableDef &def : Schema::tables())
            (*newTypes)[def.name] = tableInfo(db.connection(), def.name);
    }
    return path;
}

} // namespace oldfiles
