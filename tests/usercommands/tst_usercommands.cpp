// The users' own commands through the real pipeline: the cards and their actions, points
// transfer, nicknames, profile editing, deletion, search and the lists.

#include <QRandomGenerator>
#include <QtTest>

#include "bot/prices/prices.h"
#include "bot/rooms/roomservice.h"
#include "bot/store/listfiles.h"
#include "bot/store/listviewfile.h"
#include "usercommandsfixture.h"

using mervok::store::Settings;
using mervok::store::Users;
using mervok::store::Values;

namespace {
constexpr quint32 kVasya = 500001, kMasha = 500002, kPetya = 500003;
}

class TestUserCommands : public QObject
{
    Q_OBJECT
private slots:
    void ownCard_data();
    void ownCard();
    void otherCard_data();
    void otherCard();
    void roomCard_data();
    void roomCard();
    void cardMenuAndActions();
    void cardActionsNeedRights();
    void sendPoints_data();
    void sendPoints();
    void transfersNeverMakeOrLosePoints();
    void renameNick_data();
    void renameNick();
    void renameNickDone();
    void editingDialog();
    void editingValues_data();
    void editingValues();
    void editingBirthDate();
    void oneLineEditing();
    void search_data();
    void search();
    void searchByCriterion();
    void deleteProfile();
    void complaintsAndInvitations();
    void lists();
    void dataCommands();
};

// --- Cards -------------------------------------------------------------------------------------

void TestUserCommands::ownCard_data()
{
    QTest::addColumn<Values>("row"); // empty: no Users row
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sent");
    const Values full = {{Users::username, "Вася"}, {Users::Sex, "Мужской"}, {Users::City, "Тверь"}, {Users::age, 30},
                         {Users::Maritalstatus, 1}, {Users::points, 75}, {Users::asvip, true}, {Users::Rate, 3},
                         {Users::level, 2}, {Users::url, "vasya.ru"}, {Users::Additional, "Я тут"},
                         {Users::MsgCount, 9}, {Users::RegDate, QDate(2024, 3, 5)}};
    QTest::newRow("profile fields") << full << "%nick% [%id%] %name% %surname% %sex% %city% %age% %site% %info%"
                                    << "Вася [4] Вася Не указано Мужской Тверь 30 vasya.ru Я тут";
    QTest::newRow("numbers and marks") << full << "%uin% %rate% %lvl% %msgcount% %points% %vip% %mstatus% %dreg%"
                                       << "700 3 2 9 75 *VIP* Женат 05.03.2024 00:00:00";
    QTest::newRow("profile and commands") << full << "%bot%: %reg% %enter% %ban% %group%"
                                          << "Chat Bot: !рег !вход Нет Пользователи";
    QTest::newRow("group symbol") << Values{{Users::Group, "Администраторы"}} << "%group%" << "@";
    QTest::newRow("unknown group") << Values{{Users::Group, "Нет такой"}} << "%group%" << "Пользователи";
    QTest::newRow("banned with reason") << Values{{Users::Ban, true}, {Users::BanReason, "флуд"}} << "%ban%"
                                        << "Да. Причина: флуд";
    QTest::newRow("gender, first only") << Values{{Users::Sex, "Женский"}} << "<gender:Он:Она> и <gender:он:она>"
                                        << "Она и <gender:он:она>";
    QTest::newRow("marital status of a woman") << Values{{Users::Sex, "Женский"}, {Users::Maritalstatus, 2}}
                                               << "%mstatus%" << "Не замужем";
    QTest::newRow("no marital rule") << Values{{Users::Sex, "Не указан"}, {Users::Maritalstatus, 1}} << "%mstatus%"
                                     << "%mstatus%";
    QTest::newRow("line breaks, own card only") << full << "а<br>б %user%" << "а\nб %user%";
    QTest::newRow("fallbacks") << Values{{Users::username, ""}, {Users::City, ""}, {Users::age, 0}, {Users::url, ""}}
                               << "%name%|%city%|%age%|%site%|%info%|%bdate%"
                               << "Не указано|Не указан|Не указан|нет|Информация отсутствует|";
    QTest::newRow("birth date, birthdays on") << Values{{Users::BDate, QDate(2000, 6, 1)}, {Users::age, 5}}
                                              << "%bdate% %age%" << "01.06.2000 %1";
    QTest::newRow("no row") << Values() << "%nick%|%sex%|%id%|%bot%" << "|Не указан||Chat Bot";
}

void TestUserCommands::ownCard()
{
    QFETCH(Values, row);
    QFETCH(QString, text);
    QFETCH(QString, sent);
    UserCommandsFixture f;
    if (!row.isEmpty())
        f.addUser(700, 4, "Вася", row, -1);
    sent.replace("%1", QString::number(f.clock->now().date().year() - 2000));
    f.sent.clear();
    f.engine->sendUserText(700, text);
    QCOMPARE(f.to(700), QStringList{sent});
}

