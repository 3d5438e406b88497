#include "tests/support/proxy/loopbackproxy.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>

namespace mervok::icq::testing {

struct LoopbackProxy::Connection
{
    enum class Phase { Greeting, Socks5Auth, Socks5Request, Connecting, Tunnel, Closed };
    QTcpSocket *client = nullptr;
    QTcpSocket *target = nullptr;
    QByteArray buffer;
    Phase phase = Phase::Greeting;
};

namespace {

bool isLoopback(const QString &host)
{
    if (host == u"localhost")
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

quint16 be16(const QByteArray &b, qsizetype at)
{
    return qFromBigEndian<quint16>(reinterpret_cast<const uchar *>(b.constData() + at));
}

} // namespace

LoopbackProxy::LoopbackProxy(Kind kind, QObject *parent) : QObject(parent), m_kind(kind) {}

LoopbackProxy::~LoopbackProxy()
{
    for (Connection *c : std::as_const(m_connections)) {
        if (c->client)
            c->client->disconnect(this);
        if (c->target)
            c->target->disconnect(this);
        delete c;
    }
}

void LoopbackProxy::setCredentials(const QString &user, const QString &password)
{
    m_user = user;
    m_password = password;
}

bool LoopbackProxy::listen()
{
    m_server = new QTcpServer(this);
    connect(m_server, &QTcpServer::newConnection, this, &LoopbackProxy::onNewConnection);
    return m_server->listen(QHostAddress::LocalHost, 0);
}

quint16 LoopbackProxy::port() const
{
    return m_server ? m_server->serverPort() : 0;
}

void LoopbackProxy::onNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        auto *c = new Connection;
        c->client = socket;
        socket->setParent(this);
        m_connections.append(c);
        connect(socket, &QTcpSocket::readyRead, this, [this, c] { onClientData(c); });
        connect(socket, &QTcpSocket::disconnected, this, [this, c] { close(c); });
    }
}

void LoopbackProxy::onClientData(Connection *c)
{
    if (c->phase == Connection::Phase::Closed)
        return;
    c->buffer.append(c->client->readAll());
    if (c->phase == Connection::Phase::Tunnel) {
        c->target->write(c->buffer);
        c->buffer.clear();
        return;
    }
    while (c->phase != Connection::Phase::Connecting && c->phase != Connection::Phase::Tunnel &&
           c->phase != Connection::Phase::Closed && handshake(c)) {
    }
}

bool LoopbackProxy::handshake(Connection *c)
{
    switch (m_kind) {
    case Kind::Socks4:
        return socks4(c);
    case Kind::Socks5:
        return socks5(c);
    case Kind::Http:
        return http(c);
    }
    return false;
}

bool LoopbackProxy::socks4(Connection *c)
{
    const QByteArray &b = c->buffer;
    if (b.size() < 9)
        return false;
    const qsizetype userEnd = b.indexOf('\0', 8);
    if (userEnd < 0)
        return false;
    const quint16 port = be16(b, 2);
    const QByteArray ip = b.mid(4, 4);
    const QByteArray user = b.mid(8, userEnd - 8);
    QString host;
    qsizetype end = userEnd + 1;
    if (ip.left(3) == QByteArray(3, '\0') && ip[3] != 0) { // 4a: the name follows
        const qsizetype nameEnd = b.indexOf('\0', end);
        if (nameEnd < 0)
            return false;
        host = QString::fromUtf8(b.mid(end, nameEnd - end));
        end = nameEnd + 1;
    } else {
        host = QHostAddress(qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(ip.constData()))).toString();
    }
    const bool connectRequest = b.at(0) == 4 && b.at(1) == 1;
    c->buffer.remove(0, end);
    if (!connectRequest || (!m_user.isEmpty() && user != m_user.toUtf8())) {
        refuse(c, QByteArray::fromHex("005b000000000000"));
        return false;
    }
    openTunnel(c, host, port);
    return false;
}

