#include <QtTest>

#include "bot/engine/delivery.h"
#include "bot/engine/messagequeue.h"
#include "bot/engine/smileys.h"
#include "bot/engine/statistics.h"
#include "bot/app/testchat.h"
#include "bot/engine/variablelist.h"
#include "bot/store/textfile.h"
#include "enginefixture.h"

using namespace mervok::engine;
using mervok::app::TestChat;
using Sent = QList<QPair<quint32, QString>>;

class TestDelivery : public QObject
{
    Q_OBJECT
private slots:
    void blocks_data();
    void blocks();
    void variables_data();
    void variables();
    void testUsersGetTheTestWindow();
    void outgoingQueueCountMode();
    void outgoingQueueIntervalMode();
    void offlineAccount();
    void configuredText_data();
    void configuredText();
    void smileys_data();
    void smileys();
    void testChatEscapes_data();
    void testChatEscapes();
};

void TestDelivery::blocks_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QList<int>>("pieces");
    QTest::newRow("500") << 500 << QList<int>{500};
    QTest::newRow("501") << 501 << QList<int>{500, 1};
    QTest::newRow("1000") << 1000 << QList<int>{500, 500};
    QTest::newRow("1001") << 1001 << QList<int>{500, 500, 1};
}

void TestDelivery::blocks()
{
    QFETCH(int, length);
    QFETCH(QList<int>, pieces);
    EngineFixture f;
    f.engine->fileOptions().cutMsgToBlocks = true;
    QString text;
    for (int i = 0; i < length; ++i)
        text += QChar(u'a' + i % 26);
    f.engine->sendToUser(700, text);
    const Sent sent = f.take();
    QList<int> sizes;
    QString joined;
    for (const auto &s : sent) {
        sizes.append(int(s.second.size()));
        joined += s.second;
    }
    QCOMPARE(sizes, pieces);
    QCOMPARE(joined, text);
    QCOMPARE(f.engine->statistics().counters().outgoingMessages, 1); // one text, however many pieces
}

void TestDelivery::variables_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sent");
    QTest::newRow("simple") << "$site=example.org\r\n" << "Заходите на $site!" << "Заходите на example.org!";
    QTest::newRow("value holds its own name") << "$x=[$x]\r\n" << "$x и $x" << "[$x] и [$x]";
    QTest::newRow("in list order") << "$a=$b\r\n$b=B\r\n" << "$a" << "B";
    QTest::newRow("case counts") << "$Site=x\r\n" << "$site" << "$site";
    QTest::newRow("value with equals") << "$eq=a=b\r\n" << "$eq" << "a=b";
}

void TestDelivery::variables()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    QFETCH(QString, sent);
    EngineFixture f;
    const QString path = f.dir.filePath("Resources/VarList.txt");
    QVERIFY(mervok::store::writeTextFileAtomic(path, file));
    QVERIFY(f.engine->variables().load(path));
    f.engine->sendToUser(700, text);
    QCOMPARE(f.take(), (Sent{{700, sent}}));
}

void TestDelivery::testUsersGetTheTestWindow()
{
    EngineFixture f;
    QStringList tab1;
    QObject::connect(&f.engine->testUsers(), &TestUsers::lineAdded, f.engine.get(),
                     [&](quint32 uin, const QString &line) {
                         if (uin == 1)
                             tab1.append(line);
                     });
    f.engine->sendToUser(1, "строка\r\nвторая :-)");
    QCOMPARE(f.take(), (Sent{{1, "строка\r\nвторая :-)"}}));
    QCOMPARE(tab1, QStringList{"<img src=\"idx:44\"><font color=\"clRed\"><b> Mervok (12:00:00 01.01.2024)</b></font>"
                               "<br>строка<br>вторая <img src=\"idx:0\"><hr>"});
    QVERIFY(f.transport.takeSent().isEmpty()); // never to ICQ

    // The second tab starts disconnected: nothing at all, but it counts as sent.
    f.engine->sendToUser(2, "тишина");
    QVERIFY(f.take().isEmpty());
    QCOMPARE(f.engine->statistics().counters().outgoingMessages, 2);
    f.engine->testUsers().setConnected(2, true);
    f.engine->sendToUser(2, "слышно");
    QCOMPARE(f.take(), (Sent{{2, "слышно"}}));
}

