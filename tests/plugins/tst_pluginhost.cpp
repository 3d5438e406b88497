// The plug-in host in a running engine, with the real plug-ins and small misbehaving ones loaded
// by file path from a data folder: the lists, Plugins.ini, command dispatch with every answer
// kind, containment of failing plug-ins, games with their steps, and the filter module call.

#include <algorithm>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

#include "bot/commands/commandservice.h"
#include "bot/diagnostics/crashhandler.h"
#include "bot/engine/consoleoptions.h"
#include "bot/engine/fileoptions.h"
#include "bot/users/userdirectory.h"
#include "support/http/loopbackhttpserver.h"
#include "pluginhostfixture.h"

using mervok::plugins::PluginHost;
using mervok::plugins::PluginRow;
using mervok::plugins::PluginState;
using Folder = mervok::plugins::PluginHost::Folder;
using Sent = QList<QPair<quint32, QString>>;

namespace {

const QString kNotAllowed = QStringLiteral("Вы не можете воспользоваться этой командой.");

const QStringList kCommandPlugins = {"a_first", "b_second", "c_throws", "d_foreign", "e_nullslot",
                                     "echo2",   "exec",     "form",     "adv",       "cmdfile",
                                     "old",     "noname",   "nullinfo", "throws2",   "z_backup"};

QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Event-log lines carry the log's own time stamp in front when AddDateInReport is on.
bool logged(const QStringList &log, const QString &text)
{
    return std::any_of(log.cbegin(), log.cend(), [&](const QString &line) { return line.endsWith(text); });
}

int rowOf(const QList<PluginRow> &rows, const QString &file)
{
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].file == file)
            return i;
    }
    return -1;
}

} // namespace

class PluginHostTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listsAtStartUp();
    void settingsFileRoundTrip();
    void dispatch_data();
    void dispatch();
    void failingPluginsAreContained();
    void realPlugins();
    void gameSteps_data();
    void gameSteps();
    void spinlotOfThreePlayers();
    void moduleCall_data();
    void moduleCall();
    void consoleOperations();
    void crashReportNamesPluginAndExport_data();
    void crashReportNamesPluginAndExport();
};

void PluginHostTest::initTestCase()
{
    // The restart plug-in hands its script to this shell, which does nothing.
    const QString harmless = QStandardPaths::findExecutable(QStringLiteral("true"));
    QVERIFY(!harmless.isEmpty());
    qputenv("MERVOK_REBOOTER_SHELL", harmless.toLocal8Bit());
}

void PluginHostTest::listsAtStartUp()
{
    PluginHostFixture f;
    for (const char *name : {"valuta", "hostlook", "rebooter", "old", "noname", "nullinfo"})
        QVERIFY(f.install(name, "Plugins"));
    QVERIFY(f.install("spinlot", "Games"));
    QVERIFY(f.install("mirror", "Games"));
    // Not a library at all: no row, like a library without PluginName.
    QFile junk(f.dir.filePath("Plugins/junk.so"));
    QVERIFY(junk.open(QIODevice::WriteOnly) && junk.write("not a library") > 0);
    junk.close();
    f.start();

    const QList<PluginRow> &plugins = f.host().plugins();
    QStringList files;
    for (const PluginRow &row : plugins)
        files << row.file;
    QCOMPARE(files, (QStringList{"hostlook.so", "nullinfo.so", "old.so", "rebooter.so", "valuta.so"}));

    const PluginRow &hostlook = plugins[0];
    QCOMPARE(hostlook.name, QString("Get IP from Domain"));
    QCOMPARE(hostlook.version, QString("0.2.1"));
    QCOMPARE(hostlook.author, QString("Dovra Software"));
    QVERIFY(hostlook.description.startsWith("Получение IP-адреса из домена."));
    QCOMPARE(hostlook.command, QString("!домен"));
    QCOMPARE(hostlook.groups, QString("Пользователи"));
    QCOMPARE(hostlook.state, PluginState::Enabled);
    // A plug-in whose information exports give NULL is listed with empty texts and never matches.
    QCOMPARE(plugins[1].name, QString());
    QCOMPARE(plugins[1].command, QString());
    QCOMPARE(plugins[2].state, PluginState::Incompatible);
    // The restart plug-in starts allowed to the administrators only.
    QCOMPARE(plugins[3].groups, QString("Администраторы,"));
    QCOMPARE(plugins[4].name, QString("Курс валют"));

    QCOMPARE(f.host().kindIndex(),
             (QStringList{"hostlook.so=REPLY", "junk.so=REPLY", "noname.so=REPLY", "nullinfo.so=REPLY", "old.so=REPLY",
                          "rebooter.so=REPLY", "valuta.so=REPLY", "Get IP from Domain=CMD", "=", "Тест old=REPLY",
                          "Рестарт бота=REPLY", "Курс валют=REPLY"}));
    QVERIFY(logged(f.log, "Плагин не найден: noname.so"));
    QVERIFY(logged(f.log, "Плагин не найден: junk.so"));

    QCOMPARE(f.host().games().size(), 2);
    QCOMPARE(f.host().games()[1].name, QString("Spinlot"));
    QCOMPARE(f.host().gameIndex(), (QStringList{"mirror.so=GAME", "spinlot.so=GAME"}));
    QVERIFY(QFileInfo(f.dir.filePath("Games/Settings")).isDir());
    QVERIFY(f.engine->hooks().pluginsLoaded());
}