bool LoopbackProxy::socks5(Connection *c)
{
    QByteArray &b = c->buffer;
    switch (c->phase) {
    case Connection::Phase::Greeting: {
        if (b.size() < 2 || b.size() < 2 + quint8(b[1]))
            return false;
        const QByteArray methods = b.mid(2, quint8(b[1]));
        const bool version5 = b.at(0) == 5;
        b.remove(0, 2 + methods.size());
        const char wanted = m_user.isEmpty() ? 0x00 : 0x02;
        if (!version5 || !methods.contains(wanted)) {
            refuse(c, QByteArray::fromHex("05ff"));
            return false;
        }
        c->client->write(QByteArray::fromHex("05") + QByteArray(1, wanted));
        c->phase = wanted == 0x02 ? Connection::Phase::Socks5Auth : Connection::Phase::Socks5Request;
        return true;
    }
    case Connection::Phase::Socks5Auth: {
        if (b.size() < 2)
            return false;
        const int ulen = quint8(b[1]);
        if (b.size() < 2 + ulen + 1)
            return false;
        const int plen = quint8(b[2 + ulen]);
        if (b.size() < 3 + ulen + plen)
            return false;
        const QByteArray user = b.mid(2, ulen);
        const QByteArray password = b.mid(3 + ulen, plen);
        b.remove(0, 3 + ulen + plen);
        if (user != m_user.toUtf8() || password != m_password.toUtf8()) {
            refuse(c, QByteArray::fromHex("0101"));
            return false;
        }
        c->client->write(QByteArray::fromHex("0100"));
        c->phase = Connection::Phase::Socks5Request;
        return true;
    }
    case Connection::Phase::Socks5Request: {
        if (b.size() < 5)
            return false;
        const quint8 type = quint8(b[3]);
        qsizetype addressSize = type == 1 ? 4 : type == 4 ? 16 : type == 3 ? 1 + quint8(b[4]) : -1;
        if (addressSize < 0 || b.at(1) != 1) {
            refuse(c, QByteArray::fromHex("05070001000000000000"));
            return false;
        }
        if (b.size() < 4 + addressSize + 2)
            return false;
        QString host;
        if (type == 1)
            host = QHostAddress(qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(b.constData() + 4))).toString();
        else if (type == 4)
            host = QHostAddress(reinterpret_cast<const quint8 *>(b.constData() + 4)).toString();
        else
            host = QString::fromUtf8(b.mid(5, addressSize - 1));
        const quint16 port = be16(b, 4 + addressSize);
        b.remove(0, 4 + addressSize + 2);
        openTunnel(c, host, port);
        return false;
    }
    default:
        return false;
    }
}

bool LoopbackProxy::http(Connection *c)
{
    const qsizetype end = c->buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    const QList<QByteArray> lines = c->buffer.left(end).split('\n');
    c->buffer.remove(0, end + 4);
    const QList<QByteArray> request = lines.value(0).trimmed().split(' ');
    if (request.size() != 3 || request[0] != "CONNECT") {
        refuse(c, "HTTP/1.0 400 Bad Request\r\n\r\n");
        return false;
    }
    if (!m_user.isEmpty()) {
        const QByteArray expected = "Basic " + (m_user + u':' + m_password).toUtf8().toBase64();
        bool authorized = false;
        for (const QByteArray &line : lines) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == "proxy-authorization")
                authorized = line.mid(colon + 1).trimmed() == expected;
        }
        if (!authorized) {
            refuse(c, "HTTP/1.0 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"test\"\r\n\r\n");
            return false;
        }
    }
    const QByteArray target = request[1];
    const qsizetype colon = target.lastIndexOf(':');
    const QString host = QString::fromUtf8(target.left(colon)).remove(u'[').remove(u']');
    openTunnel(c, host, quint16(target.mid(colon + 1).toUInt()));
    return false;
}

void LoopbackProxy::openTunnel(Connection *c, const QString &host, quint16 port)
{
    m_targets.append(host + u':' + QString::number(port));
    if (!isLoopback(host)) {
        // Tests never leave the machine.
        refuse(c, m_kind == Kind::Http ? QByteArray("HTTP/1.0 403 Forbidden\r\n\r\n")
                  : m_kind == Kind::Socks5 ? QByteArray::fromHex("05020001000000000000")
                                           : QByteArray::fromHex("005b000000000000"));
        return;
    }
    c->phase = Connection::Phase::Connecting;
    c->target = new QTcpSocket(this);
    connect(c->target, &QTcpSocket::connected, this, [this, c] {
        m_tunnels++;
        if (m_kind == Kind::Http)
            c->client->write("HTTP/1.0 200 Connection established\r\n\r\n");
        else if (m_kind == Kind::Socks5)
            c->client->write(QByteArray::fromHex("05000001000000000000"));
        else
            c->client->write(QByteArray::fromHex("005a000000000000"));
        c->phase = Connection::Phase::Tunnel;
        if (!c->buffer.isEmpty()) {
            c->target->write(c->buffer);
            c->buffer.clear();
        }
    });
    connect(c->target, &QTcpSocket::readyRead, this, [c] { c->client->write(c->target->readAll()); });
    connect(c->target, &QTcpSocket::disconnected, this, [this, c] { close(c); });
    connect(c->target, &QTcpSocket::errorOccurred, this, [this, c] {
        if (c->phase == Connection::Phase::Connecting)
            refuse(c, m_kind == Kind::Http ? QByteArray("HTTP/1.0 502 Bad Gateway\r\n\r\n")
                      : m_kind == Kind::Socks5 ? QByteArray::fromHex("05050001000000000000")
                                               : QByteArray::fromHex("005b000000000000"));
    });
    c->target->connectToHost(host, port);
}

void LoopbackProxy::refuse(Connection *c, const QByteArray &answer)
{
    m_refusals++;
    c->client->write(answer);
    c->client->flush();
    close(c);
}

void LoopbackProxy::close(Connection *c)
{
    if (c->phase == Connection::Phase::Closed)
        return;
    c->phase = Connection::Phase::Closed;
    // Whatever is still buffered goes out before the close.
    if (c->client)
        c->client->disconnectFromHost();
    if (c->target)
        c->target->disconnectFromHost();
}

} // namespace mervok::icq::testing
