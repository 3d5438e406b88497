#include "bot/update/updatechecker.h"

#include <QNetworkAccessManager>
#include <QRandomGenerator>

#include "bot/engine/clock.h"
#include "bot/update/boundeddownload.h"
#include "bot/update/programversion.h"
#include "bot/update/versionfile.h"
#include "common/textcodec.h"

namespace mervok::update {

UpdateChecker::UpdateChecker(QNetworkAccessManager *network, QObject *parent)
    : QObject(parent), m_network(network ? network : new QNetworkAccessManager(this))
{
}

UpdateChecker::~UpdateChecker()
{
    stopNewsTimer();
}

BoundedDownload *UpdateChecker::download(const QUrl &url)
{
    BoundedDownload::Options options;
    options.maxBytes = kTextBytes;
    options.idleTimeoutMs = m_idleTimeoutMs;
    auto *d = new BoundedDownload(m_network, url, options, this);
    connect(d, &BoundedDownload::finished, d, &QObject::deleteLater);
    return d;
}

void UpdateChecker::checkForUpdates(bool manual)
{
    if (m_check)
        return;
    const UpdateAddresses a = addresses();
    const QUrl url = m_beta ? a.betaVersion : a.version;
    if (url.isEmpty()) {
        emit checkFinished();
        return;
    }
    m_check = download(url);
    connect(m_check, &BoundedDownload::finished, this, [this, manual](bool ok) { onVersionFile(ok, manual); });
    m_check->start();
}

void UpdateChecker::onVersionFile(bool ok, bool manual)
{
    const QByteArray bytes = m_check ? m_check->data() : QByteArray();
    m_check = nullptr;
    if (!ok) {
        emit checkFinished();
        return;
    }
    const std::optional<VersionFile> file = VersionFile::parse(bytes);
    if (!file) {
        if (manual)
            emit wrongVersionFile();
    } else if (file->build > ProgramVersion::build()) {
        m_newVersionName = file->name;
        m_updateProgramUrl = file->programUrl;
        emit updateAvailable(noticeMarkup(m_beta, file->name, file->pageUrl));
    } else if (manual) {
        emit noUpdate();
    }
    emit checkFinished();
}

QString UpdateChecker::noticeMarkup(bool beta, const QString &newVersionName, const QUrl &downloadPage)
{
    // The version name comes from the server: it is shown as text, never as mark-up.
    QString markup = beta ? QStringLiteral("<img src=\"idx:64\"> <font size=\"9\"><b>Доступна Beta версия!</b></font><br><br>")
                          : QStringLiteral("<img src=\"idx:64\"> <font size=\"9\"><b>Доступно обновление!</b></font><br><br>");
    markup += QStringLiteral("Текущая версия: <font color=\"clWindowFrame\"><b>") + ProgramVersion::displayText()
              + QStringLiteral("</b></font><br>");
    markup += QStringLiteral("Новая версия: <font color=\"clTeal\"><b>") + newVersionName.toHtmlEscaped()
              + QStringLiteral("</b></font><br><br>");
    markup += QStringLiteral("<p align=\"center\"><font size=\"9\"><a href=\"showwindow\">Обновить сейчас</a>  <a href=\"")
              + QString::fromLatin1(downloadPage.toEncoded()).toHtmlEscaped()
              + QStringLiteral("\">Перейти на страницу скачивания</a></font></p>");
    return markup;
}

void UpdateChecker::fetchHistory()
{
    if (m_history)
        return;
    const QUrl url = addresses().history;
    if (url.isEmpty()) {
        emit historyFailed();
        return;
    }
    m_history = download(url);
    connect(m_history, &BoundedDownload::finished, this, [this](bool ok) {
        const QByteArray bytes = m_history ? m_history->data() : QByteArray();
        m_history = nullptr;
        if (ok)
            emit historyReady(text::decodeText(bytes, text::CutUtf8::NotUtf8));
        else
            emit historyFailed();
    });
    m_history->start();
}

void UpdateChecker::fetchNews()
{
    if (m_news)
        return;
    const QUrl url = addresses().news;
    if (url.isEmpty())
        return;
    m_news = download(url);
    connect(m_news, &BoundedDownload::finished, this, [this](bool ok) {
        const QByteArray bytes = m_news ? m_news->data() : QByteArray();
        m_news = nullptr;
        if (!ok) {
            emit newsLine(newsFallbackText());
            return;
        }
        QStringList lines = text::splitLines(text::decodeText(bytes, text::CutUtf8::NotUtf8));
        if (lines.isEmpty() || lines.first() != newsFirstLine())
            return;
        lines.removeFirst();
        if (lines.isEmpty())
            return;
        emit newsLine(lines.at(int(QRandomGenerator::global()->bounded(qint64(lines.size())))));
    });
    m_news->start();
}

void UpdateChecker::startNewsTimer(engine::Clock &clock, QObject *clockOwner)
{
    stopNewsTimer();
    m_clock = &clock;
    m_clockOwner = clockOwner;
    m_ownedClock = clockOwner != nullptr;
    m_newsTimer = clock.schedule(kNewsIntervalMs, [this] { fetchNews(); }, true);
}

void UpdateChecker::stopNewsTimer()
{
    const bool clockAlive = !m_ownedClock || m_clockOwner;
    if (m_clock && m_newsTimer && clockAlive)
        m_clock->cancel(m_newsTimer);
    m_clockOwner = nullptr;
    m_ownedClock = false;
    m_newsTimer = 0;
    m_clock = nullptr;
}

} // namespace mervok::update
