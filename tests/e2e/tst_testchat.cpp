#include <QtTest>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

// Built twice: on the embedded file, and (MERVOK_STORE_ON_SERVER) with the bot's tables on the
// PostgreSQL server that MERVOK_TEST_PG names ("socket folder or host,database"), a throw-away
// cluster the test run started; each data folder gets a database of its own there.
#ifdef MERVOK_STORE_ON_SERVER
constexpr bool kOnServer = true;
#else
constexpr bool kOnServer = false;
#endif

#define FILE_ONLY()                                                                                        \
    do {                                                                                                   \
        if (kOnServer)                                                                                     \
            QSKIP("a property of the embedded file");                                                      \
    } while (false)

namespace {

QStringList testServer()
{
    const QStringList parts = qEnvironmentVariable("MERVOK_TEST_PG").split(u',');
    return parts.size() == 2 ? parts : QStringList();
}

// A fresh database on the test server for one data folder, named in its Settings.ini.
bool useServerDatabase(const QString &dataDir, QString *why)
{
    static int counter = 0;
    const QStringList server = testServer();
    const QString name = QString("mervok_e2e_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "mervok-e2e-admin");
        db.setHostName(server.at(0));
        db.setDatabaseName(server.at(1));
        db.setUserName("mervok");
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec("DROP DATABASE IF EXISTS " + name) && q.exec("CREATE DATABASE " + name);
            if (!ok)
                *why = q.lastError().text();
            db.close();
        } else {
            *why = db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase("mervok-e2e-admin");
    if (!ok)
        return false;
    QFile ini(QDir(dataDir).filePath("Settings.ini"));
    if (!ini.open(QIODevice::Append)) {
        *why = ini.errorString();
        return false;
    }
    ini.write(QString("\r\n[Database]\r\nEngine=postgresql\r\nHost=%1\r\nName=%2\r\nUser=mervok\r\n")
                  .arg(server.at(0), name)
                  .toUtf8());
    return true;
}

bool namesServerDatabase(const QString &dataDir)
{
    QFile ini(QDir(dataDir).filePath("Settings.ini"));
    return ini.open(QIODevice::ReadOnly) && ini.readAll().contains("[Database]");
}

} // namespace

// Drives the installed program the way scripts and operators do: lines on standard input, the
// bot's texts on standard output.
class TestTestChat : public QObject
{
    Q_OBJECT
private slots:
    void freshFolderAnswersAtOnce();
    void testUsersAndEscapes();
    void corruptDatabaseStopsWithAMessage_data();
    void corruptDatabaseStopsWithAMessage();
    void badInputIsProcessedCleanly_data();
    void badInputIsProcessedCleanly();
    void refusedSetDirectives_data();
    void refusedSetDirectives();
    void looseUinsAreRefused_data();
    void looseUinsAreRefused();
    void advanceTakesBoundedWholeSeconds_data();
    void advanceTakesBoundedWholeSeconds();
    void updateNoteIsAccepted();

private:
    struct Run
    {
        int exitCode = -1;
        QStringList out;
        QString err;
    };
    Run run(const QString &dataDir, const QByteArray &input, const QStringList &extra = {"--fake-clock"});
};

// The update program starts the bot with "-upd" and a note first; the windowless modes accept it
// like the window does instead of refusing an unknown option.
void TestTestChat::updateNoteIsAccepted()
{
    QTemporaryDir dir;
    QProcess p;
    p.setProgram(qEnvironmentVariable("MERVOK_BIN_DIR") + "/mervok");
    p.setArguments({"-upd", "1", "--test-chat", "--data-dir", dir.path(), "--fake-clock"});
    p.start();
    QVERIFY(p.waitForStarted(10000));
    p.closeWriteChannel();
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
}

TestTestChat::Run TestTestChat::run(const QString &dataDir, const QByteArray &input, const QStringList &extra)
{
    Run r;
    if (kOnServer && !namesServerDatabase(dataDir)) {
        QString why;
        if (!useServerDatabase(dataDir, &why)) {
            QTest::qFail(qPrintable("no test database on the server: " + why), __FILE__, __LINE__);
            return r;
        }
    }
    QProcess p;
    p.setProgram(qEnvironmentVariable("MERVOK_BIN_DIR") + "/mervok");
    p.setArguments(QStringList{"--test-chat", "--data-dir", dataDir} + extra);
    p.start();
    if (!p.waitForStarted(10000)) {
        QTest::qFail(qPrintable("the program did not start: " + p.errorString()), __FILE__, __LINE__);
        return r;
    }
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
        QTest::qFail("the program did not end within 60 s", __FILE__, __LINE__);
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

void TestTestChat::freshFolderAnswersAtOnce()
{
    QTemporaryDir dir;
    const Run r = run(dir.path(), "5000\tпривет всем\n#advance 60\nnot a line\n");
    QCOMPARE(r.exitCode, 0);
    const QString notice = "5000\tВы не зарегистрированы в чате Chat Bot. Для регистрации отправьте !рег и ваш ник.";
    QCOMPARE(r.out, (QStringList{notice, ".", ".", "."}));
    QVERIFY(r.err.contains("expected UIN<TAB>TEXT"));
    // The database came into being, and the shutdown wrote what closing the window writes.
    QCOMPARE(QFile::exists(dir.filePath("DB1.sqlite")), !kOnServer);
    QFile choice(dir.filePath("database.txt"));
    QVERIFY(choice.open(QIODevice::ReadOnly));
    QCOMPARE(choice.readAll().trimmed(), QByteArray("1"));
    QVERIFY(QFile::exists(dir.filePath("Logs/01.01.2024.log")));

    // A second run on the same folder uses the same database.
    const Run again = run(dir.path(), "5000\tснова\n");
    QCOMPARE(again.exitCode, 0);
    QCOMPARE(again.out, (QStringList{notice, "."}));
}

void TestTestChat::testUsersAndEscapes()
{
    QTemporaryDir dir;
    // Test user 1 is connected, 2 is not; a text with escaped breaks stays one line each way.
    const Run r = run(dir.path(), "1\tстрока\\nещё\n2\tпривет\n");
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out.size(), 3);
    QVERIFY(r.out.at(0).startsWith("1\tВы не зарегистрированы"));
    QCOMPARE(r.out.at(1), QString("."));
    QCOMPARE(r.out.at(2), QString("."));
}

void TestTestChat::corruptDatabaseStopsWithAMessage_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("garbage") << QByteArray(4096, '\x5a');
    QTest::newRow("sqlite header only") << QByteArray("SQLite format 3\0", 16) + QByteArray(100, '\x01');

