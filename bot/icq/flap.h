#pragma once
// The FLAP frame, OSCAR's outer framing: '*', channel, sequence number, length, payload.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace mervok::icq {

namespace flapchannel {
inline constexpr quint8 Login = 1;
inline constexpr quint8 Snac = 2;
inline constexpr quint8 Error = 3;
inline constexpr quint8 Close = 4;
inline constexpr quint8 KeepAlive = 5;
} // namespace flapchannel

struct Flap
{
    quint8 channel = 0;
    quint16 sequence = 0;
    QByteArray payload;

    static constexpr int HeaderSize = 6;
    static QByteArray encode(quint8 channel, quint16 sequence, QByteArrayView payload);
};

// Splits a byte stream into FLAP frames. A frame that does not start with '*' or names an
// unknown channel makes the stream malformed for good: the connection must end.
class FlapDecoder
{
public:
    enum class Status { Frame, NeedMore, Malformed };

    void append(QByteArrayView data);
    Status next(Flap &frame);
    void clear();
    QString errorString() const { return m_error; }
    qsizetype buffered() const { return m_buffer.size() - m_pos; }

private:
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    QString m_error;
};

} // namespace mervok::icq
