// The moderators' commands and the ban lists on a started engine with every feature wired, a fake
// clock and the test transport: what each command changes in the rows and files, and the texts.

#include <QtTest>

#include "../rooms/roomsfixture.h"

#include "bot/diagnostics/diagnosticsservice.h"
#include "bot/diagnostics/errorlist.h"
#include "bot/engine/eventlog.h"
#include "bot/engine/stepmachine.h"
#include "bot/moderation/moderationservice.h"
#include "bot/store/columns.h"
#include "bot/store/textfile.h"

using mervok::moderation::BanLists;
using mervok::moderation::ModerationService;
using mervok::store::Settings;
using mervok::store::Users;

namespace {

constexpr quint32 kModer = 700001, kVasya = 700002, kMasha = 700003, kPetya = 700004;

struct Fixture : RoomsFixture
{
    Fixture()
    {
        addUser(kModer, 1, "Модер", 1,
                {{Users::canBan, true},
                 {Users::canKick, true},
                 {Users::canEditUserInfo, true},
                 {Users::canWatchUsers, true},
                 {Users::canChangeStatusICQ, true},
                 {Users::canEditRules, true}});
        addUser(kVasya, 2, "Вася", 1);
        addUser(kMasha, 3, "Маша", 1, {{Users::Sex, QStringLiteral("Женский")}});
        addUser(kPetya, 4, "Петя", 1);
        take();
    }
    ModerationService &moderation() { return *features.moderation; }
    BanLists &lists() { return features.moderation->lists(); }
    QVariant cell(quint32 uin, const mervok::store::Column &c)
    {
        return users().value({Users::UIN, qlonglong(uin)}, c);
    }
    QStringList errors() { return features.diagnostics->errorList().lines(); }
    // One command of the moderator and what came back to him.
    QStringList ask(const QString &text, quint32 from = kModer)
    {
        say(from, text);
        return to(take(), from);
    }
};

} // namespace

class TestModeration : public QObject
{
    Q_OBJECT
private slots:
    void temporaryBanEntries();
    void temporaryBanExpiresAfterItsDay_data();
    void temporaryBanExpiresAfterItsDay();
    void listsMatchWholeNumbersOnly();
    void personalBlackList();
    void banReasonAndMuteToggle();
    void threeKickForms();
    void moderatorKickOfSomeoneOffline();
    void userDataWriter_data();
    void userDataWriter();
    void pointsNeverOverflow();
    void cardStepsBanAndPoints();
    void watchIsReplacedAndCleared();
    void groupAndInvite();
    void statusRulesAndHelp();
    void questionsOfOtherFeatures();
};

void TestModeration::temporaryBanEntries()
{
    Fixture f;
    BanLists &l = f.lists();
    QCOMPARE(l.addTempBan(kVasya, "-", "-", "-", true), QString("Пользователь добавлен в бан-лист"));
    QCOMPARE(l.addTempBan(kVasya, "05.01.2024", "-", "-", true), QString("Пользователь уже в бан-листе"));
    QCOMPARE(l.tempBans().value(0).until, QString("-")); // announce changes nothing of an entry
    QCOMPARE(l.addTempBan(kVasya, "-", "флуд", "-", false), QString("UPDATE"));
    QCOMPARE(l.addTempBan(kVasya, "05.01.2024", "-", "700001", false), QString("UPDATE"));
    QCOMPARE(l.addTempBan(kMasha, "-", "мат|ругань\nещё", "[AntiFlood System]", false), QString());
    // Each "-" kept the field it had; a separator or line break in a field cannot split the entry.
    QCOMPARE(mervok::store::readTextLines(f.dir.filePath("Resources/TempBanList.dat")),
             QStringList({"700002|05.01.2024|флуд|700001", "700003|-|мат/ругань ещё|[AntiFlood System]"}));
    QVERIFY(l.hasTempBan(kMasha));
    QCOMPARE(l.checkTempBan(kVasya), std::optional<QString>("Вы забанены до 05.01.2024. Причина: флуд"));
    QCOMPARE(l.removeTempBan(kMasha), QString("Пользователь разбанен"));
    QCOMPARE(l.removeTempBan(kMasha), QString());
    QVERIFY(!l.hasTempBan(kMasha));
    // An operator's edit of the file on disk is seen by the next check.
    QVERIFY(mervok::store::writeTextLinesAtomic(f.dir.filePath("Resources/TempBanList.dat"), {"", "700004|-|-|-", ""}));
    QCOMPARE(l.checkTempBan(kPetya), std::optional<QString>("Вы забанены до -"));
    QVERIFY(!l.checkTempBan(kVasya));
    QVERIFY(l.removeTempBanAt(0));
    QVERIFY(l.tempBans().isEmpty());
}