    // A sound SQLite file of some other program.
    QTemporaryDir dir;
    const QString path = dir.filePath("foreign.sqlite");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "foreign");
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec("CREATE TABLE invoices (id INTEGER, total REAL)"));
        QVERIFY(q.exec("INSERT INTO invoices VALUES (1, 9.5)"));
        db.close();
    }
    QSqlDatabase::removeDatabase("foreign");
    QFile foreign(path);
    QVERIFY(foreign.open(QIODevice::ReadOnly));
    QTest::newRow("foreign sqlite") << foreign.readAll();
}

void TestTestChat::corruptDatabaseStopsWithAMessage()
{
    FILE_ONLY();
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    QFile db(dir.filePath("DB1.sqlite"));
    QVERIFY(db.open(QIODevice::WriteOnly));
    db.write(content);
    db.close();
    const Run r = run(dir.path(), "5000\tпривет\n");
    QVERIFY(r.exitCode != 0);
    QVERIFY(r.out.isEmpty());
    QVERIFY2(r.err.contains("DB1.sqlite"), qPrintable(r.err));
    QVERIFY(db.open(QIODevice::ReadOnly));
    QCOMPARE(db.readAll(), content);
    QVERIFY(!QFile::exists(dir.filePath("database.txt")));
}

// A #set the bot cannot carry out is answered on standard error, and the run goes on with the
// option unchanged: the stranger is still told to register in any letter case.
void TestTestChat::refusedSetDirectives_data()
{
    QTest::addColumn<QByteArray>("directive");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("unknown name") << QByteArray("#set noSuchOption 1") << "unknown console option: noSuchOption";
    QTest::newRow("value not 0 or 1") << QByteArray("#set commandCaseSensitive yes") << "#set commandCaseSensitive needs 0 or 1";
    QTest::newRow("no value") << QByteArray("#set commandCaseSensitive") << "#set needs NAME 0|1";
}

void TestTestChat::refusedSetDirectives()
{
    QFETCH(QByteArray, directive);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    const Run r = run(dir.path(), directive + "\n5000\t!РЕГ Вася\n");
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.err.contains(refusal), qPrintable(r.err));
    QCOMPARE(r.out.value(0), ".");
    QVERIFY2(!r.out.value(1).contains("Вы не зарегистрированы"), qPrintable(r.out.join('\n')));
}

void TestTestChat::looseUinsAreRefused_data()
{
    QTest::addColumn<QByteArray>("uin");
    QTest::newRow("nul inside") << QByteArray("70\0 00", 6);
    QTest::newRow("plus sign") << QByteArray("+7000");
    QTest::newRow("leading blank") << QByteArray(" 7000");
    QTest::newRow("trailing blank") << QByteArray("7000 ");
    QTest::newRow("zero") << QByteArray("0");
    QTest::newRow("eleven digits") << QByteArray("70000000000");
    QTest::newRow("above 32 bits") << QByteArray("4294967296");
    QTest::newRow("hexadecimal") << QByteArray("0x1b58");
}

// A UIN is 1 to 10 digits and nothing else: anything looser is refused on standard error and
// nobody is answered; the line still ends with its ".".
void TestTestChat::looseUinsAreRefused()
{
    QFETCH(QByteArray, uin);
    QTemporaryDir dir;
    const Run r = run(dir.path(), uin + "\tпривет\n4294967295\tпривет\n");
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out.size(), 3);
    QCOMPARE(r.out.at(0), QString("."));
    QVERIFY(r.out.at(1).startsWith("4294967295\tВы не зарегистрированы"));
    QVERIFY2(r.err.contains("expected UIN<TAB>TEXT"), qPrintable(r.err));
}

