// Anti-flood, the word filter and the length limit through the real program: users written into
// the data folder's database first, the settings into Settings.ini, then a scripted chat on the
// fake clock (it starts at 12:00:00).

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "bot/engine/configfile.h"
#include "bot/engine/engine.h"
#include "bot/engine/fakeclock.h"
#include "bot/store/columns.h"
#include "bot/store/rows.h"
#include "bot/store/settingsini.h"
#include "bot/store/settingskeys.h"
#include "bot/store/textfile.h"
#include "bot/users/userdirectory.h"
#include "support/testchat.h"

using mervok::store::Settings;
using mervok::store::Users;
namespace keys = mervok::store::ini::Settings;

namespace {

constexpr quint32 kVasya = 610001, kMasha = 610002;

using IniValues = QList<QPair<mervok::store::ini::Key, QString>>;

// Two users outside the chat, the profile's columns and the Settings.ini keys given.
struct ChatFolder
{
    QTemporaryDir dir;

    explicit ChatFolder(const mervok::store::Values &profile = {}, const IniValues &ini = {},
                        const QStringList &filter = {})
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
        } users[] = {{kVasya, 1, "Вася"}, {kMasha, 2, "Маша"}};
        for (const auto &u : users) {
            engine.rows(mervok::store::TableId::Users)
                .append({{Users::ID, u.id}, {Users::UIN, qlonglong(u.uin)}, {Users::Nick, QString::fromUtf8(u.nick)},
                         {Users::Room, -1}, {Users::Group, QStringLiteral("Пользователи")}, {Users::step, "nil"},
                         {Users::lastmsg, "-"}, {Users::MsgCount, 0}, {Users::Ban, false}, {Users::Mute, false},
                         {Users::level, 1}, {Users::Rate, 10}, {Users::points, 0}, {Users::HideMode, false},
                         {Users::OnlineTime, 0}, {Users::BanReason, QStringLiteral("Не указана")}});
        }
        for (const auto &[column, value] : profile) {
            for (const mervok::store::Column &c : Settings::all) {
                if (column.name() == QLatin1String(c.name))
                    engine.setProfileValue(c, value);
            }
        }
        for (const auto &[key, value] : ini)
            engine.configFile().settings().setValue(key, value);
        engine.shutdown();
        if (!filter.isEmpty())
            QVERIFY(mervok::store::writeTextLinesAtomic(dir.filePath("Resources/Filter.txt"), filter));
    }

    mervok::store::Row user(quint32 uin)
    {
        mervok::engine::Engine engine(dir.path(), std::make_unique<mervok::engine::FakeClock>());
        engine.start();
        const mervok::store::Row row = engine.users().row(uin);
        engine.shutdown();
        return row;
    }
    QString profileText(const mervok::store::Column &column)
    {
        mervok::engine::Engine engine(dir.path(), std::make_unique<mervok::engine::FakeClock>());
        engine.start();
        const QString text = engine.profileText(column);
        engine.shutdown();
        return text;
    }
    QStringList fileLines(const QString &name) { return mervok::store::readTextLines(dir.filePath(name)); }
};

QString line(quint32 uin, const QString &text)
{
    return QString::number(uin) + '\t' + text;
}

QStringList chat(const QString &dir, const QStringList &input)
{
    const mervok::tests::TestChatRun r = mervok::tests::runTestChat(dir, (input.join('\n') + '\n').toUtf8());
    if (r.exitCode != 0)
        QTest::qFail(qPrintable("the program failed: " + r.err), __FILE__, __LINE__);
    QStringList out = r.out;
    out.removeAll(".");
    return out;
}

// Both users enter (12:00:00); the stamps of "!вход" lie three seconds back by then.
const QStringList kEnter = {line(kMasha, "!вход"), line(kVasya, "!вход"), "#advance 3"};

const IniValues kAntiFloodOn = {{keys::AntiFloodSystem, "1"}};

} // namespace

