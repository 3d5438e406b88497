// Moderation through the real program in test chat mode on the fake clock: bans, temporary bans
// that run out, mutes, kicks, the black and white list modes, and the refusals. The users' rows
// are written into the data folder's DB1.sqlite through the store before the program starts.

#include <QTemporaryDir>
#include <QtTest>

#include "../support/testchat.h"

#include "bot/engine/engine.h"
#include "bot/engine/fakeclock.h"
#include "bot/store/columns.h"
#include "bot/store/rows.h"
#include "bot/store/textfile.h"
#include "support/chatusers.h"

using mervok::store::Settings;
using mervok::store::Users;

namespace {

constexpr quint32 kModer = 800001, kVasya = 800002, kMasha = 800003;

struct Options
{
    mervok::store::Values profile;
    bool processFromAll = true;
    bool blSendMsg = true;
    bool notifyNotWhiteListed = true;
};

// A data folder made by the bot's own store: a moderator with every right, and two users with none.
struct ChatFolder
{
    QTemporaryDir dir;

    explicit ChatFolder(const Options &o = {})
    {
        mervok::engine::Engine engine(dir.path(), std::make_unique<mervok::engine::FakeClock>());
        QString why;
        if (!engine.start(&why))
            qFatal("%s", qPrintable(why));
        const struct
        {
            quint32 uin;
            int id;
            const char *nick;
        } users[] = {{kModer, 1, "Модер"}, {kVasya, 2, "Вася"}, {kMasha, 3, "Маша"}};
        for (const auto &u : users) {
            const bool moderator = u.uin == kModer;
            engine.rows(mervok::store::TableId::Users)
                .append(mervok::tests::registeredUser(u.uin, u.id, QString::fromUtf8(u.nick), {
                         {Users::canBan, moderator}, {Users::canKick, moderator}, {Users::canEditUserInfo, moderator},
                         {Users::canChangeStatusICQ, moderator}, {Users::canEditRules, moderator},
                         {Users::canEditBotInfo, moderator}, {Users::canWatchUsers, moderator},
                         {Users::canViewOwnerProfile, moderator}}));
        }
        for (const auto &[column, value] : o.profile) {
            for (const mervok::store::Column &c : Settings::all) {
                if (column.name() == QLatin1String(c.name))
                    engine.setProfileValue(c, value);
            }
        }
        engine.fileOptions().processFromAll = o.processFromAll;
        engine.fileOptions().blSendMsg = o.blSendMsg;
        engine.fileOptions().sendNotifyToNoWL = o.notifyNotWhiteListed;
        engine.shutdown();
    }
    QString path(const QString &relative) const { return dir.filePath(relative); }
};

QString line(quint32 uin, const QString &text)
{
    return QString::number(uin) + '\t' + text;
}

// The program's answers grouped by the input line that caused them (each input ends with ".").
QList<QStringList> chat(const ChatFolder &folder, const QStringList &input)
{
    const mervok::tests::TestChatRun r = mervok::tests::runTestChat(folder.dir.path(), (input.join('\n') + '\n').toUtf8());
    if (r.exitCode != 0)
        qWarning("exit %d: %s", r.exitCode, qPrintable(r.err));
    QList<QStringList> groups{{}};
    for (const QString &l : r.out) {
        if (l == ".")
            groups.append(QStringList());
        else
            groups.last().append(l);
    }
    groups.removeLast();
    return groups;
}

QString dump(const QList<QStringList> &groups)
{
    QStringList all;
    for (int i = 0; i < groups.size(); ++i)
        all << QString("[%1] ").arg(i) + groups.at(i).join(" | ");
    return all.join('\n');
}

} // namespace

class TestModerationChat : public QObject
{
    Q_OBJECT
private slots:
    void banAndUnban();
    void temporaryBanEndsWhenItsDayPasses();
    void cardBanDialog();
    void muteAndUnmute();
    void moderatorKick();
    void acceptanceModes_data();
    void acceptanceModes();
    void refusals_data();
    void refusals();
};

