#include "bot/icq/rateclass.h"

#include <algorithm>

namespace mervok::icq {

quint32 RateClass::levelAt(qint64 nowMs) const
{
    const quint64 w = std::max<quint32>(window, 1);
    const quint64 delta = quint64(std::max<qint64>(nowMs - lastSendMs, 0));
    const quint64 level = ((w - 1) * current + delta) / w;
    return quint32(std::min<quint64>(level, max));
}

qint64 RateClass::waitAboveAlert(qint64 nowMs) const
{
    if (levelAt(nowMs) > alert)
        return 0;
    // floor(((w-1)*current + delta) / w) > alert  <=>  delta >= (alert+1)*w - (w-1)*current
    const qint64 w = std::max<quint32>(window, 1);
    const qint64 needed = (qint64(alert) + 1) * w - (w - 1) * qint64(current);
    const qint64 since = nowMs - lastSendMs;
    return std::max<qint64>(needed - since, 1);
}

void RateClass::record(qint64 nowMs)
{
    current = levelAt(nowMs);
    lastSendMs = nowMs;
}

} // namespace mervok::icq