void TestUserCommands::otherCard_data()
{
    QTest::addColumn<bool>("privateAccess");
    QTest::addColumn<quint32>("viewer");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("hidden") << false << kVasya << "%nick% %uin% %points%" << "Маша скрыт скрыто";
    QTest::newRow("private access") << true << kVasya << "%nick% %uin% %points%" << "Маша 500002 40";
    QTest::newRow("the other's name") << false << kVasya << "%user%<br>%sex%" << "Маша [2]\nЖенский";
    QTest::newRow("test user keeps mark-up") << false << quint32(1) << "%user%<br>" << "Маша [2]<br>";
}

void TestUserCommands::otherCard()
{
    QFETCH(bool, privateAccess);
    QFETCH(quint32, viewer);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    UserCommandsFixture f;
    f.addUser(kVasya, 1, "Вася", {{Users::canPrivateAccess, privateAccess}});
    f.addUser(kMasha, 2, "Маша", {{Users::Sex, "Женский"}, {Users::points, 40}});
    QCOMPARE(f.service().expandUserCard(viewer, kMasha, text), shown);
}

void TestUserCommands::roomCard_data()
{
    using mervok::store::Rooms;
    QTest::addColumn<Values>("room");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    const Values full = {{Rooms::ID, 5}, {Rooms::roomName, "Кухня"}, {Rooms::roomDiscreption, "про еду"},
                         {Rooms::datecreated, QDate(2025, 2, 3)}, {Rooms::authorroom, "Вася"},
                         {Rooms::moderator, "Маша"}, {Rooms::maxpeoples, 12}, {Rooms::asvip, true},
                         {Rooms::access, 3}, {Rooms::roompassword, "0"}};
    QTest::newRow("every placeholder") << full
                                       << "%rid%|%rname%|%rinfo%|%rdate%|%rauthor%|%rmoder%|%rmax%|%rvip%|%rlvl%|%rpass%|%ronline%"
                                       << "5|Кухня|про еду|03.02.2025|Вася|Маша|12|*VIP*|3|Да|1";
    QTest::newRow("fallbacks") << Values{{Rooms::ID, 5}, {Rooms::roomName, ""}, {Rooms::maxpeoples, 0},
                                         {Rooms::asvip, false}, {Rooms::access, 0}, {Rooms::roompassword, "сезам"}}
                               << "%rname%|%rmax%|%rvip%|%rlvl%|%rpass%" << "Без названия|-||0|Нет";
    QTest::newRow("no such room") << Values{{Rooms::ID, 6}} << "%rname%" << "";
}

void TestUserCommands::roomCard()
{
    QFETCH(Values, room);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    UserCommandsFixture f;
    QVERIFY(f.engine->rows(mervok::store::TableId::Rooms).append(room).isValid());
    f.addUser(kVasya, 1, "Вася", {}, 5);
    QCOMPARE(f.features.rooms->expandRoomCard(text, 5), shown);
}

// The card of another user, its actions, and a line that is no action going on to the room.
void TestUserCommands::cardMenuAndActions()
{
    UserCommandsFixture f;
    f.engine->setProfileValue(Settings::CustomOwnerAnketa, "Анкета %nick%");
    f.addUser(kVasya, 1, "Вася", {{Users::canViewOwnerProfile, true}, {Users::canBan, true}, {Users::canKick, true}});
    f.addUser(kMasha, 2, "Маша", {{Users::points, 10}});

    QCOMPARE(f.answer(kVasya, "!инфо 9"), QStringList{"Пользователь не найден."});
    QCOMPARE(f.step(kVasya), QString("nil"));
    QCOMPARE(f.answer(kVasya, "!инфо Маша"), QStringList{"Необходимо указать ID пользователя"});

    const QStringList card = f.answer(kVasya, "!инфо 2");
    QCOMPARE(card, QStringList{"Анкета Маша\n\n[1] Написать сообщение. [2] Передать поинты. [3] Добавить в черный список."
                               "\n[-1] Забанить. [-2] Кикнуть.  [-3] Добавить поинты. [-4] Добавить в черный список чата\n\n"});
    QCOMPARE(f.step(kVasya), QString("viewuser%1").arg(kMasha));

    // Not an action: the step ends and the line is an ordinary chat line.
    f.sent.clear();
    f.say(kVasya, "hello");
    QCOMPARE(f.step(kVasya), QString("nil"));
    QVERIFY2(f.to(kMasha).filter("hello").size() == 1, qPrintable(f.to(kMasha).join('|')));

    // Points: a bad amount keeps the step, a good one moves them.
    f.say(kVasya, "!инфо 2");
    QCOMPARE(f.answer(kVasya, "2"), QStringList{"Укажите кол-во поинтов"});
    QCOMPARE(f.answer(kVasya, "ноль"), QStringList{"Вы не указали какое кол-во поинтов добавить пользователю."});
    QCOMPARE(f.step(kVasya), QString("sendpoints%1").arg(kMasha));
    QCOMPARE(f.answer(kVasya, "15"), QStringList{"Поинты пользователю Маша [2] переведены."});
    QCOMPARE(f.to(kMasha), QStringList{"Вася [1] отправил Вам 15 поинтов."});
    QCOMPARE(f.points(kVasya), 85);
    QCOMPARE(f.points(kMasha), 25);
    QCOMPARE(f.step(kVasya), QString("nil"));

    // The steps other features continue.
    f.say(kVasya, "!инфо 2");
    QCOMPARE(f.answer(kVasya, "1"), QStringList{"Введите текст сообщения"});
    QCOMPARE(f.step(kVasya), QString("pm%1").arg(kMasha));
    f.engine->users().setStep(kVasya, "nil");
    f.say(kVasya, "!инфо 2");
    QCOMPARE(f.answer(kVasya, "-1"), QStringList{"Укажите причину"});
    QCOMPARE(f.step(kVasya), QString("banuser1%1").arg(kMasha));

    f.engine->users().setStep(kVasya, "nil");
    f.say(kVasya, "!инфо 2");
    QCOMPARE(f.answer(kVasya, "-4"), QStringList{"Пользователь добавлен в черный список бота."});
    QCOMPARE(f.engine->profileText(Settings::BlackList), QString::number(kMasha));
}

