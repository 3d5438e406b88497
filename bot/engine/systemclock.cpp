#include "bot/engine/systemclock.h"

#include <QEventLoop>
#include <QTimer>

namespace mervok::engine {

SystemClock::SystemClock() = default;

SystemClock::~SystemClock()
{
    qDeleteAll(m_timers);
}

int SystemClock::schedule(qint64 delayMs, std::function<void()> fn, bool repeat)
{
    const int id = m_nextId++;
    auto *timer = new QTimer(&m_owner);
    timer->setSingleShot(!repeat);
    timer->setInterval(int(std::clamp<qint64>(delayMs, 0, std::numeric_limits<int>::max())));
    QObject::connect(timer, &QTimer::timeout, &m_owner, [this, id, fn = std::move(fn), repeat] {
        if (!repeat)
            cancel(id);
        fn();
    });
    m_timers.insert(id, timer);
    timer->start();
    return id;
}

void SystemClock::cancel(int id)
{
    if (QTimer *timer = m_timers.take(id)) {
        timer->stop();
        timer->deleteLater();
    }
}

void SystemClock::delay(qint64 ms)
{
    if (ms <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(int(std::min<qint64>(ms, std::numeric_limits<int>::max())), &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace mervok::engine
