// The real program in --test-chat with its tables on the PostgreSQL server of the test run: the
// data folder's Settings.ini names the server, and no DB1.sqlite comes into being.

#include <QtTest>

#include <QDir>
#include <QFile>

#include "support/pgtestserver.h"
#include "support/testchat.h"

using mervok::tests::runTestChat;
using mervok::tests::TestChatRun;
using mervok::tests::TestCluster;

namespace {

// Registration in one step: the rules are shown by default.
const QByteArray kPlainRegistration = "[Registration]\nShowRulesOnReg=0\nUseRef=0\nAntiBotProtect=0\nStepReg=0\n";

TestCluster &cluster()
{
    return mervok::tests::ownCluster();
}

QVariant serverValue(const QString &sql)
{
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "check");
        db.setHostName(cluster().host);
        db.setDatabaseName(cluster().database);
        db.setUserName(cluster().user);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql) && q.next())
                value = q.value(0);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("check");
    return value;
}

} // namespace

class TestTestChatOnServer : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void registrationOutlivesTheRun();
    void badInputIsStoredCleanly_data();
    void badInputIsStoredCleanly();
    void unreachableServerStopsTheStart_data();
    void unreachableServerStopsTheStart();
};

void TestTestChatOnServer::init()
{
    QString why;
    QVERIFY2(mervok::tests::emptyDatabase(cluster(), &why), qPrintable(why));
}

// The tables are made on the empty server database; a user registers and enters, and the next run
// on the same folder knows him.
void TestTestChatOnServer::registrationOutlivesTheRun()
{
    QTemporaryDir dir;
    QVERIFY(mervok::tests::pointAtCluster(dir.path(), cluster(), kPlainRegistration));
    const TestChatRun r = runTestChat(dir.path(), "7001\t!рег Петя\n7001\t!вход\n");
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.err.contains("Создана новая база данных PostgreSQL"), qPrintable(r.err));
    QVERIFY2(r.out.value(0).startsWith("7001\tРегистрация завершена"), qPrintable(r.out.join('\n')));
    QVERIFY(!QFile::exists(dir.filePath("DB1.sqlite")));
    QCOMPARE(serverValue("SELECT \"Nick\" FROM \"Users\" WHERE \"UIN\" = 7001").toString(), QString("Петя"));

    const TestChatRun again = runTestChat(dir.path(), "7001\t!рег Петя\n7002\tпривет\n");
    QCOMPARE(again.exitCode, 0);
    QVERIFY2(!again.err.contains("Создана новая база данных"), qPrintable(again.err));
    QVERIFY2(!again.out.value(0).contains("Регистрация завершена"), qPrintable(again.out.join('\n')));
    QVERIFY(again.out.contains("7002\tВы не зарегистрированы в чате Chat Bot. Для регистрации отправьте !рег и ваш ник."));
    QCOMPARE(serverValue("SELECT COUNT(*) FROM \"Users\"").toInt(), 1);
}

void TestTestChatOnServer::badInputIsStoredCleanly_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("stored");
    QByteArray controls;
    for (char c = 1; c < 32; ++c) {
        if (c != '\n' && c != '\r')
            controls += c;
    }
    QTest::newRow("control characters") << controls + "\x7f" << QString::fromLatin1(controls + "\x7f");
    // The server's text cannot hold a NUL character; the file keeps it. Either way the message is
    // served and the rest of the text stored.
    QTest::newRow("nul byte") << QByteArray("a\0b", 3) << QString("a\uFFFDb");
    QTest::newRow("broken utf-8") << QByteArray("\xff\xfe\xc3") << QString("\uFFFD\uFFFD\uFFFD");
    QTest::newRow("one megabyte") << QString(1024 * 1024, QChar(u'я')).toUtf8() << QString(255, QChar(u'я'));
}

// A registered user outside the chat gets his notice for any text, and his row takes it.
void TestTestChatOnServer::badInputIsStoredCleanly()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, stored);
    QTemporaryDir dir;
    QVERIFY(mervok::tests::pointAtCluster(dir.path(), cluster(), kPlainRegistration));
    QCOMPARE(runTestChat(dir.path(), "7000\t!рег Петя\n").exitCode, 0);
    const TestChatRun r = runTestChat(dir.path(), "5000\t" + text + "\n7000\t" + text + "\n");
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out.size(), 4);
    QVERIFY(r.out.at(0).startsWith("5000\tВы не зарегистрированы"));
    QCOMPARE(r.out.at(2), QString("7000\tВы не в чате. Чтобы войти, отправьте !вход"));
    QVERIFY2(!r.err.contains("Ошибка 911"), qPrintable(r.err));
    QCOMPARE(serverValue("SELECT \"lastmsg\" FROM \"Users\" WHERE \"UIN\" = 7000").toString(), stored);
}

void TestTestChatOnServer::unreachableServerStopsTheStart_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QString>("message");
    QTest::newRow("no server there") << QByteArray("[Database]\nEngine=postgresql\nHost=/nonexistent\nName=x\n")
                                     << "Не удалось подключиться к базе данных PostgreSQL mervok@/nonexistent:5432/x";
    QTest::newRow("password readable by others")
        << QByteArray("[Database]\nEngine=postgresql\nHost=/nonexistent\nPasswordFile=pw\n")
        << "доступен не только его владельцу";
}

// A server the settings name but the bot cannot use ends the start with the operator's text, and
// nothing falls back to a file.
void TestTestChatOnServer::unreachableServerStopsTheStart()
{
    QFETCH(QByteArray, section);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QFile ini(dir.filePath("Settings.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(section);
    ini.close();
    QFile pw(dir.filePath("pw"));
    QVERIFY(pw.open(QIODevice::WriteOnly));
    pw.write("s3cret\n");
    pw.close();
    QVERIFY(pw.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    const TestChatRun r = runTestChat(dir.path(), "5000\tпривет\n");
    QVERIFY(r.exitCode != 0);
    QVERIFY(r.out.isEmpty());
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(!r.err.contains("s3cret"));
    QVERIFY(!QFile::exists(dir.filePath("DB1.sqlite")));
}

MERVOK_QTEST_MAIN_ON_TEST_CLUSTER(TestTestChatOnServer, "testchat")
#include "tst_testchat_pg.moc"