void TestModeration::temporaryBanExpiresAfterItsDay_data()
{
    QTest::addColumn<QString>("until");
    QTest::addColumn<bool>("banned");
    QTest::newRow("yesterday") << "31.12.2023" << false;
    QTest::newRow("today") << "01.01.2024" << true;
    QTest::newRow("tomorrow, short form") << "2.1.2024" << true;
    QTest::newRow("no end yet") << "-" << true;
    QTest::newRow("not a date") << "скоро" << true;
}

void TestModeration::temporaryBanExpiresAfterItsDay()
{
    QFETCH(QString, until);
    QFETCH(bool, banned);
    Fixture f; // the fake clock stands at 01.01.2024 12:00
    f.lists().addTempBan(kVasya, until, "спам", "700001", false);
    QCOMPARE(f.lists().hasTempBan(kVasya), banned); // what the user card shows
    f.say(kVasya, "привет всем");
    const auto sent = f.take();
    if (banned) {
        QCOMPARE(Fixture::to(sent, kVasya), QStringList{"Вы забанены до " + until + ". Причина: спам"});
        QVERIFY(Fixture::to(sent, kMasha).isEmpty());
    } else {
        // Lifted by this very message, which then goes on as an ordinary chat line.
        QVERIFY(!f.lists().hasTempBan(kVasya));
        QCOMPARE(Fixture::to(sent, kMasha).size(), 1);
    }
}

void TestModeration::listsMatchWholeNumbersOnly()
{
    Fixture f;
    f.engine->setProfileValue(Settings::BlackList, "abc\r\n 700003 \r\n7000021\r\n");
    QVERIFY(f.lists().inBlackList(kMasha));
    QVERIFY(!f.lists().inBlackList(kVasya));
    QVERIFY(f.lists().addToBlackList(kVasya));
    QVERIFY(f.lists().inBlackList(kVasya));
    f.lists().setWhiteList({"x700002", "700004"});
    QVERIFY(!f.lists().inWhiteList(kVasya));
    QVERIFY(f.lists().inWhiteList(kPetya));
    QCOMPARE(BanLists::uinOfLine("4294967296"), std::nullopt);
    QCOMPARE(BanLists::uinOfLine("0"), std::nullopt);
    // The white list goes to its file at saving and comes back at the next start.
    f.engine->hooks().addToWhiteList(kMasha);
    f.engine->hooks().addToWhiteList(kMasha); // once
    f.restart();
    QVERIFY(f.lists().inWhiteList(kMasha));
    QCOMPARE(f.lists().whiteList(), QStringList({"x700002", "700004", "700003"}));
}

void TestModeration::personalBlackList()
{
    Fixture f;
    QVERIFY(!f.lists().blocks(kVasya, kMasha)); // no file, no folder yet
    QCOMPARE(f.lists().addPersonalBlackList(kVasya, kMasha), QString("Пользователь добавлен в черный список"));
    QCOMPARE(f.lists().addPersonalBlackList(kVasya, kMasha), QString("Пользователь уже в черном списке"));
    QVERIFY(f.lists().blocks(kVasya, kMasha));
    QVERIFY(!f.lists().blocks(kMasha, kVasya)); // one owner's list, one direction
    QVERIFY(QFileInfo::exists(f.dir.filePath("Resources/BlackLists/700002.txt")));
    // The mail feature and the user card ask through the hooks.
    QVERIFY(f.engine->hooks().blocksPrivateMessage(kVasya, kMasha));
    QCOMPARE(f.engine->hooks().addPersonalBlackList(kVasya, kPetya),
             QString("Пользователь добавлен в черный список"));
    QVERIFY(f.engine->hooks().blocksPrivateMessage(kVasya, kPetya));
}

