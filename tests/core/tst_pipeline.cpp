#include <QtTest>

#include <QSqlQuery>

#include "bot/engine/eventlog.h"
#include "bot/engine/history.h"
#include "bot/engine/records.h"
#include "bot/engine/messagequeue.h"
#include "bot/engine/statistics.h"
#include "bot/store/database.h"
#include "bot/store/textfile.h"
#include "enginefixture.h"

using namespace mervok::engine;
using Sent = QList<QPair<quint32, QString>>;

class TestPipeline : public QObject
{
    Q_OBJECT
private slots:
    void authorizationRequest_data();
    void authorizationRequest();
    void callForwarding();
    void listsAndSenderChecks_data();
    void listsAndSenderChecks();
    void lastMessage_data();
    void lastMessage();
    void chatLineLength_data();
    void chatLineLength();
    void idToNick_data();
    void idToNick();
    void chatLineNeedsTheChat();
    void dialogStepsInOrder();
    void autoRepliesAndCommands();
    void failureIsRecordedAndNextMessageRuns();
    void rowChangedBetweenMessagesIsSeen();
    void testWindowTiesItsUserToTheFirstPool();
    void longestMessageIsARecord();
    void messageDuringAWaitIsQueued();
    void incomingQueueCountMode();
    void historyAndCounters();
    void badInput_data();
    void badInput();
    void forgedLogLines_data();
    void forgedLogLines();
    void historyAndLogsArePrivate();
};

void TestPipeline::authorizationRequest_data()
{
    QTest::addColumn<quint32>("uin");
    QTest::addColumn<bool>("registered");
    QTest::addColumn<bool>("requested");
    QTest::newRow("stranger") << 5000u << false << true;
    QTest::newRow("test user") << 2u << false << false;
    QTest::newRow("registered") << 5000u << true << false;
}

void TestPipeline::authorizationRequest()
{
    QFETCH(quint32, uin);
    QFETCH(bool, registered);
    QFETCH(bool, requested);
    EngineFixture f;
    if (registered)
        f.addUser(uin, 1, "Вася");
    f.engine->processMessage(nullptr, "привет", QString::number(uin));
    QCOMPARE(f.transport.authRequests().size(), requested ? 1 : 0);
    if (requested)
        QCOMPARE(f.transport.authRequests().first().second,
                 QString("Добавьте пожалуйста меня в свой список контактов."));
    const Counters &c = f.engine->statistics().counters();
    QCOMPARE(c.testChars, uin <= 3 ? 6 : 0);
    QCOMPARE(c.incomingChars, uin <= 3 ? 0 : 6);
}

void TestPipeline::callForwarding()
{
    EngineFixture f;
    f.addUser(100, 1, "Звонящий");
    f.addUser(200, 2, "Цель");
    f.engine->callList() = {{"позвать", 200, true}, {"", 300, false}, {"закрыто", 400, false}};

    f.engine->processMessage(nullptr, "позвать привет тебе", "100");
    QCOMPARE(f.take(), (Sent{{200, "привет тебе"}}));
    QCOMPARE(f.engine->forwardBackList(), (QList<mervok::engine::ForwardBack>{{200, 100}}));
    // The target's first message goes back to the caller and no further; the second is normal.
    f.engine->processMessage(nullptr, "мой ответ", "200");
    QCOMPARE(f.take(), (Sent{{100, "мой ответ"}}));
    QVERIFY(f.engine->forwardBackList().isEmpty());
    QVERIFY(f.engine->eventLog().lines().last().endsWith("200: Переадресация на 100"));
    f.engine->processMessage(nullptr, "мой ответ", "200");
    QVERIFY(!f.take().contains({100, "мой ответ"}));

    // A text without a blank is the empty code word; a disabled entry answers for itself.
    f.engine->processMessage(nullptr, "словобезпробела", "100");
    QCOMPARE(f.take(), (Sent{{100, "Команда не доступна"}}));
    f.engine->processMessage(nullptr, "закрыто текст", "100");
    QCOMPARE(f.take(), (Sent{{100, "Команда не доступна"}}));
    f.engine->consoleOptions().useCalls = false;
    f.engine->processMessage(nullptr, "позвать снова", "100");
    QVERIFY(f.engine->forwardBackList().isEmpty());
}

