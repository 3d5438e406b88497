// The commands at run time on a real engine and database file: who reaches a handler, what a
// switched-off command or a missing right answers, command-use counting, and the field edit
// commands writing one Users column.

#include <QTemporaryDir>
#include <QtTest>

#include "bot/store/database.h"
#include "bot/commands/commandservice.h"
#include "bot/commands/fieldeditcommands.h"
#include "bot/engine/clock.h"
#include "bot/engine/engine.h"
#include "bot/engine/statistics.h"
#include "bot/engine/message.h"
#include "bot/engine/stepmachine.h"
#include "bot/engine/testtransport.h"
#include "bot/store/settingsini.h"
#include "bot/store/table.h"
#include "bot/store/textfile.h"

using namespace mervok;
using commands::Command;
using commands::CommandService;

namespace {

constexpr quint32 kUser = 5001;

// An engine on a fresh database with the commands installed, a user with UIN kUser and a record
// of what features received: handler calls, relayed chat lines and sent texts.
struct Bot
{
    QTemporaryDir dir;
    engine::Engine engine{dir.path()};
    engine::TestTransport transport;
    CommandService *commands = nullptr;
    QStringList calls;

    bool start()
    {
        engine.setDefaultClient(&transport);
        commands = engine.addService(std::make_unique<CommandService>(engine));
        engine.addStageHandler(engine::Stage::ChatRelay, 0, QStringLiteral("test relay"), [this](engine::Message &m) {
            calls.append(QStringLiteral("relay:") + m.text);
            return true;
        });
        if (!engine.start())
            return false;
        store::Table *users = engine.database().table(QStringLiteral("Users"));
        return users
               && users->append({{"ID", 1}, {"UIN", kUser}, {"Nick", QStringLiteral("Вася")}, {"Room", 1},
                                 {"step", QStringLiteral("nil")}, {"City", QStringLiteral("Тверь")}});
    }

    void record(Command command)
    {
        commands->registry().add(command, [this](engine::Engine &, const commands::CommandRequest &r) {
            calls.append(QString::number(r.number) + QLatin1Char(':') + r.parameter);
        });
    }

    void setUser(const QString &column, const QVariant &value)
    {
        QVERIFY(engine.database().table("Users")->locate("UIN", qlonglong(kUser)));
        QVERIFY(engine.database().table("Users")->setValue(column, value));
    }
    QVariant userValue(const QString &column)
    {
        engine.database().table("Users")->locate("UIN", qlonglong(kUser));
        return engine.database().table("Users")->value(column);
    }
    void setProfile(const QString &column, const QVariant &value)
    {
        QVERIFY(engine.database().table(QStringLiteral("Settings"))->setValue(column, value));
    }

    // The texts sent to the user for one message.
    QStringList say(const QString &text)
    {
        transport.takeSent();
        engine.processMessage(nullptr, text, QString::number(kUser));
        QStringList texts;
        for (const auto &sent : transport.takeSent())
            texts.append(sent.second);
        return texts;
    }
};

} // namespace

class TestCommandService : public QObject
{
    Q_OBJECT

private slots:
    void executeCommand_data();
    void executeCommand();
    void countsCommandUse();
    void useListOptionLivesInTheSettingsFile();
    void wordsFollowTheProfile();
    void fieldEdit_data();
    void fieldEdit();
    void stepHandlersInOrder();
};

