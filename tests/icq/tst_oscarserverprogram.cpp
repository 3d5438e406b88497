// mervok-oscar-server driven from outside, the way later tests use it: accounts on the command
// line, the port on its first line, faults through commands on standard input.

#include "bot/icq/oscarclient.h"

#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

using namespace mervok::icq;

class TestOscarServerProgram : public QObject
{
    Q_OBJECT
private slots:
    void drivenFromOutside();
    void rateLevelsAtStart_data();
    void rateLevelsAtStart();
    void oldServerAndOutage();
    void help();
};

namespace {

// Starts the program and reads its port; 0 on failure.
quint16 startServer(QProcess &server, const QStringList &args)
{
    server.start(QString::fromLocal8Bit(qgetenv("MERVOK_BIN_DIR")) + "/mervok-oscar-server", args);
    if (!server.waitForStarted(5000) || !QTest::qWaitFor([&] { return server.canReadLine(); }, 5000))
        return 0;
    const QByteArray portLine = server.readLine().trimmed();
    return portLine.startsWith("PORT ") ? quint16(portLine.mid(5).toUInt()) : 0;
}

// Writes a command and waits for the server's "OK".
bool command(QProcess &server, const QByteArray &line)
{
    server.write(line + '\n');
    return QTest::qWaitFor(
        [&] {
            while (server.canReadLine()) {
                if (server.readLine().trimmed() == "OK")
                    return true;
            }
            return false;
        },
        5000);
}

} // namespace

void TestOscarServerProgram::drivenFromOutside()
{
    QProcess server;
    server.start(QString::fromLocal8Bit(qgetenv("MERVOK_BIN_DIR")) + "/mervok-oscar-server",
                 {"--account", "300001:first", "--account", "300002:second"});
    QVERIFY(server.waitForStarted(5000));
    QVERIFY(QTest::qWaitFor([&] { return server.canReadLine(); }, 5000));
    const QByteArray portLine = server.readLine().trimmed();
    QVERIFY2(portLine.startsWith("PORT "), portLine.constData());
    const quint16 port = quint16(portLine.mid(5).toUInt());
    QVERIFY(port != 0);
    auto waitLine = [&](const QByteArray &prefix) {
        QByteArray found;
        (void)QTest::qWaitFor([&] {
            while (server.canReadLine()) {
                const QByteArray line = server.readLine().trimmed();
                if (line.startsWith(prefix)) {
                    found = line;
                    return true;
                }
            }
            return false;
        }, 5000);
        return found;
    };

    ConnectionSettings s;
    s.uin = 300001;
    s.password = QStringLiteral("first");
    s.icqServer = QStringLiteral("127.0.0.1");
    s.icqPort = port;
    OscarClient client;
    client.setSettings(s);
    QSignalSpy done(&client, &IcqClient::loginDone);
    QSignalSpy failed(&client, &IcqClient::connectionFailed);
    QSignalSpy errors(&client, &IcqClient::errorOccurred);
    client.login(status::Online, false);
    QVERIFY(done.wait(5000));
    QCOMPARE(waitLine("LOGIN"), QByteArray("LOGIN 300001"));

    // A message injected from the command line.
    QSignalSpy got(&client, &IcqClient::messageReceived);
    server.write("message 300002 300001 Привет\\nмир\n");
    QVERIFY(got.wait(5000));
    QCOMPARE(got[0][0].toString(), QStringLiteral("Привет\nмир"));

    // Dropping the connection.
    server.write("drop 300001\n");
    QVERIFY(failed.wait(5000));

    // A refused password.
    server.write("reject 300001\n");
    QCOMPARE(waitLine("OK"), QByteArray("OK"));
    client.login(status::Online, false);
    QVERIFY(errors.wait(5000));
    QCOMPARE(errors.last()[1].toString(), kErrorPasswordRejected);

    server.write("quit\n");
    QVERIFY(server.waitForFinished(5000));
}

