// Weddings, divorces and birthdays on a real engine with every feature wired and the fake clock.

#include <QtTest>

#include "economyfixture.h"
#include "bot/economy/birthdays.h"
#include "bot/economy/weddings.h"
#include "bot/store/textfile.h"

using mervok::economy::BirthdayService;

namespace {

constexpr quint32 kPriest = 700009, kOlga = 700004;

// A priest with the wedding right; Vasya and Petya men, Masha and Olga women, all in room 1.
struct WeddingFixture : EconomyFixture
{
    WeddingFixture()
    {
        addUser(kPriest, 9, "Поп", 1, {{Users::canWedding, true}, {Users::points, 1500}});
        addUser(kVasya, 1, "Вася", 1, {{Users::points, 300}, {Users::Maritalstatus, 2}, {Users::spouse, 0}});
        addUser(kMasha, 2, "Маша", 1,
                {{Users::points, 300}, {Users::Sex, "Женский"}, {Users::Maritalstatus, 2}, {Users::spouse, 0}});
        addUser(kPetya, 3, "Петя", 1,
                {{Users::points, 300}, {Users::Maritalstatus, 1}, {Users::spouse, qlonglong(kOlga)}});
        addUser(kOlga, 4, "Оля", 1,
                {{Users::points, 300},
                 {Users::Sex, "Женский"},
                 {Users::Maritalstatus, 1},
                 {Users::spouse, qlonglong(kPetya)}});
    }
    mervok::economy::WeddingService &weddings() { return *features.economy.weddings; }
};

struct BirthdayFixture : EconomyFixture
{
    BirthdayFixture(const QDate &today)
    {
        clock->setNow(QDateTime(today, QTime(12, 0)));
        addUser(kVasya, 1, "Вася", -1, {{Users::points, 0}, {Users::BDate, QDate(1990, 5, 10)}});
        addUser(kMasha, 2, "Маша", 1, {{Users::points, 0}, {Users::Sex, "Женский"}, {Users::BDate, QDate(1900, 1, 1)}});
    }
    BirthdayService &birthdays() { return *features.economy.birthdays; }
    QString listPath() { return engine->dataPath("Resources/Birthdays.txt"); }
    void writeList(const QStringList &lines) { QVERIFY(mervok::store::writeTextLinesAtomic(listPath(), lines)); }
    QStringList list() { return mervok::store::readTextLines(listPath()); }
};

} // namespace

class TestWeddings : public QObject
{
    Q_OBJECT
private slots:
    void weddingRefusals_data();
    void weddingRefusals();
    void weddingWithConsent();
    void brideRefuses();
    void groomRefusesAndIsChargedAnyway();
    void weddingWithoutConsent();
    void divorce();
    void optionsKeptOverARestart();
    void birthdayOnEntering();
    void birthdayGivenBeforeItComes();
    void birthdayListFirstLines();
    void birthdayAnnouncedToTheRoom();
    void birthdaysWhenAnAccountLogsIn();
};

void TestWeddings::weddingRefusals_data()
{
    QTest::addColumn<quint32>("sender");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QString>("reply");
    QTest::newRow("no right") << quint32(kVasya) << "2 1"
                              << "У Вас нет прав для выполнения этого действия";
    QTest::newRow("no ids") << quint32(kPriest) << ""
                            << "Не указан ID невесты и ID жениха";
    QTest::newRow("no bride") << quint32(kPriest) << "Маша 1"
                              << "Не указан ID невесты";
    QTest::newRow("no groom") << quint32(kPriest) << "2"
                              << "Не указан ID жениха";
    QTest::newRow("nobody") << quint32(kPriest) << "2 77"
                            << "Пользователь не найден.";
    QTest::newRow("bride married") << quint32(kPriest) << "4 1"
                                   << "Пользователь Оля [4] замужем. Свадьба невозможна.";
    QTest::newRow("groom married") << quint32(kPriest) << "2 3"
                                   << "Пользователь Петя [3] женат. Свадьба невозможна.";
    QTest::newRow("same sex") << quint32(kPriest) << "1 1"
                              << "Свадьба должна быть разнополой. Сначала укажите ID невесты, затем ID жениха.";
    QTest::newRow("groom first") << quint32(kPriest) << "1 2"
                                 << "Свадьба должна быть разнополой. Сначала укажите ID невесты, затем ID жениха.";
}

