#pragma once
// Fetches a web page over HTTP or HTTPS for the parse commands: one GET with a time-out, a bound
// on the reply's size and the bot's proxy. The wait is a nested event loop, like the engine's
// Delay: windows and timers go on, messages that arrive meanwhile wait in the engine's queue.

#include <optional>

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QString>

namespace mervok::services {

class HttpFetcher
{
public:
    struct Result
    {
        bool ok = false;
        QByteArray body;
        QString error; // why it failed, for the error list
    };

    static constexpr int kDefaultTimeoutMs = 15000;
    static constexpr qint64 kDefaultMaxBytes = 2 * 1024 * 1024;

    HttpFetcher();

    // The whole request, redirects included, must end within this time.
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    int timeoutMs() const { return m_timeoutMs; }
    // A reply body larger than this fails the request.
    void setMaxBytes(qint64 bytes) { m_maxBytes = bytes; }

    // Only http and https addresses are fetched. proxy: the one to go through (NoProxy for none).
    Result get(const QString &address, const QNetworkProxy &proxy);

private:
    QNetworkAccessManager m_manager;
    int m_timeoutMs = kDefaultTimeoutMs;
    qint64 m_maxBytes = kDefaultMaxBytes;
};

} // namespace mervok::services