void TestUserCommands::cardActionsNeedRights()
{
    UserCommandsFixture f;
    f.addUser(kVasya, 1, "Вася", {{Users::canViewOwnerProfile, true}});
    f.addUser(kMasha, 2, "Маша");
    f.service().options().userCardActions = false;
    const QStringList card = f.answer(kVasya, "!инфо 2");
    QCOMPARE(card.size(), 1);
    QVERIFY(!card.first().contains("[-1]")); // no ban without the right
    QVERIFY(!card.first().contains("[1] Написать"));
    QVERIFY(card.first().contains("[-3] Добавить поинты."));
    for (const char *action : {"-1", "-3", "-4"}) {
        QCOMPARE(f.answer(kVasya, action), QStringList{"У Вас нет прав для выполнения этого действия"});
        QCOMPARE(f.step(kVasya), QString("viewuser%1").arg(kMasha));
    }
    QVERIFY(f.engine->profileText(Settings::BlackList).isEmpty());
}

// --- Points ------------------------------------------------------------------------------------

void TestUserCommands::sendPoints_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<qlonglong>("vasya");
    QTest::addColumn<qlonglong>("masha");
    QTest::newRow("done") << "!перевод 2 30" << "Поинты пользователю Маша [2] переведены." << 70LL << 70LL;
    QTest::newRow("all of them") << "!перевод 2 100" << "Поинты пользователю Маша [2] переведены." << 0LL << 140LL;
    QTest::newRow("too few") << "!перевод 2 101" << "Недостаточно поинтов." << 100LL << 40LL;
    QTest::newRow("no parameter") << "!перевод" << "Укажите ID и кол-во поинтов" << 100LL << 40LL;
    QTest::newRow("no number") << "!перевод Маша 5" << "Укажите ID и кол-во поинтов" << 100LL << 40LL;
    QTest::newRow("zero") << "!перевод 2 0" << "Укажите кол-во поинтов" << 100LL << 40LL;
    QTest::newRow("negative") << "!перевод 2 -5" << "Укажите кол-во поинтов" << 100LL << 40LL;
    QTest::newRow("no amount") << "!перевод 2" << "Укажите кол-во поинтов" << 100LL << 40LL;
    QTest::newRow("no such user") << "!перевод 9 5" << "Пользователь не найден" << 100LL << 40LL;
    QTest::newRow("to oneself") << "!перевод 1 60" << "Поинты пользователю Вася [1] переведены." << 100LL << 40LL;
    QTest::newRow("beyond the column") << "!перевод 2 99999999999" << "Укажите кол-во поинтов" << 100LL << 40LL;
}

void TestUserCommands::sendPoints()
{
    QFETCH(QString, command);
    QFETCH(QString, reply);
    QFETCH(qlonglong, vasya);
    QFETCH(qlonglong, masha);
    UserCommandsFixture f;
    f.addUser(kVasya, 1, "Вася");
    f.addUser(kMasha, 2, "Маша", {{Users::points, 40}});
    const QStringList replies = f.answer(kVasya, command);
    QCOMPARE(replies.value(replies.size() - 1), reply);
    // Only a transfer to oneself tells the sender twice: he is its target too.
    QCOMPARE(replies.size(), command == "!перевод 1 60" ? 2 : 1);
    QCOMPARE(f.points(kVasya), vasya);
    QCOMPARE(f.points(kMasha), masha);
}

