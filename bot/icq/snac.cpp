#include "bot/icq/snac.h"

#include "bot/icq/bytereader.h"
#include "bot/icq/bytewriter.h"

namespace mervok::icq {

std::optional<Snac> Snac::parse(QByteArrayView payload)
{
    ByteReader r(payload);
    Snac s;
    s.family = r.u16();
    s.subtype = r.u16();
    s.flags = r.u16();
    s.requestId = r.u32();
    if (s.flags & FlagOptionalBlock)
        r.skip(r.u16());
    if (!r.ok())
        return std::nullopt;
    s.body = r.rest();
    return s;
}

QByteArray Snac::encode(quint16 family, quint16 subtype, quint16 flags, quint32 requestId, QByteArrayView body)
{
    ByteWriter w;
    w.u16(family).u16(subtype).u16(flags).u32(requestId).bytes(body);
    return w.take();
}

} // namespace mervok::icq
