#include "bot/update/boundeddownload.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include "bot/update/versionfile.h"

namespace mervok::update {

BoundedDownload::BoundedDownload(QNetworkAccessManager *network, const QUrl &url, const Options &options,
                                 QObject *parent)
    : QObject(parent), m_network(network), m_url(url), m_options(options)
{
}

BoundedDownload::~BoundedDownload()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    if (m_file.isOpen()) {
        m_file.close();
        m_file.remove();
    }
}

void BoundedDownload::start()
{
    if (!webAddress(m_url.toString()).isValid()) {
        QTimer::singleShot(0, this, [this] { failWith(QStringLiteral("адрес не является адресом http или https")); });
        return;
    }
    if (!m_options.targetFile.isEmpty()) {
        m_file.setFileName(m_options.targetFile);
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            const QString why = m_file.errorString();
            QTimer::singleShot(0, this, [this, why] { failWith(QStringLiteral("файл не открыт: ") + why); });
            return;
        }
    }
    QNetworkRequest request(m_url);
    request.setTransferTimeout(m_options.idleTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > m_options.maxBytes)
            failWith(QStringLiteral("ответ больше допустимых %1 байт").arg(m_options.maxBytes));
    });
    connect(m_reply, &QNetworkReply::readyRead, this, &BoundedDownload::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &BoundedDownload::onFinished);
}

void BoundedDownload::cancel()
{
    failWith(QStringLiteral("загрузка отменена"));
}

void BoundedDownload::onReadyRead()
{
    if (m_ended || !m_reply || !m_reply->isOpen())
        return;
    const QByteArray chunk = m_reply->readAll();
    m_received += chunk.size();
    if (m_received > m_options.maxBytes) {
        failWith(QStringLiteral("ответ больше допустимых %1 байт").arg(m_options.maxBytes));
        return;
    }
    if (m_file.isOpen()) {
        if (m_file.write(chunk) != chunk.size())
            failWith(QStringLiteral("файл не записан: ") + m_file.errorString());
    } else {
        m_data += chunk;
    }
    // Counted here rather than taken from the reply's own progress, which does not come for
    // every chunk.
    if (!m_ended && !chunk.isEmpty()) {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        emit progress(m_received, length.isValid() ? length.toLongLong() : -1);
    }
}

void BoundedDownload::onFinished()
{
    if (m_ended || !m_reply)
        return;
    onReadyRead();
    if (m_ended)
        return;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (m_reply->error() != QNetworkReply::NoError) {
        failWith(m_reply->error() == QNetworkReply::OperationCanceledError ? QStringLiteral("сервер не отвечает")
                                                                            : m_reply->errorString());
        return;
    }
    if (status != 200) {
        failWith(QStringLiteral("ответ сервера %1").arg(status));
        return;
    }
    if (m_file.isOpen() && !m_file.flush()) {
        failWith(QStringLiteral("файл не записан: ") + m_file.errorString());
        return;
    }
    m_file.close();
    end(true);
}

void BoundedDownload::failWith(const QString &text)
{
    if (m_ended)
        return;
    m_error = text;
    if (m_file.isOpen()) {
        m_file.close();
        m_file.remove();
    }
    m_data.clear();
    end(false);
}

void BoundedDownload::end(bool ok)
{
    m_ended = true;
    if (m_reply) {
        QNetworkReply *reply = m_reply;
        m_reply = nullptr;
        reply->disconnect(this);
        if (!reply->isFinished())
            reply->abort();
        reply->deleteLater();
    }
    emit finished(ok);
}

} // namespace mervok::update
