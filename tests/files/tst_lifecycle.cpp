// Start-up and shutdown of a real engine on a data folder: the settings file, the automatic save,
// the event log files, records, counters, the broadcast, the restart and the saved chat view.

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "bot/engine/engine.h"
#include "bot/engine/eventlog.h"
#include "bot/engine/fakeclock.h"
#include "bot/engine/broadcast.h"
#include "bot/engine/chatview.h"
#include "bot/engine/configfile.h"
#include "bot/engine/records.h"
#include "bot/engine/restart.h"
#include "bot/engine/restartscript.h"
#include "bot/engine/savetimers.h"
#include "bot/engine/soundplayer.h"
#include "bot/engine/statistics.h"
#include "bot/engine/testtransport.h"
#include "bot/store/database.h"
#include "bot/store/inifile.h"
#include "bot/store/table.h"
#include "bot/store/textfile.h"

using namespace mervok::engine;
using mervok::store::IniFile;

namespace {

// A started engine with a fake clock on its own data folder.
struct Bot
{
    QString dir;
    FakeClock *clock = nullptr;
    std::unique_ptr<Engine> engine;
    TestTransport transport;
    QList<QPair<quint32, QString>> sent;

    explicit Bot(const QString &dataDir)
        : dir(dataDir)
    {
        auto c = std::make_unique<FakeClock>(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
        clock = c.get();
        engine = std::make_unique<Engine>(dir, std::move(c));
        // The engine's own parts, as the application root creates them.
        restart = engine->addService(std::make_unique<Restart>(*engine));
        timers = engine->addService(std::make_unique<SaveTimers>(*engine, engine->configFile(), engine->records()));
        engine->addService(std::make_unique<ChatView>(*engine));
        engine->setDefaultClient(&transport);
        QObject::connect(&transport, &TestTransport::textSent, engine.get(),
                         [this](quint32 uin, const QString &t) { sent.append({uin, t}); });
    }
    bool start()
    {
        QString why;
        const bool ok = engine->start(&why);
        if (!ok)
            qWarning() << why;
        return ok;
    }
    Restart *restart = nullptr;
    SaveTimers *timers = nullptr;
    QString path(const QString &relative) const { return QDir(dir).filePath(relative); }
};

QByteArray digest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

class TestLifecycle : public QObject
{
    Q_OBJECT

private slots:
    void firstStartCreatesLayoutAndSettings();
    void settingsReachTheEngineAndComeBack();
    void progressStagesInOrder();
    void autoSaveWritesOnlySettings();
    void saveAllWritesEverything();
    void saveAllReportsWhatFailed_data();
    void saveAllReportsWhatFailed();
    void eventLogSavedAndPackedByCount();
    void eventLogTimerSavesWithoutDuplicates();
    void recordRules_data();
    void recordRules();
    void recordsSurviveRestart();
    void uptimeAndReset();
    void broadcastToRoom();
    void restartLeavesSafeEnterOffAndScriptRuns();
    void restartArguments_data();
    void restartArguments();
    void chatViewAndCallListSaved();
    void soundsPlayOnlyExistingFiles();
};

void TestLifecycle::saveAllWritesEverything()
{
    QTemporaryDir tmp;
    Bot bot(tmp.path());
    QVERIFY(bot.start());
    bot.engine->fileOptions().chatEnabled = false;
    QString errorClass = QStringLiteral("-"), errorText = QStringLiteral("-");
    QVERIFY(bot.engine->saveAll(&errorClass, &errorText));
    QCOMPARE(errorClass, QStringLiteral("-"));
    IniFile ini;
    QVERIFY(ini.load(bot.path("Settings.ini")));
    QCOMPARE(ini.value("Settings", "ChatEnabled"), QStringLiteral("0"));
    QVERIFY(QFile::exists(bot.path("Resources/Records.txt")));
}

// "Сохранить изменения" stops at the first failure and names it; the window shows the reason.
void TestLifecycle::saveAllReportsWhatFailed_data()
{
    QTest::addColumn<QString>("blocked");   // a folder put where the file goes; empty: none
    QTest::addColumn<bool>("closeCommands");
    QTest::addColumn<QString>("errorClass");
    QTest::newRow("Commands row") << QString() << true << "Commands";
    QTest::newRow("settings file") << "Settings.ini" << false << "Settings.ini";
    QTest::newRow("list file") << "Resources/VarList.txt" << false << "VarList.txt";
}

void TestLifecycle::saveAllReportsWhatFailed()
{
    QFETCH(QString, blocked);
    QFETCH(bool, closeCommands);
    QFETCH(QString, errorClass);
    QTemporaryDir tmp;
    Bot bot(tmp.path());
    QVERIFY(bot.start());
    if (!blocked.isEmpty())
        QVERIFY(QDir(tmp.path()).mkpath(blocked));
    if (closeCommands)
        bot.engine->database().closeTable("Commands");
    QString failedClass, failedText;
    QVERIFY(!bot.engine->saveAll(&failedClass, &failedText));
    QCOMPARE(failedClass, errorClass);
    QVERIFY(!failedText.isEmpty());
}

void TestLifecycle::firstStartCreatesLayoutAndSettings()
{
    QTemporaryDir tmp;
    Bot bot(tmp.path());
    QVERIFY(bot.start());
    for (const char *folder : {"Resources", "Resources/Mail", "Services/Shops", "Plugins", "Games", "Games/Settings"})
        QVERIFY2(QFileInfo(bot.path(folder)).isDir(), folder);
    QVERIFY(!QFile::exists(bot.path("Settings.ini")));
    bot.engine->shutdown();

    IniFile ini;
    QVERIFY(ini.load(bot.path("Settings.ini")));
    QCOMPARE(ini.value("Quiz", "TimeOut"), QStringLiteral("300"));
    QCOMPARE(ini.value("Registration", "RulesAgree"), QStringLiteral("да"));
    QVERIFY(QFile::exists(bot.path("database.txt")));
    QVERIFY(QFile::exists(bot.path("Resources/Records.txt")));
}

void TestLifecycle::settingsReachTheEngineAndComeBack()
{
    QTemporaryDir tmp;
    QVERIFY(mervok::store::writeTextFileAtomic(QDir(tmp.path()).filePath("Settings.ini"),
                                               "[settings]\nmsgcountmode=0\nMsgIntervalMode=1\nOnlyCustomMsgCount=7\n"
                                               "UseOnlyCustomMsgCount=1\nBlockMsgLength=99999\n[Rooms]\nUserInRoom=%nick%\n"
                                               "[Own]\nKey=kept\n"));
    {
        Bot bot(tmp.path());
        QVERIFY(bot.start());
        const FileOptions &o = bot.engine->fileOptions();
        QVERIFY(!o.msgCountMode);
        QVERIFY(o.onlyCustomMsgCount);
        QCOMPARE(o.onlyCustomMsgCountValue, 7);
        QCOMPARE(o.blockMsgLength, 1000);
        QCOMPARE(o.userInRoom, QStringLiteral("%nick%"));
        QVERIFY(o.processFromAll); // missing key: its default

        bot.engine->fileOptions().processFromAll = false;
        bot.engine->fileOptions().msgCountMode = true;
        bot.engine->shutdown();
    }
    IniFile ini;
    QVERIFY(ini.load(QDir(tmp.path()).filePath("Settings.ini")));
    // Each radio button under its own key.
    QCOMPARE(ini.value("Settings", "PROCESSFromAll"), QStringLiteral("0"));
    QCOMPARE(ini.value("Settings", "PROCESSFromWhiteList"), QStringLiteral("1"));
    QCOMPARE(ini.value("Settings", "MsgCountMode"), QStringLiteral("1"));
    QCOMPARE(ini.value("Settings", "MsgIntervalMode"), QStringLiteral("0"));
    QCOMPARE(ini.value("Settings", "OnlyCustomMsgCount"), QStringLiteral("7"));
    QCOMPARE(ini.value("Settings", "UseOnlyCustomMsgCount"), QStringLiteral("1"));
    QCOMPARE(ini.value("Own", "Key"), QStringLiteral("kept"));
}

void TestLifecycle::progressStagesInOrder()
{
    QTemporaryDir tmp;
    Bot bot(tmp.path());
    QList<int> values;
    QStringList stages;
    QObject::connect(bot.engine.get(), &Engine::progress, [&](int percent, const QString &stage) {
        values << percent;
        stages << stage;
    });
    QVERIFY(bot.start());
    QCOMPARE(values, (QList<int>{1, 20, 30, 31, 35, 60, 70, 80, 100}));
    QCOMPARE(stages.first(), QStringLiteral("Инициализация..."));
    QCOMPARE(stages.at(5), QStringLiteral("Загрузка сервисов..."));
    QCOMPARE(stages.last(), QStringLiteral("Запуск..."));
    // With a listener the stages do not clutter the event log.
    QVERIFY(bot.engine->eventLog().lines().filter("Загрузка").isEmpty());

    // Without one (no window) they go to the log.
    QTemporaryDir tmp2;
    Bot headless(tmp2.path());
    QVERIFY(headless.start());
    QCOMPARE(headless.engine->eventLog().lines().filter("Загрузка базы данных...").size(), 1);
}

void TestLifecycle::autoSaveWritesOnlySettings()
{
    QTemporaryDir tmp;
    Bot bot(tmp.path());
    QVERIFY(bot.start());
    const QString ini = bot.path("Settings.ini");
    const QString db = bot.path("DB1.sqlite");
    bot.engine->database(); // opened by start
    const QByteArray dbBefore = digest(db);
    QVERIFY(!dbBefore.isEmpty());

    bot.clock->advance(59 * 1000);
    QVERIFY(!QFile::exists(ini));
    bot.clock->advance(1000);
    QVERIFY(QFile::exists(ini));
    QCOMPARE(bot.engine->eventLog().lines().filter("Автосохранение настроек").size(), 1);
    QVERIFY(!QFile::exists(bot.path("Resources/Records.txt"))); // list files wait for shutdown
    QCOMPARE(digest(db), dbBefore);

    // A new interval takes effect at once.
    QVERIFY(QFile::remove(ini));
    bot.engine->configFile().settings().setIntValue("Settings", "AutoSaveSettingsInterval", 3);
    bot.engine->configFile().applyChanges();
    bot.clock->advance(120 * 1000);
    QVERIFY(!QFile::exists(ini));
    bot.clock->advance(60 * 1000);
    QVERIFY(QFile::exists(ini));

    // Switched off: nothing more.
    QVERIFY(QFile::remove(ini));
    bot.engine->configFile().settings().setBoolValue("Settings", "AutoSaveSettings", false);
    bot.engine->configFile().applyChanges();
    bot.clock->advance(10 * 60 * 1000);
    QVERIFY(!QFile::exists(ini));
}

void TestLifecycle::eventLogSavedAndPackedByCount()
{
    QTemporaryDir tmp;
    QVERIFY(mervok::store::writeTextFileAtomic(QDir(tmp.path()).filePath("Settings.ini"),
                                               "[Settings]\nAutoPackLogs=1\nLogCustomEvents=1\nAutoPackLogsEvents=5\n"));
    Bot bot(tmp.path());
    QObject::connect(bot.engine.get(), &Engine::progress, [](int, const QString &) {});
    QVERIFY(bot.start());
    EventLog &log = bot.engine->eventLog();
    log.clear();
    for (int i = 1; i <= 4; ++i)
        log.add(QStringLiteral("событие %1").arg(i));
    QVERIFY(!QFile::exists(bot.path("Logs.zip")));
    log.add("событие 5");
    // The fifth line saves the view, empties it and packs the folder.
    QCOMPARE(log.lines().size(), 0);
    const QString file = bot.path("Logs/05.03.2024.log");
    QCOMPARE(mervok::store::readTextLines(file).size(), 5);
    QVERIFY(QFile::exists(bot.path("Logs.zip")));
    log.add("событие 6");
    QCOMPARE(log.lines().size(), 1);

    bot.engine->shutdown();
    const QStringList saved = mervok::store::readTextLines(file);
    QCOMPARE(saved.size(), 6);
    QVERIFY(saved.last().endsWith("событие 6"));
}

void TestLifecycle::eventLogTimerSavesWithoutDuplicates()
{
    QTemporaryDir tmp;
    QVERIFY(mervok::store::writeTextFileAtomic(QDir(tmp.path()).filePath("Settings.ini"),
                                               "[Settings]\nAutoPackLogs=1\nLogCustomEvents=0\nLogCustomTime=1\n"
                                               "AutoPackLogsMinutes=2\nAutoSaveSettings=0\n"));
    Bot bot(tmp.path());
    QObject::connect(bot.engine.get(), &Engine::progress, [](int, const QString &) {});
    QVERIFY(bot.start());
    EventLog &log = bot.engine->eventLog();
    log.clear();
    log.add("a");
    log.add("b");
    bot.clock->advance(2 * 60 * 1000);
    const QString file = bot.path("Logs/05.03.2024.log");
    QCOMPARE(mervok::store::readTextLines(file).size(), 2);
    QCOMPARE(log.lines().size(), 2); // the timer does not empty the view
    QVERIFY(QFile::exists(bot.path("Logs.zip")));
    log.add("c");
    bot.clock->advance(2 * 60 * 1000);
    bot.engine->shutdown();
    const QStringList saved = mervok::store::readTextLines(file);
    QCOMPARE(saved.size(), 3);
    QVERIFY(saved.at(2).endsWith(u'c'));
}

void TestLifecycle::recordRules_data()
{
    QTest::addColumn<bool>("useRecords");
    QTest::addColumn<bool>("rowEnabled");
    QTest::addColumn<int>("row");
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<bool>("raised");

    QTest::newRow("higher value") << true << true << 0 << qint64(5) << qint64(6) << true;
    QTest::newRow("equal value") << true << true << 0 << qint64(5) << qint64(5) << false;
    QTest::newRow("lower value") << true << true << 1 << qint64(5) << qint64(2) << false;
    QTest::newRow("disabled row keeps its value") << true << false << 2 << qint64(5) << qint64(50) << false;
    QTest::newRow("records switched off") << false << true << 3 << qint64(5) << qint64(50) << false;
    QTest::newRow("empty message never raises row 5") << true << true << 5 << qint64(0) << qint64(0) << false;
    QTest::newRow("richest user compares points") << true << true << 7 << qint64(100) << qint64(120) << true;
    QTest::newRow("row out of range") << true << true << 8 << qint64(0) << qint64(1) << false;
}

void TestLifecycle::recordRules()
{
    QFETCH(bool, useRecords);
    QFETCH(bool, rowEnabled);
    QFETCH(int, row);
    QFETCH(qint64, stored);
    QFETCH(qint64, value);
    QFETCH(bool, raised);
    FakeClock clock(QDateTime(QDate(2024, 3, 5), QTime(10, 0, 7)));
    Records records(clock);
    records.setEnabled(true);
    if (stored > 0)
        QVERIFY(records.update(row, stored, row == 7 ? QStringLiteral("%1 - Вася [3]").arg(stored) : QString()));
    records.setEnabled(useRecords);
    records.setRowEnabled(row, rowEnabled);
    const QString before = records.record(row).value;
    QCOMPARE(records.update(row, value, row == 7 ? QStringLiteral("%1 - Петя [4]").arg(value) : QString()), raised);
    if (raised) {
        QCOMPARE(records.record(row).value, row == 7 ? QStringLiteral("120 - Петя [4]") : QString::number(value));
        QCOMPARE(records.record(row).reached, QStringLiteral("10:00:07 05.03.2024"));
    } else {
        QCOMPARE(records.record(row).value, before);
    }
}

void TestLifecycle::recordsSurviveRestart()
{
    QTemporaryDir tmp;
    QVERIFY(mervok::store::writeTextFileAtomic(QDir(tmp.path()).filePath("Settings.ini"), "[Settings]\nUseRecords=1\n"));
    {
        Bot bot(tmp.path());
        QVERIFY(bot.start());
        Records &records = bot.engine->records();
        QVERIFY(records.update(Records::MessageLength, 42));
        records.setRowEnabled(Records::UsersOnline, false);
        QVERIFY(records.update(Records::RichestUser, 900, "900 - Богач [1]"));
        // The counters feed rows 0 and 1 as they grow.
        bot.engine->statistics().addIncomingMessage();
        bot.engine->statistics().addIncomingMessage();
        bot.engine->shutdown();
        const QStringList lines = mervok::store::readTextLines(bot.path("Resources/Records.txt"));
        QCOMPARE(lines.size(), 8);
        QCOMPARE(lines.at(5), QStringLiteral("42=10:00:00 05.03.2024|1"));
        QVERIFY(lines.at(2).endsWith("|0"));
    }
    Bot bot(tmp.path());
    QVERIFY(bot.start());
    const Records &records = bot.engine->records();
    QCOMPARE(records.record(Records::MessageLength).value, QStringLiteral("42"));
    QCOMPARE(records.record(Records::IncomingMessages).value, QStringLiteral("2"));
    QVERIFY(!records.record(Records::UsersOnline).enabled);
    QVERIFY(records.record(Records::MessageLength).enabled);
    QCOMPARE(records.record(Records::RichestUser).value, QStringLiteral("0")); // never read back
}

void TestLifecycle::uptimeAndReset()
{
    QTemporaryDir tmp;
    Bot bot(tmp.path());
    QVERIFY(bot.start());
    Statistics &stats = bot.engine->statistics();
    bot.transport.setLoggedIn(false);
    bot.clock->advance(5000);
    QCOMPARE(stats.counters().uptimeSeconds, 0); // no account online
    bot.transport.setLoggedIn(true);
    bot.clock->advance(65 * 1000);
    QCOMPARE(stats.counters().uptimeSeconds, 65);
    QCOMPARE(stats.uptimeText(), QStringLiteral("1:05"));

    stats.addChatLineIn();
    QSignalSpy resetSpy(&stats, &Statistics::statisticsReset);
    bot.engine->statistics().reset();
    QCOMPARE(resetSpy.size(), 1);
    QCOMPARE(stats.counters().chatLinesIn, 0);
    QCOMPARE(stats.counters().uptimeSeconds, 0);

    bot.timers->setChart(true, 1000, Statistics::Series::UsersOnline);
    bot.engine->onlineList() = {10, 11};
    bot.clock->advance(3000);
    QCOMPARE(stats.chartSeries(Statistics::Series::UsersOnline), (QList<qint64>{2, 2, 2}));
}

void TestLifecycle::broadcastToRoom()
{
    QTemporaryDir tmp;
    Bot bot(tmp.path());
    QVERIFY(bot.start());
    mervok::store::Table &users = *bot.engine->database().table("Users");
    int id = 1;
    for (const auto &[uin, room] : QList<QPair<int, int>>{{101, 2}, {102, 2}, {103, 3}, {104, -1}})
        QVERIFY(users.append({{"ID", id++}, {"UIN", uin}, {"Nick", QString::number(uin)}, {"Room", room}, {"step", "nil"}}));
    bot.engine->database().table("Settings")->setValue("Admin Nick", "Админ");
    bot.engine->database().table("Settings")->setValue("SymbolInMsg", ":");
    bot.transport.setLoggedIn(true);
    QSignalSpy chat(bot.engine.get(), &Engine::chatLine);

    QCOMPARE(Broadcast::send(*bot.engine, "привет", 2), 2);
    QCOMPARE(bot.sent, (QList<QPair<quint32, QString>>{{101, "Админ: привет"}, {102, "Админ: привет"}}));
    QCOMPARE(bot.engine->statistics().counters().chatLinesOut, 2);
    QCOMPARE(chat.size(), 1);
    QCOMPARE(chat.first().first().toString(), QStringLiteral("<b>Админ</b>: привет"));

    bot.sent.clear();
    bot.engine->onlineList() = {103, 104};
    QCOMPARE(Broadcast::send(*bot.engine, "всем"), 2);
    QCOMPARE(bot.sent.size(), 2);
}

void TestLifecycle::restartArguments_data()
{
    QTest::addColumn<QStringList>("current");
    QTest::addColumn<QStringList>("next");
    QTest::newRow("plain start") << QStringList{} << QStringList{"1"};
    QTest::newRow("connected at start") << QStringList{"1"} << QStringList{"1"};
    QTest::newRow("options kept") << QStringList{"--data-dir", "d"} << QStringList{"--data-dir", "d", "1"};
    // After an update the next run is a plain restart: no greeting, and it connects.
    QTest::newRow("-upd 1") << QStringList{"-upd", "1"} << QStringList{"1"};
    QTest::newRow("-upd with options") << QStringList{"-upd", "x", "--data-dir", "d"}
                                       << QStringList{"--data-dir", "d", "1"};
}

void TestLifecycle::restartArguments()
{
    QFETCH(QStringList, current);
    QFETCH(QStringList, next);
    QCOMPARE(RestartScript::nextArguments(current), next);
}

void TestLifecycle::restartLeavesSafeEnterOffAndScriptRuns()
{
    QTemporaryDir tmp;
    Bot bot(tmp.path());
    QVERIFY(bot.start());
    bot.engine->database().table("Settings")->setValue("SafeEnter", true);
    QString launched;
    bot.restart->setLauncher([&launched](const QString &script) {
        launched = script;
        return true;
    });
    bot.restart->request();
    bot.engine->shutdown();
    QCOMPARE(launched, bot.path("run.sh"));
    QVERIFY(QFileInfo(launched).isExecutable());

    Bot again(tmp.path());
    QVERIFY(again.start());
    QVERIFY(!again.engine->database().table("Settings")->boolean("SafeEnter"));
    again.engine->shutdown();

    // The script waits for a finished process and passes every word through unchanged.
    const QString marker = QDir(tmp.path()).filePath("args.txt");
    const QString program = QDir(tmp.path()).filePath("fake bot");
    QVERIFY(mervok::store::writeTextFileAtomic(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$MARKER\"\n"));
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
    const QStringList args = RestartScript::nextArguments({"--data-dir", "it's $HOME `x`", "--headless"});
    const QString script = QDir(tmp.path()).filePath("run.sh");
    QVERIFY(RestartScript::write(script, 999999999, program, args));
    QProcess sh;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MARKER", marker);
    sh.setProcessEnvironment(env);
    sh.start("/bin/sh", {script});
    QVERIFY2(sh.waitForStarted(10000), qPrintable(sh.errorString()));
    QVERIFY(sh.waitForFinished(10000));
    QCOMPARE(mervok::store::readTextLines(marker), (QStringList{"--data-dir", "it's $HOME `x`", "--headless", "1"}));
}

void TestLifecycle::chatViewAndCallListSaved()
{
    QTemporaryDir tmp;
    QVERIFY(mervok::store::writeTextFileAtomic(QDir(tmp.path()).filePath("Services/CallList.dat"),
                                               QStringLiteral("зов=555¦1\r\nстоп=666¦0\r\n")));
    {
        Bot bot(tmp.path());
        QVERIFY(bot.start());
        QCOMPARE(bot.engine->callList().size(), 2);
        QCOMPARE(bot.engine->callList().at(0).target, 555u);
        QVERIFY(!bot.engine->callList().at(1).enabled);
        bot.engine->callList().append({"новый", 777, true});
        emit bot.engine->chatLine("Вася: привет");
        bot.engine->shutdown();
        QCOMPARE(mervok::store::readTextLines(bot.path("Dialogs/05.03.2024.txt")), QStringList{"Вася: привет"});
    }
    Bot bot(tmp.path());
    QVERIFY(bot.start());
    QCOMPARE(bot.engine->callList().size(), 3); // read from Resources now, the edit kept
    emit bot.engine->chatLine("Петя: пока");
    bot.engine->shutdown();
    QCOMPARE(mervok::store::readTextLines(bot.path("Dialogs/05.03.2024.txt")), (QStringList{"Вася: привет", "Петя: пока"}));
}

void TestLifecycle::soundsPlayOnlyExistingFiles()
{
    QTemporaryDir tmp;
    SoundPlayer player(tmp.path());
    QSignalSpy played(&player, &SoundPlayer::played);
    QVERIFY(!player.play("Msg.mp3"));
    QVERIFY(mervok::store::writeFileAtomic(QDir(tmp.path()).filePath("Sounds/Error.wav"), QByteArray("RIFF")));
    QVERIFY(!player.play("../Sounds/Error.wav"));
    QCOMPARE(played.size(), 0);
    QCOMPARE(player.pathOf("Error.wav"), QDir(tmp.path()).filePath("Sounds/Error.wav"));
}

QTEST_GUILESS_MAIN(TestLifecycle)
#include "tst_lifecycle.moc"
