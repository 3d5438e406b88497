#pragma once
// Reconnect attempts of pools that nobody can connect again by hand (the bot without a window):
// each pool tries again after a delay that doubles from the first to the longest, for as long as
// the bot runs, and counts from the start again once it is online.

#include <functional>

#include <QHash>

namespace mervok::engine {
class Clock;
}

namespace mervok::pools {

class RetrySchedule
{
public:
    struct Attempt
    {
        int number = 0;     // 1 for the first attempt since the pool was last online
        qint64 delayMs = 0; // from now until it runs
    };

    explicit RetrySchedule(engine::Clock &clock) : m_clock(clock) {}
    ~RetrySchedule() { cancelAll(); }
    RetrySchedule(const RetrySchedule &) = delete;
    RetrySchedule &operator=(const RetrySchedule &) = delete;

    // The delay of the n-th attempt: firstMs, twice that, four times, ... never above maxMs.
    static qint64 delayOf(int attempt, qint64 firstMs, qint64 maxMs);

    // Plans the pool's next attempt (replacing one still planned); attempt runs when it is due.
    Attempt schedule(quint32 poolUin, qint64 firstMs, qint64 maxMs, std::function<void()> attempt);
    bool isPlanned(quint32 poolUin) const;
    // The planned attempt is dropped; the count stays.
    void cancel(quint32 poolUin);
    // The pool is online (or gone): nothing planned, and the next outage counts from 1.
    void reset(quint32 poolUin);
    void cancelAll();

private:
    struct Entry
    {
        int attempts = 0;
        int timer = 0;
    };
    engine::Clock &m_clock;
    QHash<quint32, Entry> m_entries;
};

} // namespace mervok::pools
