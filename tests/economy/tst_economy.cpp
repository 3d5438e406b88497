// The points economy on a real engine with every feature wired: the paid services, the shops with
// their files, and balances that stay what the operations account for.

#include <QRandomGenerator>
#include <QtTest>

#include "economyfixture.h"
#include "bot/prices/prices.h"
#include "bot/quiz/quizservice.h"

namespace prices = mervok::prices;

class TestEconomy : public QObject
{
    Q_OBJECT
private slots:
    void servicesMenuSkipsSwitchedOffEntries();
    void buyingAService_data();
    void buyingAService();
    void pricesComeFromTheShopRow();
    void allServicesOff();
    void shopPurchaseAndSecondPurchase();
    void shopMenusAndRefusals();
    void shopCommandWord();
    void itemUse_data();
    void itemUse();
    void kickItemRunsOut();
    void itemCodesWithManyShops();
    void codeOfAnotherUsersLineIsRefused();
    void unsafeShopNamesNameNoFile();
    void roomCreationChargesTheShopRowPrice();
    void randomisedBalancesStayAccounted();
};

void TestEconomy::servicesMenuSkipsSwitchedOffEntries()
{
    EconomyFixture f;
    f.addUser(kVasya, 1, "Вася", 1, {{Users::points, 500}});
    f.services().setEntryOn(1, false);
    f.services().setEntryOn(4, false);
    f.say(kVasya, "!магазин");
    const QString menu = f.last(kVasya);
    for (const char *n : {"[1]", "[3]", "[4]", "[6]", "[7]", "[0] Выйти"})
        QVERIFY2(menu.contains(QString::fromUtf8(n)), qPrintable(menu));
    QVERIFY(!menu.contains("[2]") && !menu.contains("[5]"));
    QVERIFY(menu.endsWith("Выберите услугу, отправив ее номер"));
    QCOMPARE(f.stepOf(kVasya), QString("viewservices"));
    f.say(kVasya, "2");
    QCOMPARE(f.last(kVasya), QString("Данная услуга не доступна."));
    f.say(kVasya, "abc");
    QCOMPARE(f.last(kVasya), QString("Вы не указали номер услуги."));
    // Switched off while its question is open: nothing is sold.
    f.say(kVasya, "3");
    f.services().setEntryOn(2, false);
    f.say(kVasya, "да");
    QCOMPARE(f.last(kVasya), QString("Данная услуга не доступна."));
    QCOMPARE(f.points(kVasya), 500);
    f.say(kVasya, "нет");
    f.say(kVasya, "0");
    QCOMPARE(f.last(kVasya), QString("Вы вышли из платных услуг."));
    QCOMPARE(f.stepOf(kVasya), QString("nil"));
}

void TestEconomy::buyingAService_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("bought");
    // Fresh profile: the Shop row holds levelUp 200, the others take their defaults.
    QTest::newRow("level, exactly enough") << 1 << 200 << true;
    QTest::newRow("level, one short") << 1 << 199 << false;
    QTest::newRow("rating") << 2 << 30 << true;
    QTest::newRow("VIP") << 3 << 250 << true;
    QTest::newRow("symbols, short") << 4 << 49 << false;
    QTest::newRow("invisible") << 7 << 150 << true;
}

void TestEconomy::buyingAService()
{
    QFETCH(int, number);
    QFETCH(int, points);
    QFETCH(bool, bought);
    EconomyFixture f;
    f.addUser(kVasya, 1, "Вася", 1, {{Users::points, points}, {Users::level, 1}, {Users::Rate, 10}});
    const qint64 price = f.services().priceOf(number - 1);
    f.say(kVasya, "!магазин");
    f.say(kVasya, QString::number(number));
    QCOMPARE(f.last(kVasya), "Вы действительно хотите приобрести услугу \"" +
                                 f.services().entries().at(number - 1).description + "\" за " + QString::number(price) +
                                 " поинтов?\n\n[Да] / [Нет]");
    f.say(kVasya, "может");
    QCOMPARE(f.last(kVasya), QString("Необходимо отправить \"да\" или \"нет\"."));
    f.say(kVasya, "ДА");
    if (!bought) {
        QCOMPARE(f.last(kVasya), QString("Недостаточно поинтов"));
        QCOMPARE(f.points(kVasya), qlonglong(points));
        QCOMPARE(f.number(kVasya, Users::level), 1);
        QCOMPARE(f.stepOf(kVasya), "browseservice" + QString::number(number - 1));
        return;
    }
    QVERIFY2(f.last(kVasya).startsWith("Услуга \"" + f.services().entries().at(number - 1).description +
                                       "\" приобретена.\n\n"),
             qPrintable(f.last(kVasya)));
    QCOMPARE(f.points(kVasya), qlonglong(points - price));
    QCOMPARE(f.stepOf(kVasya), QString("viewservices"));
    switch (number) {
    case 1:
        QCOMPARE(f.number(kVasya, Users::level), 2);
        break;
    case 2:
        QCOMPARE(f.number(kVasya, Users::Rate), 60);
        break;
    case 3:
        QCOMPARE(f.number(kVasya, Users::asvip), 1);
        break;
    case 7:
        QCOMPARE(f.number(kVasya, Users::canHideMode), 1);
        break;
    default:
        break;
    }
}

