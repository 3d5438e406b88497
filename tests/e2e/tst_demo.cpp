// "mervok --demo": the installable OSCAR server on loopback with the accounts of the data folder,
// and the bot logged in to it for real; a demo account logged in with our OSCAR client writes to
// the bot and is answered. And the server program's own options: --help, the loopback refusal.

#include <QtTest>

#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "bot/icq/oscarclient.h"

using namespace mervok::icq;

class TestDemo : public QObject
{
    Q_OBJECT
private slots:
    void serverHelp();
    void serverListens_data();
    void serverListens();
    void demoAccountChatsWithTheBot();
    void demoRefusesTestChat();
    void headlessWithoutPasswordSaysWhatToSet();
};

namespace {

QString binary(const char *name)
{
    return qEnvironmentVariable("MERVOK_BIN_DIR") + u'/' + QLatin1String(name);
}

struct DemoInfo
{
    quint16 port = 0;
    QList<QPair<quint32, QString>> accounts; // the bot's first
};

// Reads the bot's description of the demo network from its standard output.
DemoInfo readDemoInfo(QProcess &bot, QByteArray *seen)
{
    DemoInfo info;
    static const QRegularExpression portLine(QStringLiteral("^Local ICQ network on 127\\.0\\.0\\.1 port (\\d+)"));
    static const QRegularExpression accountLine(QStringLiteral("^(the bot|demo account):\\s+(\\d+)\\s+password (\\S+)$"));
    (void)QTest::qWaitFor([&] {
        while (bot.canReadLine()) {
            const QByteArray raw = bot.readLine();
            seen->append(raw);
            const QString line = QString::fromUtf8(raw).trimmed();
            if (const auto m = portLine.match(line); m.hasMatch())
                info.port = quint16(m.captured(1).toUInt());
            if (const auto m = accountLine.match(line); m.hasMatch())
                info.accounts.append({m.captured(2).toUInt(), m.captured(3)});
            if (line.startsWith(u"Log an ICQ client"))
                return true;
        }
        return bot.state() == QProcess::NotRunning;
    }, 20000);
    return info;
}

bool waitForOutput(QProcess &bot, QByteArray *seen, const QByteArray &text, int ms)
{
    return QTest::qWaitFor([&] {
        seen->append(bot.readAllStandardOutput());
        return seen->contains(text) || bot.state() == QProcess::NotRunning;
    }, ms) && seen->contains(text);
}

} // namespace

void TestDemo::serverHelp()
{
    QProcess server;
    server.start(binary("mervok-oscar-server"), {"--help"});
    QVERIFY(server.waitForFinished(10000));
    QCOMPARE(server.exitCode(), 0);
    const QByteArray text = server.readAllStandardOutput();
    for (const char *option : {"--accounts FILE", "--listen ADDRESS", "--allow-remote", "--port N"})
        QVERIFY2(text.contains(option), option);
}

void TestDemo::serverListens_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode"); // -1: it listens
    QTest::addColumn<QString>("message");
    QTest::newRow("loopback by default") << QStringList{} << -1 << QString();
    QTest::newRow("another loopback address") << QStringList{"--listen", "127.0.0.2"} << -1 << QString();
    QTest::newRow("every interface refused") << QStringList{"--listen", "0.0.0.0"} << 2 << "--allow-remote";
    QTest::newRow("every IPv6 interface refused") << QStringList{"--listen", "::"} << 2 << "--allow-remote";
    QTest::newRow("a remote address refused") << QStringList{"--listen", "192.0.2.7"} << 2 << "not a loopback";
    // Allowed, it tries that address (which this machine does not have) instead of refusing.
    QTest::newRow("allowed, then the address decides") << QStringList{"--listen", "192.0.2.7", "--allow-remote"}
                                                      << 1 << "cannot listen on 192.0.2.7";
    QTest::newRow("no address") << QStringList{"--listen", "example.org"} << 2 << "needs an IP address";
}

void TestDemo::serverListens()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QProcess server;
    server.start(binary("mervok-oscar-server"), args << "--account" << "300001:first");
    QVERIFY(server.waitForStarted(5000));
    if (exitCode < 0) {
        QVERIFY(QTest::qWaitFor([&] { return server.canReadLine(); }, 10000));
        QVERIFY(server.readLine().startsWith("PORT "));
        server.closeWriteChannel(); // it ends with its standard input
        QVERIFY(server.waitForFinished(10000));
        QCOMPARE(server.exitCode(), 0);
        return;
    }
    QVERIFY(server.waitForFinished(10000));
    QCOMPARE(server.exitCode(), exitCode);
    QVERIFY(server.readAllStandardOutput().isEmpty()); // no "PORT": nothing was opened
    const QString err = QString::fromUtf8(server.readAllStandardError());
    QVERIFY2(err.contains(message), qPrintable(err));
}