void TestDelivery::outgoingQueueCountMode()
{
    EngineFixture f;
    f.engine->fileOptions().useMsgList = true;
    for (int i = 1; i <= 4; ++i)
        f.engine->sendToUser(700 + i, QString::number(i));
    QVERIFY(f.take().isEmpty());
    QCOMPARE(f.engine->delivery().outgoingQueue().size(), 4);
    QCOMPARE(f.engine->delivery().outgoingQueue().rows().first().date, QString("12:00:00 01.01.2024"));
    f.engine->sendToUser(705, "5");
    QCOMPARE(f.take(), (Sent{{701, "1"}, {702, "2"}, {703, "3"}, {704, "4"}, {705, "5"}}));
    QVERIFY(f.engine->delivery().outgoingQueue().isEmpty());
}

void TestDelivery::outgoingQueueIntervalMode()
{
    EngineFixture f;
    FileOptions &o = f.engine->fileOptions();
    o.useMsgList = true;
    o.msgCountMode = false;
    o.onlyCustomMsgCount = true;
    o.onlyCustomMsgCountValue = 2;
    f.engine->delivery().updateIntervalTimer();
    for (int i = 1; i <= 3; ++i)
        f.engine->sendToUser(700 + i, QString::number(i));
    QVERIFY(f.take().isEmpty());
    f.clock->advance(2000);
    QCOMPARE(f.take(), (Sent{{701, "1"}, {702, "2"}}));
    f.clock->advance(2000); // one left: fewer than the count, it waits
    QVERIFY(f.take().isEmpty());
    f.engine->sendToUser(704, "4");
    f.clock->advance(2000);
    QCOMPARE(f.take(), (Sent{{703, "3"}, {704, "4"}}));
}

void TestDelivery::offlineAccount()
{
    EngineFixture f;
    f.transport.setLoggedIn(false);
    QList<quint32> asked;
    f.engine->hooks().askToConnect = [&](quint32 account) { asked.append(account); };
    f.engine->sendToUser(700, "потеряно");
    QCOMPARE(asked.size(), 1);
    QVERIFY(f.engine->delivery().outgoingQueue().isEmpty());
    f.engine->fileOptions().addMsgToListOnOffline = true;
    f.engine->sendToUser(700, "сохранено");
    QCOMPARE(asked.size(), 1);
    QCOMPARE(f.engine->delivery().outgoingQueue().size(), 1);
    f.transport.setLoggedIn(true);
    f.engine->delivery().sendQueuedRow(0);
    QCOMPARE(f.take(), (Sent{{700, "сохранено"}}));
}

void TestDelivery::configuredText_data()
{
    QTest::addColumn<bool>("registered");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sent");
    QTest::newRow("every placeholder") << true << "%bot% %uin% %reg% %enter% %name% %user%"
                                       << "Chat Bot 700 !рег !вход Вася Вася [4]";
    QTest::newRow("name without a row stays") << false << "Привет, %name%! %user%." << "Привет, %name%! .";
}

void TestDelivery::configuredText()
{
    QFETCH(bool, registered);
    QFETCH(QString, text);
    QFETCH(QString, sent);
    EngineFixture f;
    if (registered)
        f.addUser(700, 4, "Вася", -1, {{"username", "Вася"}});
    f.engine->sendConfiguredText(text, 700);
    QCOMPARE(f.take(), (Sent{{700, sent}}));
}

void TestDelivery::smileys_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("smile") << "да :-)" << "да <img src=\"idx:0\">";
    QTest::newRow("in love") << "*IN LOVE*" << "<img src=\"idx:19\">";
    QTest::newRow("rofl") << "*ROFL*;D" << "<img src=\"idx:13\"><img src=\"idx:15\">";
    QTest::newRow("devil before others") << "]:->" << "<img src=\"idx:9\">";
    QTest::newRow("plain") << "нет смайлов" << "нет смайлов";
}

void TestDelivery::smileys()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(Smileys::convert(text), shown);
}

void TestDelivery::testChatEscapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    QTest::newRow("lf") << "a\nb" << "a\\nb";
    QTest::newRow("crlf") << "a\r\nb" << "a\\nb";
    QTest::newRow("lone cr") << "a\rb" << "a\\rb";
    QTest::newRow("backslash") << "C:\\n" << "C:\\\\n";
    QTest::newRow("tab stays") << "a\tb" << "a\tb";
}

void TestDelivery::testChatEscapes()
{
    QFETCH(QString, text);
    QFETCH(QString, line);
    QCOMPARE(TestChat::escape(text), line);
    if (!text.contains("\r\n"))
        QCOMPARE(TestChat::unescape(line), text);
}

QTEST_GUILESS_MAIN(TestDelivery)
#include "tst_delivery.moc"
