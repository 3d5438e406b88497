#pragma once
// Builds the byte strings of outgoing packets, big-endian unless the call says little-endian.

#include <QByteArray>
#include <QByteArrayView>

namespace mervok::icq {

class ByteWriter
{
public:
    ByteWriter &u8(quint8 v);
    ByteWriter &u16(quint16 v);
    ByteWriter &u32(quint32 v);
    ByteWriter &u16le(quint16 v);
    ByteWriter &u32le(quint32 v);
    ByteWriter &bytes(QByteArrayView v);
    // A TLV: type, 16-bit length, value.
    ByteWriter &tlv(quint16 type, QByteArrayView value);
    ByteWriter &tlv16(quint16 type, quint16 value);
    ByteWriter &tlv32(quint32 type, quint32 value);
    // Text with a 16-bit big-endian length before it.
    ByteWriter &lpString16(QByteArrayView v);
    // Text with an 8-bit length before it (screen names); longer text is cut.
    ByteWriter &lpString8(QByteArrayView v);
    // A little-endian length (the text's bytes plus a NUL) then the text and the NUL: the
    // strings of ICQ meta packets.
    ByteWriter &lnts(QByteArrayView v);

    const QByteArray &data() const { return m_data; }
    QByteArray take() { return std::move(m_data); }
    qsizetype size() const { return m_data.size(); }

private:
    QByteArray m_data;
};

} // namespace mervok::icq
