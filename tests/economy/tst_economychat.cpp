// The points economy through the real program: paid services, a shop and its items, the quiz
// with its timers on the fake clock, a wedding and a divorce, a birthday. The users' rows, the
// shop files and the quiz settings are written into the data folder before the program starts.

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "../support/testchat.h"
#include "bot/engine/engine.h"
#include "bot/engine/fakeclock.h"
#include "bot/store/columns.h"
#include "bot/store/rows.h"
#include "bot/store/textfile.h"

using mervok::store::Rooms;
using mervok::store::Users;

namespace {

constexpr quint32 kVasya = 800001, kMasha = 800002, kPetya = 800003;

struct EconomyFolder
{
    QTemporaryDir dir;

    // Vasya (man, may wed), Masha (woman), Petya (man); room 1 to chat in, room 2 for the quiz.
    EconomyFolder(const QList<mervok::store::Values> &extra = {})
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
            const char *sex;
            int points;
        } users[] = {{kVasya, 1, "Вася", "Мужской", 1200},
                     {kMasha, 2, "Маша", "Женский", 40},
                     {kPetya, 3, "Петя", "Мужской", 300}};
        for (const auto &u : users) {
            mervok::store::Values v = {{Users::ID, u.id},
                                       {Users::UIN, qlonglong(u.uin)},
                                       {Users::Nick, QString::fromUtf8(u.nick)},
                                       {Users::Room, -1},
                                       {Users::Group, QStringLiteral("Пользователи")},
                                       {Users::step, "nil"},
                                       {Users::lastmsg, "-"},
                                       {Users::MsgCount, 0},
                                       {Users::Ban, false},
                                       {Users::Mute, false},
                                       {Users::Sex, QString::fromUtf8(u.sex)},
                                       {Users::level, 1},
                                       {Users::Rate, 0},
                                       {Users::points, u.points},
                                       {Users::HideMode, false},
                                       {Users::OnlineTime, 0},
                                       {Users::Maritalstatus, 2},
                                       {Users::spouse, 0},
                                       {Users::canWedding, u.id == 1},
                                       {Users::BDate, QDate(1900, 1, 1)},
                                       {Users::BanReason, QStringLiteral("Не указана")}};
            for (const mervok::store::Values &more : extra) {
                if (more.isEmpty() || more.at(0).second.toUInt() != u.uin)
                    continue;
                for (qsizetype i = 1; i < more.size(); ++i) {
                    auto it = std::find_if(v.begin(), v.end(),
                                           [&](const auto &p) { return p.first.name() == more.at(i).first.name(); });
                    if (it != v.end())
                        it->second = more.at(i).second;
                }
            }
            engine.rows(mervok::store::TableId::Users).append(v);
        }
        // The new database has room 1 ("Общая"); room 2 is the quiz.
        for (int id : {2}) {
            engine.rows(mervok::store::TableId::Rooms)
                .append({{Rooms::ID, id},
                         {Rooms::roomName, id == 1 ? "Общая" : "Викторина"},
                         {Rooms::roomDiscreption, "-"},
                         {Rooms::maxpeoples, 0},
                         {Rooms::access, 0},
                         {Rooms::asvip, false},
                         {Rooms::enabled, true},
                         {Rooms::roompassword, "0"},
                         {Rooms::messages, "-"},
                         {Rooms::icon, 0},
                         {Rooms::StartMsg, "-"},
                         {Rooms::roomType, id == 1 ? 0 : 2},
                         {Rooms::feedbackUIN, 0},
                         {Rooms::feedbackSaveHistory, false}});
        }
        engine.shutdown();
    }

    void write(const QString &relative, const QStringList &lines)
    {
        QVERIFY(mervok::store::writeTextLinesAtomic(dir.filePath(relative), lines));
    }
    // Replaces keys of one Settings.ini section.
    void setIni(const QString &section, const QHash<QString, QString> &values)
    {
        QStringList lines = mervok::store::readTextLines(dir.filePath("Settings.ini"));
        QString current;
        for (QString &l : lines) {
            if (l.startsWith('['))
                current = l.mid(1, l.size() - 2);
            const QString key = l.section('=', 0, 0);
            if (current == section && values.contains(key))
                l = key + '=' + values.value(key);
        }
        write("Settings.ini", lines);
    }
    qlonglong value(quint32 uin, const mervok::store::Column &column)
    {
        mervok::engine::Engine engine(dir.path(), std::make_unique<mervok::engine::FakeClock>());
        QString why;
        if (!engine.start(&why))
            qFatal("%s", qPrintable(why));
        const qlonglong v =
            engine.rows(mervok::store::TableId::Users).value({Users::UIN, qlonglong(uin)}, column).toLongLong();
        engine.shutdown();
        return v;
    }
};