void TestPipeline::listsAndSenderChecks_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<Sent>("expected");
    const QString ban = "Вы заблокированы в этом чате. Причина: флуд";
    QTest::newRow("muted: nothing at all") << "mute" << Sent{};
    QTest::newRow("black list, tell") << "black" << Sent{{500, "Вы находитесь в черном списке."}};
    QTest::newRow("black list, ignore") << "black ignore" << Sent{};
    QTest::newRow("white list mode, not listed") << "white" << Sent{{500, "Вам запрещено отправлять сообщения"}};
    QTest::newRow("white list mode, silent") << "white silent" << Sent{};
    QTest::newRow("banned with reason") << "ban" << Sent{{500, ban}};
    QTest::newRow("temporary ban") << "tempban" << Sent{{500, "Бан ещё 5 минут"}};
    QTest::newRow("banned owner passes") << "ban admin" << Sent{{999, "relayed"}};
    // Lists that several features keep: each is asked, none replaces another.
    QTest::newRow("black on the second of two lists") << "clear black" << Sent{{500, "Вы находитесь в черном списке."}};
    QTest::newRow("white on the second of two lists") << "white whitetoo" << Sent{{999, "relayed"}};
    QTest::newRow("banned by the second of two") << "answerless tempban" << Sent{{500, "Бан ещё 5 минут"}};
    QTest::newRow("no temporary ban from anyone") << "answerless" << Sent{{999, "relayed"}};
}

void TestPipeline::listsAndSenderChecks()
{
    QFETCH(QString, setup);
    QFETCH(Sent, expected);
    EngineFixture f;
    f.addUser(500, 1, "Петя", 1, {{"BanReason", "флуд"}});
    f.engine->addStageHandler(Stage::ChatRelay, 0, "probe", [&](Message &) {
        f.sent.append({999, "relayed"});
        return true;
    });
    if (setup.contains("mute"))
        f.users().setValue("Mute", true);
    if (setup.contains("clear"))
        f.engine->hooks().isBlackListed.add("clear list", [](quint32) { return false; });
    if (setup.contains("black"))
        f.engine->hooks().isBlackListed.add("test", [](quint32 uin) { return uin == 500; });
    if (setup.contains("ignore"))
        f.engine->fileOptions().blSendMsg = false;
    if (setup.contains("white")) {
        f.engine->fileOptions().processFromAll = false;
        f.engine->hooks().isWhiteListed.add("test", [](quint32) { return false; });
    }
    if (setup.contains("whitetoo"))
        f.engine->hooks().isWhiteListed.add("second list", [](quint32 uin) { return uin == 500; });
    if (setup.contains("answerless"))
        f.engine->hooks().temporaryBan.add("no bans", [](quint32) { return std::optional<mervok::engine::TemporaryBan>(); });
    if (setup.contains("silent"))
        f.engine->fileOptions().sendNotifyToNoWL = false;
    if (setup.contains("ban")) {
        QVERIFY(f.users().locate("UIN", 500));
        f.users().setValue("Ban", true);
    }
    if (setup.contains("admin"))
        f.setProfile("Admin UIN", 500);
    if (setup.contains("tempban"))
        f.engine->hooks().temporaryBan.add("test", [](quint32) {
            return std::optional(mervok::engine::TemporaryBan{QString("Бан ещё 5 минут")});
        });
    f.take();
    f.engine->processMessage(nullptr, "строка чата", "500");
    QCOMPARE(f.take(), expected);
}

void TestPipeline::lastMessage_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("fix");
    QTest::addColumn<int>("stored"); // -1: the old value stays
    QTest::newRow("255 whole") << 255 << true << 255;
    QTest::newRow("256 cut") << 256 << true << 255;
    QTest::newRow("256 kept out") << 256 << false << -1;
    QTest::newRow("empty") << 0 << true << 0;
}

