// The OSCAR client logging in through each kind of proxy to the loopback test server, and the
// errors it reports when a proxy refuses it.

#include "bot/icq/oscarclient.h"
#include "tests/support/oscar/oscarserver.h"
#include "tests/support/proxy/loopbackproxy.h"

#include <QSignalSpy>
#include <QtTest>

using namespace mervok::icq;
using namespace mervok::icq::testing;

namespace {

constexpr quint32 kBot = 100002;
constexpr quint32 kUser = 100001;
const QString kProxyPassword = QStringLiteral("s3cr3t-пароль");

} // namespace

Q_DECLARE_METATYPE(LoopbackProxy::Kind)
Q_DECLARE_METATYPE(ProxyType)

class TestProxies : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void throughProxy_data();
    void throughProxy();
    void refusedByProxy_data();
    void refusedByProxy();

private:
    ConnectionSettings botSettings(ProxyType type, quint16 proxyPort) const;

    std::unique_ptr<OscarServer> m_server;
};

void TestProxies::init()
{
    m_server = std::make_unique<OscarServer>();
    QVERIFY(m_server->listen());
    m_server->addAccount(kBot, QStringLiteral("botpass"));
    m_server->addAccount(kUser, QStringLiteral("userpass"));
}

void TestProxies::cleanup()
{
    m_server.reset();
}

ConnectionSettings TestProxies::botSettings(ProxyType type, quint16 proxyPort) const
{
    ConnectionSettings s;
    s.uin = kBot;
    s.password = QStringLiteral("botpass");
    s.icqServer = QStringLiteral("127.0.0.1");
    s.icqPort = m_server->port();
    s.proxyType = type;
    s.proxyHost = QStringLiteral("127.0.0.1");
    s.proxyPort = proxyPort;
    return s;
}

void TestProxies::throughProxy_data()
{
    QTest::addColumn<LoopbackProxy::Kind>("kind");
    QTest::addColumn<ProxyType>("type");
    QTest::addColumn<bool>("auth");
    QTest::addColumn<QString>("server"); // a name makes SOCKS4 use 4a
    using K = LoopbackProxy::Kind;
    QTest::newRow("socks4") << K::Socks4 << ProxyType::Socks4 << false << "127.0.0.1";
    QTest::newRow("socks4 with user id") << K::Socks4 << ProxyType::Socks4 << true << "127.0.0.1";
    QTest::newRow("socks4a by name") << K::Socks4 << ProxyType::Socks4 << false << "localhost";
    QTest::newRow("socks5") << K::Socks5 << ProxyType::Socks5 << false << "127.0.0.1";
    QTest::newRow("socks5 user and password") << K::Socks5 << ProxyType::Socks5 << true << "127.0.0.1";
    QTest::newRow("socks5 by name") << K::Socks5 << ProxyType::Socks5 << true << "localhost";
    QTest::newRow("http connect") << K::Http << ProxyType::Http << false << "127.0.0.1";
    QTest::newRow("http connect basic") << K::Http << ProxyType::Http << true << "127.0.0.1";
    QTest::newRow("https connect basic") << K::Http << ProxyType::Https << true << "127.0.0.1";
}

// Both connections (authorization and BOS) go through the proxy, and messages flow both ways.
void TestProxies::throughProxy()
{
    QFETCH(LoopbackProxy::Kind, kind);
    QFETCH(ProxyType, type);
    QFETCH(bool, auth);
    QFETCH(QString, server);
    LoopbackProxy proxy(kind);
    if (auth)
        proxy.setCredentials(QStringLiteral("botuser"), kProxyPassword);
    QVERIFY(proxy.listen());

    OscarClient bot, user;
    ConnectionSettings s = botSettings(type, proxy.port());
    s.icqServer = server;
    s.proxyAuth = auth;
    s.proxyUserId = QStringLiteral("botuser");
    s.proxyPass = kProxyPassword;
    bot.setSettings(s);
    ConnectionSettings u;
    u.uin = kUser;
    u.password = QStringLiteral("userpass");
    u.icqServer = QStringLiteral("127.0.0.1");
    u.icqPort = m_server->port();
    user.setSettings(u);

    QSignalSpy botDone(&bot, &IcqClient::loginDone);
    QSignalSpy userDone(&user, &IcqClient::loginDone);
    QSignalSpy errors(&bot, &IcqClient::errorOccurred);
    bot.login(status::Online, false);
    user.login(status::Online, false);
    QVERIFY2(botDone.wait(5000) || botDone.size() == 1,
             qPrintable(errors.isEmpty() ? QString() : errors[0][1].toString()));
    QVERIFY(userDone.size() == 1 || userDone.wait(5000));
    QVERIFY(QTest::qWaitFor([&] { return m_server->isOnline(kBot) && m_server->isOnline(kUser); }, 5000));
    QCOMPARE(proxy.tunnelsOpened(), 2);
    QCOMPARE(proxy.refusals(), 0);

    QSignalSpy atUser(&user, &IcqClient::messageReceived);
    QSignalSpy atBot(&bot, &IcqClient::messageReceived);
    bot.sendMessage(kUser, QStringLiteral("через прокси"));
    QVERIFY(atUser.wait(5000));
    QCOMPARE(atUser[0][0].toString(), QStringLiteral("через прокси"));
    user.sendMessage(kBot, QStringLiteral("ответ"));
    QVERIFY(atBot.wait(5000));
    QCOMPARE(atBot[0][0].toString(), QStringLiteral("ответ"));
    QVERIFY(errors.isEmpty());
}