// By default a message right after login goes out at once (every class at rest); with
// --real-rates the message class starts where a real server put it after a login, below alert,
// and the client holds the first message back.
void TestOscarServerProgram::rateLevelsAtStart_data()
{
    QTest::addColumn<QStringList>("extraArgs");
    QTest::addColumn<qint64>("leastWait");
    QTest::addColumn<qint64>("mostWait");
    QTest::newRow("default: at rest") << QStringList{} << qint64(-1) << qint64(-1);
    // The level after it must stay above 5000: (19 * 4423 + wait) / 20 >= 5001, 15983 ms from login.
    QTest::newRow("--real-rates") << QStringList{"--real-rates"} << qint64(15000) << qint64(15983);
}

void TestOscarServerProgram::rateLevelsAtStart()
{
    QFETCH(QStringList, extraArgs);
    QFETCH(qint64, leastWait);
    QFETCH(qint64, mostWait);
    QProcess server;
    const quint16 port = startServer(server, QStringList{"--account", "300001:first", "--account", "300002:second"} + extraArgs);
    QVERIFY(port != 0);
    ConnectionSettings s;
    s.uin = 300001;
    s.password = QStringLiteral("first");
    s.icqServer = QStringLiteral("127.0.0.1");
    s.icqPort = port;
    OscarClient client;
    client.setSettings(s);
    QSignalSpy done(&client, &IcqClient::loginDone);
    client.login(status::Online, false);
    QVERIFY(done.wait(5000));
    client.sendMessage(300002, QStringLiteral("first reply"));
    const qint64 wait = client.msUntilNextSend();
    QVERIFY2(wait >= leastWait && wait <= mostWait, qPrintable(QString::number(wait)));
    QCOMPARE(client.queuedSnacs() > 0, leastWait > 0);
    server.write("quit\n");
    QVERIFY(server.waitForFinished(5000));
}

// --no-md5 leaves the MD5 key request unanswered; "down" and "up" take the server away and bring
// it back on the same port; "md5 unsupported" refuses the key request with a SNAC error.
void TestOscarServerProgram::oldServerAndOutage()
{
    QProcess server;
    const quint16 port = startServer(server, {"--account", "300001:first", "--no-md5"});
    QVERIFY(port != 0);
    ConnectionSettings s;
    s.uin = 300001;
    s.password = QStringLiteral("first");
    s.icqServer = QStringLiteral("127.0.0.1");
    s.icqPort = port;
    s.secureLogin = true;
    OscarClient::Timings quick;
    quick.md5KeyWaitMs = 300;
    OscarClient c;
    c.setTimings(quick);
    c.setSettings(s);
    QSignalSpy done(&c, &IcqClient::loginDone);
    QSignalSpy fallbacks(&c, &IcqClient::md5LoginUnsupported);
    c.login(status::Online, false);
    QVERIFY(done.wait(10000));
    QCOMPARE(fallbacks.size(), 1);
    QCOMPARE(c.loginMethod(), LoginMethod::Roasted);
    c.logOff();
    c.disconnect();

    QVERIFY(command(server, "down"));
    OscarClient d;
    d.setSettings(s);
    QSignalSpy errors(&d, &IcqClient::errorOccurred);
    QSignalSpy dDone(&d, &IcqClient::loginDone);
    QSignalSpy dFallbacks(&d, &IcqClient::md5LoginUnsupported);
    d.login(status::Online, false);
    QVERIFY(errors.wait(5000));
    QVERIFY2(errors[0][1].toString().startsWith(u"Connection failed"), qPrintable(errors[0][1].toString()));
    QVERIFY(command(server, "up"));
    QVERIFY(command(server, "md5 unsupported"));
    d.login(status::Online, false);
    QVERIFY(dDone.wait(10000));
    QCOMPARE(dFallbacks.size(), 1);
    server.write("quit\n");
    QVERIFY(server.waitForFinished(5000));
}

void TestOscarServerProgram::help()
{
    QProcess server;
    server.start(QString::fromLocal8Bit(qgetenv("MERVOK_BIN_DIR")) + "/mervok-oscar-server", {"--help"});
    QVERIFY(server.waitForFinished(5000));
    QCOMPARE(server.exitCode(), 0);
    const QByteArray text = server.readAllStandardOutput();
    QVERIFY(text.contains("--real-rates"));
    QVERIFY(text.contains("--account"));
}

QTEST_GUILESS_MAIN(TestOscarServerProgram)
#include "tst_oscarserverprogram.moc"
