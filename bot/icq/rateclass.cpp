#include "bot/icq/rateclass.h"

#include <algorithm>

namespace mervok::icq {

RateClass RateClass::clamped() const
{
    RateClass c = *this;
    c.window = std::clamp<quint32>(window, 1, kMaxWindow);
    c.max = std::clamp<quint32>(max, 1, kMaxLevel);
    c.clear = std::min(clear, c.max);
    c.alert = std::min(alert, c.max - 1);
    c.limit = std::min(limit, c.max);
    c.disconnect = std::min(disconnect, c.max);
    c.current = std::min(current, c.max);
    return c;
}

quint32 RateClass::levelAt(qint64 nowMs) const
{
    // Bounded operands whatever the fields hold: the product stays far below 2^64, and a gap
    // longer than window * max leaves the level at max anyway.
    const quint64 w = std::clamp<quint32>(window, 1, kMaxWindow);
    const quint64 top = std::min<quint32>(max, kMaxLevel);
    const quint64 delta = std::min<quint64>(quint64(std::max<qint64>(nowMs - lastSendMs, 0)), w * (top + 1));
    const quint64 level = ((w - 1) * std::min<quint64>(current, top) + delta) / w;
    return quint32(std::min<quint64>(level, top));
}

qint64 RateClass::waitAboveAlert(qint64 nowMs) const
{
    if (levelAt(nowMs) > alert)
        return 0;
    // floor(((w-1)*current + delta) / w) > alert  <=>  delta >= (alert+1)*w - (w-1)*current
    const qint64 w = std::clamp<quint32>(window, 1, kMaxWindow);
    const qint64 top = std::min<quint32>(max, kMaxLevel);
    // Unreachable alert level (at or above max): nothing to wait for that would ever help.
    if (qint64(alert) >= top)
        return 0;
    const qint64 needed = (qint64(alert) + 1) * w - (w - 1) * std::min<qint64>(current, top);
    const qint64 since = nowMs - lastSendMs;
    return std::max<qint64>(needed - since, 1);
}

void RateClass::record(qint64 nowMs)
{
    current = levelAt(nowMs);
    lastSendMs = nowMs;
}

} // namespace mervok::icq
