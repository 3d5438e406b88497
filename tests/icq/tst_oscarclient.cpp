// The OSCAR client against the loopback test server, over real TCP on 127.0.0.1.

#include "bot/icq/oscarclient.h"
#include "tests/support/oscar/fakeclock.h"
#include "tests/support/oscar/oscarserver.h"

#include <QFile>
#include <QTcpServer>
#include <QSignalSpy>
#include <QtTest>

using namespace mervok::icq;
using namespace mervok::icq::testing;

namespace {

constexpr quint32 kBot = 100002;
constexpr quint32 kUser = 100001;
constexpr quint32 kPicky = 100003; // asks to be asked before being added

ConnectionSettings settingsFor(quint32 uin, const QString &password, quint16 port, bool secure = true)
{
    ConnectionSettings s;
    s.uin = uin;
    s.password = password;
    s.icqServer = QStringLiteral("127.0.0.1");
    s.icqPort = port;
    s.secureLogin = secure;
    return s;
}

QString snacName(quint32 key)
{
    return QStringLiteral("%1,%2").arg(key >> 16, 2, 16, QChar(u'0')).arg(key & 0xFFFF, 2, 16, QChar(u'0'));
}

} // namespace

class TestOscarClient : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void login_data();
    void login();
    void loginOrderFollowsTrace();
    void rejectedPassword_data();
    void rejectedPassword();
    void unresolvableHost();
    void refusedConnection();
    void dropAfterLogin();
    void garbageEndsConnection();
    void stalledServerTimesOut();
    void unansweredLoginEndsInBoundedTime_data();
    void unansweredLoginEndsInBoundedTime();
    void roastedLoginAfterUnansweredMd5_data();
    void roastedLoginAfterUnansweredMd5();
    void silentServerCountsAsDropped_data();
    void silentServerCountsAsDropped();
    void messagesBothWays_data();
    void messagesBothWays();
    void eventsOneAtATime();
    void htmlWrappedTextArrivesPlain();
    void relayMessageAcknowledged();
    void typingNotifications_data();
    void typingNotifications();
    void offlineMessages();
    void authorization();
    void ownDetails();
    void statusAndXStatus();
    void xStatusMoods_data();
    void xStatusMoods();
    void logOffAndDisconnect();
    void rateLimitedBurst();

private:
    bool loginClient(OscarClient &c, quint32 uin, const QString &password, bool secure = true);
    bool serverHasAllFrom(OscarClient &c, quint32 uin);

    std::unique_ptr<OscarServer> m_server;
};

void TestOscarClient::init()
{
    m_server = std::make_unique<OscarServer>();
    QVERIFY(m_server->listen());
    // Rested rate classes, so a message right after login need not wait for its class.
    QList<RateClass> rested = OscarServer::realRateClasses();
    for (RateClass &c : rested)
        c.current = c.max;
    m_server->setRateClasses(rested);
    m_server->addAccount(kBot, QStringLiteral("botpass"));
    m_server->addAccount(kUser, QStringLiteral("пароль1"));
    m_server->addAccount(kPicky, QStringLiteral("picky"), true);
}

void TestOscarClient::cleanup()
{
    m_server.reset();
}

bool TestOscarClient::loginClient(OscarClient &c, quint32 uin, const QString &password, bool secure)
{
    c.setSettings(settingsFor(uin, password, m_server->port(), secure));
    QSignalSpy done(&c, &IcqClient::loginDone);
    c.login(status::Online, false);
    if (!done.wait(5000))
        return false;
    // Online on the server too: the client-ready SNAC has arrived.
    return QTest::qWaitFor([&] { return m_server->isOnline(uin); }, 5000);
}

// Everything the client sent before this call has reached the server: a details request goes
// out behind it through the client's one queue, and the server reads a connection in order.
bool TestOscarClient::serverHasAllFrom(OscarClient &c, quint32 uin)
{
    bool marker = false;
    const auto watch = connect(m_server.get(), &OscarServer::snacReceived, this,
                               [&](quint32 from, quint16 family, quint16 subtype) {
                                   marker = marker || (from == uin && family == 0x0015 && subtype == 0x0002);
                               });
    c.requestInfo(kUser);
    const bool arrived = QTest::qWaitFor([&] { return marker; }, 5000);
    disconnect(watch);
    return arrived;
}

void TestOscarClient::login_data()
{
    QTest::addColumn<bool>("secure");
    QTest::addColumn<QList<int>>("authSnacs");
    QTest::newRow("md5") << true << QList<int>{0x06, 0x02};
    QTest::newRow("roasted") << false << QList<int>{-1};
}

void TestOscarClient::login()
{
    QFETCH(bool, secure);
    QFETCH(QList<int>, authSnacs);
    OscarClient c;
    QSignalSpy errors(&c, &IcqClient::errorOccurred);
    QVERIFY(loginClient(c, kUser, QStringLiteral("пароль1"), secure));
    QVERIFY(c.loggedIn());
    QCOMPARE(m_server->authSnacLog(), authSnacs);
    QCOMPARE(m_server->loginCount(kUser), 1);
    QVERIFY(errors.isEmpty());
    // The rate classes the server advertised are the model now.
    QVERIFY(c.rateLimiter().classFor(0x0004, 0x0006));
    QCOMPARE(c.rateLimiter().classFor(0x0004, 0x0006)->id, quint16(3));
}

