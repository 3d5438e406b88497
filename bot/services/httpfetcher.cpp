#include "bot/services/httpfetcher.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace mervok::services {

HttpFetcher::HttpFetcher() = default;

HttpFetcher::Result HttpFetcher::get(const QString &address, const QNetworkProxy &proxy)
{
    Result result;
    const QUrl url(address, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty()) {
        result.error = QStringLiteral("Адрес не поддерживается: ") + address;
        return result;
    }

    QNetworkRequest request(url);
    // Redirects stay on http and https and never go from https back to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Mervok"));
    // Each fetch is on its own: a cookie one site set is never sent with another command's fetch.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    m_manager.setProxy(proxy);

    QNetworkReply *reply = m_manager.get(request);
    reply->setReadBufferSize(64 * 1024);
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QString failure;
    QObject::connect(&deadline, &QTimer::timeout, reply, [&] {
        failure = QStringLiteral("Время ожидания ответа истекло (%1 с)").arg(m_timeoutMs / 1000.0);
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        if (!failure.isEmpty())
            return;
        result.body += reply->read(m_maxBytes + 1 - result.body.size());
        if (result.body.size() > m_maxBytes) {
            failure = QStringLiteral("Страница больше %1 байт").arg(m_maxBytes);
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(m_timeoutMs);
    if (!reply->isFinished())
        loop.exec();
    deadline.stop();

    if (failure.isEmpty() && reply->error() == QNetworkReply::NoError) {
        result.body += reply->read(m_maxBytes + 1 - result.body.size());
        if (result.body.size() > m_maxBytes)
            failure = QStringLiteral("Страница больше %1 байт").arg(m_maxBytes);
    }
    if (failure.isEmpty() && reply->error() != QNetworkReply::NoError)
        failure = reply->errorString();
    reply->deleteLater();
    if (!failure.isEmpty()) {
        result.body.clear();
        result.error = failure;
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace mervok::services
