#pragma once
// One download over HTTP(S) that never blocks: it ends with an error when the server sends
// nothing for a while, when the answer grows past a size bound (announced or received), or when
// it is cancelled. The body is kept in memory or written to a file as it comes.

#include <QFile>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;
#include <QNetworkReply>

namespace mervok::update {

class BoundedDownload : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        qint64 maxBytes = 1024 * 1024;
        int idleTimeoutMs = 30'000;
        QString targetFile; // empty: kept in memory (data())
    };

    BoundedDownload(QNetworkAccessManager *network, const QUrl &url, const Options &options, QObject *parent = nullptr);
    ~BoundedDownload() override;

    // Starts it; finished() always comes later, never from inside start().
    void start();
    // Ends it at once with an error; a partly written target file is removed.
    void cancel();

    bool isRunning() const { return m_reply != nullptr; }
    QByteArray data() const { return m_data; }
    QUrl url() const { return m_url; }
    QString errorText() const { return m_error; }

signals:
    void progress(qint64 received, qint64 total);
    // ok false: errorText() says why.
    void finished(bool ok);

private:
    void onReadyRead();
    void onFinished();
    void failWith(const QString &text);
    void end(bool ok);

    QNetworkAccessManager *m_network;
    QUrl m_url;
    Options m_options;
    QPointer<QNetworkReply> m_reply;
    QFile m_file;
    QByteArray m_data;
    qint64 m_received = 0;
    QString m_error;
    bool m_ended = false;
};

} // namespace mervok::update
