#include "bot/icq/proxyhandshake.h"

#include "bot/icq/bytereader.h"
#include "bot/icq/bytewriter.h"

#include <QHostAddress>

namespace mervok::icq {

ProxyHandshake::ProxyHandshake(ProxyType type, const QString &host, quint16 port, bool auth, const QString &user,
                               const QString &password)
    : m_type(type), m_host(host), m_port(port), m_auth(auth), m_user(user), m_password(password)
{
}

ProxyHandshake::Step ProxyHandshake::fail(const QString &error)
{
    m_phase = Phase::Failed;
    m_error = error;
    return Step::Failed;
}

QByteArray ProxyHandshake::start()
{
    ByteWriter w;
    switch (m_type) {
    case ProxyType::Socks4: {
        QHostAddress address;
        const bool literal = address.setAddress(m_host) && address.protocol() == QHostAddress::IPv4Protocol;
        w.u8(4).u8(1).u16(m_port);
        // SOCKS4a: 0.0.0.1 and the name after the user id let the proxy resolve it.
        w.u32(literal ? address.toIPv4Address() : 1);
        w.bytes(m_auth ? m_user.toUtf8() : QByteArray()).u8(0);
        if (!literal)
            w.bytes(m_host.toUtf8()).u8(0);
        m_phase = Phase::Socks4Reply;
        break;
    }
    case ProxyType::Socks5:
        if (m_auth)
            w.u8(5).u8(2).u8(0x00).u8(0x02);
        else
            w.u8(5).u8(1).u8(0x00);
        m_phase = Phase::Socks5Method;
        break;
    case ProxyType::Http:
    case ProxyType::Https: {
        const QByteArray target = m_host.toUtf8() + ':' + QByteArray::number(m_port);
        QByteArray request = "CONNECT " + target + " HTTP/1.0\r\nHost: " + target + "\r\n";
        if (m_auth) {
            const QByteArray credentials = (m_user + u':' + m_password).toUtf8().toBase64();
            request += "Proxy-Authorization: Basic " + credentials + "\r\n";
        }
        request += "\r\n";
        w.bytes(request);
        m_phase = Phase::HttpReply;
        break;
    }
    case ProxyType::None:
        m_phase = Phase::Done;
        break;
    }
    return w.take();
}

QByteArray ProxyHandshake::socks5ConnectRequest() const
{
    ByteWriter w;
    w.u8(5).u8(1).u8(0);
    QHostAddress address;
    if (address.setAddress(m_host) && address.protocol() == QHostAddress::IPv4Protocol) {
        w.u8(1).u32(address.toIPv4Address());
    } else if (address.protocol() == QHostAddress::IPv6Protocol) {
        const Q_IPV6ADDR a = address.toIPv6Address();
        w.u8(4).bytes(QByteArrayView(reinterpret_cast<const char *>(a.c), 16));
    } else {
        w.u8(3).lpString8(m_host.toUtf8());
    }
    w.u16(m_port);
    return w.take();
}

ProxyHandshake::Step ProxyHandshake::feed(QByteArray &buffer, QByteArray &out)
{
    out.clear();
    switch (m_phase) {
    case Phase::Socks4Reply: {
        if (buffer.size() < 8)
            return Step::NeedMore;
        const quint8 code = quint8(buffer[1]);
        buffer.remove(0, 8);
        if (code != 0x5A)
            return fail(QStringLiteral("SOCKS4 proxy refused the connection (code %1)").arg(code));
        m_phase = Phase::Done;
        return Step::Done;
    }
    case Phase::Socks5Method: {
        if (buffer.size() < 2)
            return Step::NeedMore;
        const quint8 version = quint8(buffer[0]);
        const quint8 method = quint8(buffer[1]);
        buffer.remove(0, 2);
        if (version != 5)
            return fail(QStringLiteral("The proxy does not speak SOCKS5"));
        if (method == 0x02 && m_auth) {
            ByteWriter w;
            w.u8(1).lpString8(m_user.toUtf8()).lpString8(m_password.toUtf8());
            out = w.take();
            m_phase = Phase::Socks5Auth;
            return Step::Send;
        }
        if (method != 0x00)
            return fail(QStringLiteral("SOCKS5 proxy accepts none of our authentication methods"));
        out = socks5ConnectRequest();
        m_phase = Phase::Socks5Connect;
        return Step::Send;
    }
    case Phase::Socks5Auth: {
        if (buffer.size() < 2)
            return Step::NeedMore;
        const quint8 status = quint8(buffer[1]);
        buffer.remove(0, 2);
        if (status != 0)
            return fail(QStringLiteral("SOCKS5 proxy rejected the user name or password"));
        out = socks5ConnectRequest();
        m_phase = Phase::Socks5Connect;
        return Step::Send;
    }
    case Phase::Socks5Connect: {
        if (buffer.size() < 5)
            return Step::NeedMore;
        const quint8 reply = quint8(buffer[1]);
        const quint8 type = quint8(buffer[3]);
        qsizetype size = 0;
        if (type == 1)
            size = 4 + 4 + 2;
        else if (type == 4)
            size = 4 + 16 + 2;
        else if (type == 3)
            size = 4 + 1 + quint8(buffer[4]) + 2;
        else
            return fail(QStringLiteral("SOCKS5 proxy sent an unknown address type"));
        if (reply != 0)
            return fail(QStringLiteral("SOCKS5 proxy could not connect (code %1)").arg(reply));
        if (buffer.size() < size)
            return Step::NeedMore;
        buffer.remove(0, size);
        m_phase = Phase::Done;
        return Step::Done;
    }
    case Phase::HttpReply: {
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            if (buffer.size() > 16384)
                return fail(QStringLiteral("HTTP proxy sent an over-long answer"));
            return Step::NeedMore;
        }
        const QByteArray statusLine = buffer.left(buffer.indexOf("\r\n"));
        buffer.remove(0, end + 4);
        const QList<QByteArray> parts = statusLine.split(' ');
        if (parts.size() < 2 || !parts[0].startsWith("HTTP/") || parts[1] != "200")
            return fail(QStringLiteral("HTTP proxy refused the connection: %1").arg(QString::fromLatin1(statusLine)));
        m_phase = Phase::Done;
        return Step::Done;
    }
    case Phase::Done:
        return Step::Done;
    case Phase::Failed:
        return Step::Failed;
    case Phase::Start:
        break;
    }
    return fail(QStringLiteral("Proxy handshake not started"));
}

} // namespace mervok::icq