// The order of the BOS SNACs the client sends follows that of a real client's login.
void TestOscarClient::loginOrderFollowsTrace()
{
    QFile trace(QString::fromLocal8Bit(qgetenv("MERVOK_SOURCE_DIR")) + "/../shared/reference/oscar-login-trace.txt");
    QList<quint32> reference;
    if (trace.open(QIODevice::ReadOnly)) {
        const QRegularExpression re(QStringLiteral("c1 C->S FLAP ch=2 .*SNAC\\(([0-9a-f]{2}),([0-9a-f]{2})\\)"));
        while (!trace.atEnd()) {
            const auto m = re.match(QString::fromLatin1(trace.readLine()));
            if (m.hasMatch())
                reference.append(m.captured(1).toUInt(nullptr, 16) << 16 | m.captured(2).toUInt(nullptr, 16));
        }
    }
    if (reference.isEmpty()) {
        // The order the trace shows, for checkouts without the reference folder beside them.
        for (const char *s : {"17,06", "17,02", "01,17", "01,06", "01,08", "01,0e", "13,02", "13,04", "02,02", "03,02",
                              "04,04", "13,07", "02,04", "01,1e", "04,02", "15,02", "01,02"}) {
            const QList<QByteArray> p = QByteArray(s).split(',');
            reference.append(p[0].toUInt(nullptr, 16) << 16 | p[1].toUInt(nullptr, 16));
        }
    }
    OscarClient c;
    QVERIFY(loginClient(c, kBot, QStringLiteral("botpass")));
    // Whatever the client sends right after "client ready" is in the log too; the marker's
    // details request was already sent at login, so it does not count again.
    QVERIFY(serverHasAllFrom(c, kBot));
    const QList<quint32> ours = m_server->snacLog(kBot);
    // Every SNAC we send that the reference also sends comes in the reference's order (first
    // occurrence of each), and the milestones are all there.
    QStringList seen;
    int lastIndex = -1;
    for (quint32 key : ours) {
        const int index = int(reference.indexOf(key));
        if (index < 0 || seen.contains(snacName(key)))
            continue;
        seen << snacName(key);
        QVERIFY2(index >= lastIndex, qPrintable(QStringLiteral("%1 out of order in %2").arg(snacName(key), seen.join(u' '))));
        lastIndex = index;
    }
    for (const char *milestone : {"01,17", "01,06", "01,08", "13,04", "13,07", "04,02", "01,1e", "01,02"})
        QVERIFY2(seen.contains(QString::fromLatin1(milestone)), milestone);
}

void TestOscarClient::rejectedPassword_data()
{
    QTest::addColumn<bool>("secure");
    QTest::addColumn<quint32>("uin");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("serverRejects");
    QTest::newRow("md5 wrong password") << true << kUser << "wrong" << false;
    QTest::newRow("roasted wrong password") << false << kUser << "wrong" << false;
    QTest::newRow("md5 unknown account") << true << 999999u << "x" << false;
    QTest::newRow("md5 refused by the server") << true << kUser << QStringLiteral("пароль1") << true;
    QTest::newRow("roasted refused by the server") << false << kUser << QStringLiteral("пароль1") << true;
}

void TestOscarClient::rejectedPassword()
{
    QFETCH(bool, secure);
    QFETCH(quint32, uin);
    QFETCH(QString, password);
    QFETCH(bool, serverRejects);
    m_server->setRejectLogin(kUser, serverRejects);
    OscarClient c;
    c.setSettings(settingsFor(uin, password, m_server->port(), secure));
    QSignalSpy errors(&c, &IcqClient::errorOccurred);
    QSignalSpy done(&c, &IcqClient::loginDone);
    QSignalSpy failed(&c, &IcqClient::connectionFailed);
    c.login(status::Online, false);
    QVERIFY(errors.wait(5000));
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors[0][1].toString(), kErrorPasswordRejected);
    QVERIFY(done.isEmpty());
    QVERIFY(!c.loggedIn());
    // Nothing more comes of the refused attempt: the next thing the client reports is the
    // login that follows, with the right password.
    m_server->setRejectLogin(kUser, false);
    c.setSettings(settingsFor(kUser, QStringLiteral("пароль1"), m_server->port(), secure));
    c.login(status::Online, false);
    QVERIFY(done.wait(5000));
    QCOMPARE(errors.size(), 1);
    QVERIFY(failed.isEmpty());
    // One login in the form asked for, then the second one: a rejected password is never tried
    // the other way in between.
    QCOMPARE(m_server->authSnacLog(), (secure ? QList<int>{0x06, 0x02, 0x06, 0x02} : QList<int>{-1, -1}));
    // The refused login's connection, then the second login's and its BOS connection.
    QCOMPARE(m_server->connectionsAccepted(), 3);
}

void TestOscarClient::unresolvableHost()
{
    OscarClient c;
    ConnectionSettings s = settingsFor(kUser, QStringLiteral("x"), 5190);
    s.icqServer = QStringLiteral("no-such-host.invalid");
    c.setSettings(s);
    QSignalSpy errors(&c, &IcqClient::errorOccurred);
    c.login(status::Online, false);
    QVERIFY(errors.wait(10000));
    QCOMPARE(errors[0][1].toString(), kErrorCannotResolve);
}