// Many transfers between four users (to oneself too, some too large, one target near the column's
// limit): the sum of all points never changes.
void TestUserCommands::transfersNeverMakeOrLosePoints()
{
    UserCommandsFixture f;
    const quint32 uins[] = {kVasya, kMasha, kPetya, 500004};
    const qlonglong start[] = {500, 20, 0, std::numeric_limits<qint32>::max() - 100};
    for (int i = 0; i < 4; ++i)
        f.addUser(uins[i], i + 1, QString("u%1").arg(i), {{Users::points, start[i]}});
    auto sum = [&] {
        qlonglong s = 0;
        for (quint32 u : uins)
            s += f.points(u);
        return s;
    };
    const qlonglong total = sum();
    QRandomGenerator random(20261225);
    for (int i = 0; i < 400; ++i) {
        const quint32 from = uins[random.bounded(4)];
        const quint32 to = uins[random.bounded(4)];
        const qint64 amount = random.bounded(1, 300);
        const qlonglong before = f.points(from);
        const QString reply = f.service().transferPoints(to, amount, from, false);
        if (from == to || !reply.endsWith("переведены."))
            QCOMPARE(f.points(from), before);
        QVERIFY(f.points(from) >= 0);
        QCOMPARE(sum(), total);
    }
    // A target at the limit takes nothing, and the sender keeps his points.
    QVERIFY(f.users().update({Users::UIN, qlonglong(kPetya)}, {{Users::points, std::numeric_limits<qint32>::max()}}));
    QVERIFY(f.users().update({Users::UIN, qlonglong(kVasya)}, {{Users::points, 10}}));
    QVERIFY(!f.service().transferPoints(kPetya, 5, kVasya, false).endsWith("переведены."));
    QCOMPARE(f.points(kVasya), 10);
    QCOMPARE(f.points(kPetya), qlonglong(std::numeric_limits<qint32>::max()));
}

// --- Nicknames ---------------------------------------------------------------------------------

void TestUserCommands::renameNick_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<qlonglong>("points");
    QTest::addColumn<QStringList>("replies");
    QTest::newRow("not enough points") << "!ник Василий" << 29LL << QStringList{"Недостаточно поинтов. Необходимо: 30"};
    QTest::newRow("empty") << "!ник" << 100LL << QStringList{"Ник не должен быть пустым"};
    QTest::newRow("taken") << "!ник маша" << 100LL << QStringList{"Данный ник уже занят."};
    QTest::newRow("too long") << "!ник " + QString(21, 'x') << 100LL
                              << QStringList{"Длина ника должна быть от 2 до 20 символов."};
    QTest::newRow("too short") << "!ник x" << 100LL << QStringList{"Длина ника должна быть от 2 до 20 символов."};
    QTest::newRow("forbidden") << "!ник Админ" << 100LL << QStringList{"Этот ник запрещен."};
    QTest::newRow("nothing left after the symbols") << "!ник **" << 100LL << QStringList{"Ник не должен быть пустым"};
}

void TestUserCommands::renameNick()
{
    QFETCH(QString, command);
    QFETCH(qlonglong, points);
    QFETCH(QStringList, replies);
    UserCommandsFixture f;
    f.engine->consoleOptions().refuseDuplicateNicks = true;
    f.engine->setProfileValue(Settings::AbortNicknames, "Админ\r\nБот");
    f.engine->setProfileValue(Settings::IgnoreSymbols, "*");
    f.addUser(kVasya, 1, "Вася", {{Users::points, points}});
    f.addUser(kMasha, 2, "Маша");
    QCOMPARE(f.answer(kVasya, command), replies);
    QCOMPARE(f.cell(kVasya, Users::Nick).toString(), QString("Вася"));
    QCOMPARE(f.points(kVasya), points);
    QCOMPARE(f.cell(kVasya, Users::nickhistory).toString(), QString("nil"));
}

void TestUserCommands::renameNickDone()
{
    UserCommandsFixture f;
    f.engine->setProfileValue(Settings::IgnoreSymbols, "*\r\n#");
    f.service().options().noCapitalsInNicks = true;
    f.addUser(kVasya, 1, "Вася");
    f.addUser(kMasha, 2, "Маша");
    f.addUser(kPetya, 3, "Петя", {}, 2); // another room
    QCOMPARE(f.answer(kVasya, "!ник *Ва#силий*"), QStringList{"Ваше имя изменено на \"василий\". Снято 30 поинтов."});
    QCOMPARE(f.to(kMasha), QStringList{"Вася [1] изменил имя на василий"});
    QVERIFY(f.to(kPetya).isEmpty());
    QCOMPARE(f.points(kVasya), 70);
    QCOMPARE(f.cell(kVasya, Users::Nick).toString(), QString("василий"));
    QVERIFY(mervok::prices::setPrice(*f.engine, mervok::prices::Price::ChangeNick, 0));
    QCOMPARE(f.answer(kVasya, "!ник Вэл"), QStringList{"Ваше имя изменено на \"вэл\""});
    QCOMPARE(f.points(kVasya), 70);
    QCOMPARE(f.cell(kVasya, Users::nickhistory).toString(), QString("василий, Вася"));
    QCOMPARE(f.answer(kMasha, "!историяников 1"), QStringList{"История ника пользователя вэл [1]:\nвасилий, Вася"});
    QCOMPARE(f.answer(kMasha, "!историяников 2"), QStringList{"Пользователь никогда не изменял свой ник"});
    QCOMPARE(f.answer(kMasha, "!историяников 7"), QStringList{"Пользователь не найден"});
    QCOMPARE(f.answer(kMasha, "!историяников"), QStringList{"Укажите ID пользователя"});
    QVERIFY(f.answer(kMasha, "!историяников один").isEmpty());
    QCOMPARE(f.errors.size(), 1);
    // Symbols stay for a user who may use them.
    QVERIFY(f.users().update({Users::UIN, qlonglong(kMasha)}, {{Users::canSymbolsOnNick, true}}));
    QCOMPARE(f.answer(kMasha, "!ник *маша*"), QStringList{"Ваше имя изменено на \"*маша*\""});
    // A moderator's rename: no price, both told.
    QVERIFY(mervok::prices::setPrice(*f.engine, mervok::prices::Price::ChangeNick, 30));
    f.sent.clear();
    QCOMPARE(f.service().changeNick(kPetya, "Пётр", false, kVasya, false), QString("Вы сменили ник пользователю пётр [3]"));
    QCOMPARE(f.to(kPetya), QStringList{"Ваше имя изменили на \"пётр\""});
    QCOMPARE(f.points(kPetya), 100);
}

