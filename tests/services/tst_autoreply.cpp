// Auto-replies: the lines of AutoReply.dat, the list across a restart, and the chat scripts the
// bot runs for a sender (delivery, NICK and ID, the engine's clock, the data folder).

#include <QFile>
#include <QtTest>

#include "bot/commands/commandservice.h"
#include "bot/services/autoreplyfile.h"
#include "bot/services/autoreplyservice.h"
#include "bot/services/botscriptrunner.h"
#include "bot/store/textfile.h"
#include "servicefixture.h"

using mervok::engine::AutoReply;
using mervok::services::AutoReplyFile;
using mervok::services::BotScriptRunner;

Q_DECLARE_METATYPE(AutoReply)

class TestAutoReply : public QObject
{
    Q_OBJECT

private slots:
    void fileLine_data();
    void fileLine();
    void listSurvivesRestartAndStartsWithExamples();
    void badAudienceStopsTheReading();
    void scriptRunsForTheSender_data();
    void scriptRunsForTheSender();
    void pipelineRunsScriptsWithTheTextAfterTheTrigger();
};

void TestAutoReply::fileLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<AutoReply>("entry");

    QTest::newRow("four fields") << "привет|Здравствуй|1|111" << true << AutoReply{"привет", "Здравствуй", true, 111};
    QTest::newRow("three fields, enabled: for users in the chat")
        << "привет|Здравствуй|1" << true << AutoReply{"привет", "Здравствуй", true, 110};
    QTest::newRow("disabled, for everybody") << "a|b|0|111" << true << AutoReply{"a", "b", false, 111};
    QTest::newRow("empty third field: the older form") << "a|b||111" << true << AutoReply{"a", "b", false, 110};
    QTest::newRow("other audience numbers are kept") << "a|b|1|68" << true << AutoReply{"a", "b", true, 68};
    QTest::newRow("empty answer") << "a||1|110" << true << AutoReply{"a", "", true, 110};
    QTest::newRow("audience not a number") << "a|b|1|всем" << false << AutoReply{};
}

void TestAutoReply::fileLine()
{
    QFETCH(QString, line);
    QFETCH(bool, valid);
    QFETCH(AutoReply, entry);
    const auto parsed = AutoReplyFile::parseLine(line);
    QCOMPARE(parsed.has_value(), valid);
    if (!valid)
        return;
    QCOMPARE(*parsed, entry);
    // Written back, every entry is in the four-field form and reads the same.
    QCOMPARE(AutoReplyFile::parseLine(AutoReplyFile::formatLine(entry)), parsed);
}

void TestAutoReply::listSurvivesRestartAndStartsWithExamples()
{
    QTemporaryDir dir;
    const QList<AutoReply> mine = {{"!кто", "Я бот", true, 111},
                                   {"!гость", "script Scripts/guest.chatscript", true, 110},
                                   {"!шутка", "random jokes.txt", false, 68}};
    {
        ServiceFixture f({}, dir.path());
        QCOMPARE(f.engine->autoReplies(), AutoReplyFile::examples());
        QCOMPARE(f.engine->autoReplies().at(3).answer, QString("random document.txt"));
        f.engine->autoReplies() = mine;
    }
    QStringList lines = mervok::store::readTextLines(dir.filePath("Resources/AutoReply.dat"));
    QCOMPARE(lines, (QStringList{"!кто|Я бот|1|111", "!гость|script Scripts/guest.chatscript|1|110",
                                 "!шутка|random jokes.txt|0|68"}));
    ServiceFixture again({}, dir.path());
    QCOMPARE(again.engine->autoReplies(), mine);
}

void TestAutoReply::badAudienceStopsTheReading()
{
    QTemporaryDir dir;
    QVERIFY(mervok::store::writeTextLinesAtomic(dir.filePath("Resources/AutoReply.dat"),
                                                {"a|1|1|111", "b|2|1|всем", "c|3|1|111"}));
    ServiceFixture f({}, dir.path());
    QCOMPARE(f.engine->autoReplies(), (QList<AutoReply>{{"a", "1", true, 111}}));
}

