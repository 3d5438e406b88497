#pragma once
// The wall clock with Qt timers: what the bot uses outside tests.

#include <QHash>
#include <QObject>

#include "bot/engine/clock.h"

class QTimer;

namespace mervok::engine {

class SystemClock : public Clock
{
public:
    SystemClock();
    ~SystemClock() override;

    QDateTime now() const override { return QDateTime::currentDateTime(); }
    int schedule(qint64 delayMs, std::function<void()> fn, bool repeat = false) override;
    void cancel(int id) override;
    void delay(qint64 ms) override;

private:
    QObject m_owner;
    QHash<int, QTimer *> m_timers;
    int m_nextId = 1;
};

} // namespace mervok::engine
