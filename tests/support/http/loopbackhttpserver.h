#pragma once
// An HTTP server on 127.0.0.1 for the tests: answers each path with a fixed response and records
// the requests it saw (the request target exactly as it came, still percent-encoded). A response
// may leave out or misstate its length, or stall: send nothing, or only its first body bytes, and
// hold the connection open until the test releases it.

#include <QHash>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace mervok::tests {

class LoopbackHttpServer : public QObject
{
    Q_OBJECT

public:
    struct Response
    {
        int status = 200;
        QByteArray reason; // empty: "OK" for 200, "Error" otherwise
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        bool announceLength = true; // Content-Length header
        qsizetype announcedLength = -1; // a length to claim instead of the body's
        qsizetype stallAfter = -1; // send the head and this many body bytes, then hold the connection
        bool stall = false; // read the request and never answer, like a server that hangs

        // A plain answer, as a file server gives it.
        static Response file(int status, const QByteArray &body, bool announceLength = true,
                             qsizetype announcedLength = -1, qsizetype stallAfter = -1)
        {
            Response r;
            r.status = status;
            r.body = body;
            r.announceLength = announceLength;
            r.announcedLength = announcedLength;
            r.stallAfter = stallAfter;
            return r;
        }
    };

    explicit LoopbackHttpServer(QObject *parent = nullptr);

    bool listen();
    void close() { m_server.close(); }
    QString url(const QString &path) const;

    void setResponse(const QString &path, const Response &response) { m_responses.insert(path, response); }
    void setBody(const QString &path, const QByteArray &body);
    void remove(const QString &path) { m_responses.remove(path); }

    QStringList requestedPaths() const { return m_requestedPaths; }
    int requests(const QString &path) const { return int(m_requestedPaths.count(path)); }
    // Connections held open by a stalled response.
    int stalledConnections() const;
    // Drops every held connection.
    void releaseStalled();

signals:
    void stalled();

private:
    void serve(QTcpSocket *socket);
    void hold(QTcpSocket *socket);

    QTcpServer m_server;
    QHash<QString, Response> m_responses;
    QStringList m_requestedPaths;
    QList<QPointer<QTcpSocket>> m_stalled;
};

} // namespace mervok::tests