void TestEconomy::pricesComeFromTheShopRow()
{
    EconomyFixture f;
    QCOMPARE(prices::price(*f.engine, prices::Price::LevelUp), 200); // the new profile's row
    QCOMPARE(prices::price(*f.engine, prices::Price::ChangeNick), 30);
    QVERIFY(prices::setPrice(*f.engine, prices::Price::ChangeNick, 45));
    QCOMPARE(prices::price(*f.engine, prices::Price::ChangeNick), 45);
    f.services().setEntry(1, "Рейтинг", 12);
    QCOMPARE(f.engine->profileInt(mervok::store::Shop::rateup), 12);
    QCOMPARE(f.services().priceOf(1), 12);
    // A restart keeps the Shop row's prices; the list's texts start afresh.
    f.restart();
    QCOMPARE(f.services().priceOf(1), 12);
    QCOMPARE(f.services().entries().at(1).description, QString("Повышение рейтинга"));
}

void TestEconomy::allServicesOff()
{
    EconomyFixture f;
    f.addUser(kVasya, 1, "Вася");
    for (int i = 0; i < 7; ++i)
        f.services().setEntryOn(i, false);
    f.say(kVasya, "!магазин");
    QCOMPARE(f.last(kVasya), QString("Доступных услуг нет"));
    QCOMPARE(f.stepOf(kVasya), QString("nil"));
    f.services().setEnabled(false);
    f.say(kVasya, "!магазин");
    QCOMPARE(f.last(kVasya), QString("Услуги недоступны."));
}

void TestEconomy::shopPurchaseAndSecondPurchase()
{
    EconomyFixture f;
    f.addUser(kVasya, 1, "Вася", 1, {{Users::points, 250}});
    f.addShop("Лавка", "!лавка",
              {f.item("Меч", 100), f.item("Щит", 80, "SIMPLE", 1, "Rate=1", false), f.item("Лук", 60)});
    f.say(kVasya, "!списокмагазинов");
    QCOMPARE(f.last(kVasya),
             QString("0. Выйти из магазина\n1. Лавка\nОтправьте номер магазина, который хотите посетить"));
    f.say(kVasya, "1");
    QCOMPARE(
        f.last(kVasya),
        QString("Название товара: Цена (в поинтах)\n1. Меч: 100\n3. Лук: 60\nДля покупки товара, укажите его номер\n"
                "Для выхода из магазина, отправьте \"0\", для возврата к списку магазинов, отправьте \"назад\""));
    QCOMPARE(f.stepOf(kVasya), QString("shopitems0"));
    f.say(kVasya, "2");
    QCOMPARE(f.last(kVasya), QString("Товар недоступен для продажи"));
    f.say(kVasya, "9");
    QCOMPARE(f.last(kVasya), QString("Такого товара в магазине нет"));
    f.say(kVasya, "1");
    QCOMPARE(f.last(kVasya), QString("Вы купили \"Меч\" за 100 поинтов"));
    QCOMPARE(f.points(kVasya), 150);
    QCOMPARE(f.stepOf(kVasya), QString("nil"));
    QCOMPARE(*shopfiles::readOwners(f.engine->dataDir(), "Лавка"), QStringList{"700001=Меч"});
    QCOMPARE(f.shops().shopItemOf(kVasya, "Лавка"), QString("Меч"));
    QCOMPARE(f.shops().shopItemOf(kMasha, "Лавка"), QString("Нет"));
    // One item per shop: the second purchase changes nothing.
    f.say(kVasya, "!лавка");
    f.say(kVasya, "3");
    QCOMPARE(f.last(kVasya), QString("У вас уже есть предмет \"Меч\" из этого магазина."));
    QCOMPARE(f.points(kVasya), 150);
    QCOMPARE(*shopfiles::readOwners(f.engine->dataDir(), "Лавка"), QStringList{"700001=Меч"});
    // Once the item held has left the catalogue, a new one replaces it.
    QVERIFY(shopfiles::writeCatalogue(f.engine->dataDir(), "Лавка", {f.item("Лук", 60)}));
    f.say(kVasya, "1");
    QCOMPARE(f.last(kVasya), QString("Вы купили \"Лук\" за 60 поинтов"));
    QCOMPARE(*shopfiles::readOwners(f.engine->dataDir(), "Лавка"), QStringList{"700001=Лук"});
    QCOMPARE(f.points(kVasya), 90);
}