void TestModeration::banReasonAndMuteToggle()
{
    Fixture f;
    f.engine->setProfileValue(Settings::ShowBanReason, true);
    QCOMPARE(f.ask("!бан 2 спам в чате"), QStringList{"Пользователь Вася забанен"});
    QCOMPARE(f.cell(kVasya, Users::BanReason).toString(), QString("спам в чате"));
    f.say(kVasya, "!онлайн");
    QVERIFY(Fixture::to(f.take(), kVasya).value(0).endsWith(" Причина: спам в чате"));
    QCOMPARE(f.ask("!бан 2"), QStringList{"Укажите ID пользователя, а затем причину бана"});
    QCOMPARE(f.ask("!бан 99 флуд"), QStringList{"Пользователь не найден."});
    QCOMPARE(f.cell(kModer, Users::Ban).toBool(), false);
    QCOMPARE(f.ask("!разбан 2"), QStringList{"С пользователя Вася бан снят"});
    QCOMPARE(f.cell(kVasya, Users::Ban).toBool(), false);

    QCOMPARE(f.ask("!молчание 3"), QStringList{"Пользователь Маша не сможет отправлять сообщения"});
    f.say(kMasha, "!онлайн");
    QVERIFY(f.take().isEmpty()); // not even commands are answered
    QCOMPARE(f.ask("!молчание 3"), QStringList{"Пользователь Маша теперь может отправлять сообщения"});
    f.say(kMasha, "я снова тут");
    QCOMPARE(Fixture::to(f.take(), kVasya).size(), 1);
    const QString log = f.engine->eventLog().lines().join('\n');
    for (const char *expected :
         {"700001 забанил 2", "700001 разабанил 2", "700001 забанил (mute) 3", "700001 разбанил (mute) 3"})
        QVERIFY2(log.contains(QString::fromUtf8(expected)), expected);
    // The owner is never locked out by a ban.
    f.engine->setProfileValue(Settings::AdminUIN, qlonglong(kPetya));
    f.ask("!бан 4 шутка");
    f.say(kPetya, "я хозяин");
    QCOMPARE(Fixture::to(f.take(), kVasya).size(), 1);
}

void TestModeration::threeKickForms()
{
    Fixture f;
    f.engine->setProfileValue(Settings::SendAllKickUser, true);
    f.engine->setProfileValue(Settings::AdminNick, "Хозяин");
    QCOMPARE(f.engine->onlineList().uins(), QList<quint32>({kModer, kVasya, kMasha, kPetya}));

    // The system's kick: the third entry goes, no other; nobody is told anything.
    f.moderation().kickUser(3, ModerationService::kSystem);
    QCOMPARE(f.engine->onlineList().uins(), QList<quint32>({kModer, kVasya, kPetya}));
    QCOMPARE(f.roomOf(kMasha), 0);
    QVERIFY(f.take().isEmpty());

    // The operator's: named by the profile's nickname, needs no right.
    f.moderation().kickUser(4, ModerationService::kOperator);
    auto sent = f.take();
    QCOMPARE(Fixture::to(sent, kPetya), QStringList{"Вас кикнул модератор Хозяин"});
    QCOMPARE(Fixture::to(sent, kModer), QStringList{"Хозяин кикнул пользователя Петя [4]"});
    QCOMPARE(Fixture::to(sent, kVasya), QStringList{"Хозяин кикнул пользователя Петя [4]"});

    // A moderator's: both texts, the others told, the moderator not twice.
    QCOMPARE(f.ask("!кик 2"), QStringList{"Вы кикнули пользователя Вася [2]"});
    QCOMPARE(f.engine->onlineList().uins(), QList<quint32>({kModer}));
    // Without the right: refused before the number is looked at; an unknown number is silence.
    // (Вася is in the lobby now: still in the chat.)
    QCOMPARE(f.ask("!кик abc", kVasya), QStringList{"У Вас не прав для выполнения этого действия"});
    QCOMPARE(f.ask("!кик 99"), QStringList());
    QCOMPARE(f.roomOf(kModer), 1);
}