void TestOscarClient::refusedConnection()
{
    // A port nobody listens on: an error with its own text, not the two the bot compares.
    quint16 port = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    OscarClient c;
    c.setSettings(settingsFor(kUser, QStringLiteral("x"), port));
    QSignalSpy errors(&c, &IcqClient::errorOccurred);
    QSignalSpy failed(&c, &IcqClient::connectionFailed);
    c.login(status::Online, false);
    QVERIFY(errors.wait(5000));
    const QString text = errors[0][1].toString();
    QVERIFY2(text.startsWith(u"Connection failed"), qPrintable(text));
    QVERIFY(text != kErrorPasswordRejected && text != kErrorCannotResolve);
    QVERIFY(failed.isEmpty());
}

void TestOscarClient::dropAfterLogin()
{
    OscarClient c;
    QVERIFY(loginClient(c, kUser, QStringLiteral("пароль1")));
    QSignalSpy failed(&c, &IcqClient::connectionFailed);
    QSignalSpy errors(&c, &IcqClient::errorOccurred);
    m_server->dropConnections(kUser);
    QVERIFY(failed.wait(5000));
    QVERIFY(!c.loggedIn());
    // And it can log in again; the drop was reported once, and nothing else came before that.
    QSignalSpy done(&c, &IcqClient::loginDone);
    c.login(status::Online, false);
    QVERIFY(done.wait(5000));
    QCOMPARE(failed.size(), 1);
    QVERIFY(errors.isEmpty());
}

void TestOscarClient::garbageEndsConnection()
{
    OscarClient c;
    QVERIFY(loginClient(c, kUser, QStringLiteral("пароль1")));
    QSignalSpy errors(&c, &IcqClient::errorOccurred);
    m_server->sendGarbage(kUser);
    QVERIFY(errors.wait(5000));
    QCOMPARE(errors[0][0].toInt(), int(OscarClient::ErrorProtocol));
    QVERIFY(!c.loggedIn());
    QVERIFY(QTest::qWaitFor([&] { return !m_server->isOnline(kUser); }, 5000));
}

void TestOscarClient::stalledServerTimesOut()
{
    m_server->setStalled(true);
    OscarClient c;
    ConnectionSettings s = settingsFor(kUser, QStringLiteral("пароль1"), m_server->port());
    s.connectionTimeoutSeconds = 1;
    c.setSettings(s);
    QSignalSpy errors(&c, &IcqClient::errorOccurred);
    QElapsedTimer t;
    t.start();
    c.login(status::Online, false);
    QVERIFY(errors.wait(5000));
    QCOMPARE(errors[0][0].toInt(), int(OscarClient::ErrorTimeout));
    QVERIFY(t.elapsed() >= 900);
}

// A server that takes the connection and then says nothing: the login ends with a time-out error
// once its limit has passed on the client's clock, ConnectionTimeout set or not. With MD5 on, the
// unanswered key request first gives way to one roasted attempt with a limit of its own.
void TestOscarClient::unansweredLoginEndsInBoundedTime_data()
{
    QTest::addColumn<bool>("secure");
    QTest::addColumn<int>("timeoutSeconds");
    QTest::addColumn<int>("connections");
    QTest::newRow("md5, no ConnectionTimeout") << true << 0 << 2;
    QTest::newRow("roasted, no ConnectionTimeout") << false << 0 << 1;
    QTest::newRow("md5, ConnectionTimeout 5 s") << true << 5 << 2;
    QTest::newRow("roasted, ConnectionTimeout 300 s") << false << 300 << 1;
}

void TestOscarClient::unansweredLoginEndsInBoundedTime()
{
    QFETCH(bool, secure);
    QFETCH(int, timeoutSeconds);
    QFETCH(int, connections);
    m_server->setStalled(true);
    FakeClock clock;
    OscarClient c;
    c.setClock(&clock);
    ConnectionSettings s = settingsFor(kUser, QStringLiteral("пароль1"), m_server->port(), secure);
    s.connectionTimeoutSeconds = timeoutSeconds;
    c.setSettings(s);
    QSignalSpy errors(&c, &IcqClient::errorOccurred);
    QSignalSpy fallbacks(&c, &IcqClient::md5LoginUnsupported);
    const qint64 limit = timeoutSeconds > 0 ? timeoutSeconds * 1000 : c.timings().loginTimeoutMs;
    const qint64 start = clock.nowMs();
    c.login(status::Online, false);
    for (int attempt = 1; attempt <= connections; ++attempt) {
        // Connected and waiting for the server: only then does its time run.
        QTRY_VERIFY(m_server->connectionsAccepted() == attempt && c.phase() == OscarClient::Phase::Auth);
        const qint64 wait = attempt < connections ? qMin(limit, c.timings().md5KeyWaitMs) : limit;
        clock.advance(wait - 1);
        QVERIFY(errors.isEmpty() && c.phase() == OscarClient::Phase::Auth);
        clock.advance(1);
    }
    QTRY_COMPARE(errors.size(), 1);
    QCOMPARE(errors[0][0].toInt(), int(OscarClient::ErrorTimeout));
    QCOMPARE(fallbacks.size(), connections - 1);
    QVERIFY(!c.loggedIn());
    QVERIFY(clock.nowMs() - start <= limit + c.timings().md5KeyWaitMs);
    // Nothing more is tried.
    clock.advance(10 * 60 * 1000);
    QCOMPARE(m_server->connectionsAccepted(), connections);
    QCOMPARE(errors.size(), 1);
}

