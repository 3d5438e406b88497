#pragma once
// One rate class as a server advertises it (SNAC 01,07): its parameters and the running level.

#include <QtGlobal>

namespace mervok::icq {

struct RateClass
{
    // Bounds of sane parameters: real servers send windows of 10 to 80 and levels of a few
    // thousand milliseconds. Anything a server sends is brought inside them.
    static constexpr quint32 kMaxWindow = 1000;
    static constexpr quint32 kMaxLevel = 60 * 1000;

    quint16 id = 0;
    quint32 window = 1;
    quint32 clear = 0;
    quint32 alert = 0;
    quint32 limit = 0;
    quint32 disconnect = 0;
    quint32 current = 0;
    quint32 max = 0;
    quint32 lastTime = 0; // as the server sent it; ours is lastSendMs
    quint8 state = 0;
    qint64 lastSendMs = 0; // on our clock: the last SNAC, or when the class was learned

    // The level a SNAC sent at nowMs would leave: the running average of the time between
    // SNACs, capped at max.
    quint32 levelAt(qint64 nowMs) const;
    // How long to wait from nowMs until a SNAC would leave the level above alert.
    qint64 waitAboveAlert(qint64 nowMs) const;
    void record(qint64 nowMs);
    // The same class with its window and levels inside the bounds above, the level at most max,
    // and alert below max, so a level above alert can always be reached and no sum overflows.
    RateClass clamped() const;
};

} // namespace mervok::icq