void TestWeddings::weddingRefusals()
{
    QFETCH(quint32, sender);
    QFETCH(QString, parameter);
    QFETCH(QString, reply);
    WeddingFixture f;
    f.say(sender, "!свадьба " + parameter);
    QCOMPARE(f.last(sender), reply);
    QCOMPARE(f.points(kPriest), 1500);
    QCOMPARE(f.stepOf(kMasha), QString("nil"));
    QCOMPARE(f.number(kMasha, Users::Maritalstatus), 2);
}

void TestWeddings::weddingWithConsent()
{
    WeddingFixture f;
    f.users().update({Users::UIN, qlonglong(kPriest)}, {{Users::points, 999}});
    f.say(kPriest, "!свадьба 2 1");
    QCOMPARE(f.last(kPriest), QString("У Вас недостаточно поинтов. Необходимо: 1000."));
    f.users().update({Users::UIN, qlonglong(kPriest)}, {{Users::points, 1500}});
    f.say(kPriest, "!свадьба 2 1");
    QCOMPARE(f.last(kPriest), QString("Церемония бракосочетания начата. Ждем ответа от сторон."));
    QCOMPARE(f.points(kPriest), 500);
    QCOMPARE(
        f.last(kMasha),
        QString(
            "Согласны ли вы стать женой Вася [1]\n\nДля согласия введите !согласна\nДля отказа введите !несогласна"));
    QCOMPARE(f.stepOf(kMasha), "wedd" + QString::number(kVasya));
    f.say(kMasha, "!СОГЛАСНА");
    QCOMPARE(
        f.last(kVasya),
        QString(
            "Согласны ли вы стать мужем Маша [2]\n\nДля согласия введите !согласен\nДля отказа введите !несогласен"));
    QCOMPARE(f.stepOf(kVasya), "wedd" + QString::number(kMasha));
    f.take();
    f.say(kVasya, "подумаю");
    QVERIFY(f.to(f.take(), kVasya).isEmpty());
    QCOMPARE(f.stepOf(kVasya), "wedd" + QString::number(kMasha));
    f.say(kVasya, "!согласен");
    const auto sent = f.take();
    const QString news = "Маша [2] и Вася [1] теперь обручены. Поздравляем молодожен!";
    for (quint32 uin : {kPriest, kVasya, kMasha, kPetya, kOlga})
        QVERIFY2(f.to(sent, uin).contains(news), qPrintable(QString::number(uin)));
    QCOMPARE(f.number(kVasya, Users::Maritalstatus), 1);
    QCOMPARE(f.number(kMasha, Users::Maritalstatus), 1);
    QCOMPARE(f.number(kVasya, Users::spouse), kMasha);
    QCOMPARE(f.number(kMasha, Users::spouse), kVasya);
    QCOMPARE(f.stepOf(kVasya), QString("nil"));
    QCOMPARE(f.stepOf(kMasha), QString("nil"));
    QCOMPARE(f.points(kVasya), 100);
    QCOMPARE(f.points(kMasha), 300);
    // The card shows the marriage.
    QCOMPARE(f.engine->hooks().expandUserCard(kVasya, "%mstatus%"), QString("Женат"));
    QCOMPARE(f.engine->hooks().expandUserCard(kMasha, "%mstatus%"), QString("Замужем"));
}

void TestWeddings::brideRefuses()
{
    WeddingFixture f;
    f.say(kPriest, "!свадьба 2 1");
    f.say(kMasha, "!несогласна");
    QCOMPARE(f.last(kVasya), QString("Маша [2] не согласна быть вашей женой."));
    QCOMPARE(f.stepOf(kMasha), QString("nil"));
    QCOMPARE(f.number(kMasha, Users::Maritalstatus), 2);
    QCOMPARE(f.points(kMasha), 300); // nobody charged without "even if refused"
    QCOMPARE(f.points(kVasya), 300);
}