void TestCommandService::executeCommand_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("room");
    QTest::addColumn<QString>("setup"); // "column=value" of the user (u:) or the profile (p:), blank-separated
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("replies");

    const QString noRight = QStringLiteral("У Вас нет прав для выполнения этого действия");
    const QString banRefusal = QStringLiteral("У Вас не прав для выполнения этого действия");
    QTest::newRow("every user's command outside the chat") << "!помощь правила" << -1 << "" << QStringList{"0:правила"}
                                                          << QStringList();
    QTest::newRow("chat command outside the chat is silent and consumed") << "!бан 2 флуд" << -1 << "u:canBan=1"
                                                                         << QStringList() << QStringList();
    QTest::newRow("chat command in the chat with its right") << "!бан 2 флуд" << 1 << "u:canBan=1"
                                                            << QStringList{"23:2 флуд"} << QStringList();
    QTest::newRow("missing right, the handler's own refusal") << "!бан 2" << 1 << "" << QStringList()
                                                             << QStringList{banRefusal};
    QTest::newRow("missing right, the common refusal") << "!создатькомнату Кухня" << 1 << "" << QStringList()
                                                      << QStringList{noRight};
    QTest::newRow("switched off with the warning") << "!бот" << 1 << "u:canViewStat=1 p:eBotInfo=0 p:SendWarnCmdNA=1"
                                                  << QStringList() << QStringList{"Команда отключена"};
    QTest::newRow("switched off without the warning") << "!бот" << 1 << "u:canViewStat=1 p:eBotInfo=0 p:SendWarnCmdNA=0"
                                                     << QStringList() << QStringList();
    QTest::newRow("switch before right") << "!бот" << 1 << "p:eBotInfo=0 p:SendWarnCmdNA=1" << QStringList()
                                        << QStringList{"Команда отключена"};
    QTest::newRow("switched on") << "!бот" << 1 << "u:canViewStat=1 p:eBotInfo=1" << QStringList{"4:"} << QStringList();
    QTest::newRow("number without an action consumes") << "!форумы" << 1 << "" << QStringList() << QStringList();
    QTest::newRow("command without a handler yet consumes") << "!кто" << 1 << "" << QStringList() << QStringList();
    QTest::newRow("chat line goes on to the room") << "всем привет" << 1 << "" << QStringList{"relay:всем привет"}
                                                  << QStringList();
}

void TestCommandService::executeCommand()
{
    QFETCH(QString, text);
    QFETCH(int, room);
    QFETCH(QString, setup);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, replies);

    Bot bot;
    QVERIFY(bot.start());
    for (Command c : {Command::Help, Command::BotInfo, Command::CreateRoom})
        bot.record(c);
    commands::CommandRegistration ban;
    ban.refusalText = QStringLiteral("У Вас не прав для выполнения этого действия");
    ban.handler = [&bot](engine::Engine &, const commands::CommandRequest &r) {
        bot.calls.append(QString::number(r.number) + QLatin1Char(':') + r.parameter);
    };
    bot.commands->registry().add(Command::Ban, ban);
    bot.engine.onlineList().append(kUser);
    bot.setUser(QStringLiteral("Room"), room);
    bot.setProfile(QStringLiteral("sCmdNA"), QStringLiteral("Команда отключена"));
    for (const QString &item : setup.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString assignment = item.mid(2);
        const QString column = assignment.section(QLatin1Char('='), 0, 0);
        const int value = assignment.section(QLatin1Char('='), 1).toInt();
        if (item.startsWith(u"u:"))
            bot.setUser(column, value);
        else
            bot.setProfile(column, value);
    }

    const QStringList sent = bot.say(text);
    QCOMPARE(bot.calls, calls);
    if (room == -1 && calls.isEmpty())
        QVERIFY(!sent.contains(bot.engine.profileText(store::Settings::sNeedEnter))); // consumed, not a chat line
    QCOMPARE(sent, replies);
}

void TestCommandService::countsCommandUse()
{
    Bot bot;
    QVERIFY(bot.start());
    bot.engine.onlineList().append(kUser);
    bot.say(QStringLiteral("!помощь"));
    bot.say(QStringLiteral("!ПОМОЩЬ 2"));
    bot.say(QStringLiteral("!бан 1")); // no right, still a use of the word
    bot.say(QStringLiteral("привет"));
    const auto &rows = bot.commands->useList().rows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].words, QStringLiteral("!помощь"));
    QCOMPARE(rows[0].description, QStringLiteral("Вывод справки"));
    QCOMPARE(rows[0].count, 2);
    QCOMPARE(rows[1].description, QStringLiteral("ban"));

    bot.engine.fileOptions().usePopCmdList = false;
    bot.say(QStringLiteral("!помощь"));
    QCOMPARE(bot.commands->useList().rows()[0].count, 2);

    // Saved at shutdown only with "Сохранять список"; otherwise the file is written empty.
    bot.commands->setSaveUseList(true);
    bot.engine.shutdown();
    QVERIFY(QFile::exists(bot.engine.dataPath(commands::CommandUseList::relativePath())));
    commands::CommandUseList saved;
    saved.load(bot.engine.dataPath(commands::CommandUseList::relativePath()));
    QCOMPARE(saved.rowCount(), 2);
}

