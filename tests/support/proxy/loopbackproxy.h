#pragma once
// A proxy on 127.0.0.1 for tests of clients that connect through one: speaks SOCKS4/4a, SOCKS5
// or HTTP CONNECT, checks the credentials it was given, and tunnels only to loopback addresses.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class QTcpServer;
class QTcpSocket;

namespace mervok::icq::testing {

class LoopbackProxy : public QObject
{
    Q_OBJECT
public:
    enum class Kind { Socks4, Socks5, Http };

    explicit LoopbackProxy(Kind kind, QObject *parent = nullptr);
    ~LoopbackProxy() override;

    // With a user set, SOCKS5 demands user/password authentication, HTTP a Basic
    // Proxy-Authorization and SOCKS4 that user id; anything else is refused.
    void setCredentials(const QString &user, const QString &password);
    bool listen();
    quint16 port() const;

    int tunnelsOpened() const { return m_tunnels; }
    int refusals() const { return m_refusals; }
    // The targets of the tunnels, "host:port" as the client named them.
    QList<QString> targets() const { return m_targets; }

private:
    struct Connection;

    void onNewConnection();
    void onClientData(Connection *c);
    bool handshake(Connection *c); // false: wait for more
    bool socks4(Connection *c);
    bool socks5(Connection *c);
    bool http(Connection *c);
    void openTunnel(Connection *c, const QString &host, quint16 port);
    void refuse(Connection *c, const QByteArray &answer);
    void close(Connection *c);

    Kind m_kind;
    QString m_user;
    QString m_password;
    QTcpServer *m_server = nullptr;
    QList<Connection *> m_connections;
    int m_tunnels = 0;
    int m_refusals = 0;
    QList<QString> m_targets;
};

} // namespace mervok::icq::testing