void TestModerationChat::banAndUnban()
{
    ChatFolder folder({{{Settings::ShowBanReason, true}, {Settings::sBan, "Вы забанены."}}});
    const auto out = chat(folder, {
        line(kModer, "!вход"), line(kVasya, "!вход"),
        line(kModer, "!бан 2 спам в общей"),  // 2
        line(kVasya, "привет"),               // 3
        line(kVasya, "!выход"),               // 4
        line(kModer, "!разбан 2"),            // 5
        line(kVasya, "снова привет"),         // 6
    });
    QVERIFY2(out.size() == 7, qPrintable(dump(out)));
    QCOMPARE(out[2], QStringList{line(kModer, "Пользователь Вася забанен")});
    QCOMPARE(out[3], QStringList{line(kVasya, "Вы забанены. Причина: спам в общей")}); // and nothing relayed
    QCOMPARE(out[4], QStringList{line(kVasya, "Вы забанены. Причина: спам в общей")}); // commands too
    QCOMPARE(out[5], QStringList{line(kModer, "С пользователя Вася бан снят")});
    QCOMPARE(out[6], QStringList{line(kModer, "Вася [2]: снова привет")});
}

void TestModerationChat::temporaryBanEndsWhenItsDayPasses()
{
    // An entry as the user card's ban dialog leaves it: two days from 01.01.2024, the fake clock's
    // first day (the dialog's steps themselves are shown on the engine; a start-up ends every step).
    ChatFolder folder;
    QVERIFY(mervok::store::writeTextLinesAtomic(folder.path("Resources/TempBanList.dat"),
                                                {"800003|-|-|[AntiFlood System]", "800002|03.01.2024|флуд|800001"}));
    const auto out = chat(folder, {
        line(kModer, "!вход"),
        line(kVasya, "!вход"),           // 1
        "#advance 172800",
        line(kVasya, "!вход"),           // 3: 03.01, the last day of the ban
        "#advance 86400",
        line(kVasya, "!вход"),           // 5: 04.01
        line(kVasya, "свободен"),        // 6
        "#advance 8640000",
        line(kMasha, "!вход"),           // 8: an entry without an end does not run out
    });
    QVERIFY2(out.size() == 9, qPrintable(dump(out)));
    QCOMPARE(out[1], QStringList{line(kVasya, "Вы забанены до 03.01.2024. Причина: флуд")});
    QCOMPARE(out[3], QStringList{line(kVasya, "Вы забанены до 03.01.2024. Причина: флуд")});
    QVERIFY2(out[5].contains(line(kVasya, "Вы вошли в чат.")), qPrintable(dump(out)));
    QCOMPARE(out[6], QStringList{line(kModer, "Вася [2]: свободен")});
    QCOMPARE(out[8], QStringList{line(kMasha, "Вы забанены до -")});
    QCOMPARE(mervok::store::readTextLines(folder.path("Resources/TempBanList.dat")),
             QStringList{"800003|-|-|[AntiFlood System]"});
}

