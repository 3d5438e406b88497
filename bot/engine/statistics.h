#pragma once
// The traffic counters of one run, shown and charted by the console; reset at start.

#include <QObject>

namespace mervok::engine {

struct Counters
{
    qint64 uptimeSeconds = 0;
    qint64 chatLinesIn = 0;
    qint64 chatLinesOut = 0;
    qint64 newUsers = 0;
    qint64 incomingChars = 0;
    qint64 testChars = 0;
    qint64 incomingMessages = 0;
    qint64 outgoingMessages = 0;
};

class Statistics : public QObject
{
    Q_OBJECT
public:
    enum class Series { IncomingMessages, OutgoingMessages, UsersOnline };
    Q_ENUM(Series)

    using QObject::QObject;

    const Counters &counters() const { return m_counters; }
    Counters &counters() { return m_counters; }

    void addIncomingMessage();
    void addOutgoingMessage();
    void addIncomingChars(qint64 n) { m_counters.incomingChars += n; }
    void addTestChars(qint64 n) { m_counters.testChars += n; }
    void addChatLineIn() { ++m_counters.chatLinesIn; }
    void addChatLineOut() { ++m_counters.chatLinesOut; }
    void addNewUser() { ++m_counters.newUsers; }

    void reset();
    // Counters redraw: listeners show the current values.
    void redraw() { emit countersChanged(); }

signals:
    void countersChanged();
    void chartPoint(mervok::engine::Statistics::Series series);

private:
    Counters m_counters;
};

} // namespace mervok::engine
