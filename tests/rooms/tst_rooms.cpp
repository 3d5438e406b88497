#include <QtTest>

#include "roomsfixture.h"

#include "bot/engine/fileoptions.h"
#include "bot/store/columns.h"

using mervok::store::Rooms;
using mervok::store::Settings;
using mervok::store::Users;
using mervok::rooms::SendMode;

namespace {
constexpr quint32 kVasya = 500001, kMasha = 500002, kPetya = 500003, kOwner = 500009;
}

class TestRooms : public QObject
{
    Q_OBJECT
private slots:
    void enteringWithOneRoomPutsTheUserInIt();
    void enteringWithSeveralRoomsAsksForTheRoom();
    void refusals_data();
    void refusals();
    void passwordStep();
    void movesUseTheSexForms_data();
    void movesUseTheSexForms();
    void hiddenEntryIsNotAnnounced();
    void atOnceReachesTheRoomOnly();
    void accumulationSendsTheBlock();
    void intervalSendsToEveryOneOnline();
    void feedbackRoomGoesToItsUinAndHistory();
    void autoKickWarnsThenKicks();
    void autoKickWaitsWhileNobodyIsLoggedIn();
    void exitNotices();
    void createRoomRefusals_data();
    void createRoomRefusals();
    void createAndEditRoom();
    void deleteRoomRefusals();
    void roomCardMenu();
    void onlineListTellsOfChanges();
    void consoleShowsTheLine_data();
    void consoleShowsTheLine();
    void roomsKeptOverRestart();
    void optionsAndListsSurviveRestart();
};

void TestRooms::enteringWithOneRoomPutsTheUserInIt()
{
    RoomsFixture f;
    f.addUser(kMasha, 2, "Маша", 1);
    f.addUser(kVasya, 1, "Вася");
    f.say(kVasya, "!вход");
    const auto sent = f.take();
    const QStringList toVasya = RoomsFixture::to(sent, kVasya);
    QVERIFY2(!toVasya.isEmpty(), "no reply");
    QVERIFY(toVasya.first().contains("Выберите комнату:\r\n1. Общая [1]\r\nДля входа введите только номер комнаты.\r\n"));
    QCOMPARE(toVasya.last(), QString("Вы вошли в чат."));
    QCOMPARE(RoomsFixture::to(sent, kMasha), QStringList{"В комнату зашел Вася [1]"});
    QCOMPARE(f.roomOf(kVasya), 1);
    QVERIFY(f.engine->isInOnlineList(kVasya));

    // The next line is relayed at once.
    f.say(kVasya, "всем привет");
    QCOMPARE(RoomsFixture::to(f.take(), kMasha), QStringList{"Вася [1]: всем привет"});
}

void TestRooms::enteringWithSeveralRoomsAsksForTheRoom()
{
    RoomsFixture f;
    f.addRoom(2, "Вторая", {{Rooms::StartMsg, "Тут тихо"}});
    f.addUser(kMasha, 2, "Маша", 2);
    f.addUser(kVasya, 1, "Вася");
    f.say(kVasya, "!вход");
    auto sent = f.take();
    QVERIFY(RoomsFixture::to(sent, kVasya).value(0).contains("1. Общая [0]\r\n2. Вторая [1]\r\n"));
    QVERIFY(RoomsFixture::to(sent, kMasha).isEmpty());
    QCOMPARE(f.stepOf(kVasya), QString("enterroom"));
    QCOMPARE(f.roomOf(kVasya), -1);

    f.say(kVasya, " 2 ");
    sent = f.take();
    QCOMPARE(RoomsFixture::to(sent, kVasya), QStringList{"Вы вошли в комнату «Вторая»\nТут тихо"});
    QCOMPARE(RoomsFixture::to(sent, kMasha), QStringList{"В комнату зашел Вася [1]"});
    QCOMPARE(f.roomOf(kVasya), 2);
    QCOMPARE(f.stepOf(kVasya), QString("nil"));
    QVERIFY(f.engine->isInOnlineList(kVasya));
}