void TestProxies::refusedByProxy_data()
{
    QTest::addColumn<LoopbackProxy::Kind>("kind");
    QTest::addColumn<ProxyType>("type");
    QTest::addColumn<bool>("clientAuth");
    QTest::addColumn<QString>("clientUser");
    QTest::addColumn<QString>("clientPassword");
    using K = LoopbackProxy::Kind;
    QTest::newRow("socks5 wrong password") << K::Socks5 << ProxyType::Socks5 << true << "botuser" << "wrong-пароль";
    QTest::newRow("socks5 wrong user") << K::Socks5 << ProxyType::Socks5 << true << "nobody" << kProxyPassword;
    QTest::newRow("socks5 no credentials offered") << K::Socks5 << ProxyType::Socks5 << false << "" << "";
    QTest::newRow("http wrong password") << K::Http << ProxyType::Http << true << "botuser" << "wrong-пароль";
    QTest::newRow("https no credentials") << K::Http << ProxyType::Https << false << "" << "";
    QTest::newRow("socks4 wrong user id") << K::Socks4 << ProxyType::Socks4 << true << "nobody" << "wrong-пароль";
}

// A refusal ends the login with one clear proxy error; no password appears in it.
void TestProxies::refusedByProxy()
{
    QFETCH(LoopbackProxy::Kind, kind);
    QFETCH(ProxyType, type);
    QFETCH(bool, clientAuth);
    QFETCH(QString, clientUser);
    QFETCH(QString, clientPassword);
    LoopbackProxy proxy(kind);
    proxy.setCredentials(QStringLiteral("botuser"), kProxyPassword);
    QVERIFY(proxy.listen());
    OscarClient bot;
    ConnectionSettings s = botSettings(type, proxy.port());
    s.proxyAuth = clientAuth;
    s.proxyUserId = clientUser;
    s.proxyPass = clientPassword;
    bot.setSettings(s);
    QSignalSpy errors(&bot, &IcqClient::errorOccurred);
    QSignalSpy done(&bot, &IcqClient::loginDone);
    QSignalSpy failed(&bot, &IcqClient::connectionFailed);
    bot.login(status::Online, false);
    QVERIFY(errors.wait(5000));
    QCOMPARE(errors[0][0].toInt(), int(OscarClient::ErrorProxy));
    const QString text = errors[0][1].toString();
    QVERIFY2(text.contains(u"proxy", Qt::CaseInsensitive), qPrintable(text));
    QVERIFY(!text.contains(kProxyPassword));
    QVERIFY(clientPassword.isEmpty() || !text.contains(clientPassword));
    QVERIFY(text != kErrorPasswordRejected);
    QCOMPARE(proxy.refusals(), 1);
    QCOMPARE(proxy.tunnelsOpened(), 0);
    QVERIFY(done.isEmpty());
    QVERIFY(!bot.loggedIn());
    QVERIFY(!m_server->isOnline(kBot));

    // Nothing more comes of the refusal: the next thing the client reports is the login that
    // follows, with the right credentials.
    s.proxyAuth = true;
    s.proxyUserId = QStringLiteral("botuser");
    s.proxyPass = kProxyPassword;
    bot.setSettings(s);
    bot.login(status::Online, false);
    QVERIFY(done.wait(5000));
    QCOMPARE(errors.size(), 1);
    QVERIFY(failed.isEmpty());
    QCOMPARE(proxy.tunnelsOpened(), 2); // to the login server, then to the one it redirects to
}

QTEST_GUILESS_MAIN(TestProxies)
#include "tst_proxies.moc"
