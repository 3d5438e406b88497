#include "loopbackhttpserver.h"

namespace mervok::tests {

LoopbackHttpServer::LoopbackHttpServer(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

bool LoopbackHttpServer::listen()
{
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QString LoopbackHttpServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
}

void LoopbackHttpServer::setBody(const QString &path, const QByteArray &body)
{
    Response response;
    response.body = body;
    m_responses.insert(path, response);
}

int LoopbackHttpServer::stalledConnections() const
{
    int n = 0;
    for (const auto &s : m_stalled)
        n += s && s->state() == QAbstractSocket::ConnectedState;
    return n;
}

void LoopbackHttpServer::releaseStalled()
{
    for (const auto &s : m_stalled)
        if (s)
            s->abort();
    m_stalled.clear();
}

void LoopbackHttpServer::hold(QTcpSocket *socket)
{
    m_stalled.append(socket);
    emit stalled();
}

void LoopbackHttpServer::serve(QTcpSocket *socket)
{
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    // One request a connection: what comes after the head is not a new request.
    if (!request.contains("\r\n\r\n") || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);

    const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = requestLine.size() > 1 ? QString::fromLatin1(requestLine.at(1)) : QString();
    m_requestedPaths.append(path);

    Response response;
    if (m_responses.contains(path)) {
        response = m_responses.value(path);
    } else {
        response.status = 404;
        response.reason = "Not Found";
        response.body = "not found";
    }
    if (response.stall) {
        hold(socket);
        return;
    }
    QByteArray reason = response.reason;
    if (reason.isEmpty())
        reason = response.status == 200 ? "OK" : "Error";
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reason + "\r\n";
    for (const auto &[name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    if (response.announceLength)
        head += "Content-Length: "
                + QByteArray::number(response.announcedLength >= 0 ? response.announcedLength : response.body.size())
                + "\r\n";
    head += "Connection: close\r\n\r\n";
    if (response.stallAfter >= 0) {
        socket->write(head + response.body.left(response.stallAfter));
        hold(socket);
        return;
    }
    socket->write(head + response.body);
    socket->disconnectFromHost();
}

} // namespace mervok::tests
