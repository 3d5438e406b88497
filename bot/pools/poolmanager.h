#pragma once
// The account pools: the list of ICQ accounts the bot runs at once, each with its client, its
// user limit and its users; connecting and reconnecting them, their status, and the handling of
// every event their clients raise. The window shows the list and listens to the signals.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include "bot/diagnostics/diagnosticsservice.h"
#include "bot/engine/service.h"
#include "bot/icq/icqclient.h"
#include "bot/pools/pendingpoolmap.h"
#include "bot/pools/pooloptions.h"
#include "bot/pools/retryschedule.h"
#include "bot/pools/statuschoice.h"

namespace mervok::engine {
class Engine;
}

namespace mervok::pools {

class AutoStatusChanger;

class PoolManager : public QObject, public engine::Service
{
    Q_OBJECT
public:
    // Makes the client of a new pool, owned by parent; null when it cannot be made.
    using ClientFactory = std::function<icq::IcqClient *(QObject *parent)>;
    // The configuration self-check run before every connection: true when it found nothing.
    using SelfCheck = std::function<bool()>;

    // Pictures of a pool's row and toolbar button (numbers of the console's image list).
    static constexpr int kPictureCreated = 0;
    static constexpr int kPictureOnline = 82;
    static constexpr int kPictureOffline = 129;
    // Waits of the reconnect, in milliseconds.
    static constexpr qint64 kReconnectWaitMs = 1200;
    static constexpr qint64 kErrorWaitMs = 1500;

    struct Row
    {
        quint32 uin = 0;
        QString password; // kept with the row, never shown or logged
        int limit = 25;
        int users = 0; // users of the pool in rooms, as last counted
        int picture = kPictureCreated;
    };

    enum class AddResult { Added, AlreadyThere, Failed };

    // Without a factory every pool gets an OSCAR client.
    explicit PoolManager(engine::Engine &engine, ClientFactory factory = {}, QObject *parent = nullptr);
    ~PoolManager() override;

    QString name() const override { return QStringLiteral("pools"); }
    // Reads the Pools section and Options.ini, loads the pool file, puts itself behind the
    // diagnostics' self-check, and connects at once when the bot runs without a window.
    void start(engine::Engine &engine) override;
    // Writes the pool file and Options.ini.
    void shutdown(engine::Engine &engine) override;

    PoolOptions &options() { return m_options; }
    StatusChoice &statusChoice() { return m_choice; }
    void setSelfCheck(SelfCheck check) { m_selfCheck = std::move(check); }
    // The self-check this manager reports its pools to and asks before connecting (when no
    // setSelfCheck replaces it); its automatic start and repairs connect through here. Before start.
    void useDiagnostics(diagnostics::DiagnosticsService &diagnostics) { m_diagnostics = &diagnostics; }
    // Runs the self-check; true when connecting may go on.
    bool runSelfCheck();

    // --- The pool list -------------------------------------------------------------------------
    int poolCount() const { return int(m_pools.size()); }
    Row row(int index) const;
    QList<Row> rows() const;
    int indexOf(quint32 poolUin) const;
    bool hasPool(quint32 poolUin) const { return indexOf(poolUin) >= 0; }
    icq::IcqClient *client(quint32 poolUin) const;
    QList<icq::IcqClient *> clients() const;

    // CreatePoolClient: a client named "icq_" + UIN with every event handler attached.
    icq::IcqClient *createPoolClient(quint32 uin, const QString &password);
    // AddPool, EditPool, DeletePool. Add and delete leave the file alone (loading adds too); the
    // pool editor calls savePools after them. EditPool writes the file itself.
    AddResult addPool(quint32 uin, const QString &password, int limit);
    bool editPool(quint32 oldUin, quint32 newUin, const QString &password, int limit);
    bool deletePool(quint32 uin);
    void loadPools();
    bool savePools(QString *error = nullptr);
    void createDefaultPool();
    // Lines "UIN;password"; adds every UIN that is not a pool yet with the limit 25, writes the
    // file and returns the console's message (empty when it has none).
    QString importFromTextFile(const QString &path, int *added = nullptr);
    QString poolFilePath() const;

    // --- Users and pools ------------------------------------------------------------------------
    icq::IcqClient *getPoolClient(quint32 uin);
    void setUserPool(quint32 uin, quint32 poolUin);
    bool acceptOnPool(quint32 uin);
    int usersOnPool(quint32 poolUin);
    int poolLimit(quint32 poolUin) const;
    void refreshPoolCounts();
    // The pending pool map: "UIN=pool UIN" for senders without a Users row.
    QStringList pendingPools() const { return m_pending.entries(); }
    int pendingPoolCount() const { return m_pending.size(); }
    // Registration takes the sender's entry when it writes ParentICQ; 0 when there is none.
    quint32 takePendingPool(quint32 uin);