void TestModeration::moderatorKickOfSomeoneOffline()
{
    Fixture f;
    f.engine->onlineList().removeAll(kVasya);
    f.say(kModer, "!кик 2");
    const auto sent = f.take();
    QCOMPARE(Fixture::to(sent, kVasya), QStringList{"Вас кикнул модератор Модер [1]"});
    QCOMPARE(Fixture::to(sent, kModer), QStringList{"Вы кикнули пользователя Вася [2]"});
    QCOMPARE(f.roomOf(kVasya), 0);
}

void TestModeration::userDataWriter_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<QStringList>("reply");
    const QStringList saved{"Изменения сохранены."};
    QTest::newRow("right on") << "!правобан 2 да"
                              << "canBan" << QVariant(true) << saved;
    QTest::newRow("capital Да leaves it") << "!правобан 2 Да"
                                          << "canBan" << QVariant(false) << saved;
    QTest::newRow("kick right off") << "!правокик 1 нет"
                                    << "canKick" << QVariant(false) << saved;
    QTest::newRow("no blank: nothing") << "!правобан 2"
                                       << "canBan" << QVariant(false) << QStringList();
    QTest::newRow("unknown user") << "!правоновости 77 да"
                                  << "canNews" << QVariant(false) << QStringList{"Пользователь не найден."};
    QTest::newRow("number not whole") << "!правоновости x да"
                                      << "canNews" << QVariant(false) << QStringList();
}

void TestModeration::userDataWriter()
{
    QFETCH(QString, command);
    QFETCH(QString, column);
    QFETCH(QVariant, expected);
    QFETCH(QStringList, reply);
    Fixture f;
    const quint32 target = command.contains(" 1 ") ? kModer : kVasya;
    if (target == kModer)
        f.users().update({Users::UIN, qlonglong(kModer)}, {{Users::canKick, true}});
    QCOMPARE(f.ask(command), reply);
    QCOMPARE(f.users().value({Users::UIN, qlonglong(target)}, mervok::store::Field::named(column)).toBool(),
             expected.toBool());
    if (command.contains(" x "))
        QVERIFY(f.errors().join('\n').contains("Не удалось отредактировать пользователя (canNews)"));
    // The writer's other kinds, as the profile commands will use it.
    f.moderation().setUserColumn(Users::Sex, kModer, "3 ж");
    QCOMPARE(f.cell(kMasha, Users::Sex).toString(), QString("Женский"));
    f.moderation().setUserColumn(Users::Sex, kModer, "3 мужской");
    QCOMPARE(f.cell(kMasha, Users::Sex).toString(), QString("Женский"));
    f.moderation().setUserColumn(Users::age, kModer, "3 двадцать");
    QVERIFY(f.errors().join('\n').contains("Не удалось отредактировать пользователя (age)"));
}

