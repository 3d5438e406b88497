// The user lookups on a real database, the current sender's snapshot and the display names.

#include <QtTest>

#include "bot/store/database.h"
#include "bot/users/userdirectory.h"
#include "core/enginefixture.h"

using namespace mervok;

class TestUserDirectory : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { m_fx.reset(); }
    void lookupsOfAUserAndOfNobody();
    void sexOf_data();
    void sexOf();
    void nickTaken_data();
    void nickTaken();
    void inGroupList_data();
    void inGroupList();
    void loadCurrentUserKeepsOldFieldsForNobody();
    void formatFromTheList_data();
    void formatFromTheList();
    void customTemplate_data();
    void customTemplate();
    void highestIdBookkeeping();

private:
    users::UserDirectory &dir() { return m_fx->engine->users(); }
    std::unique_ptr<EngineFixture> m_fx;
};

void TestUserDirectory::init()
{
    m_fx = std::make_unique<EngineFixture>();
    m_fx->addUser(1001, 7, QStringLiteral("Вася"), 3,
                  {{"Sex", "Мужской"}, {"points", 40}, {"level", 5}, {"asvip", 0}, {"Maritalstatus", 1},
                   {"spouse", 1002}, {"Group", "Администраторы"}, {"username", "Василий"}, {"City", "Тула"},
                   {"canEditUserInfo", 1}, {"canKick", 0}});
    m_fx->addUser(1002, 8, QStringLiteral("Маша"), -1,
                  {{"Sex", "Женский"}, {"asvip", 1}, {"Maritalstatus", 1}, {"spouse", 1001}, {"level", 2}});
}

void TestUserDirectory::lookupsOfAUserAndOfNobody()
{
    QCOMPARE(dir().nickOf(1001), QStringLiteral("Вася"));
    QCOMPARE(dir().idOf(1001), 7);
    QCOMPARE(dir().nickAndIdOf(1001), QStringLiteral("Вася [7]"));
    QCOMPARE(dir().uinOfId(8), 1002u);
    QCOMPARE(dir().roomOf(1001), 3);
    QVERIFY(dir().isInChat(1001));
    QVERIFY(!dir().isInChat(1002)); // room -1
    QVERIFY(dir().hasPoints(1001, 40));
    QVERIFY(!dir().hasPoints(1001, 41));
    QVERIFY(dir().setStep(1001, QStringLiteral("jokes")));
    QCOMPARE(dir().stepOf(1001), QStringLiteral("jokes"));
    QCOMPARE(dir().groupIdOf(QStringLiteral("Администраторы")), 2);

    // Nobody: the empty or zero values, and no row is created.
    const int rows = m_fx->users().recordCount();
    QCOMPARE(dir().nickOf(5), QString());
    QCOMPARE(dir().idOf(5), 0);
    QCOMPARE(dir().nickAndIdOf(5), QString());
    QCOMPARE(dir().uinOfId(99), 0u);
    QCOMPARE(dir().roomOf(5), 0);
    QVERIFY(!dir().isInChat(5));
    QVERIFY(!dir().hasPoints(5, 0));
    QVERIFY(!dir().setStep(5, QStringLiteral("jokes")));
    QVERIFY(!dir().inGroupList(5, QStringLiteral("Пользователи")));
    QCOMPARE(dir().groupIdOf(QStringLiteral("Нет такой")), 0);
    QCOMPARE(dir().formatUserName(5), QString());
    dir().deleteUser(5);
    QCOMPARE(m_fx->users().recordCount(), rows);

    dir().deleteUser(1002);
    QCOMPARE(m_fx->users().recordCount(), rows - 1);
    QCOMPARE(dir().idOf(1002), 0);

    // The Groups table closed: no group number.
    m_fx->engine->database().closeTable(QStringLiteral("Groups"));
    QCOMPARE(dir().groupIdOf(QStringLiteral("Администраторы")), 0);
}

void TestUserDirectory::sexOf_data()
{
    QTest::addColumn<QVariant>("sex");
    QTest::addColumn<QString>("shown");
    QTest::newRow("man") << QVariant("Мужской") << QStringLiteral("Мужской");
    QTest::newRow("woman") << QVariant("Женский") << QStringLiteral("Женский");
    QTest::newRow("other text") << QVariant("мужской") << QStringLiteral("Не указан");
    QTest::newRow("empty") << QVariant(QString()) << QStringLiteral("Не указан");
}

