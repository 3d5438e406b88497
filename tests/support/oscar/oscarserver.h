#pragma once
// A small OSCAR server on the loopback interface that stands in for an ICQ server in tests:
// accounts with passwords, both login methods, the BOS redirect, message routing, offline
// storage, the contact list with authorization, user details, status, rate classes enforced
// as a real server does, and faults injected on request.

#include "bot/icq/clock.h"
#include "bot/icq/icqclient.h"
#include "bot/icq/rateclass.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

class QTcpServer;
class QTcpSocket;

namespace mervok::icq::testing {

struct ServerAccount
{
    struct OfflineMessage
    {
        quint32 from = 0;
        QDateTime sent; // UTC
        QString text;
    };
    struct SsiItem
    {
        QByteArray name;
        quint16 groupId = 0;
        quint16 itemId = 0;
        quint16 type = 0;
        QByteArray tlvs;
    };

    quint32 uin = 0;
    QString password;
    bool requireAuth = false; // others must ask before adding this account
    bool rejectLogin = false; // fault: the password is refused even when right
    GeneralInfo general;
    MoreInfo more;
    QString about;
    QList<OfflineMessage> offline;
    QList<SsiItem> ssi;
    QSet<quint32> authorizedBy; // accounts that granted this one authorization
    quint32 status = 0xFFFFFFFF;  // offline
    QByteArray statusExtras;      // TLV 0x1D as the client set it
};

// How the server treated one client's SNACs of a rate class.
struct RateStats
{
    int warnings = 0;
    int dropped = 0;
    int disconnects = 0;
};

class OscarServer : public QObject
{
    Q_OBJECT
public:
    explicit OscarServer(QObject *parent = nullptr);
    ~OscarServer() override;

    // Listens on 127.0.0.1 on a port the system picks.
    bool listen();
    quint16 port() const;

    ServerAccount &addAccount(quint32 uin, const QString &password, bool requireAuth = false);
    ServerAccount *account(quint32 uin);
    bool isOnline(quint32 uin) const;

    // The clock of the rate classes; the server does not own it. Null restores its own.
    void setClock(Clock *clock);
    // The classes every new BOS connection starts with. The default is restedRateClasses(): a
    // real server's parameters with every level at its maximum, as for an account that has sent
    // nothing for a while.
    void setRateClasses(const QList<RateClass> &classes);
    QList<RateClass> rateClasses() const { return m_rateClasses; }
    // A real ICQ server's classes as captured right after a login, class 3 at level 4423 (below
    // its alert level, so a careful client holds back the first message for about 16 s).
    static QList<RateClass> realRateClasses();
    static QList<RateClass> restedRateClasses();
    static quint16 rateClassOf(quint16 family, quint16 subtype);

    // How the authorization server treats the MD5 key request (SNAC 17,06): answered; left
    // unanswered, as an old server that knows only the roasted login does; or refused with a
    // SNAC error "not supported by the server".
    enum class Md5Login { Answer, Ignore, NotSupported };
    void setMd5Login(Md5Login mode) { m_md5Login = mode; }

    // Faults.
    void setRejectLogin(quint32 uin, bool reject);
    // The server goes away (stops listening, every connection dropped) and comes back on the
    // same port.
    void goDown();
    bool comeUp();
    bool isDown() const { return m_down; }
    // The first ten bytes of a frame that announces a hundred, and nothing more.
    void sendHalfFrame(quint32 uin);
    int connectionsAccepted() const { return m_accepted; }
    void dropConnections(quint32 uin = 0); // 0: every connection
    void setStalled(bool stalled);          // read nothing and answer nothing
    void sendGarbage(quint32 uin);
    // Sends a message to an online account as if from another UIN (channel 1, UCS-2BE).
    void injectMessage(quint32 from, quint32 to, const QString &text);
    void injectAuthRequest(quint32 from, quint32 to, const QString &reason);
    void injectAddedYou(quint32 from, quint32 to);
    // A channel-2 ICQ server-relay text message (UTF-8) with the given cookie and sequence.
    void injectRelayMessage(quint32 from, quint32 to, const QString &text, const QByteArray &cookie, quint16 sequence);

    // What was seen.
    QList<quint32> snacLog(quint32 uin) const { return m_snacLog.value(uin); } // family << 16 | subtype
    QList<int> authSnacLog() const { return m_authLog; }
    RateStats rateStats(quint32 uin) const { return m_rateStats.value(uin); }
    int loginCount(quint32 uin) const { return m_logins.value(uin); }
    // Message acknowledgements (SNAC 04,0B) clients sent: who to whom, and the body as sent.
    struct MessageAck
    {
        quint32 from = 0;
        quint32 to = 0;
        QByteArray body;
    };
    QList<MessageAck> messageAcks() const { return m_messageAcks; }
    // The mood ("icqmoodN") an account set in its status extras; empty when none.
    QByteArray mood(quint32 uin) const;

signals:
    void loggedIn(quint32 uin);
    void loginRejected(quint32 uin);
    void messageRouted(quint32 from, quint32 to, const QString &text, bool stored);
    void authRequested(quint32 from, quint32 to, const QString &reason);
    void statusChanged(quint32 uin, quint32 status);
    void sessionClosed(quint32 uin);
    void snacReceived(quint32 uin, quint16 family, quint16 subtype);

private:
    struct Session;

    void onNewConnection();
    void onReadyRead(Session *s);
    void closeSession(Session *s);
    void writeFlap(Session *s, quint8 channel, const QByteArray &payload);
    void writeSnac(Session *s, quint16 family, quint16 subtype, const QByteArray &body, quint32 requestId = 0,
                   quint16 flags = 0);
    bool handleFlap(Session *s, quint8 channel, const QByteArray &payload);
    bool handleAuthSnac(Session *s, quint16 subtype, const QByteArray &body, quint32 requestId);
    void finishLogin(Session *s, quint32 uin, bool passwordOk, quint32 requestId, bool viaSnac);
    bool handleBosSnac(Session *s, quint16 family, quint16 subtype, const QByteArray &body, quint32 requestId);
    bool passRateCheck(Session *s, quint16 family, quint16 subtype);
    bool handleMessage(Session *s, const QByteArray &body);
    bool handleMeta(Session *s, const QByteArray &body, quint32 requestId);
    bool handleSsiEdit(Session *s, quint16 subtype, const QByteArray &body, quint32 requestId);
    void sendOnlineInfo(Session *to, quint32 uin);
    void sendOffline(Session *to, quint32 uin);
    void notifyWatchers(quint32 uin, bool online);
    void sendMetaReply(Session *s, quint16 type, const QByteArray &data, quint32 requestId, quint16 flags = 0);
    Session *sessionOf(quint32 uin) const;
    QByteArray userInfoBlock(quint32 uin) const;
    qint64 now() const;

    QTcpServer *m_server = nullptr;
    QMap<quint32, ServerAccount> m_accounts;
    QList<Session *> m_sessions;
    QHash<QByteArray, quint32> m_cookies;
    QList<RateClass> m_rateClasses;
    SteadyClock m_ownClock;
    QPointer<Clock> m_clock;
    bool m_stalled = false;
    bool m_down = false;
    quint16 m_port = 0;
    int m_accepted = 0;
    Md5Login m_md5Login = Md5Login::Answer;
    QHash<quint32, QList<quint32>> m_snacLog;
    QList<int> m_authLog;
    QHash<quint32, RateStats> m_rateStats;
    QHash<quint32, int> m_logins;
    QList<MessageAck> m_messageAcks;
};

} // namespace mervok::icq::testing