void TestAutoReply::scriptRunsForTheSender_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<quint32>("uin");
    QTest::addColumn<QStringList>("sent"); // "UIN:text"

    QTest::newRow("nick and id of a user") << "Reply(Привет, NICK [ID])" << 500u << QStringList{"500:Привет, Петя [7]"};
    QTest::newRow("no user record: both empty") << "Reply(x NICK.ID.)" << 900u << QStringList{"900:x .."};
    QTest::newRow("send to another UIN") << "Send(600, для Васи от UIN)" << 500u << QStringList{"600:для Васи от 500"};
    QTest::newRow("date and time from the bot's clock")
        << "Reply(DATE TIME)" << 500u << QStringList{"500:01.01.2024 12:00:00"};
    QTest::newRow("a file outside the data folder is refused")
        << "CreateFile(../outside.txt)\nLoadFile(../outside.txt)\nReply(FILE)" << 500u << QStringList{"500:FILE"};
    // Unlike the editor, the bot makes no missing folder: the statement fails and ends the run.
    QTest::newRow("the bot makes no missing folder")
        << "CreateFile(Нет/такой.txt)\nReply(дальше)" << 500u << QStringList{};
}

void TestAutoReply::scriptRunsForTheSender()
{
    QFETCH(QString, script);
    QFETCH(quint32, uin);
    QFETCH(QStringList, sent);
    ServiceFixture f;
    f.addUser(500, 7, "Петя");
    f.addUser(600, 8, "Вася");
    QVERIFY(mervok::store::writeTextFileAtomic(f.path("Scripts/test.chatscript"), script));
    BotScriptRunner::run(*f.engine, uin, "текст", f.path("Scripts/test.chatscript"));
    QStringList got;
    for (const auto &[to, text] : f.take())
        got.append(QString::number(to) + u':' + text);
    QCOMPARE(got, sent);
    QVERIFY(!QFile::exists(QFileInfo(f.root).dir().filePath("outside.txt")));
    QVERIFY(!QFile::exists(f.path("Нет")));
}

void TestAutoReply::pipelineRunsScriptsWithTheTextAfterTheTrigger()
{
    ServiceFixture f([](ServiceFixture &fx) {
        fx.engine->addService(std::make_unique<mervok::commands::CommandService>(*fx.engine));
    });
    f.addUser(500, 1, "Петя");
    f.addUser(700, 2, "Гость", -1);
    QVERIFY(mervok::store::writeTextLinesAtomic(
        f.path("Scripts/guest.chatscript"),
        {"LoadFile(guest.txt)", "AddLine(NICK: MESSAGE)", "SaveFile(guest.txt)", "Reply(Записано: MESSAGE)"}));
    f.engine->autoReplies() = {{"!книга", "script Scripts/guest.chatscript", true, AutoReply::kInChatOnly},
                               {"!всем", "script Scripts/guest.chatscript", true, AutoReply::kEverybody}};

    f.engine->processMessage(nullptr, "!книга первая запись", "500");
    QCOMPARE(f.take(), (QList<QPair<quint32, QString>>{{500, "Записано: первая запись"}}));
    f.engine->processMessage(nullptr, "!книга вторая", "500");
    f.take();
    QCOMPARE(mervok::store::readTextLines(f.path("Scripts/guest.txt")), (QStringList{"Петя: первая запись", "Петя: вторая"}));
    // Only for users in the chat; the other entry answers everybody.
    f.engine->processMessage(nullptr, "!книга третья", "700");
    QCOMPARE(f.take(),
             (QList<QPair<quint32, QString>>{{700, "Данная команда доступна только авторизованным пользователям"}}));
    f.engine->processMessage(nullptr, "!всем гость", "700");
    QCOMPARE(f.take(), (QList<QPair<quint32, QString>>{{700, "Записано: гость"}}));
}

QTEST_GUILESS_MAIN(TestAutoReply)
#include "tst_autoreply.moc"
