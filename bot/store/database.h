#pragma once
// The bot's database file: opening it (or creating a working default one when it is missing),
// refusing a corrupt or foreign file without touching it, and the cursor of each of its tables.

#include <functional>
#include <map>
#include <memory>

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include "bot/store/table.h"

namespace mervok::store {

class Database
{
public:
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    static QString fileName() { return QStringLiteral("DB1.sqlite"); }

    // Opens the file; when it does not exist a default database is created first. A file that is
    // not a readable SQLite database, or holds none of the bot's tables, is refused with a message
    // for the operator and left exactly as it was.
    bool open(const QString &path, QString *error = nullptr);
    void close();
    bool isOpen() const { return m_db.isOpen(); }
    bool createdNew() const { return m_createdNew; }
    QString path() const { return m_path; }

    QSqlDatabase connection() const { return m_db; }

    // The cursor of one of the seven tables (whether or not it opened); null for another name.
    Table *table(const QString &name);

    // Opens the tables in start-up order, each on its own; a table that fails stays closed and
    // failed(table name, operator text) is told. Returns how many opened.
    int openTables(const std::function<void(const QString &, const QString &)> &failed);

    // The operator's text for a table that could not be opened.
    static QString openFailureText(const QString &table, const QString &engineMessage);

    // Groups many writes into one transaction (used by start-up passes over all rows).
    bool transaction();
    bool commit();

    // The bot's clock, for the dates a new database is created with; unset: the wall clock.
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }

private:
    static QString checkExisting(const QString &path);

    QSqlDatabase m_db;
    QString m_connectionName;
    QString m_path;
    bool m_createdNew = false;
    std::function<QDateTime()> m_now;
    std::map<QString, std::unique_ptr<Table>> m_tables;
};

} // namespace mervok::store
