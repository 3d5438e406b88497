// The real program without a window: its signal handlers are in place before it says anything,
// and the entries of the error list reach its standard output as plain lines.

#include <csignal>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "bot/app/headless.h"
#include "bot/store/database.h"
#include "bot/store/table.h"

using mervok::app::Headless;

namespace {

// A login server nobody listens on: the bot's connection attempts fail at once on loopback.
const QString kNoServer = QStringLiteral("127.0.0.1:1");

bool catchesSigterm(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
    }
    return false;
}

} // namespace

class TestHeadless : public QObject
{
    Q_OBJECT

private slots:
    void plainErrorLine_data();
    void plainErrorLine();
    void sigtermIsCaughtFromTheFirstLine();
    void errorEntriesReachStandardOutput();
    void badServerOptionIsRefused();
    void helpAndVersionTouchNothing_data();
    void helpAndVersionTouchNothing();
    void emptyDataFolderIsRefused_data();
    void emptyDataFolderIsRefused();
    void secondBotOnOneFolderIsRefused();
    void lockOfAKilledBotIsTakenOver();
    void unreadableSettingsAreReportedAndKept();

private:
    void startBot(QProcess &bot, const QString &dataDir, const QStringList &extra = {});
    // Reads standard output until a line contains text; false when the program ended first.
    bool readUntil(QProcess &bot, QByteArray &out, const QString &text);
};

void TestHeadless::startBot(QProcess &bot, const QString &dataDir, const QStringList &extra)
{
    bot.setProgram(qEnvironmentVariable("MERVOK_BIN_DIR") + QStringLiteral("/mervok"));
    bot.setArguments(QStringList{QStringLiteral("--headless"), QStringLiteral("--data-dir"), dataDir} + extra);
    bot.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    bot.start();
    QVERIFY(bot.waitForStarted(10000));
}

bool TestHeadless::readUntil(QProcess &bot, QByteArray &out, const QString &text)
{
    const QByteArray wanted = text.toUtf8();
    while (!out.contains(wanted)) {
        if (!bot.waitForReadyRead(30000))
            return false;
        out += bot.readAllStandardOutput();
    }
    return true;
}

void TestHeadless::plainErrorLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("plain");
    QTest::newRow("conflict with links")
        << "<img src=\"idx:137\"> <b>[Конфликт]</b>: Пустая команда <b>help</b> (<i>Помощь</i>) {1}   "
           "<a href=\"echelp\">[Исправить]</a> <a href=\"achelp\">[Автозаполнение]</a>"
        << "[Конфликт]: Пустая команда help (Помощь) {1} [Исправить] [Автозаполнение]";
    QTest::newRow("line break and the stamp of a run-time entry")
        << "<img src=\"idx:139\"> <b>[Ошибка]</b>[111]: Не удалось<br>     подключиться <01.02.2024 10:20:30>"
        << "[Ошибка][111]: Не удалось подключиться <01.02.2024 10:20:30>";
    QTest::newRow("entities") << "a &lt;b&gt; &quot;c&quot; &amp;amp;" << "a <b> \"c\" &amp;";
}

void TestHeadless::plainErrorLine()
{
    QFETCH(QString, line);
    QFETCH(QString, plain);
    QCOMPARE(Headless::plainErrorLine(line), plain);
}

void TestHeadless::sigtermIsCaughtFromTheFirstLine()
{
    QTemporaryDir dir;
    QProcess bot;
    startBot(bot, dir.path(), {QStringLiteral("--icq-server"), kNoServer});
    QByteArray out;
    // The first line comes from the start-up; a SIGTERM from then on must end in the shutdown.
    QVERIFY(readUntil(bot, out, QStringLiteral("\n")));
    QVERIFY2(catchesSigterm(bot.processId()), out.constData());
    ::kill(pid_t(bot.processId()), SIGTERM);
    QVERIFY(bot.waitForFinished(30000));
    QCOMPARE(bot.exitStatus(), QProcess::NormalExit);
    QCOMPARE(bot.exitCode(), 0);
    out += bot.readAllStandardOutput();
    QVERIFY2(out.contains(QStringLiteral("Бот остановлен").toUtf8()), out.constData());
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Settings.ini"))));
}

