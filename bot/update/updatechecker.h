#pragma once
// Asks the update server whether a newer build exists and fetches the version history and the
// maker's news line. Every download runs in the background with a time-out and a size bound; the
// answers come as signals, so the window never waits.

#include <functional>

#include <QObject>
#include <QPointer>
#include <QUrl>

#include "bot/update/boundeddownload.h"

#include "bot/update/updateaddresses.h"

class QNetworkAccessManager;

namespace mervok::engine {
class Clock;
}

namespace mervok::update {

class UpdateChecker : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kNewsIntervalMs = 30 * 60 * 1000;
    static constexpr qint64 kTextBytes = 256 * 1024;

    explicit UpdateChecker(QNetworkAccessManager *network = nullptr, QObject *parent = nullptr);
    ~UpdateChecker() override;

    // Read afresh before each fetch, so a changed setting counts at once.
    void setAddressSource(std::function<UpdateAddresses()> source) { m_addresses = std::move(source); }
    UpdateAddresses addresses() const { return m_addresses ? m_addresses() : UpdateAddresses(); }

    // "Проверять наличие beta версий": the beta channel's version file instead of the normal one.
    void setBeta(bool beta) { m_beta = beta; }
    bool beta() const { return m_beta; }
    void setIdleTimeoutMs(int ms) { m_idleTimeoutMs = ms; }
    int idleTimeoutMs() const { return m_idleTimeoutMs; }

    // manual: the menu's "Проверить обновления" (it answers "no update" and a wrong file); the check
    // at start is silent. With the channel's address empty nothing is fetched. A failed download
    // is silent either way.
    void checkForUpdates(bool manual);
    bool isChecking() const { return m_check != nullptr; }

    void fetchHistory();
    void fetchNews();
    // FetchMakerNews every 30 minutes on the engine's clock. clockOwner, when given, is the object
    // that owns the clock (the engine): once it is gone the timer is forgotten, never cancelled on
    // a clock that no longer exists (a window may outlive its engine).
    void startNewsTimer(engine::Clock &clock, QObject *clockOwner = nullptr);
    void stopNewsTimer();

    // What the last check that found an update remembered, for the update window.
    QString newVersionName() const { return m_newVersionName; }
    QUrl updateProgramUrl() const { return m_updateProgramUrl; }

    QNetworkAccessManager *network() const { return m_network; }

    // The notice's mark-up for a found version.
    static QString noticeMarkup(bool beta, const QString &newVersionName, const QUrl &downloadPage);
    static QString noUpdateText() { return QStringLiteral("Обновления не доступны. Вы используете последнюю версию."); }
    static QString wrongFileText() { return QStringLiteral("Ошибка обновления"); }
    static QString historyFailedText() { return QStringLiteral("Список изменений недоступен."); }
    // The header line when the news cannot be fetched.
    static QString newsFallbackText() { return QStringLiteral("Mervok — чат-бот для сети ICQ"); }
    static QString newsFirstLine() { return QStringLiteral("Mervok News"); }

signals:
    void updateAvailable(const QString &noticeMarkup);
    void noUpdate();         // only for a manual check
    void wrongVersionFile(); // only for a manual check
    void checkFinished();
    void historyReady(const QString &text);
    void historyFailed();
    // The line to show in the header (also as its hint); nothing when the file holds no news.
    void newsLine(const QString &markup);

private:
    BoundedDownload *download(const QUrl &url);
    void onVersionFile(bool ok, bool manual);

    QNetworkAccessManager *m_network;
    std::function<UpdateAddresses()> m_addresses;
    bool m_beta = false;
    int m_idleTimeoutMs = 20'000;
    QPointer<BoundedDownload> m_check;
    QPointer<BoundedDownload> m_history;
    QPointer<BoundedDownload> m_news;
    QString m_newVersionName;
    QUrl m_updateProgramUrl;
    engine::Clock *m_clock = nullptr;
    QPointer<QObject> m_clockOwner;
    bool m_ownedClock = false;
    int m_newsTimer = 0;
};

} // namespace mervok::update