void TestUserDirectory::sexOf()
{
    QFETCH(QVariant, sex);
    QFETCH(QString, shown);
    m_fx->addUser(2001, 20, QStringLiteral("x"), -1, {{"Sex", sex}});
    QCOMPARE(dir().sexOf(2001), shown);
    QCOMPARE(dir().sexOf(4040), QStringLiteral("Не указан"));
}

void TestUserDirectory::nickTaken_data()
{
    QTest::addColumn<QString>("nick");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<bool>("taken");
    QTest::newRow("same") << "Вася" << false << true;
    QTest::newRow("other case, Cyrillic") << "вАСЯ" << false << true;
    QTest::newRow("other case, counted") << "вАСЯ" << true << false;
    QTest::newRow("same, counted") << "Маша" << true << true;
    QTest::newRow("prefix only") << "Вас" << false << false;
}

void TestUserDirectory::nickTaken()
{
    QFETCH(QString, nick);
    QFETCH(bool, caseSensitive);
    QFETCH(bool, taken);
    QCOMPARE(dir().nickTaken(nick, caseSensitive), taken);
}

void TestUserDirectory::inGroupList_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("in");
    QTest::newRow("users only") << "Пользователи" << "Пользователи" << true;
    QTest::newRow("users only, other group") << "VIP" << "Пользователи" << false;
    QTest::newRow("one name with comma") << "VIP" << "VIP," << true;
    QTest::newRow("last name without comma") << "Модераторы" << "VIP,Модераторы" << true;
    QTest::newRow("exact comparison") << "vip" << "VIP," << false;
    QTest::newRow("not listed") << "Гости" << "VIP,Модераторы," << false;
    QTest::newRow("empty list") << "VIP" << "" << false;
}

void TestUserDirectory::inGroupList()
{
    QFETCH(QString, group);
    QFETCH(QString, list);
    QFETCH(bool, in);
    m_fx->addUser(3001, 30, QStringLiteral("g"), -1, {{"Group", group}});
    QCOMPARE(dir().inGroupList(3001, list), in);
}

void TestUserDirectory::loadCurrentUserKeepsOldFieldsForNobody()
{
    users::UserInfo info;
    dir().loadCurrentUser(1001, info);
    QVERIFY(info.exists);
    QCOMPARE(info.uin, 1001u);
    QCOMPARE(info.nick, QStringLiteral("Вася"));
    QCOMPARE(info.id, 7);
    QCOMPARE(info.userName, QStringLiteral("Василий"));
    QCOMPARE(info.city, QStringLiteral("Тула"));
    QCOMPARE(info.room.id, 3);
    QVERIFY(info.isOnline);
    QCOMPARE(info.points, 40);
    QVERIFY(info.access.canRenameNick);
    QVERIFY(!info.access.canKick);
    QCOMPARE(info.formatNick, QStringLiteral("Вася [7]"));

    dir().loadCurrentUser(4242, info);
    QVERIFY(!info.exists);
    QCOMPARE(info.nick, QStringLiteral("Вася"));
    QCOMPARE(info.uin, 1001u);
}

void TestUserDirectory::formatFromTheList_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("vip");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("name");
    const QString admins = QStringLiteral("Администраторы");
    QTest::newRow("0 uin") << 0 << false << admins << "1001";
    QTest::newRow("1 nick") << 1 << false << admins << "Вася";
    QTest::newRow("2 nick (uin)") << 2 << false << admins << "Вася (1001)";
    QTest::newRow("3 nick [id]") << 3 << false << admins << "Вася [7]";
    QTest::newRow("4 level") << 4 << true << admins << "Вася [7] {5}";
    QTest::newRow("5 not vip") << 5 << false << admins << "Вася [7]";
    QTest::newRow("5 vip") << 5 << true << admins << "Вася [7] *VIP*";
    QTest::newRow("6 not vip") << 6 << false << admins << "Вася [7] {5}";
    QTest::newRow("6 vip") << 6 << true << admins << "Вася [7] {5} *VIP*";
    QTest::newRow("7 symbol") << 7 << false << admins << "Вася [7] {5} @";
    QTest::newRow("7 symbol vip") << 7 << true << admins << "Вася [7] {5} @ *VIP*";
    QTest::newRow("7 group without row") << 7 << false << "Пропавшая" << "Вася [7] {5} ";
}

