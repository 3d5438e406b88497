#pragma once
// Bounds-checked reader over bytes from the network: every read past the end fails and sets the
// reader to failed, so a parser checks ok() once at the end instead of after every field.

#include <QByteArray>
#include <QByteArrayView>

namespace mervok::icq {

class ByteReader
{
public:
    explicit ByteReader(QByteArrayView data) : m_data(data) {}

    bool ok() const { return m_ok; }
    bool atEnd() const { return m_pos >= m_data.size(); }
    qsizetype remaining() const { return m_ok ? m_data.size() - m_pos : 0; }
    qsizetype position() const { return m_pos; }

    quint8 u8();
    quint16 u16();   // big-endian, the byte order of FLAP, SNAC and TLV
    quint32 u32();
    quint16 u16le(); // little-endian, the byte order inside ICQ meta packets
    quint32 u32le();
    QByteArray bytes(qsizetype count);
    QByteArrayView view(qsizetype count);
    QByteArray rest();
    bool skip(qsizetype count);
    // Marks the data as malformed even though the bytes were there (a bad count, a bad value).
    void fail() { m_ok = false; }

private:
    bool take(qsizetype count);

    QByteArrayView m_data;
    qsizetype m_pos = 0;
    bool m_ok = true;
};

} // namespace mervok::icq
