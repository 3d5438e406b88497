#pragma once
// The traffic counters of one run, shown and charted by the console; reset at start.

#include <QList>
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

    // "Обнулить статистику" and the start of a run: every counter 0 and a redraw; listeners of
    // statisticsReset empty what belongs to the statistics (the command-use list).
    void reset();
    // Counters redraw: listeners show the current values.
    void redraw() { emit countersChanged(); }

    // The uptime timer's second, and the uptime as the console shows it: minutes:seconds.
    void tickUptime();
    QString uptimeText() const;
    static QString uptimeText(qint64 seconds);

    // The chart: one point of the chosen series per chart interval. The points of a run are kept
    // so a chart opened later shows them all.
    void addChartPoint(Series series, qint64 value);
    QList<qint64> chartSeries(Series series) const;
    void clearChart();

signals:
    void countersChanged();
    void chartPoint(mervok::engine::Statistics::Series series);
    void uptimeChanged(qint64 seconds);
    void chartPointAdded(mervok::engine::Statistics::Series series, qint64 value);
    void statisticsReset();

private:
    Counters m_counters;
    QList<qint64> m_chart[3];
};

} // namespace mervok::engine
