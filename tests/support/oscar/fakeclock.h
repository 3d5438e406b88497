#pragma once
// A clock for tests that moves only when told to, shared by the client and the test server.

#include "bot/icq/clock.h"

namespace mervok::icq::testing {

class FakeClock : public Clock
{
    Q_OBJECT
public:
    using Clock::Clock;
    qint64 nowMs() const override { return m_now; }
    void advance(qint64 ms)
    {
        m_now += ms;
        emit advanced();
    }

private:
    qint64 m_now = 1000000;
};

} // namespace mervok::icq::testing