void TestRooms::refusals_data()
{
    QTest::addColumn<QString>("room");
    QTest::addColumn<QString>("reply");
    QTest::newRow("missing") << "7" << "Комната не найдена";
    QTest::newRow("not a number") << "два" << "Комната не найдена";
    QTest::newRow("closed") << "2" << "Данная комната недоступна";
    QTest::newRow("level") << "3" << "Для входа в эту комнату Вам необходимо иметь уровень 5 или выше";
    QTest::newRow("vip") << "4" << "Для входа в эту комнату Вам необходимо иметь VIP статус.";
    QTest::newRow("full") << "5" << "Превышен лимит пользователей в комнате.";
    QTest::newRow("password") << "6" << "Введите пароль комнаты:";
}

void TestRooms::refusals()
{
    QFETCH(QString, room);
    QFETCH(QString, reply);
    RoomsFixture f;
    f.addRoom(2, "Закрытая", {{Rooms::enabled, false}});
    f.addRoom(3, "Старшая", {{Rooms::access, 5}});
    f.addRoom(4, "VIP", {{Rooms::asvip, true}});
    f.addRoom(5, "Тесная", {{Rooms::maxpeoples, 2}});
    f.addRoom(6, "Тайная", {{Rooms::roompassword, "сезам"}});
    f.addUser(kMasha, 2, "Маша", 5);
    f.addUser(kPetya, 3, "Петя", 5);
    f.addUser(kVasya, 1, "Вася", 1);
    f.take();
    f.say(kVasya, "!комната " + room);
    const auto sent = f.take();
    QCOMPARE(RoomsFixture::to(sent, kVasya), QStringList{reply});
    QCOMPARE(f.roomOf(kVasya), 1);
    QCOMPARE(RoomsFixture::to(sent, kMasha), QStringList{});
}

void TestRooms::passwordStep()
{
    RoomsFixture f;
    f.addRoom(6, "Тайная", {{Rooms::roompassword, "Сезам"}, {Rooms::StartMsg, "Привет, свои"}});
    f.addUser(kMasha, 2, "Маша", 6);
    f.addUser(kVasya, 1, "Вася", 1);
    f.say(kVasya, "!комната 6");
    QCOMPARE(f.stepOf(kVasya), QString("roompsw6"));
    for (const char *wrong : {"сезам", "Сезам "}) {
        f.take();
        f.say(kVasya, wrong);
        QCOMPARE(RoomsFixture::to(f.take(), kVasya), QStringList{"Неверный пароль. Для отмены отправьте слово \"отмена\""});
        QCOMPARE(f.stepOf(kVasya), QString("roompsw6"));
    }
    f.say(kVasya, "Сезам");
    auto sent = f.take();
    QCOMPARE(RoomsFixture::to(sent, kVasya), QStringList{"Вы вошли в комнату «Тайная»\nПривет, свои"});
    QCOMPARE(RoomsFixture::to(sent, kMasha), QStringList{"В комнату зашел Вася [1]"});
    QCOMPARE(f.roomOf(kVasya), 6);
    // He stays in the chat: the next line reaches the room.
    f.say(kVasya, "я тут");
    QCOMPARE(RoomsFixture::to(f.take(), kMasha), QStringList{"Вася [1]: я тут"});

    // "Отмена" in any letter case leaves the chat.
    f.say(kVasya, "!комната 6");
    f.say(kVasya, "ОТМЕНА");
    QCOMPARE(f.roomOf(kVasya), -1);
    QCOMPARE(f.stepOf(kVasya), QString("nil"));
}

void TestRooms::movesUseTheSexForms_data()
{
    QTest::addColumn<QString>("sex");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("entered");
    QTest::newRow("female") << "Женский" << "Вася [1] перешла в комнату «Вторая»" << "В комнату зашла Вася [1]";
    QTest::newRow("male") << "Мужской" << "Вася [1] перешел в комнату «Вторая»" << "В комнату зашел Вася [1]";
    QTest::newRow("not given") << "Не указан" << "Вася [1] перешел в комнату «Вторая»" << "В комнату зашел Вася [1]";
}

