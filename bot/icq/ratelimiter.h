#pragma once
// Keeps the outgoing SNACs within the rate classes the server advertised: tells when a SNAC of a
// given family and subtype may go out without bringing its class down to the alert level.

#include "bot/icq/rateclass.h"

#include <QHash>
#include <QList>

namespace mervok::icq {

class RateLimiter
{
public:
    // Replaces the model: classes and the SNACs (family << 16 | subtype) of each. SNACs not
    // named fall into the class with the lowest id, as servers treat them. nowMs starts the clock
    // of every class.
    void setClasses(const QList<RateClass> &classes, const QHash<quint32, quint16> &members, qint64 nowMs);
    bool isEmpty() const { return m_classes.isEmpty(); }
    // Milliseconds from nowMs until a SNAC of that family and subtype may go out; 0 for now.
    qint64 waitFor(quint16 family, quint16 subtype, qint64 nowMs) const;
    void recordSent(quint16 family, quint16 subtype, qint64 nowMs);
    // A rate change from the server (SNAC 01,0A) carries the class's current parameters.
    void updateFromServer(const RateClass &changed, qint64 nowMs);
    const RateClass *classFor(quint16 family, quint16 subtype) const;
    const RateClass *classById(quint16 id) const;
    QList<quint16> classIds() const;

private:
    int indexFor(quint16 family, quint16 subtype) const;

    QList<RateClass> m_classes;
    QHash<quint32, quint16> m_members;
};

} // namespace mervok::icq
