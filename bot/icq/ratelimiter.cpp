#include "bot/icq/ratelimiter.h"

namespace mervok::icq {

void RateLimiter::setClasses(const QList<RateClass> &classes, const QHash<quint32, quint16> &members, qint64 nowMs)
{
    m_classes.clear();
    for (const RateClass &c : classes)
        m_classes.append(c.clamped());
    m_members = members;
    for (RateClass &c : m_classes)
        c.lastSendMs = nowMs;
}

int RateLimiter::indexFor(quint16 family, quint16 subtype) const
{
    if (m_classes.isEmpty())
        return -1;
    const auto it = m_members.constFind(quint32(family) << 16 | subtype);
    int lowest = 0;
    for (int i = 0; i < m_classes.size(); ++i) {
        if (it != m_members.constEnd() && m_classes[i].id == *it)
            return i;
        if (m_classes[i].id < m_classes[lowest].id)
            lowest = i;
    }
    return lowest;
}

const RateClass *RateLimiter::classFor(quint16 family, quint16 subtype) const
{
    const int i = indexFor(family, subtype);
    return i < 0 ? nullptr : &m_classes[i];
}

const RateClass *RateLimiter::classById(quint16 id) const
{
    for (const RateClass &c : m_classes) {
        if (c.id == id)
            return &c;
    }
    return nullptr;
}

QList<quint16> RateLimiter::classIds() const
{
    QList<quint16> ids;
    for (const RateClass &c : m_classes)
        ids.append(c.id);
    return ids;
}

qint64 RateLimiter::waitFor(quint16 family, quint16 subtype, qint64 nowMs) const
{
    const int i = indexFor(family, subtype);
    return i < 0 ? 0 : m_classes[i].waitAboveAlert(nowMs);
}

void RateLimiter::recordSent(quint16 family, quint16 subtype, qint64 nowMs)
{
    const int i = indexFor(family, subtype);
    if (i >= 0)
        m_classes[i].record(nowMs);
}

void RateLimiter::updateFromServer(const RateClass &changed, qint64 nowMs)
{
    for (RateClass &c : m_classes) {
        if (c.id == changed.id) {
            const qint64 last = c.lastSendMs;
            c = changed.clamped();
            // The server's level is measured up to now; our next delta starts from our last SNAC
            // at the latest, so the model never runs ahead of the server.
            c.lastSendMs = qMax(last, nowMs);
            return;
        }
    }
}

} // namespace mervok::icq
