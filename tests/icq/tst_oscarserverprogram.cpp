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
};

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

QTEST_GUILESS_MAIN(TestOscarServerProgram)
#include "tst_oscarserverprogram.moc"