void TestRooms::movesUseTheSexForms()
{
    QFETCH(QString, sex);
    QFETCH(QString, left);
    QFETCH(QString, entered);
    RoomsFixture f;
    f.addRoom(2, "Вторая");
    f.addUser(kMasha, 2, "Маша", 1);
    f.addUser(kPetya, 3, "Петя", 2);
    f.addUser(kVasya, 1, "Вася", 1, {{Users::Sex, sex}});
    f.say(kVasya, "!комната 2");
    const auto sent = f.take();
    QCOMPARE(RoomsFixture::to(sent, kMasha), QStringList{left});
    QCOMPARE(RoomsFixture::to(sent, kPetya), QStringList{entered});
    QCOMPARE(RoomsFixture::to(sent, kVasya), QStringList{"Вы вошли в комнату «Вторая»"});
    QCOMPARE(f.users().value({Users::UIN, qlonglong(kVasya)}, Users::lastRoom).toInt(), 1);
    // NotifyRoom adapts a text written in either form to the subject.
    QCOMPARE(mervok::rooms::RoomService::adaptToSex("В комнату зашел X", sex), entered.replace("Вася [1]", "X"));
}

void TestRooms::hiddenEntryIsNotAnnounced()
{
    RoomsFixture f;
    f.addRoom(2, "Вторая");
    f.addUser(kMasha, 2, "Маша", 1);
    f.addUser(kPetya, 3, "Петя", 2);
    f.addUser(kVasya, 1, "Вася", -1, {{Users::canHideMode, true}});
    f.say(kVasya, "!невидимка");
    QVERIFY(RoomsFixture::to(f.take(), kVasya).value(0).contains("[Режим \"Невидимка\"]"));
    f.say(kVasya, "1");
    f.say(kVasya, "!комната 2");
    const auto sent = f.take();
    QCOMPARE(RoomsFixture::to(sent, kMasha), QStringList{});
    QCOMPARE(RoomsFixture::to(sent, kPetya), QStringList{});
    QCOMPARE(f.roomOf(kVasya), 2);
    // Hidden users are left out of the room counts.
    QCOMPARE(f.rooms().countRoomUsers(2), 1);
}

void TestRooms::atOnceReachesTheRoomOnly()
{
    RoomsFixture f;
    f.addRoom(2, "Вторая");
    f.addUser(kMasha, 2, "Маша", 1);
    f.addUser(kPetya, 3, "Петя", 2);
    f.addUser(kVasya, 1, "Вася", 1);
    f.say(kVasya, "привет, %3");
    const auto sent = f.take();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(RoomsFixture::to(sent, kMasha), QStringList{"Вася [1]: привет, %3"});

    // The ID of a user turns into his nick when the profile asks for it, and each name format
    // of the profile shows the sender its own way.
    QVERIFY(f.engine->setProfileValue(Settings::ReplaceIDtoNickinMsg, true));
    QVERIFY(f.engine->setProfileValue(Settings::UserNameFormatChat, 2));
    f.say(kVasya, "привет, %3");
    QCOMPARE(RoomsFixture::to(f.take(), kMasha), QStringList{"Вася (500001): привет, Петя [3]"});
    QVERIFY(f.engine->setProfileValue(Settings::UserNameFormatChat, 0));
    f.say(kVasya, "ещё");
    QCOMPARE(RoomsFixture::to(f.take(), kMasha), QStringList{"500001: ещё"});

    // The ignore symbol keeps a line out of the chat.
    f.rooms().options().useIgnoreMsgSymbol = true;
    f.say(kVasya, "!не для всех");
    QCOMPARE(RoomsFixture::to(f.take(), kMasha), QStringList{});
}

void TestRooms::accumulationSendsTheBlock()
{
    RoomsFixture f;
    f.rooms().options().sendMode = SendMode::Accumulation;
    f.rooms().options().spinEdit1 = 3;
    f.addUser(kMasha, 2, "Маша", 1);
    f.addUser(kVasya, 1, "Вася", 1);
    f.say(kVasya, "раз");
    f.say(kMasha, "два");
    QCOMPARE(f.take(), (QList<QPair<quint32, QString>>{}));
    QCOMPARE(f.roomRows().value({Rooms::ID, 1}, Rooms::messages).toString(), QString("Вася [1]: раз\r\nМаша [2]: два"));
    f.say(kVasya, "три");
    const QString block = "Вася [1]: раз\r\nМаша [2]: два\r\nВася [1]: три";
    const auto sent = f.take();
    QCOMPARE(RoomsFixture::to(sent, kMasha), QStringList{block});
    QCOMPARE(RoomsFixture::to(sent, kVasya), QStringList{block});
    QCOMPARE(f.roomRows().value({Rooms::ID, 1}, Rooms::messages).toString(), QString("-"));
}