void PluginHostTest::settingsFileRoundTrip()
{
    PluginHostFixture f;
    QVERIFY(f.install("valuta", "Plugins"));
    QVERIFY(f.install("rebooter", "Plugins"));
    QVERIFY(f.install("hostlook", "Plugins"));
    {
        QFile ini(f.dir.filePath("Plugins/Plugins.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // The operator's word and groups win; an empty word falls back to the plug-in's own;
        // sections of libraries that are gone are kept.
        ini.write("[valuta.so]\r\nCmd=!валюта\r\nGroups=Администраторы,Модераторы,\r\n"
                  "[rebooter.so]\r\nGroups=Пользователи\r\n"
                  "[hostlook.so]\r\nCmd=\r\n"
                  "[gone.so]\r\nCmd=!нет\r\n");
    }
    f.start();
    const QList<PluginRow> &rows = f.host().plugins();
    QCOMPARE(rows[2].command, QString("!валюта"));
    QCOMPARE(rows[2].groups, QString("Администраторы,Модераторы,"));
    QCOMPARE(rows[1].command, QString("!рестарт"));
    QCOMPARE(rows[1].groups, QString("Пользователи"));
    QCOMPARE(rows[0].command, QString("!домен"));
    QCOMPARE(rows[0].groups, QString("Пользователи"));

    QVERIFY(f.host().setAccess(0, "!ip", {"Пользователи", "Администраторы"}));
    QVERIFY(!f.host().setAccess(0, "  ", {"Пользователи"}));
    f.stop();

    QSettings ini(f.dir.filePath("Plugins/Plugins.ini"), QSettings::IniFormat);
    QCOMPARE(ini.value("hostlook.so/Cmd").toString(), QString("!ip"));
    QCOMPARE(ini.value("hostlook.so/Groups").toStringList().join(','), QString("Пользователи,Администраторы,"));
    QCOMPARE(ini.value("valuta.so/Cmd").toString(), QString("!валюта"));
    QCOMPARE(ini.value("gone.so/Cmd").toString(), QString("!нет"));
}

void PluginHostTest::dispatch_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("disabled"); // a file switched off before the message
    QTest::addColumn<QStringList>("answers");

    QTest::newRow("reply") << "!a"
                           << "Пользователи"
                           << "" << QStringList{"первый"};
    QTest::newRow("first row of !a and !ab wins") << "!ab что-то"
                                                  << "Пользователи"
                                                  << "" << QStringList{"первый"};
    QTest::newRow("word in another letter case") << "!AB"
                                                 << "Пользователи"
                                                 << "" << QStringList{"первый"};
    QTest::newRow("disabled row is passed over") << "!ab"
                                                 << "Пользователи"
                                                 << "a_first.so" << QStringList{"второй"};
    QTest::newRow("group not allowed") << "!a"
                                       << "Гости"
                                       << "" << QStringList{kNotAllowed};
    QTest::newRow("2REPLY without group check") << "!эхо привет, мир"
                                                << "Гости"
                                                << "" << QStringList{"Эхо: привет, мир"};
    QTest::newRow("ADVANCEDCMD answer is expanded") << "!адв"
                                                    << "Пользователи"
                                                    << "" << QStringList{"Ваш номер 7001"};
    QTest::newRow("CMD with its parameter file") << "!парам example.org"
                                                 << "Пользователи"
                                                 << "" << QStringList{"Параметр: example.org"};
    QTest::newRow("CMD without parameter") << "!парам"
                                           << "Пользователи"
                                           << "" << QStringList{"Параметр: "};
    QTest::newRow("CMD refused writes no file") << "!парам x"
                                                << "Гости"
                                                << "" << QStringList{kNotAllowed};
    QTest::newRow("NULL answer is the empty text") << "!пусто"
                                                   << "Пользователи"
                                                   << "" << QStringList{""};
    QTest::newRow("EXEC takes the command") << "!исп"
                                            << "Пользователи"
                                            << "" << QStringList{};
    QTest::newRow("FORM calls PluginExec") << "!форма"
                                           << "Пользователи"
                                           << "" << QStringList{};
    QTest::newRow("incompatible is never called") << "!старый"
                                                  << "Пользователи"
                                                  << "" << QStringList{};
    QTest::newRow("no word of any row") << "!нечто"
                                        << "Пользователи"
                                        << "" << QStringList{};
}

void PluginHostTest::dispatch()
{
    QFETCH(QString, message);
    QFETCH(QString, group);
    QFETCH(QString, disabled);
    QFETCH(QStringList, answers);

    PluginHostFixture f;
    for (const QString &name : kCommandPlugins)
        QVERIFY(f.install(name, "Plugins"));
    f.start();
    f.engine->fileOptions().chatEnabled = false; // the line goes no further than the plug-ins
    f.engine->fileOptions().usePopCmdList = true;
    f.addUser(7001, 1, "Вася", group);
    if (!disabled.isEmpty())
        f.host().setEnabled(Folder::Plugins, rowOf(f.host().plugins(), disabled), false);

    f.say(7001, message);
    QStringList got;
    for (const auto &[uin, text] : f.take()) {
        QCOMPARE(uin, 7001u);
        got << text;
    }
    QCOMPARE(got, answers);
    QCOMPARE(f.errors, (QList<QPair<int, QString>>{}));

    const QString datFile = f.dir.filePath("Plugins/cmdfile.dat");
    if (message.startsWith("!парам") && group == u"Пользователи")
        QCOMPARE(readFile(datFile), message.mid(7) + "\r\n");
    else
        QVERIFY(!QFile::exists(datFile));
    QCOMPARE(QFile::exists(f.dir.filePath("Plugins/form.exec")), message == u"!форма");
    // Each handled plug-in command is counted once under its word.
    auto *commands = f.features.commands;
    bool counted = false;
    for (const mervok::commands::CommandUse &use : commands->useList().rows())
        counted = counted || use.description == u"Команда плагина";
    QCOMPARE(counted, message != u"!нечто" && message != u"!старый");
}

void PluginHostTest::failingPluginsAreContained()
{
    PluginHostFixture f;
    for (const QString &name : kCommandPlugins)
        QVERIFY(f.install(name, "Plugins"));
    f.start();
    f.engine->fileOptions().chatEnabled = false;
    f.addUser(7001, 1, "Вася");

    // The one that throws and the one that answers with a foreign block are reported; the next
    // matching row answers.
    f.say(7001, "!сбой <b>жирный</b>");
    QCOMPARE(f.take(), (Sent{{7001, "запасной"}}));
    const QString head = "Ошибка в плагине \"%1\". Запрос от 7001: ";
    const QString escaped = "!сбой &lt;b&gt;жирный&lt;/b&gt;";
    QCOMPARE(f.errors, (QList<QPair<int, QString>>{{-1, head.arg("c_throws.so") + escaped},
                                                   {-1, head.arg("d_foreign.so") + escaped}}));
    QVERIFY(logged(f.log, "[12:00:00] " + head.arg("c_throws.so") + "!сбой <b>жирный</b>"));
    QVERIFY(logged(f.log, "[12:00:00] " + head.arg("d_foreign.so") + "!сбой <b>жирный</b>"));

    // A 2REPLY that throws with no row after it: reported, nothing sent; the bot goes on.
    f.errors.clear();
    f.say(7001, "!ошибка x");
    QCOMPARE(f.take(), Sent{});
    QCOMPARE(f.errors.size(), 1);
    QCOMPARE(f.errors[0].second, head.arg("throws2.so") + "!ошибка x");
    f.say(7001, "!a");
    QCOMPARE(f.take(), (Sent{{7001, "первый"}}));
}

void PluginHostTest::realPlugins()
{
    PluginHostFixture f;
    for (const char *name : {"valuta", "hostlook", "rebooter"})
        QVERIFY(f.install(name, "Plugins"));
    mervok::tests::LoopbackHttpServer server;
    QVERIFY(server.listen());
    QStringList table = {"#---- Курсы ЦБ РФ ----",
                         "USD ЦБ РФ,12/05/2009,31.5000,+0.12",
                         "EUR ЦБ РФ,12/05/2009,43.0100,-0.05",
                         "GBP ЦБ РФ,12/05/2009,48.2000,+0.30",
                         "x",
                         "x",
                         "x"};
    mervok::tests::LoopbackHttpServer::Response response;
    QStringEncoder cp1251("windows-1251");
    response.body = cp1251.encode(table.join("\r\n"));
    server.setResponse("/rates.csv", response);
    {
        QSettings ini(f.dir.filePath("Plugins/valuta.ini"), QSettings::IniFormat);
        ini.setValue("Rates/Address", server.url("/rates.csv"));
    }
    f.start();
    f.engine->fileOptions().chatEnabled = false;
    f.addUser(7001, 1, "Вася");
    f.addUser(7002, 2, "Админ", "Администраторы");

    f.say(7001, "!курс");
    Sent got = f.take();
    QCOMPARE(got.size(), 1);
    QVERIFY2(got[0].second.startsWith("Курс валют на "), qPrintable(got[0].second));
    QVERIFY(got[0].second.contains("Доллар США: 31.5000"));
    QVERIFY(got[0].second.contains("Английский фунт стерлингов: 48.2000"));
    QCOMPARE(server.requestedPaths(), QStringList{"/rates.csv"});

    f.say(7001, "!домен localhost");
    QCOMPARE(f.take(), (Sent{{7001, "127.0.0.1"}}));
    QVERIFY(!QFile::exists(f.dir.filePath("Plugins/hostlook.dat")));

    const QString script = f.dir.filePath("Plugins/rebooter.sh");
    f.say(7001, "!рестарт");
    QCOMPARE(f.take(), (Sent{{7001, kNotAllowed}}));
    QVERIFY(!QFile::exists(script));
    f.say(7002, "!рестарт");
    QCOMPARE(f.take(), (Sent{{7002, "killed."}}));
    QVERIFY(readFile(script).contains("kill -TERM \"$pid\""));
    QCOMPARE(f.errors, (QList<QPair<int, QString>>{}));
}

void PluginHostTest::gameSteps_data()
{
    QTest::addColumn<QStringList>("moves"); // the player's messages after "!игры"
    QTest::addColumn<Sent>("expected");     // what is sent after the game list
    QTest::addColumn<QString>("stepAfter");

    const QString start = "Старт Петя [1]|0|м";
    QTest::newRow("0 leaves") << QStringList{"0"} << Sent{} << "nil";
    QTest::newRow("not a number") << QStringList{"игра"} << Sent{{7001, "Выберите номер игры"}} << "browsegames";
    QTest::newRow("no such number") << QStringList{"9"} << Sent{{7001, "Игры с таким номером не существует"}}
                                    << "browsegames";
    QTest::newRow("disabled game") << QStringList{"2"} << Sent{{7001, "Данная игра недоступна."}} << "browsegames";
    QTest::newRow("start") << QStringList{"1"} << Sent{{7001, start}} << "gamemirror.so";
    QTest::newRow("recipients and $ deleted")
        << QStringList{"1", "7002;7001;|$ход$ сделан"}
        << Sent{{7001, start}, {7002, "ход сделан"}, {7001, "ход сделан"}} << "gamemirror.so";
    QTest::newRow("answer without | reaches nobody")
        << QStringList{"1", "просто текст"} << Sent{{7001, start}} << "gamemirror.so";
    QTest::newRow("recipients that are not numbers are skipped")
        << QStringList{"1", "abc;;7002;-5;|т"} << Sent{{7001, start}, {7002, "т"}} << "gamemirror.so";
    QTest::newRow("!выход leaves in any case")
        << QStringList{"1", "!ВЫХОД", "7002;|после"}
        // Out of the game the line is a chat line of the room both are in, not a move.
        << Sent{{7001, start}, {7002, "Петя [1]: 7002;|после"}} << "nil";
    QTest::newRow("a game that is not a game")
        << QStringList{"3"} << Sent{{7001, "Данный плагин не является игровым"}} << "gamenotgame.so";
    QTest::newRow("failing moves are silent") << QStringList{"4", "7002;|x"} << Sent{{7001, ""}} << "gamegamethrows.so";
}

void PluginHostTest::gameSteps()
{
    QFETCH(QStringList, moves);
    QFETCH(Sent, expected);
    QFETCH(QString, stepAfter);

    PluginHostFixture f;
    QVERIFY(f.install("mirror", "Games", "a_mirror.so"));
    QVERIFY(f.install("mirror", "Games", "b_off.so"));
    QVERIFY(f.install("notgame", "Games", "c_notgame.so"));
    QVERIFY(f.install("gamethrows", "Games", "d_gamethrows.so"));
    f.start();
    f.addUser(7001, 1, "Петя");
    f.addUser(7002, 2, "Маша", "Пользователи", "Женский");
    f.host().setEnabled(Folder::Games, 1, false);

    f.say(7001, "!игры");
    QCOMPARE(f.take(), (Sent{{7001, "[1] Тест mirror\n[3] Тест notgame\n[4] Тест gamethrows\n[0] Выйти"}}));
    QCOMPARE(f.engine->users().stepOf(7001), QString("browsegames"));
    const QDateTime before = f.clock->now();
    for (const QString &move : moves)
        f.say(7001, move);
    // The file names in the steps are the ones installed here.
    stepAfter.replace("gamemirror.so", "gamea_mirror.so")
        .replace("gamenotgame.so", "gamec_notgame.so")
        .replace("gamegamethrows.so", "gamed_gamethrows.so");
    QCOMPARE(f.take(), expected);
    QCOMPARE(f.engine->users().stepOf(7001), stepAfter);
    QCOMPARE(f.errors, (QList<QPair<int, QString>>{}));
    // Each delivered move waited twice 450 ms on the engine's clock (a line the room relayed,
    // "Nick [ID]: text", is no move).
    const auto sentMoves = std::count_if(expected.cbegin(), expected.cend(),
                                         [](const auto &sent) { return !sent.second.contains(QStringLiteral("]: ")); });
    const bool delivered = sentMoves > 1;
    if (delivered)
        QCOMPARE(before.msecsTo(f.clock->now()), 900);
}

void PluginHostTest::spinlotOfThreePlayers()
{
    PluginHostFixture f;
    QVERIFY(f.install("spinlot", "Games"));
    f.start();
    f.addUser(7001, 1, "Антон");
    f.addUser(7002, 2, "Белла", "Пользователи", "Женский");
    f.addUser(7003, 3, "Витя");
    for (quint32 uin : {7001u, 7002u, 7003u}) {
        f.say(uin, "!игры");
        f.say(uin, "1");
    }
    const Sent joined = f.take();
    QCOMPARE(joined.size(), 6);
    QCOMPARE(joined[1], (QPair<quint32, QString>{7001, "Начало игры. Игроков: 1. Отправьте !крутить"}));
    QCOMPARE(joined[5], (QPair<quint32, QString>{7003, "Начало игры. Игроков: 3. Отправьте !крутить"}));

    // Every spin reaches all three players alike, in the order they joined.
    for (int spin = 0; spin < 6; ++spin) {
        f.say(7001, "!крутить");
        const Sent got = f.take();
        QCOMPARE(got.size(), 3);
        QCOMPARE((QList<quint32>{got[0].first, got[1].first, got[2].first}), (QList<quint32>{7001, 7002, 7003}));
        QCOMPARE(got[1].second, got[0].second);
        QCOMPARE(got[2].second, got[0].second);
        QVERIFY2(got[0].second == u"Крутим дальше..." ||
                     got[0].second.startsWith("Антон [1] должен поцеловать Белла [2]. Следующим крутит "),
                 qPrintable(got[0].second));
    }
    f.say(7002, "!помощь");
    QCOMPARE(f.take(), (Sent{{7002, "Правила игры:\n!крутить - крутануть Spinlot\n!выйти - выйти из игры"}}));
    QVERIFY(readFile(f.dir.filePath("Logs/spinlot.txt")).contains("7002: !помощь"));
}

void PluginHostTest::moduleCall_data()
{
    QTest::addColumn<QString>("module"); // installed as Modules/Purifex.so; empty: none
    QTest::addColumn<QString>("expected");

    QTest::newRow("module filters") << "module_upper"
                                    << "ПРИВЕТ, МИР";
    QTest::newRow("no module") << ""
                               << "привет, мир";
    QTest::newRow("module throws") << "module_throws"
                                   << "привет, мир";
    QTest::newRow("foreign result") << "module_foreign"
                                    << "привет, мир";
    QTest::newRow("NULL is the empty text") << "module_null"
                                            << "";
    QTest::newRow("without InitPlugin") << "module_noinit"
                                        << "привет, мир";
    QTest::newRow("not a library") << "junk"
                                   << "привет, мир";
}

void PluginHostTest::moduleCall()
{
    QFETCH(QString, module);
    QFETCH(QString, expected);
    PluginHostFixture f;
    if (module == u"junk") {
        QDir().mkpath(f.dir.filePath("Modules"));
        QFile junk(f.dir.filePath("Modules/Purifex.so"));
        QVERIFY(junk.open(QIODevice::WriteOnly) && junk.write("junk") > 0);
    } else if (!module.isEmpty()) {
        QVERIFY(f.install(module, "Modules", PluginHost::filterModuleFile()));
    }
    f.start();
    const mervok::engine::Hooks &hooks = f.engine->hooks();
    QCOMPARE(hooks.filterModuleExists(), !module.isEmpty());
    QCOMPARE(hooks.runFilterModule("привет, мир"), expected);
    // Called again, from the library that stayed loaded.
    QCOMPARE(f.host().runFilterModule("привет, мир"), expected);
}

void PluginHostTest::consoleOperations()
{
    PluginHostFixture f;
    for (const char *name : {"a_first", "b_second", "old"})
        QVERIFY(f.install(name, "Plugins"));
    QVERIFY(f.install("mirror", "Games"));
    QVERIFY(f.install("spinlot", "Games"));
    f.start();
    f.engine->fileOptions().chatEnabled = false;
    f.addUser(7001, 1, "Вася");
    PluginHost &host = f.host();

    host.setEnabled(Folder::Plugins, 2, true);
    QCOMPARE(host.plugins()[2].state, PluginState::Incompatible);
    QVERIFY(!host.setAccess(2, "!новый", {"Пользователи"}));
    QVERIFY(host.setAccess(1, "!второй", {"Гости"}));
    f.say(7001, "!второй");
    QCOMPARE(f.take(), (Sent{{7001, kNotAllowed}}));

    // Removing the first row: its word now reaches the next one, its kind entry is gone.
    host.removeRow(Folder::Plugins, 0);
    QVERIFY(!host.kindIndex().contains("Тест a_first=REPLY"));
    QVERIFY(host.setAccess(0, "!a", {"Пользователи"}));
    f.say(7001, "!a");
    QCOMPARE(f.take(), (Sent{{7001, "второй"}}));

    QVERIFY(host.deleteFile(Folder::Plugins, 0));
    QVERIFY(!QFile::exists(f.dir.filePath("Plugins/b_second.so")));
    f.say(7001, "!a"); // still loaded: the row answers until it is removed
    QCOMPARE(f.take(), (Sent{{7001, "второй"}}));

    // "Обрабатывать команды плагинов" off: no plug-in is offered a command.
    f.engine->consoleOptions().pluginCommands = false;
    f.say(7001, "!a");
    QCOMPARE(f.take(), Sent{});
    f.engine->consoleOptions().pluginCommands = true;

    // A game's settings: the test game has none; spinlot has a window only with widgets.
    QCOMPARE(host.showSettings(Folder::Plugins, 1), PluginHost::SettingsResult::NoSettings);
    QCOMPARE(host.gameCall("mirror.so", PluginHost::GameAction::ShowForm, {}, 0), QString("У плагина нет настроек"));
    QCOMPARE(host.showSettings(Folder::Games, 1), PluginHost::SettingsResult::NoWindow);
    QCOMPARE(host.gameCall("../Plugins/old.so", PluginHost::GameAction::Execute, "x", 7001), QString());

    // Removing a game keeps the game numbers in step with the list.
    host.removeRow(Folder::Games, 0);
    QCOMPARE(host.gameIndex(), QStringList{"spinlot.so=GAME"});
    f.say(7001, "!игры");
    QCOMPARE(f.take(), (Sent{{7001, "[1] Spinlot\n[0] Выйти"}}));
    host.setGamesEnabled(false);
    f.say(7001, "1");
    f.say(7001, "!игры");
    QCOMPARE(f.take(), Sent{});
}

void PluginHostTest::crashReportNamesPluginAndExport_data()
{
    QTest::addColumn<bool>("debugMode");
    QTest::newRow("debug mode on") << true;
    QTest::newRow("debug mode off") << false;
}

void PluginHostTest::crashReportNamesPluginAndExport()
{
    QFETCH(bool, debugMode);
    PluginHostFixture f;
    QVERIFY(f.install("crash", "Plugins"));
    f.start();
    f.engine->fileOptions().chatEnabled = false;
    f.addUser(7001, 1, "Вася");
    const QString log = f.dir.filePath("errors.log");
    // Debug mode off or on, the host has the crash handler in place.
    QVERIFY(mervok::diagnostics::CrashHandler::isInstalled());

    const pid_t pid = ::fork();
    if (pid == 0) {
        // The host installed the handler over the test framework's; the child dies by the default.
        mervok::diagnostics::CrashHandler::uninstall();
        for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
            ::signal(sig, SIG_DFL);
        mervok::diagnostics::CrashHandler::install(f.dir.path());
        mervok::diagnostics::CrashHandler::setEnabled(debugMode);
        f.say(7001, "!авария");
        ::_exit(0);
    }
    int status = 0;
    QCOMPARE(::waitpid(pid, &status, 0), pid);
    QVERIFY(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0));
    const QString text = readFile(log);
    QVERIFY2(text.contains("Crash: SIGSEGV"), qPrintable(text));
    QVERIFY2(text.contains("During: plug-in \"crash.so\", export PluginText\n"), qPrintable(text));
    // Outside a call the marker is empty again.
    QCOMPARE(mervok::diagnostics::CrashHandler::activity(), QByteArray());
}

QTEST_GUILESS_MAIN(PluginHostTest)
#include "tst_pluginhost.moc"