void TestHeadless::errorEntriesReachStandardOutput()
{
    QTemporaryDir dir;
    {
        mervok::store::Database db;
        QVERIFY(db.open(dir.filePath(mervok::store::Database::fileName())));
        db.openTables({});
        mervok::store::Table *commands = db.table(QStringLiteral("Commands"));
        QVERIFY(commands && commands->first());
        QVERIFY(commands->setValue(QStringLiteral("help"), QString()));
    }
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Resources")));
    QFile pools(dir.filePath(QStringLiteral("Resources/PoolList.dat")));
    QVERIFY(pools.open(QIODevice::WriteOnly));
    pools.write("111001=Pw-of-the-pool\xC2\xA6" "25\r\n");
    pools.close();

    QProcess bot;
    startBot(bot, dir.path(), {QStringLiteral("--icq-server"), kNoServer});
    QByteArray out;
    // The self-check before connecting finds the empty command and holds the connection back.
    QVERIFY2(readUntil(bot, out, QStringLiteral("Проверка завершена. Конфликтов: ")), out.constData());
    ::kill(pid_t(bot.processId()), SIGTERM);
    QVERIFY(bot.waitForFinished(30000));
    out += bot.readAllStandardOutput();
    const QString text = QString::fromUtf8(out);
    QVERIFY2(text.contains(QStringLiteral("[Конфликт]: Пустая команда help")), out.constData());
    for (const QString &line : text.split(u'\n')) {
        if (line.contains(QStringLiteral("Пустая команда")))
            QVERIFY2(!line.contains(u'<'), qPrintable(line));
    }
    QVERIFY(!text.contains(QStringLiteral("Pw-of-the-pool")));
    QVERIFY(!text.contains(QStringLiteral("111001: Подключение...")));
}

void TestHeadless::unreadableSettingsAreReportedAndKept()
{
    QTemporaryDir dir;
    // Settings.ini as UTF-16 without its byte-order mark: no key can be read from it.
    QByteArray settings;
    for (const char c : QByteArray("[Settings]\r\nAutoSaveSettings=0\r\n"))
        settings.append(c).append('\0');
    QFile file(dir.filePath(QStringLiteral("Settings.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(settings);
    file.close();

    QProcess bot;
    startBot(bot, dir.path(), {QStringLiteral("--icq-server"), kNoServer});
    QByteArray out;
    QVERIFY2(readUntil(bot, out, QStringLiteral("Бот запущен без окна")), out.constData());
    ::kill(pid_t(bot.processId()), SIGTERM);
    QVERIFY(bot.waitForFinished(30000));
    out += bot.readAllStandardOutput();
    QVERIFY2(out.contains(QStringLiteral("Не удалось прочитать файл").toUtf8()), out.constData());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), settings);
}

void TestHeadless::badServerOptionIsRefused()
{
    QTemporaryDir dir;
    QProcess bot;
    startBot(bot, dir.path(), {QStringLiteral("--icq-server"), QStringLiteral("host:70000")});
    QVERIFY(bot.waitForFinished(30000));
    QCOMPARE(bot.exitCode(), 2);
    QVERIFY(!QFile::exists(dir.filePath(mervok::store::Database::fileName())));
}

void TestHeadless::helpAndVersionTouchNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("printed");
    QTest::newRow("help, window mode") << QStringList{"--help"} << "--test-chat";
    QTest::newRow("help, headless") << QStringList{"--headless", "--help"} << "--data-dir";
    QTest::newRow("help, test chat") << QStringList{"--test-chat", "-h"} << "--fake-clock";
    QTest::newRow("version, window mode") << QStringList{"--version"} << "Mervok ";
    QTest::newRow("version, headless") << QStringList{"--headless", "--version"} << "Mervok ";
}