QString line(quint32 uin, const QString &text)
{
    return QString::number(uin) + '\t' + text;
}

QStringList run(EconomyFolder &folder, const QStringList &input)
{
    const mervok::tests::TestChatRun r =
        mervok::tests::runTestChat(folder.dir.path(), (input.join('\n') + '\n').toUtf8());
    if (r.exitCode != 0)
        qWarning("%s", qPrintable(r.err));
    QStringList out = r.out;
    out.removeAll(".");
    return out;
}

} // namespace

class TestEconomyChat : public QObject
{
    Q_OBJECT
private slots:
    void paidServices();
    void shopPurchaseAndItemUse();
    void quizRound();
    void weddingAndDivorce();
    void birthdayOncePerYear();
};

void TestEconomyChat::paidServices()
{
    EconomyFolder folder;
    const QStringList out = run(folder, {
                                            line(kVasya, "!вход"),
                                            line(kVasya, "1"),
                                            line(kMasha, "!вход"),
                                            line(kMasha, "1"),
                                            line(kVasya, "!магазин"),
                                            line(kVasya, "3"),
                                            line(kVasya, "да"),
                                            line(kVasya, "0"),
                                            line(kMasha, "!магазин"),
                                            line(kMasha, "3"),
                                            line(kMasha, "да"),
                                        });
    const QString joined = out.join('\n');
    QVERIFY2(out.contains(line(kVasya, "Вы действительно хотите приобрести услугу \"Приобретение VIP статуса\" за 200 "
                                       "поинтов?\\n\\n[Да] / [Нет]")),
             qPrintable(joined));
    QVERIFY(joined.contains(line(kVasya, "Услуга \"Приобретение VIP статуса\" приобретена.\\n\\n")));
    QVERIFY(out.contains(line(kMasha, "Недостаточно поинтов")));
    QCOMPARE(folder.value(kVasya, Users::points), 1000);
    QCOMPARE(folder.value(kVasya, Users::asvip), 1);
    QCOMPARE(folder.value(kMasha, Users::points), 40);
    QCOMPARE(folder.value(kMasha, Users::asvip), 0);
}

void TestEconomyChat::shopPurchaseAndItemUse()
{
    EconomyFolder folder;
    folder.write("Resources/Shops.txt", {"Оружейная=1|!оружейная"});
    folder.write("Services/Shops/Оружейная.txt", {"Пинок=1|100|1|KICK|Rate=1", "Меч=1|50|1|SIMPLE|Rate=1"});
    const QStringList out = run(folder, {
                                            line(kVasya, "!вход"),
                                            line(kVasya, "1"),
                                            line(kMasha, "!вход"),
                                            line(kMasha, "1"),
                                            line(kVasya, "!оружейная"),
                                            line(kVasya, "1"),
                                            line(kVasya, "!оружейная"),
                                            line(kVasya, "2"),
                                            line(kVasya, "0"),
                                            line(kVasya, "!покупки"),
                                            line(kVasya, "11 2"),
                                        });
    const QString joined = out.join('\n');
    QVERIFY2(out.contains(line(kVasya, "Вы купили \"Пинок\" за 100 поинтов")), qPrintable(joined));
    QVERIFY(out.contains(line(kVasya, "У вас уже есть предмет \"Пинок\" из этого магазина.")));
    QVERIFY(out.contains(line(kVasya, "Список ваших предметов:\\n * Оружейная\\n[11] Пинок\\n[0] Выйти")));
    QVERIFY(out.contains(line(kVasya, "Вы кикнули пользователя Маша [2]")));
    QVERIFY(out.contains(line(kMasha, "Вас кикнул модератор Вася [1]")));
    QCOMPARE(folder.value(kVasya, Users::points), 1100);
    QCOMPARE(mervok::store::readTextLines(folder.dir.filePath("Services/Shops/Оружейная.txt")).value(0),
             QString("Пинок=1|100|0|KICK|Rate=1"));
    QCOMPARE(mervok::store::readTextLines(folder.dir.filePath("Resources/Оружейная_Users.txt")),
             QStringList{"800001=Пинок"});
}