void TestDemo::demoAccountChatsWithTheBot()
{
    QTemporaryDir data;
    QVERIFY(data.isValid());
    QProcess bot;
    bot.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    bot.start(binary("mervok"), {"--demo", "--headless", "--data-dir", data.path()});
    QVERIFY(bot.waitForStarted(10000));
    QByteArray seen;
    const DemoInfo info = readDemoInfo(bot, &seen);
    QVERIFY2(info.port != 0, seen.constData());
    QCOMPARE(info.accounts.size(), 3);
    const quint32 botUin = info.accounts[0].first;
    // The accounts are the data folder's, not built in.
    const QByteArray file = [&] {
        QFile f(data.filePath("DemoAccounts.txt"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    for (const auto &[uin, password] : info.accounts)
        QVERIFY(file.contains(QByteArray::number(uin) + ' ' + password.toUtf8()));
    QCOMPARE(QFile(data.filePath("DemoAccounts.txt")).permissions() & (QFile::ReadGroup | QFile::ReadOther),
             QFileDevice::Permissions());

    // The bot logs in to the demo server for real.
    QVERIFY2(waitForOutput(bot, &seen, QByteArray::number(botUin) + ": Вход выполнен", 30000), seen.constData());

    ConnectionSettings s;
    s.uin = info.accounts[1].first;
    s.password = info.accounts[1].second;
    s.icqServer = QStringLiteral("127.0.0.1");
    s.icqPort = info.port;
    OscarClient client;
    client.setSettings(s);
    QSignalSpy done(&client, &IcqClient::loginDone);
    QSignalSpy got(&client, &IcqClient::messageReceived);
    client.login(status::Online, false);
    QVERIFY(done.wait(10000));
    client.sendMessage(botUin, QStringLiteral("привет"));
    QVERIFY(QTest::qWaitFor([&] { return !got.isEmpty(); }, 30000));
    QCOMPARE(got[0][1].toUInt(), botUin);
    QVERIFY2(got[0][0].toString().contains(QStringLiteral("Вы не зарегистрированы")), qPrintable(got[0][0].toString()));
    client.logOff();
    client.disconnect();

    bot.terminate();
    QVERIFY(bot.waitForFinished(30000));
    QCOMPARE(bot.exitStatus(), QProcess::NormalExit);
    QCOMPARE(bot.exitCode(), 0);

    // A second demo on the same folder has the same accounts.
    QProcess again;
    again.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    again.start(binary("mervok"), {"--demo", "--headless", "--data-dir", data.path()});
    QVERIFY(again.waitForStarted(10000));
    QByteArray seenAgain;
    const DemoInfo second = readDemoInfo(again, &seenAgain);
    again.terminate();
    QVERIFY(again.waitForFinished(30000));
    QCOMPARE(second.accounts, info.accounts);
}

void TestDemo::demoRefusesTestChat()
{
    QTemporaryDir data;
    QProcess bot;
    bot.start(binary("mervok"), {"--demo", "--test-chat", "--data-dir", data.path()});
    QVERIFY(bot.waitForFinished(10000));
    QCOMPARE(bot.exitCode(), 2);
    QVERIFY(!QFile::exists(data.filePath("DemoAccounts.txt")));
}

// Not the demo: a new data folder run headless has no account to connect, and says what to set.
void TestDemo::headlessWithoutPasswordSaysWhatToSet()
{
    QTemporaryDir data;
    QProcess bot;
    bot.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    bot.start(binary("mervok"), {"--headless", "--data-dir", data.path(), "--icq-server", "127.0.0.1:1"});
    QVERIFY(bot.waitForStarted(10000));
    QByteArray seen;
    QVERIFY2(waitForOutput(bot, &seen, "Нет номера с паролем", 20000), seen.constData());
    QVERIFY(waitForOutput(bot, &seen, "HOST[:PORT].", 5000));
    const QString hint = QString::fromUtf8(seen).section(QStringLiteral("Нет номера с паролем"), 1).section(u'\n', 0, 0);
    QVERIFY2(hint.contains(QDir(data.path()).filePath("Resources/PoolList.dat")), qPrintable(hint));
    QVERIFY2(hint.contains("127.0.0.1:1,"), qPrintable(hint)); // the server of this run
    bot.terminate();
    QVERIFY(bot.waitForFinished(30000));
    QCOMPARE(bot.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestDemo)
#include "tst_demo.moc"