void TestEconomy::shopMenusAndRefusals()
{
    EconomyFixture f;
    f.addUser(kVasya, 1, "Вася", 1, {{Users::points, 10}});
    f.say(kVasya, "!списокмагазинов");
    QCOMPARE(f.last(kVasya), QString("Магазины отсутствуют в базе данных"));
    f.addShop("Лавка", "!лавка", {f.item("Меч", 100)});
    f.addShop("Склад", "!склад", {f.item("Ящик", 1)}, false);
    f.say(kVasya, "!списокмагазинов");
    QVERIFY(!f.last(kVasya).contains("Склад"));
    f.say(kVasya, "2");
    QCOMPARE(f.last(kVasya), QString("Магазин закрыт"));
    f.say(kVasya, "7");
    QCOMPARE(f.last(kVasya), QString("Такого магазина нет"));
    f.say(kVasya, "1");
    f.say(kVasya, "1");
    QCOMPARE(f.last(kVasya), QString("У вас недостаточно поинтов."));
    QCOMPARE(f.points(kVasya), 10);
    f.say(kVasya, "назад");
    QCOMPARE(f.stepOf(kVasya), QString("shops"));
    f.say(kVasya, "0");
    QCOMPARE(f.last(kVasya), QString("Вы вышли из магазина."));
    QCOMPARE(f.stepOf(kVasya), QString("nil"));
    f.say(kVasya, "!покупки");
    QCOMPARE(f.last(kVasya), QString("Список предметов пуст."));
    QCOMPARE(f.stepOf(kVasya), QString("nil"));
}

void TestEconomy::shopCommandWord()
{
    EconomyFixture f;
    f.addUser(kVasya, 1, "Вася", 1, {{Users::points, 10}});
    f.addShop("Лавка", "!Лавка", {f.item("Меч", 100)});
    f.addShop("Склад", "!склад", {f.item("Ящик", 1)}, false);
    f.say(kVasya, "!ЛАВКА\r\n");
    QVERIFY2(f.last(kVasya).startsWith("Название товара: Цена (в поинтах)\n1. Меч: 100"), qPrintable(f.last(kVasya)));
    QCOMPARE(f.stepOf(kVasya), QString("shopitems0"));
    f.say(kVasya, "0");
    f.say(kVasya, "!склад сегодня");
    QCOMPARE(f.last(kVasya), QString("Магазин закрыт"));
    QCOMPARE(f.stepOf(kVasya), QString("nil"));
}