void TestWeddings::groomRefusesAndIsChargedAnyway()
{
    WeddingFixture f;
    f.weddings().options().chargeEvenIfRefused = true;
    f.say(kPriest, "!свадьба 2 1");
    f.say(kMasha, "!согласна");
    f.say(kVasya, "!Несогласен");
    QCOMPARE(f.last(kMasha), QString("Вася [1] не согласен быть вашим мужем."));
    QCOMPARE(f.points(kVasya), 100);
    QCOMPARE(f.points(kMasha), 300);
    QCOMPARE(f.number(kMasha, Users::spouse), 0);
    QCOMPARE(f.stepOf(kMasha), QString("nil"));
    QCOMPARE(f.stepOf(kVasya), QString("nil"));
}

void TestWeddings::weddingWithoutConsent()
{
    WeddingFixture f;
    f.weddings().options().askConsent = false;
    f.say(kPriest, "!свадьба 2 1");
    QCOMPARE(f.number(kMasha, Users::spouse), kVasya);
    QCOMPARE(f.number(kVasya, Users::spouse), kMasha);
    QVERIFY(f.to(f.sent, kPetya).contains("Маша [2] и Вася [1] теперь обручены. Поздравляем молодожен!"));
    f.weddings().options().enabled = false;
    f.say(kPriest, "!свадьба 2 1");
    QCOMPARE(f.last(kPriest), QString("Свадьбы не доступны."));
    f.say(kPriest, "!развод 2 1");
    QCOMPARE(f.last(kPriest), QString("Свадьбы и развод не доступны."));
}

void TestWeddings::divorce()
{
    WeddingFixture f;
    f.say(kPriest, "!развод");
    QCOMPARE(f.last(kPriest), QString("Не указан ID жены и ID мужа"));
    f.say(kPriest, "!развод 4 1");
    QCOMPARE(f.last(kPriest), QString("Оля [4] и Вася [1] не обручены."));
    QCOMPARE(f.number(kOlga, Users::spouse), kPetya);
    f.say(kVasya, "!развод 4 3");
    QCOMPARE(f.last(kVasya), QString("У Вас нет прав для выполнения этого действия"));
    f.say(kPriest, "!развод 4 3");
    QCOMPARE(f.last(kPriest), QString("Оля [4] и Петя [3] разведены."));
    QCOMPARE(f.number(kOlga, Users::spouse), 0);
    QCOMPARE(f.number(kPetya, Users::Maritalstatus), 0);
    QCOMPARE(f.engine->hooks().expandUserCard(kPetya, "%mstatus%"), QString("В разводе"));
}

void TestWeddings::optionsKeptOverARestart()
{
    WeddingFixture f;
    QCOMPARE(f.weddings().options().price, 1000);
    QCOMPARE(f.features.economy.birthdays->options().greeting,
             QString("Поздравляем Вас с Днем Рождения! И дарим Вам 100 поинтов."));
    f.weddings().options().price = 10;
    f.weddings().options().announcement = "Ура!";
    f.features.economy.birthdays->options().checkOnEnter = false;
    f.restart();
    QCOMPARE(f.weddings().options().price, 10);
    QCOMPARE(f.weddings().options().announcement, QString("Ура!"));
    QVERIFY(f.weddings().options().askConsent);
    QVERIFY(!f.features.economy.birthdays->options().checkOnEnter);
}

void TestWeddings::birthdayOnEntering()
{
    BirthdayFixture f(QDate(2024, 5, 10));
    f.writeList({"700001=10.05.2024"});
    f.say(kVasya, "!вход");
    const QString reply = f.to(f.sent, kVasya).value(0);
    QVERIFY2(reply.startsWith("Поздравляем Вас с Днем Рождения! И дарим Вам 100 поинтов.\r\n"), qPrintable(reply));
    QCOMPARE(f.points(kVasya), 100);
    QCOMPARE(f.list(), QStringList{"700001=10.05.2025"});
    f.say(kVasya, "!выход");
    f.take();
    f.say(kVasya, "!вход");
    QVERIFY(!f.to(f.take(), kVasya).value(0).contains("Дня Рождения"));
    QCOMPARE(f.points(kVasya), 100);
    // The day after, a year away.
    f.clock->setNow(QDateTime(QDate(2024, 5, 11), QTime(9, 0)));
    QVERIFY(!f.birthdays().checkBirthday(kVasya));
    f.clock->setNow(QDateTime(QDate(2025, 5, 10), QTime(9, 0)));
    QVERIFY(f.birthdays().checkBirthday(kVasya));
    QCOMPARE(f.points(kVasya), 200);
}

