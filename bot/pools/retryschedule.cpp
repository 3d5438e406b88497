#include "bot/pools/retryschedule.h"

#include <algorithm>

#include "bot/engine/clock.h"

namespace mervok::pools {

qint64 RetrySchedule::delayOf(int attempt, qint64 firstMs, qint64 maxMs)
{
    const qint64 first = std::max<qint64>(firstMs, 1);
    const qint64 longest = std::max(maxMs, first);
    qint64 delay = first;
    for (int i = 1; i < attempt && delay < longest; ++i)
        delay *= 2;
    return std::min(delay, longest);
}

RetrySchedule::Attempt RetrySchedule::schedule(quint32 poolUin, qint64 firstMs, qint64 maxMs,
                                               std::function<void()> attempt)
{
    Entry &e = m_entries[poolUin];
    if (e.timer)
        m_clock.cancel(e.timer);
    ++e.attempts;
    const qint64 delay = delayOf(e.attempts, firstMs, maxMs);
    e.timer = m_clock.schedule(delay, [this, poolUin, attempt = std::move(attempt)] {
        auto it = m_entries.find(poolUin);
        if (it != m_entries.end())
            it->timer = 0;
        attempt();
    });
    return {e.attempts, delay};
}

bool RetrySchedule::isPlanned(quint32 poolUin) const
{
    const auto it = m_entries.constFind(poolUin);
    return it != m_entries.constEnd() && it->timer != 0;
}

void RetrySchedule::cancel(quint32 poolUin)
{
    auto it = m_entries.find(poolUin);
    if (it != m_entries.end() && it->timer) {
        m_clock.cancel(it->timer);
        it->timer = 0;
    }
}

void RetrySchedule::reset(quint32 poolUin)
{
    cancel(poolUin);
    m_entries.remove(poolUin);
}

void RetrySchedule::cancelAll()
{
    for (Entry &e : m_entries) {
        if (e.timer)
            m_clock.cancel(e.timer);
    }
    m_entries.clear();
}

} // namespace mervok::pools