void TestEconomy::itemUse_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("countAfter");
    QTest::newRow("kick") << "KICK"
                          << "Rate=1"
                          << " 2"
                          << "Вы кикнули пользователя Маша [2]" << 2;
    QTest::newRow("kick, not an ID") << "KICK"
                                     << "Rate=1"
                                     << " Маша"
                                     << "Укажите правильно ID" << 3;
    QTest::newRow("kick, nobody") << "KICK"
                                  << "Rate=1"
                                  << " 77"
                                  << "Не удалось использовать предмет." << 3;
    QTest::newRow("rename") << "RENAME"
                            << "Rate=1"
                            << " 2 Мария"
                            << "Имя пользователя Маша [2] изменено на \"Мария\"" << 2;
    QTest::newRow("rename, no nick") << "RENAME"
                                     << "Rate=1"
                                     << " 2"
                                     << "Укажите ID пользователя, а затем новый ник" << 3;
    QTest::newRow("rename, not an ID") << "RENAME"
                                       << "Rate=1"
                                       << " x Мария"
                                       << "Укажите правильно ID" << 3;
    QTest::newRow("raise rating") << "CHANGEPROFILE"
                                  << "Rate=7"
                                  << ""
                                  << "Вы купили \"Вещь\"" << 3;
    QTest::newRow("raise level") << "CHANGEPROFILE"
                                 << "Level=2"
                                 << ""
                                 << "Вы купили \"Вещь\"" << 3;
    QTest::newRow("simple") << "SIMPLE"
                            << "Rate=1"
                            << " 2"
                            << "" << 3;
    QTest::newRow("ban does nothing") << "BAN"
                                      << "Rate=1"
                                      << " 2"
                                      << "" << 3;
}

void TestEconomy::itemUse()
{
    QFETCH(QString, type);
    QFETCH(QString, action);
    QFETCH(QString, argument);
    QFETCH(QString, reply);
    QFETCH(int, countAfter);
    EconomyFixture f;
    f.addUser(kVasya, 1, "Вася", 1, {{Users::points, 100}, {Users::Rate, 5}, {Users::level, 1}});
    f.addUser(kMasha, 2, "Маша", 1, {{Users::Sex, "Женский"}});
    f.addShop("Лавка", "!лавка", {f.item("Вещь", 10, type, 3, action)});
    f.say(kVasya, "!лавка");
    f.say(kVasya, "1");
    f.say(kVasya, "!покупки");
    QCOMPARE(f.last(kVasya), QString("Список ваших предметов:\n * Лавка\n[11] Вещь\n[0] Выйти"));
    QCOMPARE(f.stepOf(kVasya), QString("shop:myitems"));
    f.take();
    f.say(kVasya, "11" + argument);
    QCOMPARE(f.last(kVasya), reply);
    QCOMPARE(shopfiles::readCatalogue(f.engine->dataDir(), "Лавка")->at(0).count, countAfter);
    if (type == "KICK" && countAfter == 2) {
        QCOMPARE(f.roomOf(kMasha), 0);
        QVERIFY(!f.engine->isInOnlineList(kMasha));
        QCOMPARE(f.last(kMasha), QString("Вас кикнул модератор Вася [1]"));
    }
    if (type == "RENAME" && countAfter == 2)
        QCOMPARE(f.users().value({Users::UIN, qlonglong(kMasha)}, Users::Nick).toString(), QString("Мария"));
    if (action == "Rate=7")
        QCOMPARE(f.number(kVasya, Users::Rate), 12);
    if (action == "Level=2")
        QCOMPARE(f.number(kVasya, Users::level), 3);
    QCOMPARE(f.points(kVasya), 90);
}

void TestEconomy::kickItemRunsOut()
{
    EconomyFixture f;
    f.addUser(kVasya, 1, "Вася", 1, {{Users::points, 100}});
    f.addUser(kMasha, 2, "Маша", 1);
    f.addShop("Лавка", "!лавка", {f.item("Пинок", 10, "KICK", 1)});
    f.say(kVasya, "!лавка");
    f.say(kVasya, "1");
    f.say(kVasya, "!покупки");
    f.say(kVasya, "11 2");
    QCOMPARE(f.last(kVasya), QString("Вы кикнули пользователя Маша [2]"));
    QCOMPARE(shopfiles::readCatalogue(f.engine->dataDir(), "Лавка")->at(0).count, 0);
    f.say(kVasya, "11 2");
    QCOMPARE(f.last(kVasya), QString("У вас недостаточное кол-во Пинок. Предмет был удален."));
    QVERIFY(shopfiles::readCatalogue(f.engine->dataDir(), "Лавка")->isEmpty());
    // The owners file keeps it: still listed, no longer usable.
    f.say(kVasya, "0");
    f.say(kVasya, "!покупки");
    QVERIFY(f.last(kVasya).contains("[11] Пинок"));
    f.say(kVasya, "11 2");
    QCOMPARE(f.last(kVasya), QString("Не удалось использовать предмет."));
    f.say(kVasya, "первый");
    QCOMPARE(f.last(kVasya), QString("Укажите правильно номер предмета."));
    f.say(kVasya, "0");
    QCOMPARE(f.last(kVasya), QString("Вы вышли."));
}

