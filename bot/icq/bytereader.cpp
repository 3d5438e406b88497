#include "bot/icq/bytereader.h"

namespace mervok::icq {

bool ByteReader::take(qsizetype count)
{
    if (!m_ok || count < 0 || count > m_data.size() - m_pos) {
        m_ok = false;
        return false;
    }
    return true;
}

quint8 ByteReader::u8()
{
    if (!take(1))
        return 0;
    return quint8(m_data[m_pos++]);
}

quint16 ByteReader::u16()
{
    if (!take(2))
        return 0;
    const quint16 v = quint16(quint8(m_data[m_pos]) << 8 | quint8(m_data[m_pos + 1]));
    m_pos += 2;
    return v;
}

quint32 ByteReader::u32()
{
    const quint32 hi = u16();
    const quint32 lo = u16();
    return m_ok ? (hi << 16 | lo) : 0;
}

quint16 ByteReader::u16le()
{
    if (!take(2))
        return 0;
    const quint16 v = quint16(quint8(m_data[m_pos]) | quint8(m_data[m_pos + 1]) << 8);
    m_pos += 2;
    return v;
}

quint32 ByteReader::u32le()
{
    const quint32 lo = u16le();
    const quint32 hi = u16le();
    return m_ok ? (hi << 16 | lo) : 0;
}

QByteArrayView ByteReader::view(qsizetype count)
{
    if (!take(count))
        return {};
    const QByteArrayView v = m_data.sliced(m_pos, count);
    m_pos += count;
    return v;
}

QByteArray ByteReader::bytes(qsizetype count)
{
    return view(count).toByteArray();
}

QByteArray ByteReader::rest()
{
    if (!m_ok)
        return {};
    return bytes(m_data.size() - m_pos);
}

bool ByteReader::skip(qsizetype count)
{
    if (!take(count))
        return false;
    m_pos += count;
    return true;
}

} // namespace mervok::icq