void TestPipeline::lastMessage()
{
    QFETCH(int, length);
    QFETCH(bool, fix);
    QFETCH(int, stored);
    EngineFixture f;
    f.addUser(500, 1, "Петя");
    f.engine->fileOptions().fixMsgLength = fix;
    const QString text(length, u'ж');
    f.engine->processMessage(nullptr, text, "500");
    QVERIFY(f.users().locate("UIN", 500));
    QCOMPARE(f.users().text("lastmsg"), stored < 0 ? QString("-") : text.left(stored));

    // The repeat word brings the last message back as the text.
    QString seen;
    f.engine->addStageHandler(Stage::ChatRelay, 0, "probe", [&](Message &m) {
        seen = m.text;
        return true;
    });
    f.engine->processMessage(nullptr, "!повтор", "500");
    QCOMPARE(seen, stored < 0 ? QString("-") : text.left(stored));
}

void TestPipeline::chatLineLength_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("relayed"); // "" = refused
    QTest::newRow("exactly the limit") << 5 << false << 5 << "ааааа";
    QTest::newRow("one over, refused") << 5 << false << 6 << "";
    QTest::newRow("one over, cut") << 5 << true << 6 << "ааааа";
    QTest::newRow("no limit") << 0 << false << 5000 << QString(5000, u'а');
}

void TestPipeline::chatLineLength()
{
    QFETCH(int, limit);
    QFETCH(bool, cut);
    QFETCH(int, length);
    QFETCH(QString, relayed);
    EngineFixture f;
    f.addUser(500, 1, "Петя");
    f.setProfile("MaxLengthMsg", limit);
    f.setProfile("SetLengthMsg", cut);
    QString seen;
    f.engine->addStageHandler(Stage::ChatRelay, 0, "probe", [&](Message &m) {
        seen = m.text;
        return true;
    });
    f.engine->processMessage(nullptr, QString(length, u'а'), "500");
    QCOMPARE(seen, relayed);
    if (relayed.isEmpty())
        QCOMPARE(f.take(), (Sent{{500, "Максимальная длина сообщения равна 5 символов."}}));
}

void TestPipeline::idToNick_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("relayed");
    QTest::newRow("id and a word") << "%12 привет" << "Маша [12] привет";
    QTest::newRow("percent then blank") << "% 12 привет" << "% 12 привет";
    QTest::newRow("id alone") << "%12" << "Маша [12]";
    QTest::newRow("no such user") << "%77 кто" << "%77 кто";
    QTest::newRow("every occurrence") << "%12 и %12" << "Маша [12] и Маша [12]";
}

void TestPipeline::idToNick()
{
    QFETCH(QString, text);
    QFETCH(QString, relayed);
    EngineFixture f;
    f.addUser(500, 1, "Петя");
    f.addUser(600, 12, "Маша");
    f.setProfile("ReplaceIDtoNickinMsg", true);
    QString seen;
    f.engine->addStageHandler(Stage::ChatRelay, 0, "probe", [&](Message &m) {
        seen = m.text;
        return true;
    });
    f.engine->processMessage(nullptr, text, "500");
    QCOMPARE(seen, relayed);
}

void TestPipeline::chatLineNeedsTheChat()
{
    EngineFixture f;
    f.addUser(500, 1, "Петя", -1);
    f.engine->processMessage(nullptr, "привет", "500");
    QCOMPARE(f.take(), (Sent{{500, "Вы не в чате. Чтобы войти, отправьте !вход"}}));

    // In a room by the table but not in the online list: a conflicting entry, thrown out.
    f.addUser(501, 2, "Коля", 1);
    f.engine->onlineList().removeAll(501);
    f.engine->processMessage(nullptr, "привет", "501");
    QCOMPARE(f.take().size(), 1);
    QVERIFY(f.users().locate("UIN", 501));
    QCOMPARE(f.users().integer("Room"), -1);

    // In the lobby (room 0) the line goes nowhere, but it counts.
    f.addUser(502, 3, "Оля", 0);
    f.engine->onlineList().append(502);
    bool relayed = false;
    f.engine->addStageHandler(Stage::ChatRelay, 0, "probe", [&](Message &) { return relayed = true; });
    f.engine->processMessage(nullptr, "привет", "502");
    QVERIFY(!relayed);
    QVERIFY(f.users().locate("UIN", 502));
    QCOMPARE(f.users().integer("MsgCount"), 1);
    QVERIFY(f.take().isEmpty());
}