void TestModeration::pointsNeverOverflow()
{
    Fixture f;
    f.users().update({Users::UIN, qlonglong(kMasha)}, {{Users::points, 2147483000}});
    auto sent = (f.say(kModer, "!поинты 3 600"), f.take());
    QCOMPARE(Fixture::to(sent, kModer), QStringList{"Поинты пользователю Маша [3] переведены."});
    QCOMPARE(Fixture::to(sent, kMasha), QStringList{"Модер [1] отправил Вам 600 поинтов."});
    QCOMPARE(f.cell(kMasha, Users::points).toLongLong(), 2147483600);
    // The next award would pass the column's range: nothing changes, the failure is recorded.
    QCOMPARE(f.ask("!поинты 3 100"), QStringList());
    QCOMPARE(f.cell(kMasha, Users::points).toLongLong(), 2147483600);
    QVERIFY(f.errors().join('\n').contains("Не удалось добавить поинты"));
    QCOMPARE(f.ask("!поинты 3 -5"), QStringList{"Укажите кол-во поинтов"});
    QCOMPARE(f.ask("!поинты 3"), QStringList{"Укажите кол-во поинтов"});
    QCOMPARE(f.ask("!поинты x 5"), QStringList{"Укажите ID и кол-во поинтов"});
    QCOMPARE(f.ask("!поинты 99 5"), QStringList{"Пользователь не найден"});
    QCOMPARE(f.cell(kModer, Users::points).toLongLong(), 0); // add only: nothing taken from him
}

void TestModeration::cardStepsBanAndPoints()
{
    Fixture f;
    // The user card created the entry and set the step; the moderator answers.
    f.lists().addTempBan(kVasya, "-", "-", "-", false);
    f.users().update({Users::UIN, qlonglong(kModer)}, {{Users::step, "banuser1700002"}});
    QCOMPARE(f.ask(""), QStringList{"Причина указана. На сколько дней забанить пользователя?"});
    QCOMPARE(f.stepOf(kModer), QString("banuser2700002"));
    QCOMPARE(f.ask(""), QStringList{"Необходимо указать кол-во дней."});
    QCOMPARE(f.ask("0"), QStringList{"Вы не указали на какое кол-во дней забанить пользователя."});
    QCOMPARE(f.ask("неделю"), QStringList{"Вы не указали на какое кол-во дней забанить пользователя."});
    QCOMPARE(f.stepOf(kModer), QString("banuser2700002"));
    QCOMPARE(f.ask("3"), QStringList{"Пользователь добавлен в бан-лист."});
    QCOMPARE(f.stepOf(kModer), QString("nil"));
    QCOMPARE(f.lists().tempBans().value(0).until, QString("04.01.2024"));
    QCOMPARE(f.lists().tempBans().value(0).reason, QString("-"));
    QCOMPARE(f.lists().tempBans().value(0).by, QString("700001"));

    f.users().update({Users::UIN, qlonglong(kModer)}, {{Users::step, "addpoints700003"}});
    QCOMPARE(f.ask("ноль"), QStringList{"Вы не указали какое кол-во поинтов добавить пользователю."});
    QCOMPARE(f.ask("25"), QStringList{"Поинты пользователю Маша [3] переведены."});
    QCOMPARE(f.cell(kMasha, Users::points).toLongLong(), 25);
    QCOMPARE(f.stepOf(kModer), QString("nil"));
}

void TestModeration::watchIsReplacedAndCleared()
{
    Fixture f;
    f.users().update({Users::UIN, qlonglong(kPetya)}, {{Users::canWatchUsers, true}});
    QCOMPARE(f.ask("!следить 3"),
             QStringList{"Слежение за пользователем Маша [3] начато. Для отмены отправьте !следить 0"});
    QCOMPARE(f.ask("!следить 3", kPetya).size(), 1);
    f.say(kMasha, "тайна");
    const auto sent = f.take();
    QVERIFY(Fixture::to(sent, kPetya).contains("Маша [3]:\r\nтайна"));
    QVERIFY(!Fixture::to(sent, kModer).contains("Маша [3]:\r\nтайна"));
    QCOMPARE(f.ask("!следить 55"), QStringList{"Пользователь с таким ID не найден."});
    QCOMPARE(f.engine->watchedUserId(), 0);
    QCOMPARE(f.ask("!следить кого"), QStringList{"Укажите правильно ID пользователя."});
    QCOMPARE(f.ask("!следить 0"), QStringList{"Слежение прекращено."});
    QCOMPARE(f.ask("!следить 3", kVasya), QStringList{"У Вас нет прав для выполнения этого действия"});
    f.engine->consoleOptions().watchUser = false;
    QCOMPARE(f.ask("!следить 3"), QStringList{"Данная команда недоступна."});
}