void TestTestChat::advanceTakesBoundedWholeSeconds_data()
{
    QTest::addColumn<QByteArray>("seconds");
    QTest::addColumn<bool>("taken");
    QTest::newRow("huge") << QByteArray("1e300") << false;
    QTest::newRow("nan") << QByteArray("nan") << false;
    QTest::newRow("inf") << QByteArray("inf") << false;
    QTest::newRow("negative") << QByteArray("-5") << false;
    QTest::newRow("fraction") << QByteArray("1.5") << false;
    QTest::newRow("beyond ten years") << QByteArray("999999999") << false;
    QTest::newRow("two numbers") << QByteArray("5 5") << false;
    QTest::newRow("zero") << QByteArray("0") << true;
    QTest::newRow("ten days") << QByteArray("864000") << true;
    QTest::newRow("a hundred days") << QByteArray("8640000") << true;
}

// #advance moves the fake clock by a whole number of seconds up to ten years, firing the timers
// on the way (the automatic save of Settings.ini, every minute once the profile asks for it).
void TestTestChat::advanceTakesBoundedWholeSeconds()
{
    QFETCH(QByteArray, seconds);
    QFETCH(bool, taken);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("."));
    QFile ini(dir.filePath("Settings.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Settings]\r\nAutoSaveSettings=1\r\nAutoSaveSettingsInterval=1\r\n");
    ini.close();
    const Run r = run(dir.path(), "#advance " + seconds + "\n");
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QStringList{"."});
    QCOMPARE(r.err.contains("#advance needs"), !taken);
    const bool saved = r.err.contains(QStringLiteral("Автосохранение настроек"));
    QCOMPARE(saved, taken && seconds != "0");
}

void TestTestChat::badInputIsProcessedCleanly_data()
{
    QTest::addColumn<QByteArray>("text");
    QByteArray controls;
    for (char c = 1; c < 32; ++c) {
        if (c != '\n' && c != '\r')
            controls += c;
    }
    QTest::newRow("control characters") << controls + "\x7f";
    QTest::newRow("nul byte") << QByteArray("a\0b", 3);
    QTest::newRow("lone surrogate as bytes") << QByteArray("\xed\xa0\x80 x");
    QTest::newRow("broken utf-8") << QByteArray("\xff\xfe\xc3");
    QTest::newRow("one megabyte") << QString(1024 * 1024, QChar(u'я')).toUtf8();
}

// Both kinds of sender, a stranger and a registered user outside the chat, get their notice for
// any text, and the registered user's row and history take it.
void TestTestChat::badInputIsProcessedCleanly()
{
    FILE_ONLY();
    QFETCH(QByteArray, text);
    QTemporaryDir dir;
    QCOMPARE(run(dir.path(), "").exitCode, 0);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "prepare");
        db.setDatabaseName(dir.filePath("DB1.sqlite"));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec("INSERT INTO \"Users\" (\"ID\", \"UIN\", \"Nick\", \"Room\", \"step\", \"lastmsg\", \"Ban\", "
                       "\"Mute\") VALUES (1, 7000, 'Петя', -1, 'nil', '-', 0, 0)"));
        db.close();
    }
    QSqlDatabase::removeDatabase("prepare");

    const Run r = run(dir.path(), "5000\t" + text + "\n7000\t" + text + "\n");
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out.size(), 4);
    QVERIFY(r.out.at(0).startsWith("5000\tВы не зарегистрированы"));
    QCOMPARE(r.out.at(1), QString("."));
    QCOMPARE(r.out.at(2), QString("7000\tВы не в чате. Чтобы войти, отправьте !вход"));
    QCOMPARE(r.out.at(3), QString("."));

    QFile history(dir.filePath("History/7000.txt"));
    QVERIFY(history.open(QIODevice::ReadOnly));
    QVERIFY(history.size() > 0);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "check");
        db.setDatabaseName(dir.filePath("DB1.sqlite"));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec("PRAGMA integrity_check") && q.next());
        QCOMPARE(q.value(0).toString(), QString("ok"));
        QVERIFY(q.exec("SELECT \"lastmsg\" FROM \"Users\" WHERE \"UIN\" = 7000") && q.next());
        const QString expected = QString::fromUtf8(text).left(255);
        QCOMPARE(q.value(0).toString(), expected);
        db.close();
    }
    QSqlDatabase::removeDatabase("check");
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (kOnServer && testServer().isEmpty()) {
        // No server of the test run's own: the whole program is reported as skipped.
        std::puts("SKIP: MERVOK_TEST_PG is not set (./test.sh starts a PostgreSQL cluster for these)");
        return 77;
    }
    TestTestChat test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_testchat.moc"
