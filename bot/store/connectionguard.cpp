#include "bot/store/connectionguard.h"

#include <algorithm>

#include <QSqlQuery>

namespace mervok::store {

namespace {

// SQLSTATE classes of a connection that is gone: connection exceptions and the server shutting
// down or crashing. A failure without any state came from the client library itself: it could not
// talk to the server.
bool connectionState(const QString &state)
{
    return state.isEmpty() || state.startsWith(u"08") || state.startsWith(u"57P");
}

} // namespace

ConnectionGuard::ConnectionGuard(QString serverName, std::function<bool(QString *why)> reconnect)
    : m_serverName(std::move(serverName)), m_reconnect(std::move(reconnect))
{
}

qint64 ConnectionGuard::delayAfter(int failedAttempts)
{
    return std::min<qint64>(qint64(5000) << std::clamp(failedAttempts, 0, 4), 60000);
}

void ConnectionGuard::statementFailed(const QSqlDatabase &db, const QSqlError &error)
{
    if (!m_lost) {
        if (!connectionState(error.nativeErrorCode()))
            return; // the statement's own fault (a constraint, a type, an aborted transaction)
        // The statement's error alone does not tell a dead connection from a refused statement
        // without a state; a trivial statement does.
        QSqlQuery probe(db);
        if (probe.exec(QStringLiteral("SELECT 1")) || !connectionState(probe.lastError().nativeErrorCode()))
            return;
        m_lost = true;
        m_failedAttempts = 0;
        const QString why = error.text().simplified();
        if (m_events.lost)
            m_events.lost(QStringLiteral("Потеряно соединение с базой данных %1 (%2). Повторное подключение через %3 с; "
                                         "до тех пор сообщения не обрабатываются.")
                              .arg(m_serverName, why)
                              .arg(delayAfter(0) / 1000));
        planAttempt();
    }
    refuse();
}

void ConnectionGuard::refuse() const
{
    if (m_lost && m_strict > 0)
        throw ConnectionLost();
}

bool ConnectionGuard::reconnectNow()
{
    if (!m_lost)
        return true;
    QString why;
    if (!m_reconnect || !m_reconnect(&why)) {
        ++m_failedAttempts;
        if (m_events.attempt)
            m_events.attempt(QStringLiteral("Нет соединения с базой данных %1 (%2). Следующая попытка через %3 с.")
                                 .arg(m_serverName, why.simplified())
                                 .arg(delayAfter(m_failedAttempts) / 1000));
        return false;
    }
    m_lost = false;
    m_failedAttempts = 0;
    if (m_events.restored)
        m_events.restored(QStringLiteral("Соединение с базой данных %1 восстановлено").arg(m_serverName));
    return true;
}

void ConnectionGuard::planAttempt()
{
    if (!m_events.schedule || m_planned)
        return;
    m_planned = true;
    m_events.schedule(delayAfter(m_failedAttempts), [weak = weak_from_this()] {
        const std::shared_ptr<ConnectionGuard> self = weak.lock();
        if (!self)
            return; // the database was closed meanwhile
        self->m_planned = false;
        if (!self->reconnectNow())
            self->planAttempt();
    });
}

} // namespace mervok::store