void TestEconomy::itemCodesWithManyShops()
{
    EconomyFixture f;
    f.addUser(kVasya, 1, "Вася", 1, {{Users::points, 100}, {Users::Rate, 0}});
    for (int i = 1; i <= 12; ++i)
        f.addShop("Лавка" + QString::number(i), "!лавка" + QString::number(i) + "x",
                  {f.item("Зелье", 1, "CHANGEPROFILE", 5, "Rate=3")});
    // The third shop's owners file holds Vasya on its fifth line.
    QVERIFY(shopfiles::writeOwners(f.engine->dataDir(), "Лавка3",
                                   {"1=Зелье", "2=Зелье", "3=Зелье", "4=Зелье", "700001=Зелье"}));
    f.say(kVasya, "!покупки");
    QCOMPARE(f.last(kVasya), QString("Список ваших предметов:\n * Лавка3\n[035] Зелье\n[0] Выйти"));
    f.say(kVasya, "035");
    QCOMPARE(f.last(kVasya), QString("Вы купили \"Зелье\""));
    QCOMPARE(f.number(kVasya, Users::Rate), 3);
    f.say(kVasya, "0305"); // shop 3, owners line 05
    QCOMPARE(f.number(kVasya, Users::Rate), 6);
}

void TestEconomy::codeOfAnotherUsersLineIsRefused()
{
    EconomyFixture f;
    f.addUser(kVasya, 1, "Вася", 1, {{Users::Rate, 0}});
    f.addUser(kMasha, 2, "Маша", 1, {{Users::Rate, 0}});
    f.addShop("Лавка", "!лавка", {f.item("Зелье", 1, "CHANGEPROFILE", 5, "Rate=3")});
    QVERIFY(shopfiles::writeOwners(f.engine->dataDir(), "Лавка", {"700002=Зелье", "700001=Зелье"}));
    f.say(kVasya, "!покупки");
    QVERIFY(f.last(kVasya).contains("[12] Зелье"));
    f.say(kVasya, "11");
    QCOMPARE(f.last(kVasya), QString("Не удалось использовать предмет."));
    QCOMPARE(f.number(kVasya, Users::Rate), 0);
    QCOMPARE(f.number(kMasha, Users::Rate), 0);
}

void TestEconomy::unsafeShopNamesNameNoFile()
{
    for (const char *name : {"../Settings", "a/b", "a\\b", "..", "", " "})
        QVERIFY2(shopfiles::cataloguePath("/data", QString::fromUtf8(name)).isEmpty(), name);
    QCOMPARE(shopfiles::cataloguePath("/data", "Лавка"), QString("/data/Services/Shops/Лавка.txt"));
    QCOMPARE(shopfiles::ownersPath("/data", "Лавка"), QString("/data/Resources/Лавка_Users.txt"));
    const std::optional<ShopItem> parsed = ShopItem::parse("Меч=1|100|1|KICK|Rate=1");
    QVERIFY(parsed);
    QCOMPARE(parsed->line(), QString("Меч=1|100|1|KICK|Rate=1"));
    QCOMPARE(shopfiles::shopListLines(shopfiles::parseShopList({"Лавка=1|!лавка", "Склад=0|!склад"})),
             QStringList({"Лавка=1|!лавка", "Склад=0|!склад"}));
}

void TestEconomy::roomCreationChargesTheShopRowPrice()
{
    EconomyFixture f;
    f.addUser(kVasya, 1, "Вася", 1, {{Users::canCreateRoom, true}, {Users::points, 60}});
    QVERIFY(prices::setPrice(*f.engine, prices::Price::CreateRoom, 50));
    f.say(kVasya, "!создатькомнату Новая");
    QCOMPARE(f.points(kVasya), 10);
    f.say(kVasya, "!создатькомнату Вторая");
    QCOMPARE(f.last(kVasya), QString("Недостаточно поинтов. Необходимо: 50"));
    QCOMPARE(f.points(kVasya), 10);
}