void TestRooms::intervalSendsToEveryOneOnline()
{
    RoomsFixture f;
    f.rooms().options().sendMode = SendMode::Interval;
    f.rooms().options().spinEdit1 = 5;
    f.rooms().updateTimers();
    f.addRoom(2, "Вторая");
    f.addUser(kMasha, 2, "Маша", 2);
    f.addUser(kVasya, 1, "Вася", 1);
    f.say(kVasya, "раз");
    f.say(kVasya, "два");
    QCOMPARE(f.take(), (QList<QPair<quint32, QString>>{}));
    f.clock->advance(5000);
    const QString text = "Вася [1]: раз\r\nВася [1]: два\r\n";
    const auto sent = f.take();
    QCOMPARE(RoomsFixture::to(sent, kVasya), QStringList{text});
    QCOMPARE(RoomsFixture::to(sent, kMasha), QStringList{text});
    QVERIFY(f.rooms().pendingLines().isEmpty());
    f.clock->advance(5000);
    QCOMPARE(f.take(), (QList<QPair<quint32, QString>>{}));
    // Another mode stops the timer.
    f.rooms().options().sendMode = SendMode::AtOnce;
    f.rooms().updateTimers();
    f.say(kVasya, "три");
    QCOMPARE(RoomsFixture::to(f.take(), kMasha), QStringList{});
}

void TestRooms::feedbackRoomGoesToItsUinAndHistory()
{
    RoomsFixture f;
    f.addRoom(2, "Отзывы", {{Rooms::roomType, 1}, {Rooms::feedbackUIN, qlonglong(kOwner)}, {Rooms::feedbackSaveHistory, true}});
    f.addUser(kMasha, 2, "Маша", 2);
    f.addUser(kVasya, 1, "Вася", 2);
    f.clock->advance(3600 * 1000);
    f.say(kVasya, "спасибо за чат");
    const auto sent = f.take();
    QCOMPARE(sent, (QList<QPair<quint32, QString>>{{kOwner, "Вася [1]: спасибо за чат"}}));
    QFile history(f.dir.filePath("History/500009_feedback.txt"));
    QVERIFY(history.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(history.readAll()), "[" + f.engine->clock().timeText() + "] Вася [1]: спасибо за чат\n");
}

void TestRooms::autoKickWarnsThenKicks()
{
    RoomsFixture f;
    QVERIFY(f.engine->setProfileValue(Settings::AutoKickDeActive, true));
    QVERIFY(f.engine->setProfileValue(Settings::AutoKickMin, 3));
    f.rooms().options().autoKickNotify = true;
    f.rooms().options().autoKickNotifyMsg = "Скоро отключим";
    f.rooms().updateTimers();
    f.addUser(kMasha, 2, "Маша", 1);
    f.addUser(kVasya, 1, "Вася", 1);
    f.take();
    f.clock->advance(60 * 1000); // 1 and 1
    f.say(kMasha, "я тут");      // Маша active again
    f.take();
    f.clock->advance(60 * 1000); // Вася 2, Маша 2 -> Вася reaches 3 - 1 = 2: warned
    QCOMPARE(f.take(), (QList<QPair<quint32, QString>>{{kMasha, "Скоро отключим"}, {kVasya, "Скоро отключим"}}));
    f.say(kMasha, "и сейчас");
    f.take();
    f.clock->advance(60 * 1000); // Вася 3, Маша 2
    f.take();
    f.clock->advance(60 * 1000); // Вася kicked
    QCOMPARE(f.roomOf(kVasya), -1);
    QVERIFY(!f.engine->isInOnlineList(kVasya));
    QVERIFY(f.engine->isInOnlineList(kMasha));
    QCOMPARE(f.roomOf(kMasha), 1);
    for (const auto &[uin, text] : f.take())
        QVERIFY2(uin != kVasya || text == "Скоро отключим", qPrintable(text)); // no notice of the kick itself
}

