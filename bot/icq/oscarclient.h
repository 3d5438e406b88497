#pragma once
// The ICQ client over OSCAR: logs one account in through the authorization server and the BOS
// server, keeps its outgoing SNACs within the server's rate classes, and turns what the server
// sends into the events of IcqClient.

#include "bot/icq/clock.h"
#include "bot/icq/flap.h"
#include "bot/icq/icqclient.h"
#include "bot/icq/ratelimiter.h"
#include "bot/icq/snac.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <functional>
#include <memory>

class QTcpSocket;

namespace mervok::icq {

class ProxyHandshake;
struct LoginReply;

class OscarClient : public IcqClient
{
    Q_OBJECT
public:
    // errorType of errorOccurred.
    enum ErrorType { ErrorSocket = 1, ErrorLogin = 2, ErrorProtocol = 3, ErrorTimeout = 4, ErrorProxy = 5 };

    // How long the client waits for the server, in milliseconds of its clock.
    struct Timings
    {
        qint64 keepAliveMs = 60 * 1000;
        // The answer to the MD5 key request; a server without that login never sends one.
        qint64 md5KeyWaitMs = 15 * 1000;
        // A whole login (connection, authorization, BOS) when ConnectionTimeout is 0.
        qint64 loginTimeoutMs = 60 * 1000;
        // Online: after this long without a whole frame from the server the client asks for its
        // own online info, which every server answers...
        qint64 silenceProbeMs = 90 * 1000;
        // ...and after this long the connection counts as dropped.
        qint64 silenceDropMs = 180 * 1000;
    };

    // Where a login stands: connecting, the proxy's handshake, the authorization server, the BOS
    // server, online.
    enum class Phase { Offline, Connecting, Proxy, Auth, Bos, Online };

    explicit OscarClient(QObject *parent = nullptr);
    ~OscarClient() override;

    void setSettings(const ConnectionSettings &settings) override;
    ConnectionSettings settings() const override { return m_settings; }

    void login(quint32 statusCode, bool birthday) override;
    void logOff() override;
    void disconnect() override;
    bool loggedIn() const override { return m_phase == Phase::Online; }
    LoginMethod loginMethod() const override { return m_loginMethod; }

    void sendMessage(quint32 uin, const QString &text) override;
    void sendAuthRequest(quint32 uin, const QString &text) override;
    void addContact(quint32 uin) override;

    void requestInfo(quint32 uin) override;
    void setSelfInfoGeneral(const GeneralInfo &info) override;
    void setSelfInfoMore(const MoreInfo &info) override;
    void setSelfInfoAbout(const QString &about) override;

    quint32 status() const override { return m_status; }
    void setStatus(quint32 statusCode) override;
    int xStatus() const override { return m_xStatus; }
    void setXStatus(int number) override;
    void setNewXStatus(int newStat, const QString &newStr) override;
    void setNewXStatusByIcqMoodNum(int icqMoodNum, const QString &newStr) override;
    QString xStatusText() const { return m_xStatusText; }

    // The time source of rate limiting; the client does not own it. Null restores its own.
    void setClock(Clock *clock);
    void setTimings(const Timings &timings) { m_timings = timings; }
    Timings timings() const { return m_timings; }
    // When the last whole frame came from the server, on the client's clock.
    qint64 lastDataMs() const { return m_lastDataMs; }
    // The rate model as the server last described it.
    const RateLimiter &rateLimiter() const { return m_limiter; }
    // SNACs waiting for their rate class; and how long until the first may go (-1: none waits).
    int queuedSnacs() const { return int(m_queue.size()); }
    qint64 msUntilNextSend() const;
    // SNACs written on the current connection.
    int snacsSent() const { return m_snacsSent; }
    // The ICQ mood ("icqmoodN") of an X-status number; empty for 0 (none) and for the
    // X-statuses that have no mood. setXStatus, setNewXStatus and setNewXStatusByIcqMoodNum all
    // take X-status numbers.
    static QByteArray moodOfXStatus(int number);

