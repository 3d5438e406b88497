#pragma once
// The bot's database file: opening it (or creating a working default one when it is missing),
// refusing a corrupt, foreign or read-only file without touching it, each table by key (Rows) and,
// for the administration window's record navigation, each table's cursor (Table).

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include "bot/store/connectionguard.h"
#include "bot/store/rows.h"
#include "bot/store/table.h"

namespace mervok::store {

class SettingsIni;

// A PostgreSQL server the bot keeps its tables in instead of the embedded file. The password is
// never given here: it comes from a file only its owner may read, or, without one, from the
// standard PostgreSQL password file that the client library reads itself.
struct ServerConnection
{
    QString host; // a host name or address, or a folder holding the server's Unix socket
    int port = 5432;
    QString database;
    QString user;
    QString passwordFile;

    // The server the settings' [Database] section names; none when the bot keeps the embedded
    // file. A relative password file is found in the data folder.
    static std::optional<ServerConnection> fromSettings(const SettingsIni &settings, const QString &dataDir);

    // Where the connection goes, for the operator's messages (never the password).
    QString displayName() const;
    // The password from passwordFile; empty when none is set. A file others may read is refused
    // with a message for the operator.
    bool readPassword(QString *password, QString *error) const;
};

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
    // Opens the bot's tables on a PostgreSQL server; a database holding none of them gets the
    // seven tables and the working defaults a new file gets (or, without createTables, is refused).
    bool open(const ServerConnection &server, QString *error = nullptr, bool createTables = true);
    void close();
    // False also while the connection to a server is lost.
    bool isOpen() const { return m_db.isOpen() && !(m_guard && m_guard->lost()); }
    bool createdNew() const { return m_createdNew; }
    QString path() const { return m_path; }
    // The server the tables are on; none for the embedded file.
    const std::optional<ServerConnection> &server() const { return m_server; }

    // The connection itself, for tests and tools that look at the file as SQL. The bot's own code
    // outside the store never uses it (the build refuses Qt Sql includes there).
    QSqlDatabase connection() const { return m_db; }

    // One of the seven tables by key (whether or not it opened).
    Rows &rows(TableId table);
    // The same by name, in any letter case; null for another name.
    Rows *rows(const QString &name);
    // The cursor of one of the seven tables (whether or not it opened); null for another name.
    Table *table(const QString &name);

    // Opens the tables in start-up order, each on its own; a table that fails stays closed and
    // failed(table name, operator text) is told. A table that lacks a column the bot needs opens,
    // is told as failed with the table and the column named, and is listed by schemaProblems().
    // Returns how many opened.
    int openTables(const std::function<void(const QString &, const QString &)> &failed);
    // Closes one table (both views of it), as a failed open leaves it.
    void closeTable(TableId table);
    void closeTable(const QString &name);
    // Opens one table again (both views of it); false with the engine's message.
    bool reopenTable(TableId table, QString *error = nullptr);
    // Adds a column the operator chose to an open table.
    bool addColumn(TableId table, const QString &name, ColumnType type, int width = 255, QString *error = nullptr);

    // The operator's text for each table of the last openTables() that lacks columns the bot needs.
    QStringList schemaProblems() const { return m_schemaProblems; }
    static QString missingColumnsText(const QString &table, const QStringList &columns);

    // The operator's text for a table that could not be opened.
    static QString openFailureText(const QString &table, const QString &engineMessage);

    // Groups many writes into one transaction (used by start-up passes over all rows).
    bool transaction();
    bool commit();
    bool rollback();

    // The names of the tables the file holds (the seven and any others).
    QStringList tableNames() const;

    // Set by a start-up upgrade that went through; the first self-check after it reads and clears it.
    bool upgraded() const { return m_upgraded; }
    void setUpgraded(bool on) { m_upgraded = on; }

    // What happens when a server's connection is lost and comes back (kept across open()); the
    // embedded file never loses its connection.
    void setConnectionEvents(ConnectionGuard::Events events);
    // The server connection's guard; null on the embedded file.
    ConnectionGuard *connectionGuard() const { return m_guard.get(); }

    // The bot's clock, for the dates a new database is created with; unset: the wall clock.
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }

private:
    void makeViews();
    bool reconnectServer(QString *why);
    static QString checkExisting(const QString &path);
    static QString checkAccess(const QString &path);

    QSqlDatabase m_db;
    QString m_connectionName;
    QString m_path;
    bool m_createdNew = false;
    bool m_upgraded = false;
    std::function<QDateTime()> m_now;
    ConnectionGuard::Events m_connectionEvents;
    std::optional<ServerConnection> m_server;
    std::shared_ptr<ConnectionGuard> m_guard;
    std::map<QString, std::unique_ptr<Table>> m_tables;
    std::vector<std::unique_ptr<Rows>> m_rows; // by TableId
    QStringList m_schemaProblems;
    std::array<quint64, 7> m_writeCounts{};
};

} // namespace mervok::store
