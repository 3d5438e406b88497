#pragma once
// A chain of TLVs (type, length, value), the way OSCAR carries optional and named fields.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <optional>

namespace mervok::icq {

class ByteReader;

struct Tlv
{
    quint16 type = 0;
    QByteArray value;
};

class TlvChain
{
public:
    // All of data is TLVs; a TLV that runs past the end makes the whole chain invalid.
    static std::optional<TlvChain> parse(QByteArrayView data);
    // Exactly count TLVs read from r (the block of a user info or a message header).
    static std::optional<TlvChain> parseCount(ByteReader &r, int count);
    // TLVs filling exactly length bytes of r.
    static std::optional<TlvChain> parseLength(ByteReader &r, int length);

    bool has(quint16 type) const;
    // The first TLV of that type; empty when there is none.
    QByteArray value(quint16 type) const;
    std::optional<quint16> value16(quint16 type) const;
    std::optional<quint32> value32(quint16 type) const;
    const QList<Tlv> &items() const { return m_items; }
    void add(quint16 type, const QByteArray &value) { m_items.append({type, value}); }
    QByteArray encode() const;

private:
    static bool readOne(ByteReader &r, TlvChain &chain);
    QList<Tlv> m_items;
};

} // namespace mervok::icq
