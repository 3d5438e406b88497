// The real program in --test-chat with the real plug-ins in its data folder: the rates plug-in
// answering from a loopback HTTP server, the address look-up, the restart plug-in refused and
// accepted, and a spinlot game of three players through the host.

#include <QtTest>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringEncoder>

#include "bot/store/columns.h"
#include "bot/store/database.h"
#include "support/http/loopbackhttpserver.h"
#include "support/testchat.h"

namespace {

const QString kBin = qEnvironmentVariable("MERVOK_BIN_DIR");

bool copyInto(const QString &from, const QString &folder)
{
    QDir().mkpath(folder);
    const QString to = QDir(folder).filePath(QFileInfo(from).fileName());
    QFile::remove(to);
    return QFile::copy(from, to);
}

QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestPluginsChat : public QObject
{
    Q_OBJECT
private slots:
    void pluginsEndToEnd();

private:
    // Runs mervok --test-chat; the test's own event loop keeps serving while it runs.
    QStringList run(const QString &dataDir, const QByteArray &input, const QProcessEnvironment &env);
};

QStringList TestPluginsChat::run(const QString &dataDir, const QByteArray &input, const QProcessEnvironment &env)
{
    const mervok::tests::TestChatRun r = mervok::tests::runTestChat(dataDir, input, {"--fake-clock"}, env);
    if (r.exitCode != 0)
        return {QStringLiteral("<exit %1>").arg(r.exitCode), r.err};
    return r.out;
}

void TestPluginsChat::pluginsEndToEnd()
{
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The restart plug-in's script is written but handed to a shell that does nothing.
    env.insert("MERVOK_REBOOTER_SHELL", QStandardPaths::findExecutable("true"));

    // A first run makes the database; the users are written into it directly, since registration
    // and rooms are not there to bring them in.
    QCOMPARE(run(dir.path(), "", env), QStringList{});
    {
        using mervok::store::Users;
        mervok::store::Database db;
        QVERIFY(db.open(dir.filePath(mervok::store::Database::fileName())));
        QVERIFY(db.openTables([](const QString &, const QString &) {}) > 0);
        mervok::store::Rows &users = db.rows(mervok::store::TableId::Users);
        QVERIFY(users.isOpen());
        struct User
        {
            int id;
            quint32 uin;
            const char *nick, *group, *sex;
        };
        for (const User &u :
             {User{1, 7001, "Антон", "Пользователи", "Мужской"}, User{2, 7002, "Белла", "Пользователи", "Женский"},
              User{3, 7003, "Витя", "Администраторы", "Мужской"}})
            QVERIFY(users
                        .append({{Users::ID, u.id},
                                 {Users::UIN, u.uin},
                                 {Users::Nick, QString::fromUtf8(u.nick)},
                                 {Users::Room, 1},
                                 {Users::Group, QString::fromUtf8(u.group)},
                                 {Users::Sex, QString::fromUtf8(u.sex)},
                                 {Users::step, QStringLiteral("nil")},
                                 {Users::lastmsg, QStringLiteral("-")},
                                 {Users::Ban, false},
                                 {Users::Mute, false}})
                        .isValid());
    }
    // The users stay in their room over the restart of the program.
    const QString settingsPath = dir.filePath("Settings.ini");
    QString settings = readFile(settingsPath);
    QVERIFY(settings.contains("SaveLastUserRoom=0"));
    settings.replace("SaveLastUserRoom=0", "SaveLastUserRoom=1");
    {
        QFile file(settingsPath);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(settings.toUtf8());
    }

    for (const char *name : {"valuta", "hostlook", "rebooter"})
        QVERIFY(copyInto(kBin + "/Plugins/" + name + ".so", dir.filePath("Plugins")));
    QVERIFY(copyInto(kBin + "/Games/spinlot.so", dir.filePath("Games")));

    mervok::tests::LoopbackHttpServer server;
    QVERIFY(server.listen());
    mervok::tests::LoopbackHttpServer::Response rates;
    QStringEncoder cp1251("windows-1251");
    rates.body = cp1251.encode(QStringList{"#---- Курсы ЦБ РФ ----", "USD ЦБ РФ,12/05/2009,31.5000,+0.12",
                                           "EUR ЦБ РФ,12/05/2009,43.0100,-0.05", "GBP ЦБ РФ,12/05/2009,48.2000,+0.30",
                                           "-", "-", "-"}
                                   .join("\r\n"));
    server.setResponse("/rates.csv", rates);
    {
        QFile ini(dir.filePath("Plugins/valuta.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Rates]\nAddress=" + server.url("/rates.csv").toUtf8() + "\n");
    }

    const QByteArray input = "#set setRoomNull 0\n"
                             "7001\t!курс\n"
                             "7001\t!домен localhost\n"
                             "7001\t!рестарт\n"
                             "7003\t!рестарт\n"
                             "7001\t!игры\n7001\t1\n"
                             "7002\t!игры\n7002\t1\n"
                             "7003\t!игры\n7003\t1\n"
                             "7001\t!крутить\n"
                             "7002\t!выход\n"
                             "7002\t!крутить\n";
    const QStringList out = run(dir.path(), input, env);
    QVERIFY2(out.size() > 20, qPrintable(out.join('\n')));

    // Replies between the dots, one block per input line. The users are in a chat room, so each
    // line is relayed to the room's others as well ("Nick [ID]: text"); that relay is the rooms'
    // part, checked by their own tests, and left out here.
    const QRegularExpression roomRelay(QStringLiteral("^\\d+\t[^\t]* \\[\\d+\\]: "));
    QList<QStringList> blocks{{}};
    for (const QString &line : out) {
        if (roomRelay.match(line).hasMatch())
            continue;
        if (line == u".")
            blocks.append(QStringList{});
        else
            blocks.last().append(line);
    }
    QCOMPARE(blocks.size(), 15); // 14 input lines and what follows the last dot

    QCOMPARE(blocks[1].size(), 1);
    QVERIFY2(blocks[1][0].startsWith("7001\tКурс валют на "), qPrintable(blocks[1][0]));
    QVERIFY(blocks[1][0].contains("Доллар США: 31.5000"));
    QVERIFY(blocks[1][0].contains("Евро: 43.0100"));
    QCOMPARE(server.requestedPaths(), QStringList{"/rates.csv"});
    QCOMPARE(blocks[2], QStringList{"7001\t127.0.0.1"});
    QCOMPARE(blocks[3], QStringList{"7001\tВы не можете воспользоваться этой командой."});
    QCOMPARE(blocks[4], QStringList{"7003\tkilled."});
    QVERIFY(readFile(dir.filePath("Plugins/rebooter.sh")).contains("kill -TERM \"$pid\""));

    QCOMPARE(blocks[5], QStringList{"7001\t[1] Spinlot\\n[0] Выйти"});
    QCOMPARE(blocks[6], QStringList{"7001\tНачало игры. Игроков: 1. Отправьте !крутить"});
    QCOMPARE(blocks[10], QStringList{"7003\tНачало игры. Игроков: 3. Отправьте !крутить"});
    // The spin reaches the three players alike, in the order they joined.
    QCOMPARE(blocks[11].size(), 3);
    const QString spin = blocks[11][0].section('\t', 1);
    QVERIFY2(spin == u"Крутим дальше..." || spin.startsWith("Антон [1] должен поцеловать "), qPrintable(spin));
    QCOMPARE(blocks[11], (QStringList{"7001\t" + spin, "7002\t" + spin, "7003\t" + spin}));
    // Белла left the game dialog; her "!крутить" is no move any more, and no reply.
    QCOMPARE(blocks[12], QStringList{});
    QCOMPARE(blocks[13], QStringList{});

    // The shutdown wrote the plug-ins' settings; the restart plug-in's administrators-only default.
    const QString pluginSettings = readFile(dir.filePath("Plugins/Plugins.ini")).remove('\r');
    QVERIFY2(pluginSettings.contains("[rebooter.so]\nCmd=!рестарт\nGroups=Администраторы,\n"),
             qPrintable(pluginSettings));
}

QTEST_GUILESS_MAIN(TestPluginsChat)
#include "tst_pluginschat.moc"