void TestRooms::autoKickWaitsWhileNobodyIsLoggedIn()
{
    RoomsFixture f;
    QVERIFY(f.engine->setProfileValue(Settings::AutoKickDeActive, true));
    QVERIFY(f.engine->setProfileValue(Settings::AutoKickMin, 2));
    f.rooms().options().autoKickNotify = true;
    f.rooms().updateTimers();
    f.addUser(kVasya, 1, "Вася", 1);
    f.take();
    const auto idle = [&f] { return f.users().value({Users::UIN, qlonglong(kVasya)}, Users::OnlineTime).toInt(); };

    // An hour with every account logged off: nobody could have written, nobody is idle.
    f.transport.setLoggedIn(false);
    f.clock->advance(60 * 60 * 1000);
    QCOMPARE(idle(), 0);
    QCOMPARE(f.roomOf(kVasya), 1);
    QVERIFY(f.engine->isInOnlineList(kVasya));
    QVERIFY(f.take().isEmpty());

    // Logged in again, the minutes count from there: warned at 1, kicked at the third pass.
    f.transport.setLoggedIn(true);
    f.clock->advance(2 * 60 * 1000);
    QCOMPARE(idle(), 2);
    QVERIFY(!RoomsFixture::to(f.take(), kVasya).isEmpty());
    QCOMPARE(f.roomOf(kVasya), 1);
    f.clock->advance(60 * 1000);
    QCOMPARE(f.roomOf(kVasya), -1);
    QVERIFY(!f.engine->isInOnlineList(kVasya));
}

void TestRooms::exitNotices()
{
    RoomsFixture f;
    f.addRoom(2, "Вторая");
    f.addUser(kMasha, 2, "Маша", 1);
    f.addUser(kPetya, 3, "Петя", 2);
    f.addUser(kVasya, 1, "Вася", 1);
    f.say(kVasya, "!выход");
    auto sent = f.take();
    QCOMPARE(RoomsFixture::to(sent, kVasya), QStringList{"Вы вышли из чата."});
    QCOMPARE(RoomsFixture::to(sent, kMasha), QStringList{"Пользователь Вася [1] покинул чат."});
    QCOMPARE(RoomsFixture::to(sent, kPetya), QStringList{});
    QCOMPARE(f.roomOf(kVasya), -1);
    QVERIFY(!f.engine->isInOnlineList(kVasya));

    // Everybody hears of it with the room-only option off; a second exit gives nothing.
    f.rooms().options().sendRoomOnExit = false;
    f.say(kMasha, "!выход");
    sent = f.take();
    QCOMPARE(RoomsFixture::to(sent, kPetya), QStringList{"Пользователь Маша [2] покинул чат."});
    f.say(kMasha, "!выход");
    QCOMPARE(f.take(), (QList<QPair<quint32, QString>>{}));
}

void TestRooms::createRoomRefusals_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("right");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("reply");
    QTest::newRow("no name") << "!создатькомнату " << true << 500 << 0 << "Не указано название комнаты";
    QTest::newRow("exists") << "!создатькомнату Общая" << true << 500 << 0 << "Данная комната уже существует";
    QTest::newRow("no right") << "!создатькомнату Новая" << false << 500 << 0 << "У Вас нет прав для выполнения этого действия";
    QTest::newRow("limit") << "!создатькомнату Новая" << true << 500 << 1
                           << "На количество комнат установлен лимит. Создание невозможно.";
    QTest::newRow("points") << "!создатькомнату Новая" << true << 99 << 0 << "Недостаточно поинтов. Необходимо: 100";
}

void TestRooms::createRoomRefusals()
{
    QFETCH(QString, command);
    QFETCH(bool, right);
    QFETCH(int, points);
    QFETCH(int, limit);
    QFETCH(QString, reply);
    RoomsFixture f;
    QVERIFY(f.engine->setProfileValue(Settings::LimitRooms, limit));
    f.addUser(kVasya, 1, "Вася", 1, {{Users::canCreateRoom, right}, {Users::points, points}});
    f.take();
    f.say(kVasya, command);
    QCOMPARE(RoomsFixture::to(f.take(), kVasya), QStringList{reply});
    QCOMPARE(f.roomRows().count(), 1);
    QCOMPARE(f.users().value({Users::UIN, qlonglong(kVasya)}, Users::points).toInt(), points);
}

