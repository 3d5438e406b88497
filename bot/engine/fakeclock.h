#pragma once
// A clock that stands still until told to move; moving it runs the timers that fall due, in order.

#include <map>

#include "bot/engine/clock.h"

namespace mervok::engine {

class FakeClock : public Clock
{
public:
    explicit FakeClock(const QDateTime &start = QDateTime(QDate(2024, 1, 1), QTime(12, 0)));

    QDateTime now() const override { return m_now; }
    int schedule(qint64 delayMs, std::function<void()> fn, bool repeat = false) override;
    void cancel(int id) override;
    // A wait moves the clock by its length.
    void delay(qint64 ms) override { advance(ms); }

    void advance(qint64 ms);
    void setNow(const QDateTime &now) { m_now = now; }
    int pendingTimers() const { return int(m_tasks.size()); }

private:
    struct Task
    {
        QDateTime due;
        qint64 interval = 0;
        std::function<void()> fn;
    };
    QDateTime m_now;
    std::map<int, Task> m_tasks;
    int m_nextId = 1;
};

} // namespace mervok::engine