// A server that knows only the roasted login: the MD5 key request gets no answer, or a SNAC error
// "not supported". The client logs in once more with the roasted password, on a new connection,
// says so, and uses that login straight away for this server from then on. A wrong password is
// rejected once, in the roasted form only.
void TestOscarClient::roastedLoginAfterUnansweredMd5_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("password");
    QTest::newRow("no answer") << int(OscarServer::Md5Login::Ignore) << QStringLiteral("пароль1");
    QTest::newRow("not supported") << int(OscarServer::Md5Login::NotSupported) << QStringLiteral("пароль1");
    QTest::newRow("no answer, wrong password") << int(OscarServer::Md5Login::Ignore) << QStringLiteral("wrong");
}

void TestOscarClient::roastedLoginAfterUnansweredMd5()
{
    QFETCH(int, mode);
    QFETCH(QString, password);
    const bool right = password == u"пароль1";
    m_server->setMd5Login(OscarServer::Md5Login(mode));
    FakeClock clock;
    OscarClient c;
    c.setClock(&clock);
    c.setSettings(settingsFor(kUser, password, m_server->port(), true));
    QSignalSpy done(&c, &IcqClient::loginDone);
    QSignalSpy errors(&c, &IcqClient::errorOccurred);
    QSignalSpy fallbacks(&c, &IcqClient::md5LoginUnsupported);
    c.login(status::Online, false);
    QTRY_VERIFY(m_server->authSnacLog().contains(0x06));
    if (OscarServer::Md5Login(mode) == OscarServer::Md5Login::Ignore) {
        QTRY_VERIFY(c.awaitingMd5Key());
        clock.advance(c.timings().md5KeyWaitMs);
    }
    QTRY_COMPARE(fallbacks.size(), 1);
    if (right) {
        QTRY_COMPARE(done.size(), 1);
        QVERIFY(errors.isEmpty());
        QCOMPARE(c.loginMethod(), LoginMethod::Roasted);
        QTRY_VERIFY(m_server->isOnline(kUser));
    } else {
        QTRY_COMPARE(errors.size(), 1);
        QCOMPARE(errors[0][1].toString(), kErrorPasswordRejected);
        QVERIFY(done.isEmpty());
    }
    QCOMPARE(m_server->authSnacLog(), (QList<int>{0x06, -1}));
    QCOMPARE(m_server->connectionsAccepted(), right ? 3 : 2); // key request, roasted login, BOS
    if (!right) {
        clock.advance(10 * 60 * 1000);
        QCOMPARE(m_server->connectionsAccepted(), 2);
        QCOMPARE(errors.size(), 1);
        return;
    }
    // The next login goes to the roasted one at once.
    c.logOff();
    c.disconnect();
    c.login(status::Online, false);
    QTRY_COMPARE(done.size(), 2);
    QCOMPARE(m_server->authSnacLog(), (QList<int>{0x06, -1, -1}));
    QCOMPARE(fallbacks.size(), 1);
}

// After login only the server's frames show that it is there. A server that stops answering, or
// sends half a frame and then nothing, is asked once for the account's own info and then counts
// as a dropped connection; one that answers stays online however long it has nothing to say.
void TestOscarClient::silentServerCountsAsDropped_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("stops answering") << "stall";
    QTest::newRow("half a frame, then nothing") << "half";
    QTest::newRow("answers, idle") << "";
}

void TestOscarClient::silentServerCountsAsDropped()
{
    QFETCH(QString, fault);
    FakeClock clock;
    OscarClient c;
    c.setClock(&clock);
    QVERIFY(loginClient(c, kUser, QStringLiteral("пароль1")));
    const OscarClient::Timings t = c.timings();
    QVERIFY(t.silenceProbeMs > t.keepAliveMs && t.silenceDropMs > t.silenceProbeMs);
    QSignalSpy failed(&c, &IcqClient::connectionFailed);
    QSignalSpy errors(&c, &IcqClient::errorOccurred);
    QTRY_COMPARE(c.lastDataMs(), clock.nowMs());
    const qint64 last = c.lastDataMs();
    if (!fault.isEmpty())
        m_server->setStalled(true);
    if (fault == u"half") {
        const qint64 before = c.bytesReceived();
        m_server->sendHalfFrame(kUser);
        QTRY_VERIFY(c.bytesReceived() > before);
    }
    // The keep-alives of the first minutes draw no answer.
    clock.advance(t.silenceProbeMs);
    QTRY_VERIFY(m_server->snacLog(kUser).contains(0x0001000E) || fault.size() > 0);
    if (fault.isEmpty()) {
        // The probe was answered.
        QTRY_COMPARE(c.lastDataMs(), clock.nowMs());
        for (int i = 0; i < 5; ++i) {
            clock.advance(t.silenceProbeMs);
            QTRY_COMPARE(c.lastDataMs(), clock.nowMs());
        }
        QVERIFY(c.loggedIn());
        QVERIFY(failed.isEmpty());
        return;
    }
    clock.advance(last + t.silenceDropMs - clock.nowMs() - 1);
    QVERIFY(c.loggedIn());
    clock.advance(1);
    QCOMPARE(failed.size(), 1);
    QVERIFY(errors.isEmpty());
    QVERIFY(!c.loggedIn());
}

void TestOscarClient::messagesBothWays_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("plain");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ascii") << "Hello" << false << "Hello";
    QTest::newRow("cyrillic") << QStringLiteral("Привет, мир! Ёё") << false << QStringLiteral("Привет, мир! Ёё");
    QTest::newRow("outside the code page") << QStringLiteral("日本 ✓") << false << QStringLiteral("日本 ✓");
    QTest::newRow("mark-up kept") << "<b>x</b><br>y" << false << "<b>x</b><br>y";
    QTest::newRow("mark-up to plain") << QStringLiteral("<b>Жми</b><br>&lt;1&gt;") << true << QStringLiteral("Жми\r\n<1>");
}

