#include "bot/engine/fakeclock.h"

#include <limits>

namespace mervok::engine {

FakeClock::FakeClock(const QDateTime &start)
    : m_nowMs(start.toMSecsSinceEpoch())
    , m_spec(start.timeSpec())
{
}

QDateTime FakeClock::now() const
{
    return QDateTime::fromMSecsSinceEpoch(m_nowMs, m_spec);
}

void FakeClock::setNow(const QDateTime &now)
{
    m_nowMs = now.toMSecsSinceEpoch();
    m_spec = now.timeSpec();
}

int FakeClock::schedule(qint64 delayMs, std::function<void()> fn, bool repeat)
{
    const int id = m_nextId++;
    const qint64 step = std::max<qint64>(delayMs, repeat ? 1 : 0);
    Task task{m_nowMs + step, repeat ? step : 0, 0, std::move(fn)};
    m_queue.insert({task.due, id});
    m_tasks.emplace(id, std::move(task));
    return id;
}

void FakeClock::cancel(int id)
{
    const auto it = m_tasks.find(id);
    if (it == m_tasks.end())
        return;
    m_queue.erase({it->second.due, id});
    m_tasks.erase(it);
}

void FakeClock::advance(qint64 ms)
{
    const qint64 step = std::max<qint64>(ms, 0);
    const qint64 target =
        m_nowMs > std::numeric_limits<qint64>::max() - step ? std::numeric_limits<qint64>::max() : m_nowMs + step;
    for (auto &[id, task] : m_tasks)
        task.runsThisMove = 0;
    while (!m_queue.empty() && m_queue.begin()->first <= target) {
        const int id = m_queue.begin()->second;
        m_queue.erase(m_queue.begin());
        Task &task = m_tasks.at(id);
        m_nowMs = std::max(m_nowMs, task.due);
        // A copy: the task may cancel itself or schedule others while it runs.
        std::function<void()> fn = task.fn;
        if (task.interval > 0) {
            qint64 next = task.due + task.interval;
            if (++task.runsThisMove >= kCatchUpRuns && next <= target)
                next = task.due + (target - task.due) / task.interval * task.interval;
            task.due = next;
            m_queue.insert({task.due, id});
        } else {
            m_tasks.erase(id);
        }
        fn();
    }
    m_nowMs = std::max(m_nowMs, target);
}

} // namespace mervok::engine