void TestRooms::createAndEditRoom()
{
    RoomsFixture f;
    QVERIFY(f.engine->setProfileValue(Settings::NoSymbolsOnRoomName, true));
    f.rooms().options().forbiddenNameParts = {"xxx"};
    f.addUser(kVasya, 1, "Вася", 1, {{Users::canCreateRoom, true}, {Users::canEditRoom, true}, {Users::points, 150}});
    f.take();
    f.say(kVasya, "!создатькомнату Нxxxовая");
    QString reply = RoomsFixture::to(f.take(), kVasya).value(0);
    QVERIFY2(reply.startsWith("Комната успешно создана. Снято 100 поинтов.\n\nВыберите свойство комнаты для изменения:"), qPrintable(reply));
    QCOMPARE(f.roomRows().value({Rooms::ID, 2}, Rooms::roomName).toString(), QString("Новая"));
    QCOMPARE(f.roomRows().value({Rooms::ID, 2}, Rooms::authorroom).toString(), QString::number(kVasya));
    QCOMPARE(f.users().value({Users::UIN, qlonglong(kVasya)}, Users::points).toInt(), 50);
    QCOMPARE(f.stepOf(kVasya), QString("editroom2"));

    // Change the name, a toggle, a number column refused as text, and the ID.
    f.say(kVasya, "2");
    QVERIFY(RoomsFixture::to(f.take(), kVasya).value(0).startsWith("Текущее название: Новая\nВведите новое название. \n[-1] Отмена"));
    f.say(kVasya, "Беседка");
    QVERIFY(RoomsFixture::to(f.take(), kVasya).value(0).startsWith("Информация о комнате изменена.\n\n"));
    QCOMPARE(f.roomRows().value({Rooms::ID, 2}, Rooms::roomName).toString(), QString("Беседка"));
    f.say(kVasya, "8");
    QVERIFY(RoomsFixture::to(f.take(), kVasya).value(0).startsWith("Комната теперь недоступна для пользователей\n\n"));
    QCOMPARE(f.roomRows().value({Rooms::ID, 2}, Rooms::enabled).toBool(), false);
    f.say(kVasya, "9");
    f.take();
    // Text for a number column fails the message (recorded as a processing failure); nothing changes.
    f.say(kVasya, "много");
    QCOMPARE(RoomsFixture::to(f.take(), kVasya), QStringList{});
    QCOMPARE(f.stepOf(kVasya), QString("edit_room_maxpeoples_2"));
    f.say(kVasya, "-1");
    f.take();
    f.say(kVasya, "1");
    f.take();
    f.say(kVasya, "1");
    QCOMPARE(RoomsFixture::to(f.take(), kVasya), QStringList{"Комната с таким ID уже существует, выберите другой."});
    f.say(kVasya, "7");
    QVERIFY(RoomsFixture::to(f.take(), kVasya).value(0).startsWith("ID комнаты изменен.\n\n"));
    QCOMPARE(f.stepOf(kVasya), QString("editroom7"));
    f.say(kVasya, "0");
    QCOMPARE(RoomsFixture::to(f.take(), kVasya), QStringList{"Вы вышли из редактирования комнаты"});
    QCOMPARE(f.roomRows().value({Rooms::ID, 7}, Rooms::roomName).toString(), QString("Беседка"));
}

void TestRooms::deleteRoomRefusals()
{
    RoomsFixture f;
    f.addRoom(2, "Вторая");
    f.addUser(kMasha, 2, "Маша", 2);
    f.addUser(kVasya, 1, "Вася", 1);
    f.take();
    f.say(kVasya, "!удалитькомнату 9");
    QCOMPARE(RoomsFixture::to(f.take(), kVasya), QStringList{"Комната не найдена"});
    f.say(kVasya, "!удалитькомнату 2");
    QCOMPARE(RoomsFixture::to(f.take(), kVasya), QStringList{"У Вас нет прав для выполнения этого действия"});
    QVERIFY(f.users().update({Users::UIN, qlonglong(kVasya)}, {{Users::canDeleteRoom, true}}));
    f.say(kVasya, "!удалитькомнату 2");
    QCOMPARE(RoomsFixture::to(f.take(), kVasya), QStringList{"Комната успешно удалена."});
    QVERIFY(!f.roomRows().exists(mervok::store::Condition::equals(Rooms::ID, 2)));
    // Her room number stays; her lines go nowhere.
    QCOMPARE(f.roomOf(kMasha), 2);
    f.say(kMasha, "алло");
    QCOMPARE(RoomsFixture::to(f.take(), kVasya), QStringList{});
}

