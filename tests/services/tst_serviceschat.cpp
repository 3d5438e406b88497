// Auto-replies, call forwarding and site parsing end to end: the real program in test chat mode
// on a data folder prepared on disk, with a loopback HTTP server for the parse command.

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "bot/store/database.h"
#include "bot/store/table.h"
#include "bot/store/textfile.h"
#include "support/http/loopbackhttpserver.h"

namespace {

struct Run
{
    int exitCode = -1;
    QStringList out;
    QString err;
};

// The event loop runs while the bot works, so the in-process HTTP server can answer it.
Run runBot(const QString &dataDir, const QString &input)
{
    QProcess p;
    p.setProgram(qEnvironmentVariable("MERVOK_BIN_DIR") + QStringLiteral("/mervok"));
    p.setArguments(
        {QStringLiteral("--test-chat"), QStringLiteral("--data-dir"), dataDir, QStringLiteral("--fake-clock")});
    Run r;
    QSignalSpy finished(&p, &QProcess::finished);
    p.start();
    if (!p.waitForStarted(10000))
        return r;
    p.write(input.toUtf8());
    p.closeWriteChannel();
    if (!finished.wait(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace

class TestServicesChat : public QObject
{
    Q_OBJECT

private slots:
    void autoRepliesForwardingAndParsing();
};

void TestServicesChat::autoRepliesForwardingAndParsing()
{
    mervok::tests::LoopbackHttpServer server;
    QVERIFY(server.listen());
    mervok::tests::LoopbackHttpServer::Response weather;
    weather.headers.append({QByteArray("Content-Type"), QByteArray("text/html; charset=utf-8")});
    weather.body = QStringLiteral("<p>Сегодня <b>+3, снег</b></p>").toUtf8();
    server.setResponse(QStringLiteral("/weather/%D0%A2%D0%B2%D0%B5%D1%80%D1%8C%2F..%3Fx"), weather);

    QTemporaryDir dir;
    QString needEnter;
    {
        mervok::store::Database db;
        QVERIFY(db.open(dir.filePath(mervok::store::Database::fileName())));
        QVERIFY(db.openTables([](const QString &, const QString &) {}) > 0);
        mervok::store::Table *users = db.table(QStringLiteral("Users"));
        QVERIFY(users->append({{"ID", 1},
                               {"UIN", 5001},
                               {"Nick", QStringLiteral("Вася")},
                               {"Room", 1},
                               {"step", QStringLiteral("nil")},
                               {"lastmsg", QStringLiteral("-")}}));
        QVERIFY(users->append({{"ID", 2},
                               {"UIN", 5002},
                               {"Nick", QStringLiteral("Петя")},
                               {"Room", 1},
                               {"step", QStringLiteral("nil")},
                               {"lastmsg", QStringLiteral("-")}}));
        mervok::store::Table *profile = db.table(QStringLiteral("Settings"));
        QVERIFY(profile->first());
        needEnter = profile->text(QStringLiteral("sNeedEnter"));
    }
    const auto write = [&](const QString &name, const QStringList &lines) {
        QVERIFY(mervok::store::writeTextLinesAtomic(dir.filePath(name), lines));
    };
    write("Resources/AutoReply.dat",
          {"!привет|Здравствуй!|1|111", "!шутка|random Resources/jokes.txt|1|111", "!нетфайла|random nothing.txt|1|111",
           "!нетскрипта|script Scripts/nothing.chatscript|1|111", "!гость|script Scripts/guest.chatscript|1|111",
           "!админ|только своим|1|110", "!выкл|не должно|0|111"});
    write("Resources/jokes.txt", {"шутка один", "шутка два", "шутка три"});
    write("Scripts/guest.chatscript",
          {"// гостевая книга", "LoadFile(Guest/book.txt)", "AddLine(NICK [ID] DATE: MESSAGE)",
           "SaveFile(Guest/book.txt)", "Reply(Спасибо, NICK!)", "Reply(line[1])"});
    write("Scripts/Guest/book.txt", {"Начало книги"});
    write("Resources/CallList.dat", {QStringLiteral("позвать=5002¦1"), QStringLiteral("закрыто=5002¦0")});
    write("Resources/Parse.dat", {QStringLiteral("!погода=") + server.url("/weather/{message}") +
                                  QStringLiteral("¦<b>¦</b>¦Небольшой (20-200 символов)¦Погода: ¦-¦UTF-8¦1")});

    const QStringList input = {
        "5001\t!привет",
        "5001\t!шутка",
        "5001\t!нетфайла",
        "5001\t!нетскрипта",
        "5001\t!гость отличный чат",
        "5001\t!админ",
        "5001\t!выкл",
        "5001\tпозвать как дела?",
        "5002\tхорошо",
        "5002\tещё",
        "5001\tзакрыто вопрос",
        "5001\t!погода Тверь/..?x",
        "5001\t!погода",
    };
    const Run r = runBot(dir.path(), input.join(u'\n') + u'\n');
    QCOMPARE(r.exitCode, 0);

    QStringList replies;
    QString current;
    for (const QString &line : r.out) {
        if (line == u".") {
            replies.append(current);
            current.clear();
        } else {
            current += (current.isEmpty() ? QString() : QStringLiteral(" || ")) + line;
        }
    }
    QCOMPARE(replies.size(), input.size());
    QCOMPARE(replies.at(0), QString("5001\tЗдравствуй!\\n\\n"));
    QVERIFY2(QStringList({"5001\tшутка один\\n\\n", "5001\tшутка два\\n\\n", "5001\tшутка три\\n\\n"})
                 .contains(replies.at(1)),
             qPrintable(replies.at(1)));
    QCOMPARE(replies.at(2), QString("5001\tОтвет на данную команду в базе не найден"));
    QCOMPARE(replies.at(3), QString("5001\tОтвет на данную команду в базе не найден"));
    QCOMPARE(replies.at(4), QString("5001\tСпасибо, Вася! || 5001\tНачало книги"));
    // Every start takes users out of the chat: the entry for users in the chat refuses.
    QCOMPARE(replies.at(5), QString("5001\tДанная команда доступна только авторизованным пользователям"));
    QCOMPARE(replies.at(6), "5001\t" + needEnter);
    // The call goes to the target, the target's next message back to the caller, and no further.
    QCOMPARE(replies.at(7), QString("5002\tкак дела?"));
    QCOMPARE(replies.at(8), QString("5001\tхорошо"));
    QCOMPARE(replies.at(9), "5002\t" + needEnter);
    QCOMPARE(replies.at(10), QString("5001\tКоманда не доступна"));
    QCOMPARE(replies.at(11), QString("5001\tПогода: +3, снег"));
    QCOMPARE(replies.at(12), QString("5001\tПустой параметр"));
    QCOMPARE(server.requestedPaths().size(), 1);

    QCOMPARE(mervok::store::readTextLines(dir.filePath("Scripts/Guest/book.txt")),
             (QStringList{"Начало книги", "Вася [1] 01.01.2024: отличный чат"}));
    QVERIFY(r.err.contains("5001: Переадресация на 5002"));
    QVERIFY(r.err.contains("5002: Переадресация на 5001"));
}

QTEST_GUILESS_MAIN(TestServicesChat)
#include "tst_serviceschat.moc"
