#pragma once
// The opening exchange with a proxy (SOCKS4/4a, SOCKS5 with optional user and password, HTTP
// CONNECT) that turns a connection to the proxy into a tunnel to the ICQ server.

#include "bot/icq/icqclient.h"

#include <QByteArray>
#include <QString>

namespace mervok::icq {

class ProxyHandshake
{
public:
    enum class Step { NeedMore, Send, Done, Failed };

    ProxyHandshake(ProxyType type, const QString &host, quint16 port, bool auth, const QString &user,
                   const QString &password);

    // The first bytes to send once the proxy connection is up.
    QByteArray start();
    // Consumes the proxy's answer from buffer; bytes after the answer stay in it (they already
    // belong to the tunnel). On Send, out holds the next bytes to write.
    Step feed(QByteArray &buffer, QByteArray &out);
    QString errorString() const { return m_error; }

private:
    enum class Phase { Start, Socks4Reply, Socks5Method, Socks5Auth, Socks5Connect, HttpReply, Done, Failed };

    QByteArray socks5ConnectRequest() const;
    Step fail(const QString &error);

    ProxyType m_type;
    QString m_host;
    quint16 m_port;
    bool m_auth;
    QString m_user;
    QString m_password;
    Phase m_phase = Phase::Start;
    QString m_error;
};

} // namespace mervok::icq