void TestOscarClient::messagesBothWays()
{
    QFETCH(QString, text);
    QFETCH(bool, plain);
    QFETCH(QString, expected);
    OscarClient bot, user;
    QVERIFY(loginClient(bot, kBot, QStringLiteral("botpass")));
    QVERIFY(loginClient(user, kUser, QStringLiteral("пароль1")));
    ConnectionSettings s = bot.settings();
    s.convertToPlaintext = plain;
    bot.setSettings(s);
    QSignalSpy atUser(&user, &IcqClient::messageReceived);
    QSignalSpy atBot(&bot, &IcqClient::messageReceived);
    bot.sendMessage(kUser, text);
    QVERIFY(atUser.wait(5000));
    QCOMPARE(atUser[0][0].toString(), expected);
    QCOMPARE(atUser[0][1].value<quint32>(), kBot);
    user.sendMessage(kBot, text);
    QVERIFY(atBot.wait(5000));
    QCOMPARE(atBot[0][1].value<quint32>(), kUser);
    QCOMPARE(atBot[0][0].toString(), plain ? text : expected);
}

// A handler that waits in a nested event loop does not see the next event until it returns.
void TestOscarClient::eventsOneAtATime()
{
    OscarClient bot;
    QVERIFY(loginClient(bot, kBot, QStringLiteral("botpass")));
    QStringList order;
    bool roundTrip = false;
    int depth = 0;
    int maxDepth = 0;
    connect(&bot, &IcqClient::messageReceived, this, [&](const QString &text, quint32) {
        ++depth;
        maxDepth = qMax(maxDepth, depth);
        order << text;
        if (text == u"first") {
            // The server writes the second at once; the handler then waits until a request the
            // client sends after that has made the round trip, so the second has long reached
            // the client's socket while this handler still runs.
            m_server->injectMessage(kUser, kBot, QStringLiteral("second"));
            roundTrip = serverHasAllFrom(bot, kBot);
        }
        --depth;
    });
    m_server->injectMessage(kUser, kBot, QStringLiteral("first"));
    QVERIFY(QTest::qWaitFor([&] { return order.size() == 2; }, 5000));
    QVERIFY(roundTrip);
    QCOMPARE(order, (QStringList{"first", "second"}));
    QCOMPARE(maxDepth, 1);
}

// Clients that wrap their texts in HTML: the bot gets the words; other texts stay as sent.
void TestOscarClient::htmlWrappedTextArrivesPlain()
{
    OscarClient bot;
    QVERIFY(loginClient(bot, kBot, QStringLiteral("botpass")));
    QSignalSpy got(&bot, &IcqClient::messageReceived);
    m_server->injectMessage(kUser, kBot, QStringLiteral("<HTML><BODY>!помощь &amp; <b>всё</b></BODY></HTML>"));
    m_server->injectMessage(kUser, kBot, QStringLiteral("a <b> &amp; c"));
    QVERIFY(QTest::qWaitFor([&] { return got.size() == 2; }, 5000));
    QCOMPARE(got[0][0].toString(), QStringLiteral("!помощь & всё"));
    QCOMPARE(got[1][0].toString(), QStringLiteral("a <b> &amp; c"));
}

// A channel-2 message reaches the bot, and the sender gets the acknowledgement it waits for:
// same cookie and sequence, the message's type, through the server to the sender.
void TestOscarClient::relayMessageAcknowledged()
{
    OscarClient bot;
    QVERIFY(loginClient(bot, kBot, QStringLiteral("botpass")));
    QSignalSpy got(&bot, &IcqClient::messageReceived);
    const QByteArray cookie = QByteArray::fromHex("a1a2a3a4a5a6a7a8");
    m_server->injectRelayMessage(kUser, kBot, QStringLiteral("через сервер"), cookie, 0xFFF3);
    QVERIFY(got.wait(5000));
    QCOMPARE(got[0][0].toString(), QStringLiteral("через сервер"));
    QCOMPARE(got[0][1].value<quint32>(), kUser);
    QVERIFY(QTest::qWaitFor([&] { return !m_server->messageAcks().isEmpty(); }, 5000));
    QCOMPARE(m_server->messageAcks().size(), 1);
    const OscarServer::MessageAck ack = m_server->messageAcks().first();
    QCOMPARE(ack.from, kBot);
    QCOMPARE(ack.to, kUser);
    // Cookie, channel 2, the sender's UIN, reason 3, then the relay header.
    QCOMPARE(ack.body.left(19), cookie + QByteArray::fromHex("0002 06 313030303031 0003"));
    const QByteArray relay = ack.body.mid(19);
    QCOMPARE(relay.left(2), QByteArray::fromHex("1b00"));
    QCOMPARE(relay.mid(2 + 25, 2), QByteArray::fromHex("f3ff")); // the sequence, little-endian
    QCOMPARE(relay.mid(29, 4), QByteArray::fromHex("0e00 f3ff"));
    QCOMPARE(relay.mid(29 + 2 + 14, 2), QByteArray::fromHex("0100")); // plain message, no flags

    // A channel-1 message wants none.
    m_server->injectMessage(kUser, kBot, QStringLiteral("plain"));
    QVERIFY(got.wait(5000));
    QVERIFY(serverHasAllFrom(bot, kBot));
    QCOMPARE(m_server->messageAcks().size(), 1);
}