class TestAntiFloodChat : public QObject
{
    Q_OBJECT
private slots:
    void floodRefusedThenAccepted();
    void punishments_data();
    void punishments();
    void filteredWordReplacedInRoom();
    void filterKickAndRating();
    void overLongLine_data();
    void overLongLine();
};

void TestAntiFloodChat::floodRefusedThenAccepted()
{
    ChatFolder folder({}, kAntiFloodOn);
    const QStringList out = chat(folder.dir.path(), kEnter + QStringList{
        line(kVasya, "раз"),                         // 12:00:03, accepted
        line(kVasya, "два"),                         // same second: flood
        "#advance 2", line(kVasya, "три"),           // 12:00:05, 2 s after: still flood
        "#advance 1", line(kVasya, "четыре"),        // 12:00:06, 3 s after: accepted
    });
    const QString all = out.join('\n');
    QVERIFY2(out.contains(line(kMasha, "Вася [1]: раз")), qPrintable(all));
    QVERIFY(out.contains(line(kMasha, "Вася [1]: четыре")));
    QVERIFY(!all.contains("два") && !all.contains("три"));
    QCOMPARE(out.count(line(kVasya, "Вы не можете отправлять сообщения так часто")), 2);
    // The stamps of the last accepted messages, in the order the senders first wrote.
    QCOMPARE(folder.fileLines("Resources/AntiFlood.txt"), (QStringList{"610002=12:00:00", "610001=12:00:06"}));
    // Only the accepted lines were counted.
    QCOMPARE(folder.user(kVasya).integer(Users::MsgCount), 2);
}

void TestAntiFloodChat::punishments_data()
{
    QTest::addColumn<QString>("ban");
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("warn");
    QTest::addColumn<QString>("blackList");
    QTest::addColumn<QString>("told");
    QTest::newRow("warning") << "0" << "7" << "1" << "0" << "Вы не можете отправлять сообщения так часто";
    QTest::newRow("silent") << "0" << "7" << "0" << "0" << "";
    QTest::newRow("permanent ban, no warning") << "1" << "0" << "1" << "0" << "Вы были навсегда забанены за флуд";
    QTest::newRow("ban for 7 days") << "1" << "7" << "1" << "0" << "Вы были забанены за флуд на 7 дней";
    QTest::newRow("black list") << "0" << "7" << "0" << "1" << "";
}

void TestAntiFloodChat::punishments()
{
    QFETCH(QString, ban);
    QFETCH(QString, days);
    QFETCH(QString, warn);
    QFETCH(QString, blackList);
    QFETCH(QString, told);
    ChatFolder folder({}, {{keys::AntiFloodSystem, "1"},
                           {keys::AntiFloodBan, ban},
                           {keys::AntiFloodBanTime, days},
                           {keys::SendAntiFloodMsg, warn},
                           {keys::AntiFloodAddToBL, blackList}});
    const QStringList out = chat(folder.dir.path(), kEnter + QStringList{
        line(kVasya, "раз"), line(kVasya, "два"), line(kVasya, "три"),
        "#advance 5", line(kVasya, "потом"),
    });
    const QString all = out.join('\n');
    QVERIFY2(!all.contains("два") && !all.contains("три"), qPrintable(all));
    const QStringList toVasya = out.filter(QRegularExpression("^610001\t"));
    const bool permanent = ban == "1" && days == "0";
    // After a ban, permanent or for days, the next message meets the ban before anti-flood.
    const int floods = ban == "1" ? 1 : 2;
    if (told.isEmpty())
        QVERIFY2(toVasya.filter("флуд").isEmpty() && toVasya.filter("так часто").isEmpty(), qPrintable(all));
    else
        QCOMPARE(toVasya.count(line(kVasya, told)), floods);

    QCOMPARE(folder.user(kVasya).boolean(Users::Ban), permanent);
    if (permanent) // the next message meets the ban
        QCOMPARE(toVasya.filter(QRegularExpression("^610001\tВы заблокированы в этом чате\\.")).size(), 2);
    else if (ban == "0" && blackList == "0")
        QVERIFY(out.contains(line(kMasha, "Вася [1]: потом")));
    // A ban for days and the black list hold from the next message on.
    if (ban == "1" || blackList == "1")
        QVERIFY2(!out.contains(line(kMasha, "Вася [1]: потом")), qPrintable(all));
    const QStringList tempBans = folder.fileLines("Resources/TempBanList.dat");
    if (ban == "1" && days == "7")
        QCOMPARE(tempBans, QStringList{"610001|08.01.2024|Флуд|[AntiFlood System]"});
    else
        QVERIFY(tempBans.isEmpty());
    // Once on the list, however many floods.
    QCOMPARE(mervok::store::splitLines(folder.profileText(Settings::BlackList)),
             blackList == "1" ? QStringList{"610001"} : QStringList{});
}