// --- Profile editing ---------------------------------------------------------------------------

void TestUserCommands::editingDialog()
{
    UserCommandsFixture f;
    f.engine->hooks().birthdayServiceOn.reset();
    f.engine->hooks().birthdayServiceOn.set("test", [] { return false; });
    f.addUser(kVasya, 1, "Вася", {{Users::City, "Тверь"}});
    const QString menu = "Отправьте номер редактируемой информации:\n[1] Ник\n[2] Имя\n[3] Фамилия\n[4] Возраст\n[5] Пол\n"
                         "[6] Город\n[7] Сайт\n[8] О себе\n[0] Выйти из редактирования";
    QCOMPARE(f.answer(kVasya, "!редактировать"), QStringList{menu});
    QCOMPARE(f.answer(kVasya, "девять"), QStringList{"Не указан номер"});
    QCOMPARE(f.answer(kVasya, "6"),
             QStringList{"Текущее состояние:\nТверь\n[1] Изменить. [2] Дополнить. [3] Очистить. [0] Вернуться."});
    QCOMPARE(f.answer(kVasya, "2"), QStringList{"Дополните информацию. [0] - Вернуться назад."});
    QCOMPARE(f.answer(kVasya, "-Центр"), QStringList{"Информация дополнена.\n\n" + menu});
    QCOMPARE(f.cell(kVasya, Users::City).toString(), QString("Тверь-Центр"));
    QCOMPARE(f.step(kVasya), QString("editinfo"));
    f.say(kVasya, "6");
    QCOMPARE(f.answer(kVasya, "3"), QStringList{"Информация о городе удалена.\n\n" + menu});
    QCOMPARE(f.cell(kVasya, Users::City).toString(), QString("-"));
    f.say(kVasya, "1");
    QCOMPARE(f.answer(kVasya, "3"), QStringList{"Ник не должен быть пустым.\n\n" + menu});
    f.say(kVasya, "1");
    f.say(kVasya, "1");
    QCOMPARE(f.answer(kVasya, "Василий"), QStringList{"Ваше имя изменено на \"Василий\". Снято 30 поинтов.\n\n" + menu});
    QCOMPARE(f.step(kVasya), QString("editinfo"));
    f.say(kVasya, "5");
    QCOMPARE(f.answer(kVasya, "9"), QStringList{"Не указан номер"});
    QCOMPARE(f.answer(kVasya, "0"), QStringList{menu});
    QCOMPARE(f.answer(kVasya, "0"), QStringList{"Вы вышли из редактирования анкеты."});
    QCOMPARE(f.step(kVasya), QString("nil"));
}

void TestUserCommands::editingValues_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("reply"); // the first line
    QTest::addColumn<QString>("stored");
    QTest::newRow("age") << 4 << "25" << "Информация изменена." << "25";
    QTest::newRow("age, no number") << 4 << "двадцать" << "Недопустимое значение" << "30";
    QTest::newRow("age zero") << 4 << "0" << "Вы вышли" << "30"; // 0 goes back to the menu
    QTest::newRow("age, negative") << 4 << "-3" << "Недопустимое значение" << "30";
    QTest::newRow("sex") << 5 << "Ж" << "Информация изменена." << "Женский";
    QTest::newRow("sex, bad") << 5 << "жен" << "Укажите правильно пол \"м\" или \"ж\"" << "Мужской";
    QTest::newRow("dash") << 2 << "-" << "Недопустимое значение" << "Василий";
    QTest::newRow("empty") << 2 << " " << "Сообщение не должно быть пустым" << "Василий";
    QTest::newRow("name") << 2 << "Вас'ilий; DROP" << "Информация изменена." << "Вас'ilий; DROP";
}

