#pragma once
// The SNAC, the unit of OSCAR's service requests: family, subtype, flags, request id and body.

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace mervok::icq {

struct Snac
{
    quint16 family = 0;
    quint16 subtype = 0;
    quint16 flags = 0;
    quint32 requestId = 0;
    QByteArray body; // without the optional block that flag 0x8000 announces

    static constexpr int HeaderSize = 10;
    static constexpr quint16 FlagOptionalBlock = 0x8000;

    // Parses a channel-2 FLAP payload; nothing when it is too short for what it announces.
    static std::optional<Snac> parse(QByteArrayView payload);
    static QByteArray encode(quint16 family, quint16 subtype, quint16 flags, quint32 requestId,
                             QByteArrayView body);
    // family and subtype as one key, for maps and rate classes.
    quint32 key() const { return quint32(family) << 16 | subtype; }
};

} // namespace mervok::icq
