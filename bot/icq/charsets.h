#pragma once
// Text encodings on the ICQ wire: UCS-2BE, the local code page (Windows-1251) and ASCII.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace mervok::icq {

class Charsets
{
public:
    // The charset field of a channel-1 message text.
    static constexpr quint16 Ascii = 0x0000;
    static constexpr quint16 Ucs2Be = 0x0002;
    static constexpr quint16 LocalCodePage = 0x0003;

    static bool isPlainAscii(const QString &text);
    // Characters outside the Basic Multilingual Plane travel as surrogate pairs, as UTF-16 does.
    static QByteArray encodeUcs2Be(const QString &text);
    // An odd trailing byte is dropped: a peer's broken text must not cost the connection.
    static QString decodeUcs2Be(QByteArrayView bytes);
    // Characters the code page lacks become '?'.
    static QByteArray encodeLocal(const QString &text);
    static QString decodeLocal(QByteArrayView bytes);
    static QString decodeUtf8(QByteArrayView bytes);
    // Decodes a message text by its charset field; ASCII texts are read in the local code page,
    // since old clients mark their 8-bit texts as ASCII.
    static QString decode(quint16 charset, QByteArrayView bytes);
    // Text that ends at the first NUL, as the NUL-terminated strings of ICQ packets do.
    static QByteArrayView untilNul(QByteArrayView bytes);
};

} // namespace mervok::icq