void TestUserCommands::editingValues()
{
    QFETCH(int, field);
    QFETCH(QString, value);
    QFETCH(QString, reply);
    QFETCH(QString, stored);
    UserCommandsFixture f;
    f.engine->hooks().birthdayServiceOn.reset();
    f.engine->hooks().birthdayServiceOn.set("test", [] { return false; });
    f.addUser(kVasya, 1, "Вася", {{Users::age, 30}, {Users::username, "Василий"}});
    f.say(kVasya, "!редактировать");
    f.say(kVasya, QString::number(field));
    f.say(kVasya, "1");
    const QStringList replies = f.answer(kVasya, value);
    QCOMPARE(replies.size(), 1);
    if (reply == "Вы вышли") {
        QVERIFY(replies.first().startsWith("Отправьте номер"));
        QCOMPARE(f.step(kVasya), QString("editinfo"));
    } else {
        QCOMPARE(replies.first().section('\n', 0, 0), reply);
        // A value refused keeps the step waiting for another.
        QCOMPARE(f.step(kVasya), reply.startsWith("Информация") ? QString("editinfo") : QString("changeuserdata%1").arg(field));
    }
    const mervok::store::Column columns[] = {Users::Nick, Users::username, Users::usersurname, Users::age, Users::Sex};
    QCOMPARE(f.cell(kVasya, columns[field - 1]).toString(), stored);
}

// While the birthdays service is on, field 4 is the birth date, and the service hears of it.
void TestUserCommands::editingBirthDate()
{
    UserCommandsFixture f;
    QList<QPair<quint32, QDate>> told;
    f.engine->hooks().birthdayServiceOn.reset();
    f.engine->hooks().birthdayServiceOn.set("test", [] { return true; });
    f.engine->hooks().setNextBirthday.reset();
    f.engine->hooks().setNextBirthday.set("test", [&told](quint32 uin, const QDate &d) { told.append({uin, d}); });
    f.addUser(kVasya, 1, "Вася", {{Users::BDate, QDate(1990, 5, 4)}, {Users::age, 7}});
    QVERIFY(f.answer(kVasya, "!редактировать").value(0).contains("[4] Дата рождения\n"));
    const int age = f.clock->now().date().year() - 1990;
    QCOMPARE(f.answer(kVasya, "4"),
             QStringList{QString("Текущее состояние:\n04.05.1990\n%1\n[1] Изменить. [0] Вернуться.").arg(age)});
    QVERIFY(f.answer(kVasya, "3").isEmpty()); // the birth date is not cleared here
    QCOMPARE(f.cell(kVasya, Users::BDate).toDate(), QDate(1990, 5, 4));
    f.say(kVasya, "1");
    QCOMPARE(f.answer(kVasya, "31.02.1990"), QStringList{"Правильный формат даты - ДД.ММ.ГГГГ"});
    QCOMPARE(f.step(kVasya), QString("changeuserdata4"));
    QVERIFY(told.isEmpty());
    QVERIFY(f.answer(kVasya, "01.06.2000").value(0).startsWith("Информация изменена."));
    QCOMPARE(f.cell(kVasya, Users::BDate).toDate(), QDate(2000, 6, 1));
    QCOMPARE(told, (QList<QPair<quint32, QDate>>{{kVasya, QDate(2000, 6, 1)}}));
    QCOMPARE(f.cell(kVasya, Users::age).toInt(), 7);
}

void TestUserCommands::oneLineEditing()
{
    UserCommandsFixture f;
    f.service().options().stepEditing = false;
    f.addUser(kVasya, 1, "Вася", {{Users::Sex, "Мужской"}});
    QCOMPARE(f.answer(kVasya, "!редактировать"),
             QStringList{"Для изменения анкеты отправьте !редактировать Город*возраст*пол*Информация о себе\n"
                         "Пример: !редактировать Москва*20*м*Я меломан :)"});
    QCOMPARE(f.answer(kVasya, "!редактировать Москва*20*Ж*Я меломан * и не только"), QStringList{"Анкета изменена."});
    QCOMPARE(f.cell(kVasya, Users::City).toString(), QString("Москва"));
    QCOMPARE(f.cell(kVasya, Users::age).toInt(), 20);
    QCOMPARE(f.cell(kVasya, Users::Sex).toString(), QString("Женский"));
    QCOMPARE(f.cell(kVasya, Users::Additional).toString(), QString("Я меломан * и не только"));
    QVERIFY(f.answer(kVasya, "!редактировать Тверь*много").isEmpty());
    QCOMPARE(f.errors, QStringList{"Не удалось отредактировать информацию пользователя"});
    QCOMPARE(f.cell(kVasya, Users::City).toString(), QString("Москва"));
    // The own card's hint names the one-line form.
    f.engine->setProfileValue(Settings::CustomAnketa, "%nick%");
    QVERIFY(f.answer(kVasya, "!анкета").value(0).endsWith("Пример: !редактировать Москва*20*м*Я меломан :)"));
    QVERIFY(f.answer(kVasya, "!анкета 2").isEmpty());
}

// --- Search ------------------------------------------------------------------------------------

void TestUserCommands::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<QString>("reply");
    QTest::newRow("prefix, any case") << "вас" << false << false << "Вася [1]\nВасилиса [2]\nваська [3]";
    QTest::newRow("prefix, case kept") << "вас" << false << true << "васька [3]";
    QTest::newRow("whole word") << "вася" << true << false << "Вася [1]";
    QTest::newRow("percent is literal") << "%" << false << false << "%pro [4]";
    QTest::newRow("underscore is literal") << "a_" << false << false << "Не найдено ни одного пользователя";
    QTest::newRow("quote and SQL") << "' OR 1=1 --" << false << false << "Не найдено ни одного пользователя";
    QTest::newRow("empty") << "" << false << false << "Вы не ввели текст для поиска";
    QTest::newRow("five at most") << "x" << false << false << "x1 [5]\nx2 [6]\nx3 [7]\nx4 [8]\nx5 [9]";
}