void TestAntiFloodChat::filteredWordReplacedInRoom()
{
    ChatFolder folder({{Settings::WordFilter, true}, {Settings::FilterReplace, true},
                       {Settings::FilterReplaceText, "[дурак]"}},
                      {}, {"дурак", "плохое слово"});
    const QStringList out = chat(folder.dir.path(), kEnter + QStringList{
        line(kVasya, "Ты Дурак, дурачок и ПЛОХОЕ СЛОВО"), line(kVasya, "всё хорошо"),
    });
    QVERIFY2(out.contains(line(kMasha, "Вася [1]: Ты [дурак], дурачок и [дурак]")), qPrintable(out.join('\n')));
    QVERIFY(out.contains(line(kMasha, "Вася [1]: всё хорошо")));
    // No kick or rating change was asked for.
    QCOMPARE(folder.user(kVasya).integer(Users::Rate), 10);
}

void TestAntiFloodChat::filterKickAndRating()
{
    ChatFolder folder({{Settings::WordFilter, true}, {Settings::FilterReplace, false}, {Settings::KickUserFilter, true},
                       {Settings::FilterChangeRate, true}, {Settings::FilterChangeRateValue, 3}},
                      {}, {"дурак"});
    const QStringList out = chat(folder.dir.path(), kEnter + QStringList{
        line(kVasya, "ну и порядок"), line(kVasya, "сам дурак"), line(kVasya, "ещё строка"),
    });
    const QString all = out.join('\n');
    QVERIFY2(out.contains(line(kMasha, "Вася [1]: ну и порядок")), qPrintable(all));
    QVERIFY(out.contains(line(kVasya, "Вы отключены от чата за нарушение правил.")));
    // Kicked to the lobby: neither the cleaned line nor the next one reaches the room.
    QVERIFY(!all.contains("Вася [1]: сам") && !all.contains("ещё строка"));
    const mervok::store::Row vasya = folder.user(kVasya);
    QCOMPARE(vasya.integer(Users::Rate), 7);
    // Out of the online list, so the next line found him outside the chat.
    QCOMPARE(vasya.integer(Users::Room), -1);
    QVERIFY(out.contains(line(kVasya, "Вы не в чате. Чтобы войти, отправьте !вход")));
}

void TestAntiFloodChat::overLongLine_data()
{
    QTest::addColumn<bool>("cut");
    QTest::newRow("cut") << true;
    QTest::newRow("refused") << false;
}

void TestAntiFloodChat::overLongLine()
{
    QFETCH(bool, cut);
    ChatFolder folder({{Settings::MaxLengthMsg, 10}, {Settings::SetLengthMsg, cut}});
    const QStringList out = chat(folder.dir.path(), kEnter + QStringList{
        line(kVasya, "ровно10сим"), line(kVasya, "одиннадцать"),
    });
    const QString all = out.join('\n');
    QVERIFY2(out.contains(line(kMasha, "Вася [1]: ровно10сим")), qPrintable(all));
    if (cut) {
        QVERIFY2(out.contains(line(kMasha, "Вася [1]: одиннадцат")), qPrintable(all));
    } else {
        QVERIFY(out.contains(line(kVasya, "Максимальная длина сообщения равна 10 символов.")));
        QVERIFY(!all.contains("одиннадцат"));
    }
}

QTEST_GUILESS_MAIN(TestAntiFloodChat)
#include "tst_antifloodchat.moc"
