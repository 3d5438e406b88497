// libpurple's ICQ protocol, a client nobody here wrote, against the test server and the OSCAR
// client: MD5 login, messages both ways with Cyrillic, authorization requests and status.

#include "bot/icq/oscarclient.h"
#include "tests/support/oscar/oscarserver.h"
#include "tests/support/peerskip.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace mervok::icq;
using namespace mervok::icq::testing;

namespace {

constexpr quint32 kBot = 200002;
constexpr quint32 kPeer = 200001;

// The peer program, driven by lines on its standard input; its events come back as lines.
class Peer
{
public:
    bool start(const QString &pluginDir, const QString &libDir, const QString &userDir, quint16 port)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LD_LIBRARY_PATH"), libDir);
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QString::fromLocal8Bit(qgetenv("MERVOK_BIN_DIR")) + "/mervok-purple-peer",
                        {pluginDir, userDir, QString::number(kPeer), QStringLiteral("peerpass"),
                         QStringLiteral("127.0.0.1"), QString::number(port)});
        return m_process.waitForStarted(5000);
    }
    ~Peer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.write("quit\n");
            if (!m_process.waitForFinished(3000))
                m_process.kill();
            m_process.waitForFinished(1000);
        }
    }
    void command(const QString &line) { m_process.write(line.toUtf8() + '\n'); }
    // Waits for a line that starts with prefix and returns it; empty on timeout.
    QString waitFor(const QString &prefix, int ms = 15000)
    {
        QString found;
        (void)QTest::qWaitFor([&] {
            while (m_process.canReadLine()) {
                const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
                m_lines << line;
                if (line.startsWith(prefix)) {
                    found = line;
                    return true;
                }
            }
            return false;
        }, ms);
        return found;
    }
    QStringList lines() const { return m_lines; }

private:
    QProcess m_process;
    QStringList m_lines;
};

} // namespace

class TestPurplePeer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void md5LoginToTestServer();
    void messagesBothWaysWithCyrillic();
    void authorizationRequestReachesComponent();
    void peerSeesOurStatus();

private:
    bool loginBot(OscarClient &bot);
    bool startPeer(Peer &peer);

    QString m_libDir;
    QTemporaryDir m_pluginDir;
    std::unique_ptr<QTemporaryDir> m_userDir;
    std::unique_ptr<OscarServer> m_server;
};

void TestPurplePeer::initTestCase()
{
    m_libDir = QString::fromLocal8Bit(qgetenv("MERVOK_SOURCE_DIR")) + "/.cache/libpurple-oscar/usr/lib/purple-2";
    if (!QFile::exists(m_libDir + "/libicq.so"))
        MERVOK_SKIP_PEER("libpurple's ICQ plug-in is missing: tools/install.d/libpurple-oscar.sh could not fetch Debian "
              "bullseye's libpurple0 (no network?), so the peer tests cannot run");
    // Only the ICQ protocol and its OSCAR library in the plug-in folder libpurple searches.
    QVERIFY(m_pluginDir.isValid());
    QVERIFY(QFile::link(m_libDir + "/libicq.so", m_pluginDir.filePath("libicq.so")));
}

void TestPurplePeer::init()
{
    m_userDir = std::make_unique<QTemporaryDir>();
    m_server = std::make_unique<OscarServer>();
    QVERIFY(m_server->listen());
    QList<RateClass> rested = OscarServer::realRateClasses();
    for (RateClass &c : rested)
        c.current = c.max;
    m_server->setRateClasses(rested);
    m_server->addAccount(kBot, QStringLiteral("botpass"));
    m_server->addAccount(kPeer, QStringLiteral("peerpass"));
}

void TestPurplePeer::cleanup()
{
    m_server.reset();
    m_userDir.reset();
}

bool TestPurplePeer::loginBot(OscarClient &bot)
{
    ConnectionSettings s;
    s.uin = kBot;
    s.password = QStringLiteral("botpass");
    s.icqServer = QStringLiteral("127.0.0.1");
    s.icqPort = m_server->port();
    bot.setSettings(s);
    QSignalSpy done(&bot, &IcqClient::loginDone);
    bot.login(status::Online, false);
    return done.wait(5000) && QTest::qWaitFor([&] { return m_server->isOnline(kBot); }, 5000);
}

