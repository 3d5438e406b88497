#pragma once
// An HTTP server on 127.0.0.1 for the tests: each path answers with a fixed response, which may
// leave out its length, or send only its first bytes and then hold the connection open until the
// test releases it. Counts the requests per path.

#include <QHash>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace mervok::tests {

class HttpTestServer : public QObject
{
    Q_OBJECT
public:
    struct Response
    {
        int status = 200;
        QByteArray body;
        bool announceLength = true; // Content-Length header
        qsizetype announcedLength = -1; // a length to claim instead of the body's
        qsizetype stallAfter = -1; // send this many body bytes, then hold the connection
    };

    explicit HttpTestServer(QObject *parent = nullptr);

    bool listen();
    QString url(const QString &path) const;
    void setResponse(const QString &path, const Response &response) { m_responses.insert(path, response); }
    void setBody(const QString &path, const QByteArray &body) { m_responses.insert(path, Response{200, body}); }
    void remove(const QString &path) { m_responses.remove(path); }
    int requests(const QString &path) const { return m_requests.value(path); }
    // Connections held open by a stalled response.
    int stalledConnections() const;
    // Drops every held connection.
    void releaseStalled();

signals:
    void stalled();

private:
    void serve(QTcpSocket *socket);

    QTcpServer m_server;
    QHash<QString, Response> m_responses;
    QHash<QString, int> m_requests;
    QList<QPointer<QTcpSocket>> m_stalled;
};

} // namespace mervok::tests