void TestEconomyChat::quizRound()
{
    EconomyFolder folder;
    folder.write("Resources/Quiz.txt", {"Столица Китая?//Пекин", "Столица России?//Москва", "Столица Франции?//Париж"});
    folder.setIni("Quiz", {{"Active", "1"}, {"TimeOut", "100"}, {"ShowCountWords", "0"}, {"ShowHints", "1"}});
    const QStringList out = run(folder, {
                                            line(kVasya, "!вход"),
                                            line(kVasya, "2"),
                                            line(kMasha, "!вход"),
                                            line(kMasha, "2"),
                                            "#advance 100",
                                            "#advance 30",
                                            line(kVasya, "пекин"),
                                            line(kMasha, "Пекин"),
                                            "#advance 100",
                                        });
    const QString joined = out.join('\n');
    QVERIFY2(out.contains(line(kMasha, "Столица Китая? (П****)\\nПоинты: 10")), qPrintable(joined));
    QVERIFY(out.contains(line(kVasya, "Пе***")));
    QVERIFY(out.contains(line(kVasya, "Пpaвильнo! Вы получаете 10 поинтов")));
    QVERIFY(out.contains(line(kMasha, "Пpaвильнo! 10 поинтов oтпpaвляютcя к Вася [1]")));
    QVERIFY(out.contains(line(kMasha, "Столица России? (М*****)\\nПоинты: 10")));
    // Nobody answers the second: the time-out asks the third.
    QVERIFY(out.contains(line(kVasya, "Моск**")));
    QCOMPARE(out.last(), line(kMasha, "Столица Франции? (П****)\\nПоинты: 10"));
    QCOMPARE(folder.value(kVasya, Users::points), 1210);
    QCOMPARE(folder.value(kMasha, Users::points), 40);
}

void TestEconomyChat::weddingAndDivorce()
{
    EconomyFolder folder;
    const QStringList out = run(folder, {
                                            line(kVasya, "!вход"),
                                            line(kVasya, "1"),
                                            line(kMasha, "!вход"),
                                            line(kMasha, "1"),
                                            line(kPetya, "!вход"),
                                            line(kPetya, "1"),
                                            line(kVasya, "!свадьба 2 3"),
                                            line(kMasha, "!Согласна"),
                                            line(kPetya, "ну"),
                                            line(kPetya, "!согласен"),
                                        });
    const QString joined = out.join('\n');
    QVERIFY2(out.contains(line(kVasya, "Церемония бракосочетания начата. Ждем ответа от сторон.")), qPrintable(joined));
    QVERIFY(out.contains(line(
        kPetya,
        "Согласны ли вы стать мужем Маша [2]\\n\\nДля согласия введите !согласен\\nДля отказа введите !несогласен")));
    QVERIFY(!joined.contains(line(kPetya, "ну")));
    for (quint32 uin : {kVasya, kMasha, kPetya})
        QVERIFY(out.contains(line(uin, "Маша [2] и Петя [3] теперь обручены. Поздравляем молодожен!")));
    QCOMPARE(folder.value(kMasha, Users::spouse), kPetya);
    QCOMPARE(folder.value(kPetya, Users::Maritalstatus), 1);
    QCOMPARE(folder.value(kVasya, Users::points), 200);
    QCOMPARE(folder.value(kPetya, Users::points), 100);
    const QStringList after = run(
        folder, {line(kVasya, "!вход"), line(kVasya, "1"), line(kVasya, "!развод 2 3"), line(kVasya, "!развод 2 3")});
    QVERIFY(after.contains(line(kVasya, "Маша [2] и Петя [3] разведены.")));
    QCOMPARE(after.last(), line(kVasya, "Маша [2] и Петя [3] не обручены."));
    QCOMPARE(folder.value(kMasha, Users::Maritalstatus), 0);
    QCOMPARE(folder.value(kPetya, Users::spouse), 0);
}

void TestEconomyChat::birthdayOncePerYear()
{
    // The fake clock starts on 1 January 2024.
    EconomyFolder folder({{{Users::UIN, qlonglong(kMasha)}, {Users::BDate, QDate(2000, 1, 1)}}});
    folder.write("Resources/Birthdays.txt", {"800002=01.01.2024"});
    const QStringList out = run(folder, {
                                            line(kVasya, "!вход"),
                                            line(kMasha, "!вход"),
                                            line(kMasha, "!выход"),
                                            line(kMasha, "!вход"),
                                        });
    QCOMPARE(out.filter("Поздравляем Вас с Днем Рождения!").size(), 1);
    QVERIFY2(out.filter(line(kMasha, "Поздравляем Вас с Днем Рождения! И дарим Вам 100 поинтов.\\n")).size() == 1,
             qPrintable(out.join('\n')));
    QCOMPARE(folder.value(kMasha, Users::points), 140);
    QCOMPARE(mervok::store::readTextLines(folder.dir.filePath("Resources/Birthdays.txt")),
             QStringList{"800002=01.01.2025"});
    // The next run, the same day: no second greeting.
    const QStringList again = run(folder, {line(kMasha, "!вход")});
    QVERIFY(again.filter("Поздравляем").isEmpty());
    QCOMPARE(folder.value(kMasha, Users::points), 140);
}

QTEST_GUILESS_MAIN(TestEconomyChat)
#include "tst_economychat.moc"