void TestModeration::groupAndInvite()
{
    Fixture f;
    using mervok::store::Groups;
    const QVariantList ids = f.engine->rows(mervok::store::TableId::Groups).list(Groups::ID);
    QVERIFY(!ids.isEmpty());
    const int group = ids.first().toInt();
    const QString name =
        f.engine->rows(mervok::store::TableId::Groups).value({Groups::ID, group}, Groups::GName).toString();
    QCOMPARE(f.ask("!группа 2"),
             QStringList{"Неверно указаны параметры команды. Пример: !адмгруппа <id пользователя> <id группы>"});
    QCOMPARE(f.ask("!группа x 1"), QStringList{"Укажите верно ID пользователя"});
    QCOMPARE(f.ask("!группа 99 1"), QStringList{"Пользователь с таким ID не найден"});
    QCOMPARE(f.ask("!группа 2 x"), QStringList{"Укажите верно ID группы"});
    QCOMPARE(f.ask("!группа 2 999"), QStringList{"Группы с таким ID не существует"});
    QCOMPARE(f.ask("!группа 2 " + QString::number(group)), QStringList{"Группа пользователя изменена на " + name});
    QCOMPARE(f.cell(kVasya, Users::Group).toString(), name);
    QCOMPARE(f.cell(kVasya, Users::canBan).toBool(), false); // rights stay

    f.addRoom(2, "Тихая", {{mervok::store::Rooms::StartMsg, "Добро пожаловать"}});
    f.users().update({Users::UIN, qlonglong(kModer)}, {{Users::Room, 2}});
    f.users().update({Users::UIN, qlonglong(kVasya)}, {{Users::step, "что-то"}});
    f.say(kModer, "!пригласить 2");
    const auto sent = f.take();
    QCOMPARE(Fixture::to(sent, kModer), QStringList{"Пользователь Вася перемещен в комнату."});
    QCOMPARE(Fixture::to(sent, kVasya),
             QStringList{"Вы были перемещены в комнату «Тихая» модератором Модер.\nДобро пожаловать"});
    QCOMPARE(f.roomOf(kVasya), 2);
    QCOMPARE(f.stepOf(kVasya), QString("nil"));
    QCOMPARE(f.ask("!пригласить 99"), QStringList{"Пользователь не найден."});
    f.users().update({Users::UIN, qlonglong(kModer)}, {{Users::Room, 7}});
    QCOMPARE(f.ask("!пригласить 2"), QStringList{"Комната не найдена"});
    // The mover's right is the kick's.
    QCOMPARE(f.ask("!пригласить 1", kVasya), QStringList{"У Вас нет прав для выполнения этого действия"});
}

