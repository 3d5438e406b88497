#include "http/httptestserver.h"

namespace mervok::tests {

HttpTestServer::HttpTestServer(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

bool HttpTestServer::listen()
{
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QString HttpTestServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
}

int HttpTestServer::stalledConnections() const
{
    int n = 0;
    for (const auto &s : m_stalled)
        n += s && s->state() == QAbstractSocket::ConnectedState;
    return n;
}

void HttpTestServer::releaseStalled()
{
    for (const auto &s : m_stalled)
        if (s)
            s->abort();
    m_stalled.clear();
}

void HttpTestServer::serve(QTcpSocket *socket)
{
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n") || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);

    const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = requestLine.size() > 1 ? QString::fromLatin1(requestLine.at(1)) : QString();
    m_requests[path] += 1;

    Response response = m_responses.value(path, Response{404, "not found"});
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + (response.status == 200 ? " OK" : " Error")
                      + "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n";
    if (response.announceLength)
        head += "Content-Length: "
                + QByteArray::number(response.announcedLength >= 0 ? response.announcedLength : response.body.size())
                + "\r\n";
    socket->write(head + "\r\n");
    if (response.stallAfter >= 0) {
        socket->write(response.body.left(response.stallAfter));
        m_stalled.append(socket);
        emit stalled();
        return;
    }
    socket->write(response.body);
    socket->disconnectFromHost();
}

} // namespace mervok::tests
