#pragma once
// The time source of the rate limiter and the timeouts: a monotonic millisecond count. Tests
// give the client and the test server one fake clock and move it by hand.

#include <QElapsedTimer>
#include <QObject>

namespace mervok::icq {

class Clock : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual qint64 nowMs() const = 0;

signals:
    // A fake clock emits this after it moved, so waiting parties look again at once.
    void advanced();
};

class SteadyClock : public Clock
{
    Q_OBJECT
public:
    explicit SteadyClock(QObject *parent = nullptr) : Clock(parent) { m_timer.start(); }
    qint64 nowMs() const override { return m_timer.elapsed(); }

private:
    QElapsedTimer m_timer;
};

} // namespace mervok::icq