// Buys, transfers, quiz answers and charges in random order over many users: every balance is what the
// operations that succeeded account for, and none goes below zero.
void TestEconomy::randomisedBalancesStayAccounted()
{
    EconomyFixture f;
    constexpr int kUsers = 40;
    QHash<quint32, qint64> expected;
    QRandomGenerator rng(20261225);
    for (int i = 0; i < kUsers; ++i) {
        const quint32 uin = 710000 + i;
        const qint64 start = rng.bounded(0, 300);
        // A quarter of them play the quiz in room 2.
        f.addUser(uin, i + 1, "u" + QString::number(i), i % 4 == 0 ? 2 : 1, {{Users::points, start}});
        expected[uin] = start;
    }
    f.addRoom(2, "Викторина", {{mervok::store::Rooms::roomType, 2}});
    mervok::quiz::QuizService &quiz = *f.features.quiz;
    quiz.setQuestions({"Раз?//один=3", "Два?//два=4", "Три?//три=5"});
    mervok::quiz::QuizOptions options = quiz.options();
    options.active = true;
    options.awardFromQuestion = true;
    quiz.setOptions(options);
    f.addShop("Лавка", "!лавка", {f.item("Дешевое", 15), f.item("Дорогое", 120)});
    const qint64 ratePrice = f.services().priceOf(1);
    int quizWins = 0;
    for (int op = 0; op < 1500; ++op) {
        const quint32 uin = 710000 + rng.bounded(kUsers);
        switch (rng.bounded(5)) {
        case 0: { // a paid service, confirmed twice in a row
            f.say(uin, "!магазин");
            f.say(uin, "2");
            f.say(uin, "да");
            if (expected[uin] >= ratePrice)
                expected[uin] -= ratePrice;
            f.say(uin, "да"); // bought: the menu again, where "да" is no number; else refused again
            f.say(uin, "нет");
            f.say(uin, "0");
            break;
        }
        case 1: { // a shop item, then the same number again
            const int which = 1 + rng.bounded(2);
            const qint64 price = which == 1 ? 15 : 120;
            const bool holds = f.shops().shopItemOf(uin, "Лавка") != "Нет";
            f.say(uin, "!лавка");
            f.say(uin, QString::number(which));
            f.say(uin, QString::number(which));
            if (!holds && expected[uin] >= price)
                expected[uin] -= price;
            f.say(uin, "0");
            break;
        }
        case 2: { // a transfer between two users
            const quint32 to = 710000 + rng.bounded(kUsers);
            const qint64 amount = rng.bounded(1, 80);
            if (f.users().moveBetween({Users::UIN, qlonglong(uin)}, {Users::UIN, qlonglong(to)}, Users::points, amount,
                                      0, prices::kMaxPoints)) {
                QVERIFY(expected[uin] >= amount);
                expected[uin] -= amount;
                expected[to] += amount;
            } else {
                QVERIFY(expected[uin] < amount || uin == to);
            }
            break;
        }
        case 3: { // a quiz answer in room 2, right or wrong, twice
            const quint32 player = 710000 + 4 * rng.bounded(kUsers / 4);
            const bool right = rng.bounded(2) == 0;
            const qint64 award = quiz.current().points;
            f.say(player, right ? quiz.current().answer.toUpper() : QString("не знаю"));
            if (right) {
                expected[player] += award;
                ++quizWins;
            }
            // A second answer meets the next question.
            const bool nextIsOne = quiz.current().answer == "один";
            f.say(player, right ? QString("ОДИН") : QString("не знаю"));
            if (right && nextIsOne)
                expected[player] += 3;
            break;
        }
        default: { // a direct charge
            const qint64 amount = rng.bounded(1, 100);
            const bool ok = prices::charge(*f.engine, uin, amount);
            QCOMPARE(ok, expected[uin] >= amount);
            if (ok)
                expected[uin] -= amount;
            break;
        }
        }
        if (op % 100 == 0) {
            // Items leave the owners file now and then, so purchases keep happening.
            shopfiles::writeOwners(f.engine->dataDir(), "Лавка", {});
        }
    }
    QVERIFY(quizWins > 0);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        QCOMPARE(f.points(it.key()), it.value());
        QVERIFY(it.value() >= 0);
    }
}

QTEST_GUILESS_MAIN(TestEconomy)
#include "tst_economy.moc"