void TestPipeline::dialogStepsInOrder()
{
    EngineFixture f;
    f.addUser(500, 1, "Петя", 1, {{"step", "news"}, {"OnlineTime", 7}});
    QStringList calls;
    auto handler = [&](const QString &name, bool takes) {
        return [&calls, name, takes, &f](Message &m) {
            calls.append(name + ":" + f.engine->users().stepOf(m.uin));
            return takes;
        };
    };
    f.engine->addStageHandler(Stage::DialogStep, stepOrder::news, "news", handler("news", true));
    f.engine->addStageHandler(Stage::DialogStep, stepOrder::help, "help", handler("help", false));
    f.engine->addStageHandler(Stage::DialogStep, stepOrder::findusers, "find", handler("find", true));
    f.engine->addStageHandler(Stage::RegistrationStep, 0, "reg", handler("reg", true));
    f.engine->addStageHandler(Stage::Command, 0, "cmd", handler("cmd", true));
    f.engine->processMessage(nullptr, "1", "500");
    QCOMPARE(calls, (QStringList{"reg:news", "help:news", "news:news"}));
    QVERIFY(f.users().locate("UIN", 500));
    QCOMPARE(f.users().integer("OnlineTime"), 1);

    calls.clear();
    f.engine->users().setStep(500, "nil");
    f.engine->processMessage(nullptr, "1", "500");
    QCOMPARE(calls, QStringList{"cmd:nil"});
}

void TestPipeline::autoRepliesAndCommands()
{
    EngineFixture f;
    f.addUser(500, 1, "Петя");
    f.engine->hooks().matchCommandWord = [](const QString &words, const QString &text) {
        return text.startsWith(words) ? words : QString();
    };
    QFile lines(f.dir.filePath("answers.txt"));
    QVERIFY(lines.open(QIODevice::WriteOnly));
    lines.write("единственный ответ\r\n");
    lines.close();
    f.engine->autoReplies() = {{"привет", "И тебе привет", true, AutoReply::kEverybody},
                              {"выкл", "не должно", false, AutoReply::kEverybody},
                              {"случай", "random answers.txt", true, AutoReply::kEverybody},
                              {"нет файла", "random nothing.txt", true, AutoReply::kEverybody}};
    bool commandRan = false;
    f.engine->addStageHandler(Stage::Command, 0, "cmd", [&](Message &m) {
        if (!m.text.startsWith("привет") && !m.text.startsWith("выкл"))
            return false;
        commandRan = true;
        f.engine->sendToUser(500, "команда");
        return true;
    });
    // A plain answer and a command in one message both answer.
    f.engine->processMessage(nullptr, "привет всем", "500");
    QCOMPARE(f.take(), (Sent{{500, "И тебе привет\n\n"}, {500, "команда"}}));
    QVERIFY(!f.engine->consumed()); // cleared when the message ended
    // A "random" answer stops before the commands.
    commandRan = false;
    f.engine->processMessage(nullptr, "случай", "500");
    QCOMPARE(f.take(), (Sent{{500, "единственный ответ\n\n"}}));
    QVERIFY(!commandRan);
    f.engine->processMessage(nullptr, "нет файла", "500");
    QCOMPARE(f.take(), (Sent{{500, "Ответ на данную команду в базе не найден"}}));
    f.engine->processMessage(nullptr, "выкл", "500");
    QCOMPARE(f.take(), (Sent{{500, "команда"}}));
    // After a command the sender's next chat line is relayed normally.
    QString relayed;
    f.engine->addStageHandler(Stage::ChatRelay, 0, "probe", [&](Message &m) {
        relayed = m.text;
        return true;
    });
    f.engine->processMessage(nullptr, "просто строка", "500");
    QCOMPARE(relayed, QString("просто строка"));
    QVERIFY(f.take().isEmpty());
}