// In every mode, with no display at all, before a window, a lock or a data folder is made.
void TestHeadless::helpAndVersionTouchNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, printed);
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    QProcess bot;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    bot.setProcessEnvironment(env);
    bot.start(qEnvironmentVariable("MERVOK_BIN_DIR") + QStringLiteral("/mervok"),
              arguments + QStringList{QStringLiteral("--data-dir"), data});
    QVERIFY(bot.waitForFinished(30000));
    QCOMPARE(bot.exitStatus(), QProcess::NormalExit);
    QCOMPARE(bot.exitCode(), 0);
    const QByteArray out = bot.readAllStandardOutput();
    QVERIFY2(out.contains(printed.toUtf8()), out.constData());
    QVERIFY(!QFileInfo::exists(data));
}

void TestHeadless::emptyDataFolderIsRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("headless") << QStringList{"--headless"};
    QTest::newRow("test chat") << QStringList{"--test-chat"};
    QTest::newRow("window") << QStringList{};
}

// An empty folder name would mean the current folder, wherever that is: refused in every mode.
void TestHeadless::emptyDataFolderIsRefused()
{
    QFETCH(QStringList, arguments);
    QTemporaryDir cwd;
    QProcess bot;
    bot.setWorkingDirectory(cwd.path());
    bot.start(qEnvironmentVariable("MERVOK_BIN_DIR") + QStringLiteral("/mervok"),
              arguments + QStringList{QStringLiteral("--data-dir"), QString()});
    bot.closeWriteChannel();
    QVERIFY(bot.waitForFinished(30000));
    QCOMPARE(bot.exitCode(), 2);
    QVERIFY(bot.readAllStandardError().contains("--data-dir"));
    QVERIFY(QDir(cwd.path()).isEmpty());
}

// Two real bots on one data folder: the second says why and ends; the first runs on untouched.
void TestHeadless::secondBotOnOneFolderIsRefused()
{
    QTemporaryDir dir;
    QProcess first;
    startBot(first, dir.path(), {QStringLiteral("--icq-server"), kNoServer});
    QByteArray out;
    QVERIFY2(readUntil(first, out, QStringLiteral("Бот запущен без окна")), out.constData());

    const QStringList modes[] = {{QStringLiteral("--headless")}, {QStringLiteral("--test-chat")}};
    for (const QStringList &mode : modes) {
        QProcess second;
        second.start(qEnvironmentVariable("MERVOK_BIN_DIR") + QStringLiteral("/mervok"),
                     mode + QStringList{QStringLiteral("--data-dir"), dir.path()});
        second.closeWriteChannel();
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitCode(), 3);
        const QString err = QString::fromUtf8(second.readAllStandardError());
        QVERIFY2(err.contains(QStringLiteral("another bot (process %1)").arg(first.processId())), qPrintable(err));
        QVERIFY(second.readAllStandardOutput().isEmpty());
    }
    QCOMPARE(first.state(), QProcess::Running);
    ::kill(pid_t(first.processId()), SIGTERM);
    QVERIFY(first.waitForFinished(30000));
    QCOMPARE(first.exitCode(), 0);
}

// A bot killed with SIGKILL leaves its lock behind; the next one takes it over and runs.
void TestHeadless::lockOfAKilledBotIsTakenOver()
{
    QTemporaryDir dir;
    {
        QProcess killed;
        startBot(killed, dir.path(), {QStringLiteral("--icq-server"), kNoServer});
        QByteArray out;
        QVERIFY2(readUntil(killed, out, QStringLiteral("Бот запущен без окна")), out.constData());
        killed.kill();
        QVERIFY(killed.waitForFinished(30000));
        QCOMPARE(killed.exitStatus(), QProcess::CrashExit);
    }
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("mervok.lock"))));
    QProcess next;
    startBot(next, dir.path(), {QStringLiteral("--icq-server"), kNoServer});
    QByteArray out;
    QVERIFY2(readUntil(next, out, QStringLiteral("Бот запущен без окна")), out.constData());
    ::kill(pid_t(next.processId()), SIGTERM);
    QVERIFY(next.waitForFinished(30000));
    QCOMPARE(next.exitCode(), 0);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("mervok.lock"))));
}

QTEST_GUILESS_MAIN(TestHeadless)
#include "tst_headless.moc"