void TestRooms::roomCardMenu()
{
    RoomsFixture f;
    QVERIFY(f.engine->setProfileValue(Settings::CustomRoomInfo, "%rname% (%rid%) %ronline% %rmax% %rpass%"));
    f.addUser(kVasya, 1, "Вася", 1, {{Users::canEditRoom, true}, {Users::canDeleteRoom, true}});
    f.take();
    f.say(kVasya, "!окомнате");
    QCOMPARE(RoomsFixture::to(f.take(), kVasya), QStringList{"Общая (1) 1 100 Да\n\n[1] Редактировать [2] Удалить"});
    QCOMPARE(f.stepOf(kVasya), QString("preeditroom1"));
    f.say(kVasya, "1");
    QVERIFY(RoomsFixture::to(f.take(), kVasya).value(0).startsWith("Выберите свойство комнаты для изменения:"));
    f.say(kVasya, "0");
    f.say(kVasya, "!окомнате 44");
    QCOMPARE(RoomsFixture::to(f.take(), kVasya).last(), QString("Информация о комнате не доступна."));

    // The room choice of the editing command.
    f.say(kVasya, "!названиекомнаты");
    QCOMPARE(RoomsFixture::to(f.take(), kVasya),
             QStringList{"1. Общая [1]\n[0] Выйти из редактирования\nВыберите комнату для редактирования."});
    f.say(kVasya, "5");
    QCOMPARE(RoomsFixture::to(f.take(), kVasya), QStringList{"Такой комнаты не существует."});
    f.say(kVasya, "0");
    QCOMPARE(RoomsFixture::to(f.take(), kVasya), QStringList{"Вы вышли из редактирования комнаты"});
}

void TestRooms::onlineListTellsOfChanges()
{
    RoomsFixture f;
    f.addRoom(2, "Вторая");
    f.addUser(kVasya, 1, "Вася");
    QSignalSpy changed(f.engine.get(), &mervok::engine::Engine::onlineListChanged);
    f.say(kVasya, "!вход");
    f.say(kVasya, "2");
    QVERIFY(changed.count() >= 1);
    const int before = int(changed.count());
    f.say(kVasya, "!выход");
    QCOMPARE(changed.count(), before + 1);

    // The row picture: the room's icon through the console's room-icon list.
    QVERIFY(f.roomRows().update({Rooms::ID, 2}, {{Rooms::icon, 1}}));
    QCOMPARE(f.rooms().roomPicture(2), 1);
    f.rooms().options().roomIcons = {5, 9};
    QCOMPARE(f.rooms().roomPicture(2), 9);
    QVERIFY(f.roomRows().update({Rooms::ID, 2}, {{Rooms::icon, 7}}));
    QCOMPARE(f.rooms().roomPicture(2), 67);
    QCOMPARE(f.rooms().roomPicture(0), 67);
    QCOMPARE(f.rooms().roomPicture(44), 67);
}

void TestRooms::consoleShowsTheLine_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("console");
    QTest::newRow("UIN") << 0 << "500001> a <b>" << "<a href=\"u500001\">500001</a>&gt; a &lt;b&gt;";
    QTest::newRow("UIN [ID]") << 1 << "500001 [1]> a <b>" << "<a href=\"u500001\">500001</a> [1]&gt; a &lt;b&gt;";
    QTest::newRow("Ник [ID]") << 2 << "Вася [1]> a <b>" << "<a href=\"u500001\">Вася</a> [1]&gt; a &lt;b&gt;";
    QTest::newRow("Комната - Ник [ID]") << 3 << "Общая - Вася [1]> a <b>"
                                        << "<a href=\"p500001\"><img src=\"idx:44\"></a> Общая - <a href=\"u500001\">Вася</a> [1]&gt; a &lt;b&gt;";
}

void TestRooms::consoleShowsTheLine()
{
    QFETCH(int, form);
    QFETCH(QString, status);
    QFETCH(QString, console);
    RoomsFixture f;
    f.rooms().options().displayForm = mervok::rooms::DisplayForm(form);
    f.addUser(kVasya, 1, "Вася", 1);
    QSignalSpy bar(&f.rooms(), &mervok::rooms::RoomService::statusBarText);
    QSignalSpy chat(f.engine.get(), &mervok::engine::Engine::chatLine);
    f.say(kVasya, "a <b>");
    QCOMPARE(bar.value(0).value(0).toString(), status);
    // The sender's text never becomes mark-up of the console.
    QCOMPARE(chat.value(0).value(0).toString(), console);
}

