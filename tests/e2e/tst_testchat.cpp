#include <QtTest>

#include <QProcess>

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

private:
    struct Run
    {
        int exitCode = -1;
        QStringList out;
        QString err;
    };
    Run run(const QString &dataDir, const QByteArray &input, const QStringList &extra = {"--fake-clock"});
};

TestTestChat::Run TestTestChat::run(const QString &dataDir, const QByteArray &input, const QStringList &extra)
{
    QProcess p;
    p.setProgram(qEnvironmentVariable("MERVOK_BIN_DIR") + "/mervok");
    p.setArguments(QStringList{"--test-chat", "--data-dir", dataDir} + extra);
    p.start();
    Run r;
    if (!p.waitForStarted(10000))
        return r;
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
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
    QVERIFY(QFile::exists(dir.filePath("DB1.sqlite")));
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
}

void TestTestChat::corruptDatabaseStopsWithAMessage()
{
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

QTEST_GUILESS_MAIN(TestTestChat)
#include "tst_testchat.moc"
