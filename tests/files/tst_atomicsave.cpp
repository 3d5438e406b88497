// The real program killed with SIGKILL at many points of its shutdown: every file it was saving is
// either the old or the new one, never a broken one, and the database stays intact.

#include <csignal>

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "bot/store/textfile.h"

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class Bot
{
public:
    Bot(const QString &program, const QString &dataDir)
    {
        m_process.setProgram(program);
        m_process.setArguments({"--headless", "--data-dir", dataDir});
        m_process.setProcessChannelMode(QProcess::MergedChannels);
    }
    ~Bot()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    // Started and through its start-up (the bot says so in its log).
    bool start()
    {
        m_process.start();
        if (!m_process.waitForStarted(10000))
            return false;
        QByteArray out;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 30000) {
            if (m_process.waitForReadyRead(200))
                out += m_process.readAll();
            if (out.contains(QStringLiteral("Бот запущен без окна").toUtf8()) && catchesSigterm())
                return true;
            if (m_process.state() == QProcess::NotRunning)
                return false;
        }
        return false;
    }
    // The program ends cleanly on SIGTERM only once its handler is in place.
    bool catchesSigterm() const
    {
        const QByteArray status = readAll(QStringLiteral("/proc/%1/status").arg(m_process.processId()));
        for (const QByteArray &line : status.split('\n')) {
            if (line.startsWith("SigCgt:"))
                return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
        }
        return false;
    }
    void signal(int sig) { ::kill(pid_t(m_process.processId()), sig); }
    bool waitForExit() { return m_process.waitForFinished(30000); }

private:
    QProcess m_process;
};

} // namespace

class TestAtomicSave : public QObject
{
    Q_OBJECT

private slots:
    void killedWhileSavingLeavesOldOrNewFiles();
};

void TestAtomicSave::killedWhileSavingLeavesOldOrNewFiles()
{
    const QString program = QDir(qEnvironmentVariable("MERVOK_BIN_DIR")).filePath("mervok");
    if (!QFileInfo(program).isExecutable())
        QSKIP("the program is not built");
    QTemporaryDir tmp;
    QDir data(tmp.path());

    // Big files make the shutdown long enough for the kills to land inside the writing.
    QStringList vars;
    for (int i = 0; i < 40000; ++i)
        vars << QStringLiteral("%var%1%=значение номер %1 с текстом").arg(i);
    QVERIFY(mervok::store::writeTextLinesAtomic(data.filePath("Resources/VarList.txt"), vars));
    const QString logPath = data.filePath("Logs/" + QDate::currentDate().toString("dd.MM.yyyy") + ".log");
    QStringList log;
    for (int i = 0; i < 150000; ++i)
        log << QStringLiteral("[10:00:00] событие прошлого запуска номер %1").arg(i);
    QVERIFY(mervok::store::writeTextLinesAtomic(logPath, log));

    // One clean run settles every file into the form the program writes, and times the shutdown.
    qint64 shutdownMs = 0;
    {
        Bot bot(program, tmp.path());
        QVERIFY(bot.start());
        QElapsedTimer timer;
        timer.start();
        bot.signal(SIGTERM);
        QVERIFY(bot.waitForExit());
        shutdownMs = qMax<qint64>(timer.elapsed(), 20);
    }
    const QStringList stable = {"Settings.ini", "database.txt", "Resources/VarList.txt", "Resources/Records.txt"};
    QHash<QString, QByteArray> expected;
    for (const QString &name : stable) {
        expected.insert(name, readAll(data.filePath(name)));
        QVERIFY2(!expected.value(name).isEmpty(), qPrintable(name));
    }

    const int runs = 16;
    int killedBeforeLog = 0;
    int killedAfterLog = 0;
    for (int run = 0; run < runs; ++run) {
        const QByteArray logBefore = readAll(logPath);
        Bot bot(program, tmp.path());
        QVERIFY(bot.start());
        bot.signal(SIGTERM);
        // Spread the kills over the whole shutdown and beyond it (a run may be slower than the clean one).
        QThread::usleep(static_cast<unsigned long>(shutdownMs * 3000 * run / runs));
        bot.signal(SIGKILL);
        QVERIFY(bot.waitForExit());

        for (const QString &name : stable)
            QVERIFY2(readAll(data.filePath(name)) == expected.value(name), qPrintable(name + " broken in run " + QString::number(run)));
        // The day's log: the old file, or the old file with whole new lines after it.
        const QByteArray logAfter = readAll(logPath);
        QVERIFY2(logAfter.startsWith(logBefore), qPrintable("log lost lines in run " + QString::number(run)));
        QVERIFY(logAfter.endsWith("\r\n"));
        ++(logAfter.size() == logBefore.size() ? killedBeforeLog : killedAfterLog);
        for (const QByteArray &line : logAfter.mid(logBefore.size()).split('\n')) {
            if (!line.isEmpty())
                QVERIFY(line.startsWith('[') && line.endsWith('\r'));
        }
    }

    // The kills fell on both sides of the log's replacement, so some landed inside the saving.
    QVERIFY2(killedBeforeLog > 0 && killedAfterLog > 0,
             qPrintable(QStringLiteral("%1 before, %2 after; clean shutdown %3 ms").arg(killedBeforeLog).arg(killedAfterLog).arg(shutdownMs)));

    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "check");
    db.setDatabaseName(data.filePath("DB1.sqlite"));
    QVERIFY(db.open());
    {
        QSqlQuery q(db);
        QVERIFY(q.exec("PRAGMA integrity_check"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
        QVERIFY(q.exec("SELECT COUNT(*) FROM \"Settings\""));
        QVERIFY(q.next());
        QVERIFY(q.value(0).toInt() >= 1);
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("check");
}

QTEST_GUILESS_MAIN(TestAtomicSave)
#include "tst_atomicsave.moc"