void TestOscarClient::typingNotifications_data()
{
    QTest::addColumn<bool>("on");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

// With typing notifications on, every reply is framed by "typing begun" and "typing finished"
// to its recipient; with them off, none is sent.
void TestOscarClient::typingNotifications()
{
    QFETCH(bool, on);
    OscarClient bot, user;
    QVERIFY(loginClient(user, kUser, QStringLiteral("пароль1")));
    ConnectionSettings s = settingsFor(kBot, QStringLiteral("botpass"), m_server->port());
    s.typingNotifications = on;
    bot.setSettings(s);
    QSignalSpy done(&bot, &IcqClient::loginDone);
    bot.login(status::Online, false);
    QVERIFY(done.wait(5000));
    QVERIFY(QTest::qWaitFor([&] { return m_server->isOnline(kBot); }, 5000));
    QSignalSpy atUser(&user, &IcqClient::messageReceived);
    QList<quint16> seen; // subtypes of family 4 as the server got them
    connect(m_server.get(), &OscarServer::snacReceived, this, [&](quint32 uin, quint16 family, quint16 subtype) {
        if (uin == kBot && family == 0x0004 && (subtype == 0x0006 || subtype == 0x0014))
            seen << subtype;
    });
    bot.sendMessage(kUser, QStringLiteral("ответ"));
    QVERIFY(atUser.wait(5000));
    QVERIFY(serverHasAllFrom(bot, kBot));
    if (on)
        QCOMPARE(seen, (QList<quint16>{0x0014, 0x0006, 0x0014}));
    else
        QCOMPARE(seen, (QList<quint16>{0x0006}));
}

void TestOscarClient::offlineMessages()
{
    {
        OscarClient user;
        QVERIFY(loginClient(user, kUser, QStringLiteral("пароль1")));
        QSignalSpy routed(m_server.get(), &OscarServer::messageRouted);
        user.sendMessage(kBot, QStringLiteral("Пока тебя не было"));
        user.sendMessage(kBot, QStringLiteral("second"));
        QVERIFY(QTest::qWaitFor([&] { return routed.size() == 2; }, 5000));
        QVERIFY(routed[0][3].toBool()); // stored
    }
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-60);
    OscarClient bot;
    QSignalSpy offline(&bot, &IcqClient::offlineMessageReceived);
    QSignalSpy live(&bot, &IcqClient::messageReceived);
    QVERIFY(loginClient(bot, kBot, QStringLiteral("botpass")));
    QVERIFY(QTest::qWaitFor([&] { return offline.size() == 2; }, 5000));
    QCOMPARE(offline[0][1].toString(), QStringLiteral("Пока тебя не было"));
    QCOMPARE(offline[0][2].value<quint32>(), kUser);
    const QDateTime sent = offline[0][0].toDateTime();
    QVERIFY(sent >= before && sent <= QDateTime::currentDateTimeUtc().addSecs(60));
    QCOMPARE(offline[1][1].toString(), QStringLiteral("second"));
    QVERIFY(live.isEmpty());
    // Delivered messages are deleted on the server.
    QVERIFY(QTest::qWaitFor([&] { return m_server->account(kBot)->offline.isEmpty(); }, 5000));
}

void TestOscarClient::authorization()
{
    OscarClient bot, user, picky;
    QVERIFY(loginClient(bot, kBot, QStringLiteral("botpass")));
    QVERIFY(loginClient(user, kUser, QStringLiteral("пароль1")));
    QVERIFY(loginClient(picky, kPicky, QStringLiteral("picky")));

    // An authorization request reaches the other side's event with its reason.
    QSignalSpy asked(&user, &IcqClient::authRequest);
    bot.sendAuthRequest(kUser, QStringLiteral("Добавь меня"));
    QVERIFY(asked.wait(5000));
    QCOMPARE(asked[0][0].value<quint32>(), kBot);
    QCOMPARE(asked[0][1].toString(), QStringLiteral("Добавь меня"));

    // Adding a contact that needs no authorization: the contact learns it was added.
    QSignalSpy added(&user, &IcqClient::addedYou);
    bot.addContact(kUser);
    QVERIFY(added.wait(5000));
    QCOMPARE(added[0][0].value<quint32>(), kBot);
    auto hasItem = [&](quint32 owner, quint32 buddy, bool awaiting) {
        for (const ServerAccount::SsiItem &i : m_server->account(owner)->ssi) {
            if (i.type == 0 && i.name == QByteArray::number(buddy))
                return !awaiting || i.tlvs.contains(QByteArray::fromHex("00660000"));
        }
        return false;
    };
    QVERIFY(hasItem(kBot, kUser, false));

    // One that needs it: the server refuses the plain add, the client keeps it as awaiting.
    bot.addContact(kPicky);
    QVERIFY(QTest::qWaitFor([&] { return hasItem(kBot, kPicky, true); }, 5000));

    // Adding the same contact twice sends nothing new.
    const int before = int(m_server->snacLog(kBot).size());
    bot.addContact(kUser);
    QVERIFY(serverHasAllFrom(bot, kBot));
    QCOMPARE(m_server->snacLog(kBot).mid(before), QList<quint32>{0x00150002}); // the marker alone
}