void TestUserCommands::search()
{
    QFETCH(QString, text);
    QFETCH(bool, wholeWord);
    QFETCH(bool, caseSensitive);
    QFETCH(QString, reply);
    UserCommandsFixture f;
    f.service().options().searchWithCriterion = false;
    f.service().options().searchWholeWord = wholeWord;
    f.service().options().searchCaseSensitive = caseSensitive;
    const QStringList nicks = {"Вася", "Василиса", "васька", "%pro", "x1", "x2", "x3", "x4", "x5", "x6", "abc"};
    for (int i = 0; i < nicks.size(); ++i)
        f.addUser(kVasya + i, i + 1, nicks.at(i));
    QCOMPARE(f.answer(kVasya, ("!поиск " + text).trimmed()), QStringList{reply});
}

void TestUserCommands::searchByCriterion()
{
    UserCommandsFixture f;
    f.service().options().searchByAge = false;
    f.addUser(kVasya, 1, "Вася", {{Users::City, "Москва"}});
    f.addUser(kMasha, 2, "Маша", {{Users::City, "Подмосковье"}});
    f.addUser(kPetya, 3, "Петя", {{Users::City, "Тверь"}});
    QCOMPARE(f.answer(kVasya, "!поиск"), QStringList{"Выберите критерий для поиска:\n[1] - Ник\n[2] - Имя\n[3] - Фамилия\n"
                                                    "[4] - Город\n[0] - Выйти"});
    QCOMPARE(f.answer(kVasya, "город"), QStringList{"Неправильно указан критерий."});
    QCOMPARE(f.answer(kVasya, "5"), QStringList{"Поиск по этому критерию отключен."});
    QCOMPARE(f.answer(kVasya, "6"), QStringList{"Поиск доступен только по 5 критериям."});
    QCOMPARE(f.answer(kVasya, "4"), QStringList{"Поиск по городу:"});
    QCOMPARE(f.step(kVasya), QString("findusers_2city"));
    QCOMPARE(f.answer(kVasya, " "), QStringList{"Сообщение не может быть пустым."});
    QCOMPARE(f.answer(kVasya, "МОСК"), QStringList{"Москва - Вася [1]\nПодмосковье - Маша [2]"});
    QCOMPARE(f.step(kVasya), QString("nil"));
    f.say(kVasya, "!поиск");
    f.say(kVasya, "1");
    QCOMPARE(f.answer(kVasya, "%"), QStringList{"Не найдено ни одного пользователя"});
    f.say(kVasya, "!поиск");
    QCOMPARE(f.answer(kVasya, "0"), QStringList{"Вы вышли из поиска."});
    f.service().options().search = false;
    QCOMPARE(f.answer(kVasya, "!поиск"), QStringList{"Поиск пользователей недоступен"});
}

// --- Deletion, complaints, invitations, lists --------------------------------------------------

void TestUserCommands::deleteProfile()
{
    UserCommandsFixture f;
    f.addUser(kVasya, 1, "Вася", {{Users::canDeleteFromChat, true}});
    f.addUser(kMasha, 2, "Маша");
    QCOMPARE(f.answer(kMasha, "!удалиться"), QStringList{"У Вас нет прав для выполнения этого действия"});
    f.service().options().deleteProfile = false;
    QCOMPARE(f.answer(kMasha, "!удалиться"), QStringList{"Удаление своих анкет запрещено."});
    f.service().options().deleteProfile = true;
    QCOMPARE(f.answer(kVasya, "!удалиться"), QStringList{"Вы действительно хотите удалиться из этого чата? (да / нет)"});
    QCOMPARE(f.answer(kVasya, "может"), QStringList{"Отправьте \"да\" или \"нет\""});
    QCOMPARE(f.answer(kVasya, "Нет"), QStringList{"Спасибо, что передумали :)"});
    QCOMPARE(f.step(kVasya), QString("nil"));
    f.say(kVasya, "!удалиться");
    QCOMPARE(f.answer(kVasya, "ДА"), QStringList{"Вы были удалены из чата."});
    QVERIFY(!f.engine->users().exists(kVasya));
    QVERIFY(!f.engine->onlineList().contains(kVasya));
}

