#pragma once
// An HTTP server on 127.0.0.1 for the tests: answers each path with a fixed response and
// records the requests it saw (the request target exactly as it came, still percent-encoded).

#include <QHash>
#include <QList>
#include <QTcpServer>

namespace mervok::tests {

class LoopbackHttpServer : public QObject
{
    Q_OBJECT

public:
    struct Response
    {
        int status = 200;
        QByteArray reason = "OK";
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        // Reads the request and never answers, like a server that hangs.
        bool stall = false;
    };

    explicit LoopbackHttpServer(QObject *parent = nullptr);

    bool listen();
    void close() { m_server.close(); }
    QString url(const QString &path) const;

    void setResponse(const QString &path, const Response &response) { m_responses.insert(path, response); }
    QStringList requestedPaths() const { return m_requestedPaths; }

private:
    void serve(QTcpSocket *socket);

    QTcpServer m_server;
    QHash<QString, Response> m_responses;
    QStringList m_requestedPaths;
};

} // namespace mervok::tests