void TestWeddings::birthdayGivenBeforeItComes()
{
    BirthdayFixture f(QDate(2024, 3, 1));
    f.writeList({"700002=10.01.1890", "700001=10.01.1890"});
    f.birthdays().setNextBirthday(kVasya, QDate(1990, 5, 10));
    QCOMPARE(f.list(), QStringList({"700002=10.01.1890", "700001=10.05.2024"}));
    QVERIFY(!f.birthdays().checkBirthday(kVasya));
    QVERIFY(!f.birthdays().checkBirthday(kMasha)); // no date given
    f.clock->setNow(QDateTime(QDate(2024, 5, 10), QTime(0, 1)));
    QVERIFY(f.birthdays().checkBirthday(kVasya));
    QCOMPARE(BirthdayService::nextOccurrence(QDate(1992, 2, 29), QDate(2025, 3, 1)), QDate(2026, 2, 28));
    QCOMPARE(BirthdayService::nextOccurrence(QDate(1990, 5, 10), QDate(2024, 5, 10)), QDate(2024, 5, 10));
}

void TestWeddings::birthdayListFirstLines()
{
    BirthdayFixture f(QDate(2024, 5, 10));
    // An empty list: the line is written, no greeting this time.
    QVERIFY(!f.birthdays().checkBirthday(kVasya));
    QCOMPARE(f.list(), QStringList{"700001=10.05.2024"});
    QCOMPARE(f.points(kVasya), 0);
    // The mark of a date not given is never taken for a due date once the row has one.
    f.writeList({"700001=10.01.1890"});
    f.clock->setNow(QDateTime(QDate(2024, 7, 1), QTime(12, 0)));
    QVERIFY(!f.birthdays().checkBirthday(kVasya));
    QCOMPARE(f.list(), QStringList{"700001=10.05.2025"});
    QCOMPARE(f.points(kVasya), 0);
    f.birthdays().options().enabled = false;
    f.clock->setNow(QDateTime(QDate(2025, 5, 10), QTime(12, 0)));
    QVERIFY(!f.birthdays().checkBirthday(kVasya));
}

void TestWeddings::birthdayAnnouncedToTheRoom()
{
    BirthdayFixture f(QDate(2024, 5, 10));
    f.users().update({Users::UIN, qlonglong(kVasya)}, {{Users::Room, 1}});
    f.writeList({"700001=10.05.2024"});
    f.birthdays().options().announce = true;
    QVERIFY(f.birthdays().checkBirthday(kVasya));
    QCOMPARE(f.to(f.sent, kMasha), QStringList{"Сегодня у Вася [1] День Рождения! Ему исполняется 34 лет."});
}

void TestWeddings::birthdaysWhenAnAccountLogsIn()
{
    BirthdayFixture f(QDate(2024, 5, 10));
    f.addUser(kPetya, 3, "Петя", -1, {{Users::points, 0}, {Users::BDate, QDate(2000, 5, 10)}});
    f.writeList({"700001=10.05.2024", "700003=10.05.2024"});
    f.birthdays().options().checkOnEnter = false;
    emit f.features.pools->poolLoggedIn(123);
    QCOMPARE(f.to(f.sent, kVasya), QStringList{"Поздравляем Вас с Днем Рождения! И дарим Вам 100 поинтов."});
    QCOMPARE(f.to(f.sent, kPetya), QStringList{"Поздравляем Вас с Днем Рождения! И дарим Вам 100 поинтов."});
    QCOMPARE(f.points(kPetya), 100);
    QCOMPARE(f.list(), QStringList({"700001=10.05.2025", "700003=10.05.2025"}));
    // Entering the chat does not greet in this mode.
    f.writeList({"700001=10.05.2024"});
    f.say(kVasya, "!вход");
    QCOMPARE(f.points(kVasya), 100);
}

QTEST_GUILESS_MAIN(TestWeddings)
#include "tst_weddings.moc"