bool TestPurplePeer::startPeer(Peer &peer)
{
    if (!peer.start(m_pluginDir.path(), m_libDir, m_userDir->path(), m_server->port()))
        return false;
    const QString line = peer.waitFor(QStringLiteral("SIGNED_ON"));
    if (line.isEmpty())
        qWarning("peer said: %s", qPrintable(peer.lines().join(u" | ")));
    return !line.isEmpty() && QTest::qWaitFor([&] { return m_server->isOnline(kPeer); }, 5000);
}

void TestPurplePeer::md5LoginToTestServer()
{
    Peer peer;
    QVERIFY(startPeer(peer));
    // libpurple asked for the key and sent the hash: the MD5 login, not the roasted one.
    QCOMPARE(m_server->authSnacLog(), (QList<int>{0x06, 0x02}));
    QCOMPARE(m_server->loginCount(kPeer), 1);
}

void TestPurplePeer::messagesBothWaysWithCyrillic()
{
    OscarClient bot;
    QVERIFY(loginBot(bot));
    Peer peer;
    QVERIFY(startPeer(peer));

    QSignalSpy atBot(&bot, &IcqClient::messageReceived);
    peer.command(QStringLiteral("send %1 Привет, бот! <3").arg(kBot));
    QVERIFY(atBot.wait(10000));
    QCOMPARE(atBot[0][0].toString(), QStringLiteral("Привет, бот! <3"));
    QCOMPARE(atBot[0][1].value<quint32>(), kPeer);

    bot.sendMessage(kPeer, QStringLiteral("Здравствуй, Ёжик"));
    QCOMPARE(peer.waitFor(QStringLiteral("IM ")), QStringLiteral("IM %1 Здравствуй, Ёжик").arg(kBot));
    bot.sendMessage(kPeer, QStringLiteral("plain ascii"));
    QCOMPARE(peer.waitFor(QStringLiteral("IM ")), QStringLiteral("IM %1 plain ascii").arg(kBot));
}

void TestPurplePeer::authorizationRequestReachesComponent()
{
    m_server->account(kBot)->requireAuth = true;
    OscarClient bot;
    QVERIFY(loginBot(bot));
    Peer peer;
    QVERIFY(startPeer(peer));
    QSignalSpy asked(&bot, &IcqClient::authRequest);
    peer.command(QStringLiteral("add %1").arg(kBot));
    QVERIFY(asked.wait(15000));
    QCOMPARE(asked[0][0].value<quint32>(), kPeer);
    QVERIFY(!asked[0][1].toString().isEmpty());
}

void TestPurplePeer::peerSeesOurStatus()
{
    OscarClient bot;
    QVERIFY(loginBot(bot));
    Peer peer;
    QVERIFY(startPeer(peer));
    peer.command(QStringLiteral("add %1").arg(kBot));
    QCOMPARE(peer.waitFor(QStringLiteral("BUDDY %1").arg(kBot)), QStringLiteral("BUDDY %1 available").arg(kBot));

    bot.setStatus(status::Away);
    QCOMPARE(peer.waitFor(QStringLiteral("BUDDY %1").arg(kBot)), QStringLiteral("BUDDY %1 away").arg(kBot));
    bot.setStatus(status::Occupied);
    QCOMPARE(peer.waitFor(QStringLiteral("BUDDY %1").arg(kBot)), QStringLiteral("BUDDY %1 occupied").arg(kBot));
    peer.command(QStringLiteral("status %1").arg(kBot));
    QCOMPARE(peer.waitFor(QStringLiteral("STATUS")), QStringLiteral("STATUS %1 occupied").arg(kBot));
}

MERVOK_QTEST_GUILESS_MAIN_WITH_PEER(TestPurplePeer)
#include "tst_purplepeer.moc"