void TestCommandService::useListOptionLivesInTheSettingsFile()
{
    Bot bot;
    QVERIFY(bot.start());
    bot.engine.onlineList().append(kUser);
    bot.say(QStringLiteral("!помощь"));
    QCOMPARE(bot.commands->useList().rows().size(), 1);
    // "Обнулить статистику" empties the list with the counters.
    bot.engine.statistics().reset();
    QCOMPARE(bot.commands->useList().rows().size(), 0);

    bot.say(QStringLiteral("!помощь"));
    bot.commands->setSaveUseList(true);
    bot.engine.shutdown();
    store::SettingsIni ini;
    ini.load(bot.engine.dataPath(QStringLiteral("Settings.ini")));
    QVERIFY(ini.boolValue(QStringLiteral("Settings"), QStringLiteral("SavePopCmdList")));

    // The next run finds the option in the engine's settings and the list in its file.
    engine::Engine next(bot.dir.path());
    auto *commands = next.addService(std::make_unique<CommandService>(next));
    QVERIFY(next.start());
    QVERIFY(commands->saveUseList());
    QCOMPARE(commands->useList().rows().size(), 1);
    QCOMPARE(commands->useList().rows()[0].count, 1);
    next.shutdown();
}

void TestCommandService::wordsFollowTheProfile()
{
    Bot bot;
    QVERIFY(bot.start());
    bot.record(Command::RenameNick);
    bot.engine.onlineList().append(kUser);
    store::Table *words = bot.engine.database().table(QStringLiteral("Commands"));
    QVERIFY(words->setValue(QStringLiteral("renamenick"), QStringLiteral("!ник,!nick")));
    bot.say(QStringLiteral("!NICK Петя"));
    // An edit of the cell counts from the next message on, and so does the separator.
    QVERIFY(words->setValue(QStringLiteral("renamenick"), QStringLiteral("!имя;!name")));
    bot.say(QStringLiteral("!nick Коля"));
    bot.say(QStringLiteral("!name Коля"));
    bot.commands->setSeparator(QLatin1Char(';'));
    bot.say(QStringLiteral("!name Саша"));
    bot.engine.consoleOptions().commandCaseSensitive = true;
    bot.say(QStringLiteral("!Name Женя"));
    QCOMPARE(bot.calls, (QStringList{"9:Петя", "relay:!nick Коля", "relay:!name Коля", "9:Саша", "relay:!Name Женя"}));
}

void TestCommandService::fieldEdit_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("replies");
    QTest::addColumn<bool>("relayed");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("stored");

    // Words that no default command word begins, so the commands stage leaves them alone.

    QTest::newRow("text column") << "City=1=#город" << "#город Москва" << QStringList{"Данные сохранены."} << false
                                 << "City" << QVariant("Москва");
    QTest::newRow("not available") << "City=0=#город" << "#город Москва" << QStringList{"Команда не доступна"}
                                   << false << "City" << QVariant("Тверь");
    QTest::newRow("other word goes to the chat") << "City=1=#город" << "#городок Москва" << QStringList() << true
                                                 << "City" << QVariant("Тверь");
    QTest::newRow("integer that is no number") << "age=1=#возраст" << "#возраст много"
                                               << QStringList{"Данные сохранены."} << false << "age" << QVariant(0);
    QTest::newRow("yes/no with another answer reaches the chat")
        << "asvip=1=#вип" << "#вип может" << QStringList{"Неправильный формат сохраняемых данных."} << true << "asvip"
        << QVariant(0);
    QTest::newRow("yes/no") << "asvip=1=#вип" << "#вип Да" << QStringList{"Данные сохранены."} << false << "asvip"
                            << QVariant(1);
    QTest::newRow("column of another table is refused")
        << "Bot Name=1=#бот2" << "#бот2 Хакер" << QStringList{"Неправильный формат сохраняемых данных."} << true
        << "City" << QVariant("Тверь");
    QTest::newRow("column name that is SQL is no column")
        << "City\", \"Ban=1=#x" << "#x 1" << QStringList{"Неправильный формат сохраняемых данных."} << true
        << "Ban" << QVariant(0);
    QTest::newRow("value that is SQL is stored as text")
        << "City=1=#город" << "#город x', Ban = 1 --" << QStringList{"Данные сохранены."} << false << "Ban"
        << QVariant(0);
}

