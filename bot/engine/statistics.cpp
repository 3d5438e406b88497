#include "bot/engine/statistics.h"

namespace mervok::engine {

void Statistics::addIncomingMessage()
{
    ++m_counters.incomingMessages;
    emit chartPoint(Series::IncomingMessages);
}

void Statistics::addOutgoingMessage()
{
    ++m_counters.outgoingMessages;
    emit chartPoint(Series::OutgoingMessages);
}

void Statistics::reset()
{
    m_counters = Counters{};
    emit countersChanged();
    emit statisticsReset();
}

void Statistics::tickUptime()
{
    ++m_counters.uptimeSeconds;
    emit uptimeChanged(m_counters.uptimeSeconds);
}

QString Statistics::uptimeText() const
{
    return uptimeText(m_counters.uptimeSeconds);
}

QString Statistics::uptimeText(qint64 seconds)
{
    return QString::number(seconds / 60) + u':' + QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void Statistics::addChartPoint(Series series, qint64 value)
{
    m_chart[int(series)].append(value);
    emit chartPointAdded(series, value);
}

QList<qint64> Statistics::chartSeries(Series series) const
{
    return m_chart[int(series)];
}

void Statistics::clearChart()
{
    for (auto &series : m_chart)
        series.clear();
}

} // namespace mervok::engine