void TestRooms::roomsKeptOverRestart()
{
    RoomsFixture f;
    f.addRoom(2, "Вторая");
    f.addUser(kVasya, 1, "Вася", 2);
    f.addUser(kMasha, 2, "Маша", 2);
    f.engine->fileOptions().saveLastUserRoom = true;
    f.restart();
    QCOMPARE(f.roomOf(kVasya), 2);
    QVERIFY(f.engine->isInOnlineList(kVasya));
    f.say(kVasya, "снова тут");
    QCOMPARE(RoomsFixture::to(f.take(), kMasha), QStringList{"Вася [1]: снова тут"});

    // With the option off everybody starts outside.
    f.engine->fileOptions().saveLastUserRoom = false;
    f.restart();
    QCOMPARE(f.roomOf(kVasya), -1);
    QVERIFY(f.engine->onlineList().isEmpty());
}

void TestRooms::optionsAndListsSurviveRestart()
{
    using mervok::rooms::DisplayForm;
    using mervok::rooms::RoomListForm;
    RoomsFixture f;
    f.addRoom(2, "Вторая", {{Rooms::icon, 1}});
    // A first start has the designed values and no list.
    const mervok::rooms::RoomOptions designed;
    QCOMPARE(int(f.rooms().options().sendMode), int(designed.sendMode));
    QCOMPARE(f.rooms().options().exitNotice, designed.exitNotice);
    QVERIFY(f.rooms().options().forbiddenNameParts.isEmpty());

    mervok::rooms::RoomOptions &o = f.rooms().options();
    o.sendMode = SendMode::Accumulation;
    o.spinEdit1 = 7;
    o.displayForm = DisplayForm::UinId;
    o.timeStartMsgOnEnter = false;
    o.eveningMsg = "Вечер добрый";
    o.enterByIdOnly = false;
    o.sendRoomOnExit = false;
    o.exitNotice = "<user> ушел";
    o.countWithoutHidden = false;
    o.roomListForm = RoomListForm::IdName;
    o.visibleRoomActions = false;
    o.useIgnoreMsgSymbol = true;
    o.ignoreMsgSymbol = "#";
    o.forbiddenNameParts = {"www.", " ", "мат"};
    o.roomIcons = {5, 9, 0};
    f.restart();

    const mervok::rooms::RoomOptions &r = f.rooms().options();
    QCOMPARE(int(r.sendMode), int(SendMode::Accumulation));
    QCOMPARE(r.spinEdit1, 7);
    QCOMPARE(int(r.displayForm), int(DisplayForm::UinId));
    QCOMPARE(r.timeStartMsgOnEnter, false);
    QCOMPARE(r.eveningMsg, QString("Вечер добрый"));
    QCOMPARE(r.morningMsg, designed.morningMsg);
    QCOMPARE(r.enterByIdOnly, false);
    QCOMPARE(r.sendRoomOnExit, false);
    QCOMPARE(r.exitNotice, QString("<user> ушел"));
    QCOMPARE(r.countWithoutHidden, false);
    QCOMPARE(int(r.roomListForm), int(RoomListForm::IdName));
    QCOMPARE(r.visibleRoomActions, false);
    QCOMPARE(r.useIgnoreMsgSymbol, true);
    QCOMPARE(r.ignoreMsgSymbol, QString("#"));
    QCOMPARE(r.forbiddenNameParts, (QStringList{"www.", " ", "мат"}));
    QCOMPARE(r.roomIcons, (QList<int>{5, 9, 0}));
    QVERIFY(QFile::exists(f.dir.filePath("Resources/" + mervok::rooms::RoomService::forbiddenNamesFileName())));
    QVERIFY(QFile::exists(f.dir.filePath("Resources/" + mervok::rooms::RoomService::roomIconsFileName())));
    // What was read back is what the bot works with.
    QCOMPARE(f.rooms().roomPicture(2), 9);

    // Emptied lists stay empty.
    f.rooms().options().forbiddenNameParts.clear();
    f.rooms().options().roomIcons.clear();
    f.restart();
    QVERIFY(f.rooms().options().forbiddenNameParts.isEmpty());
    QVERIFY(f.rooms().options().roomIcons.isEmpty());
    QCOMPARE(f.rooms().roomPicture(2), 1);
}

QTEST_GUILESS_MAIN(TestRooms)
#include "tst_rooms.moc"