void TestModeration::statusRulesAndHelp()
{
    Fixture f;
    QCOMPARE(f.ask("!статус 1"), QStringList{"Статус изменен на 1"});
    QCOMPARE(f.transport.status(), 1u);
    QCOMPARE(f.ask("!статус занят"), QStringList{"Неверно задан статус."});
    QCOMPARE(f.ask("!хстатус 260"), QStringList{"X-статус изменен на 260"});
    QCOMPARE(f.transport.xStatus(), 4); // the low 8 bits
    QCOMPARE(f.ask("!хстатус"), QStringList{"Неверно задан X-статус."});
    QCOMPARE(f.ask("!текстхстатуса"), QStringList{"Текст статуса пуст, укажите его."});
    QCOMPARE(f.ask("!текстхстатуса На связи"), QStringList{"Текст статуса изменен"});
    QCOMPARE(f.ask("!статус 1", kVasya), QStringList{"У Вас не прав для выполнения этого действия"});
    QCOMPARE(f.ask("!админпомощь"), QStringList{"Справка отсутствует"});
    QCOMPARE(f.ask("!изменитьправила"), QStringList{"Правила поведения в чате должны быть заполнены."});
    QCOMPARE(f.ask("!изменитьправила Не ругаться."), QStringList{"Правила поведения в чате изменены."});
    QCOMPARE(mervok::store::readTextFile(f.dir.filePath("Resources/Rules.txt")),
             std::optional<QString>("Не ругаться."));
    QCOMPARE(f.ask("!рейтинг"), QStringList{"Укажите ID пользователя, а затем новый рейтинг"});
    QCOMPARE(f.ask("!рейтинг 2"), QStringList{"Не указан рейтинг"});
    QCOMPARE(f.ask("!рейтинг 2 15"), QStringList{"Рейтинг изменен"});
    QCOMPARE(f.cell(kVasya, Users::Rate).toInt(), 15);
    f.users().update({Users::UIN, qlonglong(kModer)}, {{Users::canEditBotInfo, true}});
    QCOMPARE(f.ask("!настройки").value(0).left(16), QString("Выберите раздел:"));
    QCOMPARE(f.stepOf(kModer), QString("browsesetcategories"));
    f.engine->setProfileValue(Settings::SendAllRenameUserNickByModer, true);
    f.say(kModer, "!сменитьник 2 Василий Иваныч");
    const auto sent = f.take();
    QCOMPARE(Fixture::to(sent, kModer), QStringList{"Имя пользователя Вася [2] изменено на \"Василий Иваныч\""});
    QCOMPARE(Fixture::to(sent, kMasha), QStringList{"Модер [1] изменил имя пользователю Вася [2] на Василий Иваныч"});
    QCOMPARE(f.cell(kVasya, Users::Nick).toString(), QString("Василий Иваныч"));
}

void TestModeration::questionsOfOtherFeatures()
{
    Fixture f;
    const mervok::engine::Hooks &h = f.engine->hooks();
    // The user card's ban dialog: opened, filled in by the moderator's steps, lifted.
    h.openTemporaryBan(kModer, kVasya);
    QCOMPARE(f.lists().tempBans().value(0).until, QString("-"));
    QVERIFY(h.temporaryBan(kVasya)); // what the card asks to offer "[-1] Разбанить"
    QCOMPARE(h.liftTemporaryBan(kModer, kVasya), QString("Пользователь разбанен"));
    QVERIFY(!h.temporaryBan(kVasya));
    // The card's kick checks the moderator's right.
    h.kickUser(kPetya, 2);
    QCOMPARE(Fixture::to(f.take(), kPetya), QStringList{"У Вас не прав для выполнения этого действия"});
    QCOMPARE(f.roomOf(kVasya), 1);
    h.kickUser(kModer, 2);
    QCOMPARE(f.roomOf(kVasya), 0);
    f.take();
    // The penalties: a system kick without texts, a ban for good and one for days.
    h.systemKick(kMasha);
    QCOMPARE(f.roomOf(kMasha), 0);
    QVERIFY(!f.engine->isInOnlineList(kMasha));
    QVERIFY(f.take().isEmpty());
    h.banUser(kPetya, 0, "флуд", "[AntiFlood System]");
    QCOMPARE(f.cell(kPetya, Users::Ban).toBool(), true);
    QCOMPARE(f.cell(kPetya, Users::BanReason).toString(), QString("флуд"));
    h.banUser(kMasha, 2, "флуд", "[AntiFlood System]");
    h.banUser(kMasha, 5, "снова флуд", "[AntiFlood System]");
    QCOMPARE(mervok::store::readTextLines(f.dir.filePath("Resources/TempBanList.dat")),
             QStringList{"700003|06.01.2024|снова флуд|[AntiFlood System]"});
    h.addToBlackList(kMasha);
    h.addToBlackList(kMasha);
    QCOMPARE(mervok::store::splitLines(f.engine->profileText(Settings::BlackList)), QStringList{"700003"});
}

QTEST_GUILESS_MAIN(TestModeration)
#include "tst_moderation.moc"
