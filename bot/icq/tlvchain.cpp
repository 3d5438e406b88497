#include "bot/icq/tlvchain.h"

#include "bot/icq/bytereader.h"
#include "bot/icq/bytewriter.h"

namespace mervok::icq {

bool TlvChain::readOne(ByteReader &r, TlvChain &chain)
{
    const quint16 type = r.u16();
    const quint16 length = r.u16();
    QByteArray value = r.bytes(length);
    if (!r.ok())
        return false;
    chain.m_items.append({type, std::move(value)});
    return true;
}

std::optional<TlvChain> TlvChain::parse(QByteArrayView data)
{
    ByteReader r(data);
    TlvChain chain;
    while (!r.atEnd()) {
        if (!readOne(r, chain))
            return std::nullopt;
    }
    return chain;
}

std::optional<TlvChain> TlvChain::parseCount(ByteReader &r, int count)
{
    TlvChain chain;
    for (int i = 0; i < count; ++i) {
        if (!readOne(r, chain))
            return std::nullopt;
    }
    return chain;
}

std::optional<TlvChain> TlvChain::parseLength(ByteReader &r, int length)
{
    const QByteArrayView block = r.view(length);
    if (!r.ok())
        return std::nullopt;
    return parse(block);
}

bool TlvChain::has(quint16 type) const
{
    for (const Tlv &t : m_items) {
        if (t.type == type)
            return true;
    }
    return false;
}

QByteArray TlvChain::value(quint16 type) const
{
    for (const Tlv &t : m_items) {
        if (t.type == type)
            return t.value;
    }
    return {};
}

std::optional<quint16> TlvChain::value16(quint16 type) const
{
    for (const Tlv &t : m_items) {
        if (t.type == type) {
            if (t.value.size() != 2)
                return std::nullopt;
            ByteReader r(t.value);
            return r.u16();
        }
    }
    return std::nullopt;
}

std::optional<quint32> TlvChain::value32(quint16 type) const
{
    for (const Tlv &t : m_items) {
        if (t.type == type) {
            if (t.value.size() != 4)
                return std::nullopt;
            ByteReader r(t.value);
            return r.u32();
        }
    }
    return std::nullopt;
}

QByteArray TlvChain::encode() const
{
    ByteWriter w;
    for (const Tlv &t : m_items)
        w.tlv(t.type, t.value);
    return w.take();
}

} // namespace mervok::icq
