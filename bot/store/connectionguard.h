#pragma once
// The connection to a database server can go away while the bot runs (the server restarts, the
// network drops). The guard notices it after a failed statement, says so once, has the store
// reconnect after a growing delay, and meanwhile lets every operation fail at once. Inside a
// strict scope (one message being processed) such a failure throws ConnectionLost, so the message
// ends as a whole instead of going on with reads that came back empty - a registered user must
// not be told he is a stranger because the server was down.
// The embedded file has no connection to lose: its store never has a guard.

#include <functional>
#include <memory>
#include <stdexcept>

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

namespace mervok::store {

class ConnectionLost : public std::runtime_error
{
public:
    ConnectionLost() : std::runtime_error("the connection to the database server was lost") {}
};

// Held by a shared pointer: a planned attempt outlives nothing it refers to.
class ConnectionGuard : public std::enable_shared_from_this<ConnectionGuard>
{
public:
    struct Events
    {
        std::function<void(const QString &text)> lost;     // once per outage, for the operator
        std::function<void(const QString &text)> restored; // when the store works again
        std::function<void(const QString &text)> attempt;  // a reconnection that failed
        // Runs fn after delayMs on the bot's clock; unset: no automatic reconnection.
        std::function<void(qint64 delayMs, std::function<void()> fn)> schedule;
    };

    // reconnect opens the connection again and reopens the tables; false with the reason.
    ConnectionGuard(QString serverName, std::function<bool(QString *why)> reconnect);

    void setEvents(Events events) { m_events = std::move(events); }

    bool lost() const { return m_lost; }

    // A statement on db failed with error: when the connection is gone the outage begins. Throws
    // ConnectionLost inside a strict scope when the connection is gone.
    void statementFailed(const QSqlDatabase &db, const QSqlError &error);
    // An operation was asked for while the connection is gone: throws inside a strict scope.
    void refuse() const;

    // Tries the connection again now; true when it is back (or was never lost).
    bool reconnectNow();

    // The delays between attempts: 5 s, doubled after each failure, at most a minute.
    static qint64 delayAfter(int failedAttempts);

    class StrictScope
    {
    public:
        explicit StrictScope(ConnectionGuard *guard) : m_guard(guard)
        {
            if (m_guard)
                ++m_guard->m_strict;
        }
        ~StrictScope()
        {
            if (m_guard)
                --m_guard->m_strict;
        }
        StrictScope(const StrictScope &) = delete;
        StrictScope &operator=(const StrictScope &) = delete;

    private:
        ConnectionGuard *m_guard;
    };

private:
    void planAttempt();

    QString m_serverName;
    std::function<bool(QString *)> m_reconnect;
    Events m_events;
    bool m_lost = false;
    bool m_planned = false;
    int m_failedAttempts = 0;
    int m_strict = 0;
};

} // namespace mervok::store