void TestUserCommands::complaintsAndInvitations()
{
    UserCommandsFixture f;
    f.addUser(kVasya, 1, "Вася");
    f.addUser(kMasha, 2, "Маша");
    QCOMPARE(f.answer(kVasya, "!жалоба"), QStringList{"Вы не указали текст жалобы"});
    QCOMPARE(f.answer(kVasya, "!жалоба Маша флудит"), QStringList{"Ваша жалоба сохранена"});
    QCOMPARE(f.service().complaints().size(), 1);
    QCOMPARE(f.service().complaints().first().text, QString("Маша флудит"));
    QVERIFY(f.engine->listFiles().saveListFiles());
    const auto rows = mervok::store::ListViewFile(2, false).read(f.engine->listFiles().pathOf("Compliants.dat"));
    QVERIFY(rows);
    QCOMPARE(rows->size(), 1);
    QCOMPARE(rows->first().cells.mid(1), (QStringList{QString::number(kVasya), "Маша флудит"}));
    QCOMPARE(rows->first().cells.first(), f.clock->dateText() + ' ' + f.clock->timeText());
    f.service().setComplaints({});
    QVERIFY(f.engine->listFiles().loadFile("Compliants.dat"));
    QCOMPARE(f.service().complaints().size(), 1);
    QCOMPARE(f.service().complaints().first().uin, kVasya);

    QCOMPARE(f.answer(kVasya, "!позвать"), QStringList{"Вы не указали UIN, на который будет выслано приглашение"});
    f.sent.clear();
    f.say(kVasya, QString("!позвать %1").arg(kMasha));
    QCOMPARE(f.to(kVasya), QStringList{"Пользователь с таким UINом уже зарегистрирован в чате."});
    QVERIFY(f.to(kMasha).isEmpty());
    f.sent.clear();
    f.say(kVasya, "!позвать 777777");
    QCOMPARE(f.to(kVasya), QStringList{"Приглашение отправлено."});
    QCOMPARE(f.to(777777), QStringList{"Пользователь Вася [1] (UIN: 500001) приглашает Вас в этот чат. Для справки "
                                       "отправьте \"!помощь\""});
    f.service().options().invitations = false;
    QCOMPARE(f.answer(kVasya, "!позвать 777778"), QStringList{"Отправка приглашений отключена."});
}

void TestUserCommands::lists()
{
    UserCommandsFixture f;
    f.addUser(kVasya, 1, "Вася", {{Users::MsgCount, 5}, {Users::Group, "Администраторы"}, {Users::canViewStat, true}});
    f.addUser(kMasha, 2, "Маша", {{Users::MsgCount, 12}});
    f.addUser(kPetya, 3, "Петя", {{Users::MsgCount, 0}}, -1);
    QCOMPARE(f.answer(kVasya, "!топ"), QStringList{"TOP активных пользователей:\nМаша [2] - 12 сообщений\nВася [1] - 5 сообщений"});
    f.service().options().topActiveMax = 1;
    QCOMPARE(f.answer(kVasya, "!топ"), QStringList{"TOP активных пользователей:\nМаша [2] - 12 сообщений"});
    QCOMPARE(f.answer(kVasya, "!админы"), QStringList{"Список администраторов пуст."});
    f.service().options().adminGroup = "Администраторы";
    QCOMPARE(f.answer(kVasya, "!админы"), QStringList{"Администраторы чата:\nВася [1]"});
    QCOMPARE(f.answer(kVasya, "!кто"), QStringList{"Пользователи онлайн:\nВася [1]\nМаша [2]"});
    f.service().options().onlineUsers = false;
    QCOMPARE(f.answer(kVasya, "!кто"), QStringList{"Данная команда недоступна."});
    QCOMPARE(f.answer(kVasya, "!онлайн").value(0).section('\n', 0, 0), QString("Сейчас в чате:"));
    QCOMPARE(f.answer(kVasya, "!бот"), QStringList{"Chat Bot\nОписание: Чат-бот\nРаботает на Mervok"});
    QCOMPARE(f.answer(kVasya, "!правила"), QStringList{"Заполните это поле правилами своего чата.\n\n"});
}

void TestUserCommands::dataCommands()
{
    UserCommandsFixture f;
    f.addUser(kVasya, 1, "Вася", {{Users::canEditUserInfo, true}});
    f.addUser(kMasha, 2, "Маша");
    QCOMPARE(f.answer(kVasya, "!город 2 Тверь"), QStringList{"Изменения сохранены."});
    QCOMPARE(f.cell(kMasha, Users::City).toString(), QString("Тверь"));
    QCOMPARE(f.answer(kVasya, "!пол 2 ж"), QStringList{"Изменения сохранены."});
    QCOMPARE(f.cell(kMasha, Users::Sex).toString(), QString("Женский"));
    QCOMPARE(f.answer(kVasya, "!правосимволы 2 да"), QStringList{"Изменения сохранены."});
    QVERIFY(f.cell(kMasha, Users::canSymbolsOnNick).toBool());
    QCOMPARE(f.answer(kVasya, "!возраст 9 20"), QStringList{"Пользователь не найден."});
    QVERIFY(f.answer(kVasya, "!возраст 2 много").isEmpty());
    QCOMPARE(f.errors, QStringList{"Не удалось отредактировать пользователя (age)"});
    QVERIFY(f.answer(kVasya, "!возраст").isEmpty());
    QCOMPARE(f.answer(kMasha, "!город 1 Орёл"), QStringList{"У Вас нет прав для выполнения этого действия"});
}

QTEST_GUILESS_MAIN(TestUserCommands)
#include "tst_usercommands.moc"