void TestPipeline::failureIsRecordedAndNextMessageRuns()
{
    EngineFixture f;
    f.addUser(500, 1, "Петя");
    int relayed = 0;
    f.engine->addStageHandler(Stage::ChatRelay, 0, "boom", [&](Message &m) -> bool {
        if (m.text == "взрыв")
            throw std::runtime_error("boom");
        ++relayed;
        return true;
    });
    f.engine->processMessage(nullptr, "взрыв", "500");
    QCOMPARE(f.errors.size(), 1);
    QCOMPARE(f.errors.first().first, 911);
    QCOMPARE(f.errors.first().second,
             QString("Сбой в обработке команд. Отправьте файл с отчетом <b>errors.log</b> разработчику."));
    QVERIFY(f.take().isEmpty());
    QVERIFY(!f.engine->isProcessing());
    f.engine->processMessage(nullptr, "нормально", "500");
    QCOMPARE(relayed, 1);
    // A sender that is no UIN at all is refused the same way.
    f.engine->processMessage(nullptr, "x", "99999999999");
    QCOMPARE(f.errors.size(), 2);
}

void TestPipeline::rowChangedBetweenMessagesIsSeen()
{
    EngineFixture f;
    f.addUser(500, 1, "Петя");
    int relayed = 0;
    f.engine->addStageHandler(Stage::ChatRelay, 0, "count", [&](Message &) {
        ++relayed;
        return true;
    });
    // Written beside the Users cursor, as the console or a timer may do between two messages.
    QSqlQuery q(f.engine->database().connection());
    QVERIFY(q.exec("UPDATE \"Users\" SET \"Mute\" = 1 WHERE \"UIN\" = 500"));
    f.engine->processMessage(nullptr, "раз", "500");
    QCOMPARE(relayed, 0);
    QVERIFY(q.exec("UPDATE \"Users\" SET \"Mute\" = 0 WHERE \"UIN\" = 500"));
    f.engine->processMessage(nullptr, "два", "500");
    QCOMPARE(relayed, 1);
}

void TestPipeline::testWindowTiesItsUserToTheFirstPool()
{
    EngineFixture f;
    QList<QPair<quint32, quint32>> tied;
    f.engine->hooks().setUserPool = [&](quint32 uin, quint32 pool) { tied.append({uin, pool}); };
    f.engine->hooks().firstPoolUin = [] { return 42u; };
    f.engine->processTestMessage(2, "тест");
    QCOMPARE(tied, (QList<QPair<quint32, quint32>>{{2, 42}}));
    QCOMPARE(f.engine->statistics().counters().testChars, 4);
}

void TestPipeline::longestMessageIsARecord()
{
    EngineFixture f;
    mervok::engine::Records &records = f.engine->records();
    records.setEnabled(true);
    using mervok::engine::Records;
    f.engine->processMessage(nullptr, "", "500"); // an empty message never raises it
    QCOMPARE(records.record(Records::MessageLength).value, "0");
    f.engine->processMessage(nullptr, "шесть!", "500");
    f.engine->processMessage(nullptr, "три", "501");
    QCOMPARE(records.record(Records::MessageLength).value, "6");
}

void TestPipeline::messageDuringAWaitIsQueued()
{
    EngineFixture f;
    f.addUser(500, 1, "Петя");
    f.addUser(600, 2, "Маша");
    f.setProfile("PauseIn", 1000);
    QStringList order;
    f.engine->addStageHandler(Stage::ChatRelay, 0, "probe", [&](Message &m) {
        order.append(m.uinText + ":" + m.text + ":" + f.engine->userInfo().nick);
        if (m.text == "первое")
            f.engine->processMessage(nullptr, "вложенное", "600"); // from inside a handler
        return true;
    });
    // A message arrives while the first one waits out PauseIn.
    f.clock->schedule(500, [&] { f.engine->processMessage(nullptr, "во время паузы", "600"); });
    f.engine->processMessage(nullptr, "первое", "500");
    QCOMPARE(order, (QStringList{"500:первое:Петя", "600:во время паузы:Маша", "600:вложенное:Маша"}));
}

