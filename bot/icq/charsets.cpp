#include "bot/icq/charsets.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace mervok::icq {

namespace {
constexpr const char *kLocalCodePage = "windows-1251";
}

bool Charsets::isPlainAscii(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() > 0x7F)
            return false;
    }
    return true;
}

QByteArray Charsets::encodeUcs2Be(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    for (QChar c : text) {
        out.append(char(c.unicode() >> 8));
        out.append(char(c.unicode() & 0xFF));
    }
    return out;
}

QString Charsets::decodeUcs2Be(QByteArrayView bytes)
{
    QString out;
    out.reserve(bytes.size() / 2);
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        out.append(QChar(char16_t(quint8(bytes[i]) << 8 | quint8(bytes[i + 1]))));
    return out;
}

QByteArray Charsets::encodeLocal(const QString &text)
{
    {
        QStringEncoder whole(kLocalCodePage);
        QByteArray all = whole.encode(text);
        if (!whole.hasError())
            return all;
    }
    QByteArray out;
    out.reserve(text.size());
    // Encode character by character so an unmappable one becomes '?' and the rest survives.
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype len = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        QStringEncoder encoder(kLocalCodePage);
        QByteArray one = encoder.encode(QStringView(text).sliced(i, len));
        if (encoder.hasError() || one.isEmpty()) {
            out.append('?');
        } else {
            out.append(one);
        }
        i += len - 1;
    }
    return out;
}

QString Charsets::decodeLocal(QByteArrayView bytes)
{
    QStringDecoder decoder(kLocalCodePage);
    return decoder.decode(bytes);
}

QString Charsets::decodeUtf8(QByteArrayView bytes)
{
    return QString::fromUtf8(bytes);
}

QString Charsets::decode(quint16 charset, QByteArrayView bytes)
{
    if (charset == Ucs2Be)
        return decodeUcs2Be(bytes);
    return decodeLocal(bytes);
}

QByteArrayView Charsets::untilNul(QByteArrayView bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    return nul < 0 ? bytes : bytes.first(nul);
}

} // namespace mervok::icq
