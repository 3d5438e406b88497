// The real program killed with SIGKILL at every point of its shutdown where a file is being saved:
// every file it was saving is either the old or the new one, never a broken one, and the database
// stays intact.

#include <csignal>
#include <functional>
#include <limits>

#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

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
        const QByteArray started = QStringLiteral("Бот запущен без окна").toUtf8();
        return QTest::qWaitFor(
                   [&] {
                       out += m_process.readAll();
                       return (out.contains(started) && catchesSigterm()) || m_process.state() == QProcess::NotRunning;
                   },
                   30000)
            && m_process.state() == QProcess::Running;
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
    bool waitForExit() { return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(30000); }

    // Ends the program with SIGTERM and follows its saving through the files it has open: every
    // file is written to a new unnamed file that is put in place when complete, so each one
    // shows as an unnamed file appearing (writing begins) and vanishing (it is in place). At
    // the given step of that sequence the program is killed; -1 kills it at once. Returns the
    // number of steps it went through (all of them when it ended by itself), or -1 when it did
    // not end in time. With a condition, the kill comes as soon as that holds instead.
    int terminateAndKillAt(int killAt, const std::function<bool()> &condition = {})
    {
        signal(SIGTERM);
        if (killAt < 0) {
            signal(SIGKILL);
            return 0;
        }
        QSet<QString> writing;
        int steps = 0;
        const QDeadlineTimer shutdown(30000);
        while (!shutdown.hasExpired()) {
            const QSet<QString> now = unnamedFilesOpen();
            if (m_process.state() == QProcess::NotRunning || m_process.waitForFinished(0))
                return steps;
            const int changes = int((now - writing).size() + (writing - now).size());
            writing = now;
            steps += changes;
            if (condition ? condition() : steps > killAt) {
                signal(SIGKILL);
                return steps;
            }
        }
        return -1;
    }

private:
    QSet<QString> unnamedFilesOpen() const
    {
        QSet<QString> files;
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(m_process.processId()));
        for (const QString &fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            const QString target = QFile::symLinkTarget(fds.filePath(fd));
            if (target.contains(u'#') && target.endsWith(u" (deleted)"))
                files.insert(target);
        }
        return files;
    }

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

    // One clean run settles every file into the form the program writes, and counts the steps
    // of its saving.
    int steps = 0;
    {
        Bot bot(program, tmp.path());
        QVERIFY(bot.start());
        steps = bot.terminateAndKillAt(std::numeric_limits<int>::max());
        QVERIFY2(steps > 0, "the shutdown saved no file, or did not end");
        QVERIFY(bot.waitForExit());
    }
    const QStringList stable = {"Settings.ini", "database.txt", "Resources/VarList.txt", "Resources/Records.txt"};
    QHash<QString, QByteArray> expected;
    for (const QString &name : stable) {
        expected.insert(name, readAll(data.filePath(name)));
        QVERIFY2(!expected.value(name).isEmpty(), qPrintable(name));
    }

    int killedBeforeLog = 0;
    int killedAfterLog = 0;
    // A kill at once, then one at every step of the saving, and one as soon as the day's log is
    // in place (the clean run may have seen fewer steps than a later one, when a small file came
    // and went between two looks); a run may end by itself before its step.
    for (int run = -1; run <= steps; ++run) {
        const QByteArray logBefore = readAll(logPath);
        Bot bot(program, tmp.path());
        QVERIFY(bot.start());
        const auto logReplaced = [&] { return QFileInfo(logPath).size() != logBefore.size(); };
        QVERIFY(bot.terminateAndKillAt(run, run == steps ? std::function<bool()>(logReplaced) : nullptr) >= 0);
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
             qPrintable(QStringLiteral("%1 before, %2 after; %3 steps").arg(killedBeforeLog).arg(killedAfterLog).arg(steps)));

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