void TestUserDirectory::formatFromTheList()
{
    QFETCH(int, index);
    QFETCH(bool, vip);
    QFETCH(QString, group);
    QFETCH(QString, name);
    m_fx->setProfile(QStringLiteral("TypeFormatNick"), 0);
    m_fx->setProfile(QStringLiteral("UserNameFormatChat"), index);
    QVERIFY(m_fx->users().locate("UIN", 1001));
    QVERIFY(m_fx->users().setValue(QStringLiteral("asvip"), vip));
    QVERIFY(m_fx->users().setValue(QStringLiteral("Group"), group));
    QCOMPARE(dir().formatUserName(1001), name);
}

void TestUserDirectory::customTemplate_data()
{
    QTest::addColumn<quint32>("uin");
    QTest::addColumn<QString>("tmpl");
    QTest::addColumn<bool>("roomList");
    QTest::addColumn<QString>("name");
    QTest::newRow("every placeholder")
        << 1001u << "%uin%|%nick%|%id%|%lvl%|%vip%|%group%" << false << "1001|Вася|7|5||@";
    QTest::newRow("married man, wife is VIP") << 1001u << "%nick% %spouse% %vip%" << false << "Вася Жена Маша [8] ";
    QTest::newRow("married woman") << 1002u << "%spouse%%vip%" << false << "Муж Вася [7]*VIP*";
    QTest::newRow("room list template") << 1001u << "ignored" << true << "Вася [7]";
    QTest::newRow("repeated placeholder") << 1001u << "%id%%id%" << false << "77";
}

void TestUserDirectory::customTemplate()
{
    QFETCH(quint32, uin);
    QFETCH(QString, tmpl);
    QFETCH(bool, roomList);
    QFETCH(QString, name);
    m_fx->setProfile(QStringLiteral("TypeFormatNick"), 1);
    m_fx->setProfile(QStringLiteral("CustomFormatNick"), tmpl);
    QCOMPARE(dir().formatUserName(uin, roomList ? users::NameContext::RoomList : users::NameContext::Normal), name);
}

void TestUserDirectory::highestIdBookkeeping()
{
    QCOMPARE(dir().nextId(), 9);
    m_fx->addUser(5001, 120, QStringLiteral("late"), -1);
    m_fx->addUser(5002, 15, QStringLiteral("early"), -1);
    QCOMPARE(dir().nextId(), 121);

    // A placeholder inside a nick is replaced by the step that comes later in the order.
    m_fx->setProfile(QStringLiteral("TypeFormatNick"), 1);
    m_fx->setProfile(QStringLiteral("CustomFormatNick"), QStringLiteral("%nick%"));
    m_fx->addUser(5003, 122, QStringLiteral("a%id%b"), -1);
    QCOMPARE(dir().formatUserName(5003), QStringLiteral("a122b"));
    m_fx->setProfile(QStringLiteral("CustomFormatNick"), QStringLiteral("%nick%%id%"));
    QCOMPARE(dir().formatUserName(5003), QStringLiteral("a122b122"));
    m_fx->setProfile(QStringLiteral("CustomFormatNick"), QStringLiteral("%nick% %group%"));
    m_fx->engine->database().closeTable(QStringLiteral("Groups"));
    QCOMPARE(dir().formatUserName(5003), QStringLiteral("a122b -N/A-"));

    // The restart takes the highest number from the file.
    m_fx->restart();
    QCOMPARE(m_fx->engine->users().lastAssignedId(), 122);
}

#ifdef MERVOK_ENGINE_ON_SERVER
MERVOK_QTEST_MAIN_ON_TEST_CLUSTER(TestUserDirectory, "userdirectory")
#else
QTEST_GUILESS_MAIN(TestUserDirectory)
#endif
#include "tst_userdirectory.moc"
