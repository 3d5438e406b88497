#include "bot/icq/flap.h"

#include "bot/icq/bytereader.h"
#include "bot/icq/bytewriter.h"

namespace mervok::icq {

QByteArray Flap::encode(quint8 channel, quint16 sequence, QByteArrayView payload)
{
    Q_ASSERT(payload.size() <= 0xFFFF);
    ByteWriter w;
    w.u8('*').u8(channel).u16(sequence).u16(quint16(payload.size())).bytes(payload);
    return w.take();
}

void FlapDecoder::append(QByteArrayView data)
{
    if (!m_error.isEmpty())
        return;
    // Drop what has been consumed before the buffer grows again.
    if (m_pos > 0) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    m_buffer.append(data);
}

FlapDecoder::Status FlapDecoder::next(Flap &frame)
{
    if (!m_error.isEmpty())
        return Status::Malformed;
    const QByteArrayView pending = QByteArrayView(m_buffer).sliced(m_pos);
    if (pending.isEmpty())
        return Status::NeedMore;
    if (pending[0] != '*') {
        m_error = QStringLiteral("FLAP frame does not start with '*'");
        return Status::Malformed;
    }
    if (pending.size() < 2)
        return Status::NeedMore;
    const quint8 channel = quint8(pending[1]);
    if (channel < flapchannel::Login || channel > flapchannel::KeepAlive) {
        m_error = QStringLiteral("FLAP frame on unknown channel %1").arg(channel);
        return Status::Malformed;
    }
    if (pending.size() < Flap::HeaderSize)
        return Status::NeedMore;
    ByteReader header(pending.first(Flap::HeaderSize));
    header.skip(2);
    const quint16 sequence = header.u16();
    const quint16 length = header.u16();
    if (pending.size() < Flap::HeaderSize + length)
        return Status::NeedMore;
    frame.channel = channel;
    frame.sequence = sequence;
    frame.payload = pending.sliced(Flap::HeaderSize, length).toByteArray();
    m_pos += Flap::HeaderSize + length;
    return Status::Frame;
}

void FlapDecoder::clear()
{
    m_buffer.clear();
    m_pos = 0;
    m_error.clear();
}

} // namespace mervok::icq