void TestOscarClient::ownDetails()
{
    OscarClient bot;
    QVERIFY(loginClient(bot, kBot, QStringLiteral("botpass")));
    GeneralInfo g;
    g.nickName = QStringLiteral("Бот");
    g.firstName = QStringLiteral("Мервок");
    g.email = QStringLiteral("bot@example.org");
    g.city = QStringLiteral("Тверь");
    g.country = 7;
    g.timeZone = -6;
    g.publishEmail = true;
    MoreInfo m;
    m.age = 21;
    m.gender = 2;
    m.homePage = QStringLiteral("http://example.org/");
    m.birthYear = 2003;
    m.birthMonth = 5;
    m.birthDay = 17;
    m.language1 = 35;
    bot.setSelfInfoGeneral(g);
    bot.setSelfInfoMore(m);
    bot.setSelfInfoAbout(QStringLiteral("Чат-бот\r\nвторая строка"));
    QSignalSpy general(&bot, &IcqClient::userGeneralInfo);
    QSignalSpy more(&bot, &IcqClient::userInfoMore);
    QSignalSpy about(&bot, &IcqClient::userInfoAbout);
    bot.requestInfo(kBot);
    QVERIFY(QTest::qWaitFor([&] { return about.size() == 1; }, 5000));
    QCOMPARE(general.size(), 1);
    QCOMPARE(more.size(), 1);
    QCOMPARE(general[0][0].value<quint32>(), kBot);
    const GeneralInfo gotG = general[0][1].value<GeneralInfo>();
    QCOMPARE(gotG.nickName, g.nickName);
    QCOMPARE(gotG.firstName, g.firstName);
    QCOMPARE(gotG.email, g.email);
    QCOMPARE(gotG.city, g.city);
    QCOMPARE(gotG.country, g.country);
    QCOMPARE(gotG.timeZone, g.timeZone);
    QCOMPARE(gotG.publishEmail, true);
    const MoreInfo gotM = more[0][1].value<MoreInfo>();
    QCOMPARE(gotM.age, m.age);
    QCOMPARE(gotM.gender, m.gender);
    QCOMPARE(gotM.homePage, m.homePage);
    QCOMPARE(gotM.birthYear, m.birthYear);
    QCOMPARE(gotM.birthMonth, m.birthMonth);
    QCOMPARE(gotM.birthDay, m.birthDay);
    QCOMPARE(gotM.language1, m.language1);
    QCOMPARE(about[0][1].toString(), QStringLiteral("Чат-бот\r\nвторая строка"));
}

void TestOscarClient::statusAndXStatus()
{
    OscarClient bot;
    bot.setSettings(settingsFor(kBot, QStringLiteral("botpass"), m_server->port()));
    QSignalSpy done(&bot, &IcqClient::loginDone);
    bot.login(0x10000000 | status::Occupied, true);
    QVERIFY(done.wait(5000));
    QVERIFY(QTest::qWaitFor([&] { return m_server->isOnline(kBot); }, 5000));
    QCOMPARE(m_server->account(kBot)->status, 0x10000000u | status::Occupied | status::Birthday);

    bot.setStatus(status::Away | status::WebAware);
    QCOMPARE(bot.status(), status::Away | status::WebAware);
    QVERIFY(QTest::qWaitFor([&] { return m_server->account(kBot)->status == (status::Away | status::WebAware | status::Birthday); }, 5000));

    bot.setNewXStatus(5, QStringLiteral("Пью пиво"));
    QCOMPARE(bot.xStatus(), 5);
    QVERIFY(QTest::qWaitFor([&] {
        const QByteArray x = m_server->account(kBot)->statusExtras;
        return m_server->mood(kBot) == "icqmood4" && x.contains(QStringLiteral("Пью пиво").toUtf8());
    }, 5000));
    // X-status 0 with a text: the text alone, no picture.
    bot.setNewXStatus(0, QStringLiteral("только текст"));
    QVERIFY(QTest::qWaitFor([&] {
        const QByteArray x = m_server->account(kBot)->statusExtras;
        return !x.contains("icqmood") && x.contains(QStringLiteral("только текст").toUtf8());
    }, 5000));
    bot.setXStatus(0);
    QVERIFY(QTest::qWaitFor([&] { return !m_server->account(kBot)->statusExtras.contains("icqmood"); }, 5000));
}

// Every X-status operation takes the number of the bot's X-status list ("Нет" = 0, "Злой" = 1,
// ...); the server sees the ICQ mood that stands for that picture.
void TestOscarClient::xStatusMoods_data()
{
    QTest::addColumn<int>("xStatus");
    QTest::addColumn<QByteArray>("mood");
    QTest::newRow("0 Нет") << 0 << QByteArray();
    QTest::newRow("1 Злой") << 1 << QByteArray("icqmood23");
    QTest::newRow("2 Водные процедуры") << 2 << QByteArray("icqmood1");
    QTest::newRow("3 Устал") << 3 << QByteArray("icqmood2");
    QTest::newRow("5 Пиво") << 5 << QByteArray("icqmood4");
    QTest::newRow("12 Дела") << 12 << QByteArray("icqmood11");
    QTest::newRow("17 Учеба") << 17 << QByteArray("icqmood16");
    QTest::newRow("18 Магазин") << 18 << QByteArray("icqmood0");
    QTest::newRow("19 Болею") << 19 << QByteArray("icqmood17");
    QTest::newRow("20 Сплю") << 20 << QByteArray("icqmood18");
    QTest::newRow("24 Печатаю") << 24 << QByteArray("icqmood22");
    QTest::newRow("25 Пикник: no mood") << 25 << QByteArray();
    QTest::newRow("37 Журнал: no mood") << 37 << QByteArray();
    QTest::newRow("past the list") << 200 << QByteArray();
}

