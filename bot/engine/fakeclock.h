#pragma once
// A clock that stands still until told to move; moving it runs the timers that fall due, in order.
// It jumps from one due timer to the next, so the cost of a move is the number of timers that fire,
// not its length. A repeating timer runs at each of its due times up to kCatchUpRuns times in one
// move; after that it behaves as a late timer of a busy program does: the runs it missed are lost,
// it runs once more at its last due time in the move and goes on from there. Days can so be moved
// in one step without a second-by-second replay of every uptime tick and automatic save.

#include <map>
#include <set>
#include <utility>

#include "bot/engine/clock.h"

namespace mervok::engine {

class FakeClock : public Clock
{
public:
    explicit FakeClock(const QDateTime &start = QDateTime(QDate(2024, 1, 1), QTime(12, 0)));

    QDateTime now() const override;
    int schedule(qint64 delayMs, std::function<void()> fn, bool repeat = false) override;
    void cancel(int id) override;
    // A wait moves the clock by its length.
    void delay(qint64 ms) override { advance(ms); }

    void advance(qint64 ms);
    void setNow(const QDateTime &now);
    int pendingTimers() const { return int(m_tasks.size()); }

    static constexpr int kCatchUpRuns = 100;

private:
    struct Task
    {
        qint64 due = 0; // milliseconds since the epoch
        qint64 interval = 0;
        int runsThisMove = 0;
        std::function<void()> fn;
    };
    using Key = std::pair<qint64, int>; // (due, id): ties fall in the order the timers were made

    qint64 m_nowMs = 0;
    Qt::TimeSpec m_spec = Qt::LocalTime;
    std::map<int, Task> m_tasks;
    std::set<Key> m_queue;
    int m_nextId = 1;
};

} // namespace mervok::engine