// The moderator's ban from a user card, step by step: "-1" opens the entry, the reason and the days
// follow, the user is banned until the day passes; "-1" on the card again lifts it.
void TestModerationChat::cardBanDialog()
{
    ChatFolder folder;
    const auto out = chat(folder, {
        line(kModer, "!вход"), line(kVasya, "!вход"),
        line(kModer, "!инфо 2"),   // 2: the card with the moderator's menu
        line(kModer, "-1"),        // 3
        line(kModer, "флуд"),      // 4
        line(kModer, "ноль"),      // 5: not a number of days
        line(kModer, "2"),         // 6
        line(kVasya, "привет"),    // 7
        line(kModer, "!инфо 2"),   // 8
        line(kModer, "-1"),        // 9: lifted
        line(kVasya, "снова тут"), // 10
    });
    QVERIFY2(out.size() == 11, qPrintable(dump(out)));
    QVERIFY2(out[2].join('\n').contains("-1"), qPrintable(dump(out)));
    QCOMPARE(out[3], QStringList{line(kModer, "Укажите причину")});
    QCOMPARE(out[4], QStringList{line(kModer, "Причина указана. На сколько дней забанить пользователя?")});
    QCOMPARE(out[5], QStringList{line(kModer, "Вы не указали на какое кол-во дней забанить пользователя.")});
    QCOMPARE(out[6], QStringList{line(kModer, "Пользователь добавлен в бан-лист.")});
    QCOMPARE(out[7], QStringList{line(kVasya, "Вы забанены до 03.01.2024. Причина: флуд")});
    QVERIFY2(!out[9].isEmpty() && out[9].first().startsWith(line(kModer, "")), qPrintable(dump(out)));
    QCOMPARE(out[10], QStringList{line(kModer, "Вася [2]: снова тут")});
    QCOMPARE(mervok::store::readTextLines(folder.path("Resources/TempBanList.dat")), QStringList{});
}

void TestModerationChat::muteAndUnmute()
{
    ChatFolder folder;
    const auto out = chat(folder, {
        line(kModer, "!вход"), line(kVasya, "!вход"),
        line(kModer, "!молчание 2"),  // 2
        line(kVasya, "привет"),       // 3
        line(kVasya, "!выход"),       // 4
        line(kModer, "!молчание 2"),  // 5
        line(kVasya, "можно?"),       // 6
    });
    QVERIFY2(out.size() == 7, qPrintable(dump(out)));
    QCOMPARE(out[2], QStringList{line(kModer, "Пользователь Вася не сможет отправлять сообщения")});
    QCOMPARE(out[3], QStringList());
    QCOMPARE(out[4], QStringList()); // no answer at all, not even to a command
    QCOMPARE(out[5], QStringList{line(kModer, "Пользователь Вася теперь может отправлять сообщения")});
    QCOMPARE(out[6], QStringList{line(kModer, "Вася [2]: можно?")});
}

void TestModerationChat::moderatorKick()
{
    ChatFolder folder({{{Settings::SendAllKickUser, true}}});
    const auto out = chat(folder, {
        line(kModer, "!вход"), line(kVasya, "!вход"), line(kMasha, "!вход"),
        line(kMasha, "!кик 2"),   // 3
        line(kModer, "!кик 99"),  // 4
        line(kModer, "!кик 2"),   // 5
        line(kVasya, "за что?"),  // 6
    });
    QVERIFY2(out.size() == 7, qPrintable(dump(out)));
    QCOMPARE(out[3], QStringList{line(kMasha, "У Вас не прав для выполнения этого действия")});
    QCOMPARE(out[4], QStringList());
    QCOMPARE(out[5], QStringList({line(kVasya, "Вас кикнул модератор Модер [1]"),
                                  line(kModer, "Вы кикнули пользователя Вася [2]"),
                                  line(kMasha, "Модер [1] кикнул пользователя Вася [2]")}));
    // Out of every room: his line reaches nobody.
    QVERIFY2(out[6].filter(QString::number(kVasya) + '\t').size() == out[6].size(), qPrintable(dump(out)));
}

void TestModerationChat::acceptanceModes_data()
{
    QTest::addColumn<bool>("whiteListMode");
    QTest::addColumn<bool>("notify");
    QTest::addColumn<QStringList>("toMasha");
    const QStringList entered{line(kMasha, "Вы вошли в чат.")};
    QTest::newRow("black list, told") << false << true << QStringList{line(kMasha, "Вы находитесь в черном списке.")};
    QTest::newRow("black list, ignored") << false << false << QStringList();
    QTest::newRow("white list, told") << true << true << QStringList{line(kMasha, "Вам запрещено отправлять сообщения")};
    QTest::newRow("white list, silent") << true << false << QStringList();
}