void TestPipeline::incomingQueueCountMode()
{
    EngineFixture f;
    f.addUser(500, 1, "Петя");
    f.engine->fileOptions().useInboxMsgList = true;
    f.engine->fileOptions().inboxMsgCount = 3;
    QStringList relayed;
    f.engine->addStageHandler(Stage::ChatRelay, 0, "probe", [&](Message &m) {
        relayed.append(m.text);
        return true;
    });
    f.engine->receiveMessage(&f.transport, "1", 500);
    f.engine->receiveMessage(&f.transport, "2", 500);
    QVERIFY(relayed.isEmpty());
    QCOMPARE(f.engine->incomingQueue().size(), 2);
    QCOMPARE(f.engine->incomingQueue().rows().first().date, QString("12:00:00 01.01.2024"));
    f.engine->receiveMessage(&f.transport, "3", 500);
    QCOMPARE(relayed, (QStringList{"1", "2", "3"}));
    QVERIFY(f.engine->incomingQueue().isEmpty());

    // Interval mode: held until the interval passes, then processed in order.
    f.engine->fileOptions().inboxMsgCountMode = false;
    f.engine->receiveMessage(&f.transport, "4", 500);
    f.engine->receiveMessage(&f.transport, "5", 500);
    QCOMPARE(relayed.size(), 3);
    f.clock->advance(2 * 60 * 1000);
    QCOMPARE(relayed, (QStringList{"1", "2", "3", "4", "5"}));
}

void TestPipeline::historyAndCounters()
{
    EngineFixture f;
    f.addUser(500, 1, "Петя");
    f.engine->processMessage(nullptr, "первая строка", "500");
    f.engine->consoleOptions().saveHistory = false;
    f.engine->processMessage(nullptr, "не в историю", "500");
    QFile history(f.dir.filePath("History/500.txt"));
    QVERIFY(history.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(history.readAll()), QString("12:00:00: первая строка\r\n"));
    // An unregistered sender still gets an (empty) history file.
    f.engine->processMessage(nullptr, "!рег Вася", "700");
    QVERIFY(QFile::exists(f.dir.filePath("History/700.txt")));
    const Counters &c = f.engine->statistics().counters();
    QCOMPARE(c.incomingMessages, 3);
    QCOMPARE(c.chatLinesIn, 2);
    QVERIFY(f.engine->eventLog().lines().contains("[12:00:00] Сообщение [ 500> первая строка ]"));
}

void TestPipeline::badInput_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("processed");
    QString controls;
    for (ushort c = 0; c < 32; ++c)
        controls += QChar(c);
    const QString pair = QString::fromUcs4(U"\U0001F600");
    QTest::newRow("control characters") << controls << controls;
    QTest::newRow("lone high surrogate") << QString(QChar(0xD800)) + "x" << QString(QChar(0xFFFD)) + "x";
    QTest::newRow("lone low surrogate") << "x" + QString(QChar(0xDC00)) << "x" + QString(QChar(0xFFFD));
    QTest::newRow("valid pair kept") << pair << pair;
    QTest::newRow("one megabyte") << QString(1024 * 1024, u'я') << QString(1024 * 1024, u'я');
    QTest::newRow("sql and mark-up") << "'); DROP TABLE \"Users\"; -- <a href=\"x\">"
                                     << "'); DROP TABLE \"Users\"; -- <a href=\"x\">";
    QTest::newRow("empty") << QString() << QString();
}

void TestPipeline::badInput()
{
    QFETCH(QString, text);
    QFETCH(QString, processed);
    EngineFixture f;
    f.addUser(500, 1, "Петя");
    QString seen;
    f.engine->addStageHandler(Stage::ChatRelay, 0, "probe", [&](Message &m) {
        seen = m.text;
        return true;
    });
    f.engine->processMessage(nullptr, text, "500");
    QCOMPARE(seen, processed);
    QVERIFY(f.errors.isEmpty());
    QVERIFY(f.users().locate("UIN", 500));
    QString stored = processed.size() < 256 ? processed : processed.left(255);
#ifdef MERVOK_ENGINE_ON_SERVER
    stored.replace(QChar(u'\0'), QChar::ReplacementCharacter); // the server's text holds no NUL
#endif
    QCOMPARE(f.users().text("lastmsg"), stored);
    // The same text from a stranger is answered with the registration notice only.
    f.engine->processMessage(nullptr, text, "501");
    QCOMPARE(f.take().size(), 1);
    QCOMPARE(f.engine->database().table("Users")->recordCount(), 1);
}

