#pragma once
// The source of time for every time stamp, timer and wait of the bot, so tests and --fake-clock
// runs can move time by hand instead of sleeping.

#include <functional>

#include <QDateTime>

namespace mervok::engine {

class Clock
{
public:
    virtual ~Clock() = default;

    virtual QDateTime now() const = 0;

    // Runs fn on the main thread after delayMs (and then every delayMs when repeat is set).
    // Returns an id for cancel; ids are never 0.
    virtual int schedule(qint64 delayMs, std::function<void()> fn, bool repeat = false) = 0;
    virtual void cancel(int id) = 0;

    // Waits while the event loop goes on (timers fire, windows respond).
    virtual void delay(qint64 ms) = 0;

    // Time stamps as the bot writes them: hours:minutes:seconds and day.month.year.
    QString timeText() const { return now().time().toString(QStringLiteral("HH:mm:ss")); }
    QString dateText() const { return now().date().toString(QStringLiteral("dd.MM.yyyy")); }
};

} // namespace mervok::engine
