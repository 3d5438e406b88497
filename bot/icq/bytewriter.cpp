#include "bot/icq/bytewriter.h"

namespace mervok::icq {

ByteWriter &ByteWriter::u8(quint8 v)
{
    m_data.append(char(v));
    return *this;
}

ByteWriter &ByteWriter::u16(quint16 v)
{
    return u8(quint8(v >> 8)).u8(quint8(v));
}

ByteWriter &ByteWriter::u32(quint32 v)
{
    return u16(quint16(v >> 16)).u16(quint16(v));
}

ByteWriter &ByteWriter::u16le(quint16 v)
{
    return u8(quint8(v)).u8(quint8(v >> 8));
}

ByteWriter &ByteWriter::u32le(quint32 v)
{
    return u16le(quint16(v)).u16le(quint16(v >> 16));
}

ByteWriter &ByteWriter::bytes(QByteArrayView v)
{
    m_data.append(v);
    return *this;
}

ByteWriter &ByteWriter::tlv(quint16 type, QByteArrayView value)
{
    const QByteArrayView cut = value.first(qMin<qsizetype>(value.size(), 0xFFFF));
    return u16(type).u16(quint16(cut.size())).bytes(cut);
}

ByteWriter &ByteWriter::tlv16(quint16 type, quint16 value)
{
    return u16(type).u16(2).u16(value);
}

ByteWriter &ByteWriter::tlv32(quint32 type, quint32 value)
{
    return u16(quint16(type)).u16(4).u32(value);
}

ByteWriter &ByteWriter::lpString16(QByteArrayView v)
{
    const QByteArrayView cut = v.first(qMin<qsizetype>(v.size(), 0xFFFF));
    return u16(quint16(cut.size())).bytes(cut);
}

ByteWriter &ByteWriter::lpString8(QByteArrayView v)
{
    const QByteArrayView cut = v.first(qMin<qsizetype>(v.size(), 0xFF));
    return u8(quint8(cut.size())).bytes(cut);
}

ByteWriter &ByteWriter::lnts(QByteArrayView v)
{
    const QByteArrayView cut = v.first(qMin<qsizetype>(v.size(), 0xFFFE));
    return u16le(quint16(cut.size() + 1)).bytes(cut).u8(0);
}

} // namespace mervok::icq