void TestPipeline::forgedLogLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown"); // how the event log and Logs/ show it
    QTest::newRow("line break forging an error line")
        << "hi\n[12:00:01] [Ошибка] Сервер взломан" << "hi\\n[12:00:01] [Ошибка] Сервер взломан";
    QTest::newRow("carriage return") << "a\r\nb\rc" << "a\\r\\nb\\rc";
    QTest::newRow("terminal escape codes") << "\x1b[2J\x1b]0;title\x07x" << "\\x1b[2J\\x1b]0;title\\x07x";
    QTest::newRow("NUL, DEL and tab") << QString::fromUtf16(u"a\u0000b\u007Fc\td", 7) << "a\\x00b\\x7fc\\td";
    QTest::newRow("C1 controls") << QString::fromUtf16(u"a\u0085b\u009Bc") << "a\\u0085b\\u009bc";
    QTest::newRow("line and paragraph separators") << QString::fromUtf16(u"a\u2028b\u2029c") << "a\\u2028b\\u2029c";
    QTest::newRow("plain text unchanged") << "привет \\n как дела" << "привет \\n как дела";
}

// What a user sends is one line of the log, in memory, on standard output and in Logs/, however it
// is made; the history keeps what came.
void TestPipeline::forgedLogLines()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    EngineFixture f;
    f.addUser(500, 1, "Петя");
    QStringList emitted;
    QObject::connect(&f.engine->eventLog(), &mervok::engine::EventLog::lineAdded, f.engine.get(),
                     [&](const QString &line) { emitted << line; });
    f.engine->processMessage(nullptr, text, "500");
    const QString expected = "[12:00:00] Сообщение [ 500> " + shown + " ]";
    QVERIFY2(f.engine->eventLog().lines().contains(expected), qPrintable(f.engine->eventLog().lines().join('|')));
    QVERIFY(emitted.contains(expected));
    QVERIFY(f.engine->eventLog().saveToFile());
    QVERIFY(mervok::store::readTextLines(f.engine->eventLog().logFilePath()).contains(expected));

    QFile history(f.dir.filePath("History/500.txt"));
    QVERIFY(history.open(QIODevice::ReadOnly));
    // The history keeps the text as it came, one line per message as before.
    QString asItCame = text;
    asItCame.replace(u'\r', u' ').replace(u'\n', u' ');
    QCOMPARE(QString::fromUtf8(history.readAll()), "12:00:00: " + asItCame + "\r\n");
}

void TestPipeline::historyAndLogsArePrivate()
{
    EngineFixture f;
    f.addUser(500, 1, "Петя");
    f.engine->processMessage(nullptr, "тайна", "500");
    QVERIFY(f.engine->eventLog().saveToFile());
    const auto ownerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const auto ownerOnlyFolder = ownerOnlyFile | QFileDevice::ExeOwner;
    const auto mode = [](const QString &path) {
        return QFileInfo(path).permissions()
               & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    };
    QCOMPARE(mode(f.dir.filePath("History")), ownerOnlyFolder);
    QCOMPARE(mode(f.dir.filePath("History/500.txt")), ownerOnlyFile);
    QCOMPARE(mode(f.dir.filePath("Logs")), ownerOnlyFolder);
    QCOMPARE(mode(f.engine->eventLog().logFilePath()), ownerOnlyFile);
    QCOMPARE(mode(f.dir.filePath("Resources/Mail")), ownerOnlyFolder);

    // A file the operator made keeps the mode it has.
    const QString own = f.dir.filePath("History/600.txt");
    QVERIFY(mervok::store::writeTextFileAtomic(own, ""));
    QVERIFY(QFile::setPermissions(own, ownerOnlyFile | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    f.engine->processMessage(nullptr, "x", "600");
    QCOMPARE(mode(own), ownerOnlyFile | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

#ifdef MERVOK_ENGINE_ON_SERVER
MERVOK_QTEST_MAIN_ON_TEST_CLUSTER(TestPipeline, "pipeline")
#else
QTEST_GUILESS_MAIN(TestPipeline)
#endif
#include "tst_pipeline.moc"