void TestCommandService::fieldEdit()
{
    QFETCH(QString, line);
    QFETCH(QString, text);
    QFETCH(QStringList, replies);
    QFETCH(bool, relayed);
    QFETCH(QString, column);
    QFETCH(QVariant, stored);

    Bot bot;
    QVERIFY(bot.start());
    bot.engine.onlineList().append(kUser);
    QVERIFY(store::writeTextLinesAtomic(bot.engine.dataPath(commands::FieldEditCommands::relativePath()), {line}));
    QCOMPARE(bot.say(text), replies);
    QCOMPARE(bot.calls.contains(QStringLiteral("relay:") + text), relayed);
    const QVariant value = bot.userValue(column);
    if (stored.typeId() == QMetaType::Int)
        QCOMPARE(value.toInt(), stored.toInt());
    else
        QCOMPARE(value.toString(), stored.toString());
}

void TestCommandService::stepHandlersInOrder()
{
    Bot bot;
    QVERIFY(bot.start());
    bot.record(Command::Help);
    bot.engine.onlineList().append(kUser);
    using engine::StepMachine;
    using engine::StepOwner;
    // Registered out of order; the rooms handler hands the user over to profile editing.
    StepMachine::addHandler(bot.engine, StepOwner::ProfileEditing, QStringLiteral("profile"),
                            [&](quint32, const QString &step, const QString &text) {
                                bot.calls.append(QStringLiteral("profile:") + step + QLatin1Char(':') + text);
                                return step == u"editinfo";
                            });
    StepMachine::addHandler(bot.engine, StepOwner::Rooms, QStringLiteral("rooms"),
                            [&](quint32 uin, const QString &step, const QString &) {
                                bot.calls.append(QStringLiteral("rooms:") + step);
                                if (step == u"roomhandover")
                                    bot.engine.users().setStep(uin, QStringLiteral("editinfo"));
                                return step.startsWith(u"editroom");
                            });
    StepMachine::setRegistrationHandler(bot.engine, [&](quint32, const QString &) { bot.calls.append("reg"); });

    bot.setUser(QStringLiteral("step"), QStringLiteral("roomhandover"));
    bot.say(QStringLiteral("!помощь"));
    QCOMPARE(bot.calls, (QStringList{"reg", "rooms:roomhandover", "profile:editinfo:!помощь"}));

    // A step nobody owns leaves the message to the commands; "nil" offers it to nobody.
    bot.calls.clear();
    bot.setUser(QStringLiteral("step"), QStringLiteral("browsesetcategories"));
    bot.say(QStringLiteral("!помощь"));
    QCOMPARE(bot.calls, (QStringList{"reg", "rooms:browsesetcategories", "profile:browsesetcategories:!помощь", "0:"}));
    bot.calls.clear();
    bot.setUser(QStringLiteral("step"), StepMachine::nil());
    bot.say(QStringLiteral("1"));
    QCOMPARE(bot.calls, (QStringList{"relay:1"}));
}

QTEST_GUILESS_MAIN(TestCommandService)
#include "tst_commandservice.moc"