void TestOscarClient::xStatusMoods()
{
    QFETCH(int, xStatus);
    QFETCH(QByteArray, mood);
    OscarClient bot;
    QVERIFY(loginClient(bot, kBot, QStringLiteral("botpass")));
    // The three ways the bot sets it: the status window, the XStatus property, the text command.
    // A different X-status first, so each step is a change the server must see.
    using Setter = std::function<void()>;
    const QList<std::pair<const char *, Setter>> setters = {
        {"byIcqMoodNum", [&] { bot.setNewXStatusByIcqMoodNum(xStatus, QStringLiteral("текст")); }},
        {"setXStatus", [&] { bot.setXStatus(xStatus); }},
        {"setNewXStatus", [&] { bot.setNewXStatus(xStatus, QString()); }},
    };
    for (const auto &[name, set] : setters) {
        bot.setXStatus(xStatus == 1 ? 2 : 1);
        QVERIFY(QTest::qWaitFor([&] { return !m_server->mood(kBot).isEmpty() && m_server->mood(kBot) != mood; }, 5000));
        set();
        QCOMPARE(bot.xStatus(), xStatus);
        QVERIFY2(QTest::qWaitFor([&] { return m_server->mood(kBot) == mood; }, 5000),
                 qPrintable(QStringLiteral("%1: %2").arg(name, QString::fromLatin1(m_server->mood(kBot)))));
    }
}

void TestOscarClient::logOffAndDisconnect()
{
    OscarClient bot;
    QVERIFY(loginClient(bot, kBot, QStringLiteral("botpass")));
    QSignalSpy off(&bot, &IcqClient::logOffDone);
    QSignalSpy failed(&bot, &IcqClient::connectionFailed);
    QSignalSpy errors(&bot, &IcqClient::errorOccurred);
    bot.logOff();
    bot.disconnect();
    QCOMPARE(off.size(), 1);
    QVERIFY(!bot.loggedIn());
    QVERIFY(QTest::qWaitFor([&] { return !m_server->isOnline(kBot); }, 5000));
    // Disconnecting again, or while offline, is harmless and silent.
    bot.logOff();
    bot.disconnect();
    QCOMPARE(off.size(), 1);
    // Up to the next login nothing else was reported: no drop, no error.
    QSignalSpy done(&bot, &IcqClient::loginDone);
    bot.login(status::Online, false);
    QVERIFY(done.wait(5000));
    QVERIFY(failed.isEmpty());
    QVERIFY(errors.isEmpty());
}

// 100 messages queued at once with a real server's class-3 parameters: all arrive, in order,
// with no warning, drop or disconnect, in close to the least time those parameters allow.
void TestOscarClient::rateLimitedBurst()
{
    FakeClock clock;
    m_server->setClock(&clock);
    m_server->setRateClasses(OscarServer::realRateClasses());
    OscarClient bot, user;
    bot.setClock(&clock);
    QVERIFY(loginClient(user, kUser, QStringLiteral("пароль1")));
    QVERIFY(loginClient(bot, kBot, QStringLiteral("botpass")));
    QStringList received;
    connect(&user, &IcqClient::messageReceived, this, [&](const QString &text, quint32) { received << text; });
    const qint64 start = clock.nowMs();
    constexpr int kCount = 100;
    for (int i = 0; i < kCount; ++i)
        bot.sendMessage(kUser, QStringLiteral("сообщение %1").arg(i));
    while (received.size() < kCount) {
        // Let everything written so far reach the server before time moves on, so the server
        // measures the same gaps the client waited.
        QVERIFY(QTest::qWaitFor([&] { return m_server->snacLog(kBot).size() >= bot.snacsSent(); }, 5000));
        const qint64 wait = bot.msUntilNextSend();
        if (wait < 0)
            break;
        clock.advance(qMax<qint64>(wait, 1));
    }
    QVERIFY(QTest::qWaitFor([&] { return received.size() == kCount; }, 5000));
    const qint64 elapsed = clock.nowMs() - start;
    for (int i = 0; i < kCount; ++i)
        QCOMPARE(received[i], QStringLiteral("сообщение %1").arg(i));
    const RateStats stats = m_server->rateStats(kBot);
    QCOMPARE(stats.warnings, 0);
    QCOMPARE(stats.dropped, 0);
    QCOMPARE(stats.disconnects, 0);
    QVERIFY(bot.loggedIn());

    // The least time: each message as soon as the level stays at or above alert, computed from
    // the server's parameters alone (level 4423 after login, window 20, alert 5000).
    const RateClass c3 = OscarServer::realRateClasses()[2];
    double level = c3.current;
    double least = 0;
    for (int i = 0; i < kCount; ++i) {
        const double w = c3.window;
        const double delta = qMax(0.0, w * c3.alert - (w - 1) * level);
        least += delta;
        level = qMin<double>(c3.max, ((w - 1) * level + delta) / w);
    }
    qInfo("100 messages: %lld ms of clock time, least the class allows %.0f ms, ratio %.4f", elapsed, least,
          double(elapsed) / least);
    QVERIFY(elapsed >= least);
    QVERIFY(elapsed <= least * 1.10);
}

QTEST_GUILESS_MAIN(TestOscarClient)
#include "tst_oscarclient.moc"
