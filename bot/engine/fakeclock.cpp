#include "bot/engine/fakeclock.h"

namespace mervok::engine {

FakeClock::FakeClock(const QDateTime &start)
    : m_now(start)
{
}

int FakeClock::schedule(qint64 delayMs, std::function<void()> fn, bool repeat)
{
    const int id = m_nextId++;
    const qint64 step = std::max<qint64>(delayMs, repeat ? 1 : 0);
    m_tasks[id] = Task{m_now.addMSecs(step), repeat ? step : 0, std::move(fn)};
    return id;
}

void FakeClock::cancel(int id)
{
    m_tasks.erase(id);
}

void FakeClock::advance(qint64 ms)
{
    const QDateTime target = m_now.addMSecs(std::max<qint64>(ms, 0));
    while (true) {
        // The earliest task due by the target; ties in order of scheduling.
        auto next = m_tasks.end();
        for (auto it = m_tasks.begin(); it != m_tasks.end(); ++it) {
            if (it->second.due <= target && (next == m_tasks.end() || it->second.due < next->second.due))
                next = it;
        }
        if (next == m_tasks.end())
            break;
        const int id = next->first;
        m_now = std::max(m_now, next->second.due);
        std::function<void()> fn = next->second.fn;
        if (next->second.interval > 0)
            next->second.due = next->second.due.addMSecs(next->second.interval);
        else
            m_tasks.erase(next);
        (void)id;
        fn();
    }
    m_now = target;
}

} // namespace mervok::engine