    // --- Connection ---------------------------------------------------------------------------
    // "Подключиться": the self-check, ApplyClientSettings and ConnectAll with the chosen status.
    bool connectAction();
    // The pool toolbar's button: connects an offline pool (after the self-check), disconnects an
    // online one.
    void toggleFromToolbar(quint32 poolUin);
    void connectAll(quint32 statusCode, bool birthday);
    void connectOne(quint32 poolUin, quint32 statusCode, bool birthday);
    // "Отключиться": DisconnectAll and the marks.
    void disconnectAction();
    void disconnectAll();
    void disconnectOne(quint32 poolUin);
    void applyClientSettings();
    // The proxy type of every client, when the operator changes it.
    void applyProxyType();
    // The chosen status with the WebAware flags.
    quint32 loginStatusCode() const;

    bool loggedInMark() const { return m_loggedInMark; }
    bool manualDisconnectMark() const { return m_manualDisconnect; }
    int reconnectCounter() const { return m_reconnectCounter; }
    bool anyOnline() const;
    // The pool's next reconnect attempt is planned (without a window).
    bool retryPlanned(quint32 poolUin) const { return m_retries.isPlanned(poolUin); }

    // --- Status -------------------------------------------------------------------------------
    // The status window's OK: the chosen status on every client, or the connect action while no
    // pool is online.
    void applyStatus();
    QString statusLabel() const { return m_statusLabel; }
    QString xStatusLabel() const { return m_xStatusLabel; }
    QString title() const { return m_title; }
    // The automatic status change; update() after its options change.
    AutoStatusChanger &autoStatus() { return *m_autoStatus; }
    static QString defaultTitle() { return QStringLiteral("Mervok"); }

signals:
    // Pools were added, removed or renamed: rebuild the list and the pool toolbar.
    void poolsChanged();
    // A row's picture, count or limit changed.
    void rowChanged(int index);
    void statusLabelChanged(const QString &text);
    void xStatusLabelChanged(const QString &text);
    void titleChanged(const QString &title);
    // The status icon: online while a pool is.
    void onlineChanged(bool anyOnline);
    // Texts the console shows in a message box.
    void consoleMessage(const QString &text);
    // For the uptime counter, the automatic kick and the birthday greetings.
    void poolLoggedIn(quint32 poolUin);
    void poolLoggedOff(quint32 poolUin);
    // The operator disconnected everything: the automatic kick stops.
    void disconnectedByOperator();

private:
    struct Pool
    {
        Row row;
        QPointer<icq::IcqClient> client;
        bool failedAttached = true; // OnConnectionFailed is detached after an error
    };

    Pool *poolOf(icq::IcqClient *client);
    int indexOfClient(icq::IcqClient *client) const;
    void setPicture(icq::IcqClient *client, int picture);
    void setStatusLabel(const QString &text);
    void setXStatusLabel(const QString &text);
    void setTitle(const QString &title);
    void log(const QString &text);
    void playSound(const QString &file);
    void copyConnectionSettings(icq::IcqClient *client);
    // Disconnect, wait, login with the reconnect status; false when the client went away or the
    // operator disconnected during the wait.
    void reconnect(icq::IcqClient *client);
    // ParentICQ of the user's row; nothing when there is no row.
    std::optional<quint32> parentIcqOf(quint32 uin);
    void removeAllPools();
    // The look-ups by UIN and by client, after the list changed.
    void reindex();
    // Login unless the pool has no password: that is said, and the pool stays offline.
    void loginPool(Pool &pool, quint32 statusCode, bool birthday);
    // Without a window: plan the pool's next attempt after its growing delay.
    void planRetry(Pool &pool);
    void retryNow(quint32 poolUin);

    void onLogin(icq::IcqClient *client);
    void onLogOff(icq::IcqClient *client);
    void onMessage(icq::IcqClient *client, const QString &text, quint32 fromUin);
    void onOfflineMessage(icq::IcqClient *client, const QDateTime &sent, const QString &text, quint32 fromUin);
    void onError(icq::IcqClient *client, const QString &errorMsg);
    void onConnectionFailed(icq::IcqClient *client);
    void onAddedYou(icq::IcqClient *client, quint32 uin);
    void onAuthRequest(icq::IcqClient *client, quint32 uin);

    engine::Engine &m_engine;
    ClientFactory m_factory;
    SelfCheck m_selfCheck;
    QPointer<diagnostics::DiagnosticsService> m_diagnostics;
    PoolOptions m_options;
    StatusChoice m_choice;
    std::vector<std::unique_ptr<Pool>> m_pools;
    QHash<quint32, int> m_indexByUin;
    QHash<const icq::IcqClient *, int> m_indexByClient;
    bool m_loading = false; // loading or importing a list: settings and announcement once, at its end
    PendingPoolMap m_pending;
    RetrySchedule m_retries;
    std::unique_ptr<AutoStatusChanger> m_autoStatus;

    bool m_loggedInMark = false;
    bool m_manualDisconnect = false;
    int m_reconnectCounter = 0;
    QString m_statusLabel;
    QString m_xStatusLabel;
    QString m_title = defaultTitle();
};

} // namespace mervok::pools