    Phase phase() const { return m_phase; }
    // Waiting for the server's answer to the MD5 key request.
    bool awaitingMd5Key() const { return m_md5KeyDeadlineMs > 0 && m_phase == Phase::Auth && !m_toBos; }
    // Bytes read from the server on the current connection, whole frames or not.
    qint64 bytesReceived() const { return m_bytesReceived; }

private:
    struct Outgoing
    {
        quint16 family;
        quint16 subtype;
        QByteArray body;
    };
    struct PendingSsiAdd
    {
        quint32 uin;
        quint16 groupId;
        quint16 itemId;
        bool isGroup;
    };

    void connectTo(const QString &host, quint16 port);
    void openSocket();
    void closeSocket();
    void onConnected();
    void onReadyRead();
    void onSocketError();
    void onDisconnected();
    void startOscar();
    // The MD5 login got no answer or "not supported": the roasted login on a new connection.
    // False when that was tried already for this login.
    bool fallBackToRoasted();
    // The login deadline, the MD5 key wait, the keep-alive and the silence of an established
    // connection, all on m_clock: run when its time may have come, and arms the timer for the next.
    void checkDeadlines();
    void noteServerData();
    void processBuffer();
    bool handleFlap(const Flap &flap);
    bool handleSnac(const Snac &snac);
    bool handleLoginReply(const LoginReply &reply);
    bool handleBos(const Snac &snac);
    bool handleOnline(const Snac &snac);
    bool handleMeta(const QByteArray &body);
    void goOnline();
    // The families both sides know, in the client's order.
    QList<quint16> sharedFamilies() const;

    void writeFlap(quint8 channel, const QByteArray &payload);
    void writeSnacNow(quint16 family, quint16 subtype, const QByteArray &body);
    // Through the rate queue: in order, each as soon as its class allows.
    void sendSnac(quint16 family, quint16 subtype, const QByteArray &body);
    void flushQueue();
    void sendStatus();
    void sendMeta(const QByteArray &body);

    // Ends the connection with an error event (login failures, malformed packets, timeouts).
    void failWith(int type, const QString &message);
    // An established connection dropped.
    void dropped();
    // Back to offline: what the old socket still reports is ignored, the timers stop and the
    // queued SNACs are dropped.
    void goOffline();
    // Events reach the bot one at a time, even when a handler waits in a nested event loop.
    void deliver(std::function<void()> event);
    void resetSession();

    ConnectionSettings m_settings;
    Phase m_phase = Phase::Offline;
    QTcpSocket *m_socket = nullptr;
    std::unique_ptr<ProxyHandshake> m_proxy;
    QString m_targetHost;
    quint16 m_targetPort = 0;
    bool m_toBos = false;
    QByteArray m_cookie;
    QByteArray m_inbound;
    FlapDecoder m_decoder;
    quint16 m_sequence = 0;
    quint32 m_requestId = 0;
    quint16 m_metaSequence = 0;
    quint64 m_generation = 0;
    int m_snacsSent = 0;
    bool m_loggedInOnce = false;
    LoginMethod m_loginMethod = LoginMethod::Md5;
    bool m_fellBack = false;           // this login already went over to the roasted one
    QString m_roastedOnlyServer;      // "host:port" whose MD5 login went unanswered or unsupported

    quint32 m_status = status::Online;
    bool m_birthday = false;
    int m_xStatus = 0;
    QString m_xStatusText;
    QByteArray m_mood;

    RateLimiter m_limiter;
    QList<Outgoing> m_queue;
    QTimer m_queueTimer;
    QTimer m_deadlineTimer;
    Timings m_timings;
    qint64 m_loginDeadlineMs = 0; // 0: none
    qint64 m_md5KeyDeadlineMs = 0;
    qint64 m_lastDataMs = 0;
    qint64 m_bytesReceived = 0;
    qint64 m_nextKeepAliveMs = 0;
    bool m_probeSent = false;
    SteadyClock m_ownClock;
    QPointer<Clock> m_clock;

    QList<quint16> m_serverFamilies;
    bool m_ssiSeen = false;
    QHash<quint16, QString> m_groups;  // group id -> name
    QSet<quint32> m_contacts;
    QSet<quint16> m_itemIds;
    QList<PendingSsiAdd> m_pendingSsi;
    QList<quint32> m_pendingInfo;

    QList<std::function<void()>> m_events;
    bool m_delivering = false;
};

} // namespace mervok::icq