void TestModerationChat::acceptanceModes()
{
    QFETCH(bool, whiteListMode);
    QFETCH(bool, notify);
    QFETCH(QStringList, toMasha);
    Options o;
    o.profile = {{Settings::BlackList, "800003\r\nне номер"}, {Settings::SendMsgBL, true}};
    o.processFromAll = !whiteListMode;
    o.blSendMsg = notify;
    o.notifyNotWhiteListed = notify;
    ChatFolder folder(o);
    // In the white list mode the black list does not count; Маша is on neither white list line.
    QVERIFY(mervok::store::writeTextLinesAtomic(folder.path("Resources/WhiteList.txt"), {"800001", "8000031", "800002"}));
    const auto out = chat(folder, {line(kMasha, "!вход"), line(kVasya, "!вход")});
    QVERIFY2(out.size() == 2, qPrintable(dump(out)));
    QCOMPARE(out[0], toMasha);
    QVERIFY2(out[1].contains(line(kVasya, "Вы вошли в чат.")), qPrintable(dump(out)));
}

void TestModerationChat::refusals_data()
{
    QTest::addColumn<quint32>("sender");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("reply");
    const QString no = "У Вас нет прав для выполнения этого действия";
    const QString noModer = "У Вас не прав для выполнения этого действия";
    const struct
    {
        const char *command;
        bool moderatorWording;
    } unrighted[] = {
        {"!статус 1", true},         {"!хстатус 1", true},       {"!текстхстатуса занят", true},
        {"!бан 2 флуд", true},       {"!разбан 2", true},        {"!молчание 2", true},
        {"!кик 2", true},            {"!рейтинг 2 5", true},     {"!сменитьник 2 Кто", false},
        {"!настройки", false},       {"!поинты 2 5", false},     {"!пригласить 2", false},
        {"!правобан 2 да", false},   {"!правоанекдоты 2 да", false}, {"!изменитьправила Всё можно", false},
        {"!следить 2", false},       {"!группа 2 1", false},
    };
    for (const auto &c : unrighted)
        QTest::addRow("no right: %s", c.command) << kMasha << QString(c.command)
                                                 << QStringList{line(kMasha, c.moderatorWording ? noModer : no)};
    const QString notFound = "Пользователь не найден.";
    const struct
    {
        const char *command;
        const char *reply;
    } unknown[] = {
        {"!бан 99 флуд", "Пользователь не найден."},
        {"!разбан 99", "Пользователь не найден."},
        {"!молчание 99", "Пользователь не найден."},
        {"!сменитьник 99 Кто", "Пользователь не найден."},
        {"!рейтинг 99 5", "Пользователь не найден."},
        {"!правокик 99 да", "Пользователь не найден."},
        {"!пригласить 99", "Пользователь не найден."},
        {"!поинты 99 5", "Пользователь не найден"},
        {"!следить 99", "Пользователь с таким ID не найден."},
        {"!группа 99 1", "Пользователь с таким ID не найден"},
        {"!кик 99", nullptr},
    };
    for (const auto &c : unknown)
        QTest::addRow("unknown user: %s", c.command)
            << kModer << QString(c.command) << (c.reply ? QStringList{line(kModer, c.reply)} : QStringList());
}

void TestModerationChat::refusals()
{
    QFETCH(quint32, sender);
    QFETCH(QString, command);
    QFETCH(QStringList, reply);
    ChatFolder folder;
    // Outside the chat the same command does nothing at all; inside it answers.
    const auto out = chat(folder, {line(sender, command), line(sender, "!вход"), line(sender, command),
                                   line(kVasya, "!вход"), line(kVasya, "проверка")});
    QVERIFY2(out.size() == 5, qPrintable(dump(out)));
    QCOMPARE(out[0], QStringList());
    QCOMPARE(out[2], reply);
    // Nobody was touched: Вася is neither banned, muted, renamed nor moved, and his line comes through.
    QCOMPARE(out[4], QStringList{line(sender, "Вася [2]: проверка")});
}

QTEST_GUILESS_MAIN(TestModerationChat)
#include "tst_moderationchat.moc"
