// The automatic group change rules and their file, and the rights a group hands to a user.

#include <QtTest>

#include "bot/engine/fakeclock.h"
#include "bot/store/listfiles.h"
#include "bot/store/database.h"
#include "bot/store/schema.h"
#include "bot/store/textfile.h"
#include "bot/groups/groupservice.h"
#include "core/enginefixture.h"

using namespace mervok;
using groups::GroupChangeCondition;
using groups::GroupChangeRule;
using groups::GroupChangeRules;

class TestGroups : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { m_fx.reset(); }
    void ruleLines_data();
    void ruleLines();
    void conditions_data();
    void conditions();
    void firstRuleThatHoldsApplies();
    void ruleToAMissingGroupIsPassedOver();
    void switchedOffOrNoRow();
    void rulesFileSurvivesARestart();
    void rulesFileIsAListFile();
    void groupRightsReachTheUser();

private:
    groups::GroupService &groups() { return *m_groups; }
    store::Table &usersTable() { return m_fx->users(); }
    std::unique_ptr<EngineFixture> m_fx;
    groups::GroupService *m_groups = nullptr;
};

void TestGroups::init()
{
    m_fx = std::make_unique<EngineFixture>();
    m_groups = m_fx->engine->addService(std::make_unique<groups::GroupService>());
    m_groups->start(*m_fx->engine);
    m_fx->clock->setNow(QDateTime(QDate(2024, 6, 10), QTime(12, 0)));
    // Group 3 for the tests of two rules.
    QVERIFY(m_fx->engine->database().table("Groups")->append({{"GName", "Старожилы"}, {"GSymbol", "*"}}));
    m_fx->addUser(1001, 1, QStringLiteral("Вася"), 1,
                  {{"MsgCount", 250}, {"RegDate", "2024-06-01"}, {"Rate", 3}, {"points", 10}});
}

void TestGroups::ruleLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("valid");
    QTest::newRow("messages") << QStringLiteral("1=2¦Отправить необходимое количество сообщений¦200¦Ваша группа изменена.¦1")
                              << true;
    QTest::newRow("disabled days")
        << QStringLiteral("2=3¦Необходимое количество дней с момента регистрации¦30¦Вы с нами месяц¦0") << true;
    QTest::newRow("unknown condition") << QStringLiteral("1=2¦Набрать побольше¦5¦x¦1") << false;
    QTest::newRow("threshold not a number") << QStringLiteral("1=2¦Набрать необходимое количество поинтов¦много¦x¦1")
                                            << false;
    QTest::newRow("no source") << QStringLiteral("=2¦Набрать необходимое количество рейтинга¦5¦x¦1") << false;
}

void TestGroups::ruleLines()
{
    QFETCH(QString, line);
    QFETCH(bool, valid);
    const auto rule = groups::GroupChangeRules::parseLine(line);
    QCOMPARE(rule.has_value(), valid);
    if (valid)
        QCOMPARE(groups::GroupChangeRules::formatLine(*rule), line);
}

void TestGroups::conditions_data()
{
    QTest::addColumn<int>("condition");
    QTest::addColumn<int>("threshold");
    QTest::addColumn<bool>("holds");
    // The user: 250 messages, registered 9 days ago, rating 3, 10 points.
    QTest::newRow("messages reached") << int(GroupChangeCondition::MessageCount) << 250 << true;
    QTest::newRow("messages short") << int(GroupChangeCondition::MessageCount) << 251 << false;
    QTest::newRow("days reached") << int(GroupChangeCondition::DaysSinceRegistration) << 9 << true;
    QTest::newRow("days short") << int(GroupChangeCondition::DaysSinceRegistration) << 10 << false;
    QTest::newRow("rating reached") << int(GroupChangeCondition::Rating) << 3 << true;
    QTest::newRow("rating short") << int(GroupChangeCondition::Rating) << 4 << false;
    QTest::newRow("points reached") << int(GroupChangeCondition::Points) << 10 << true;
    QTest::newRow("points short") << int(GroupChangeCondition::Points) << 11 << false;
}

void TestGroups::conditions()
{
    QFETCH(int, condition);
    QFETCH(int, threshold);
    QFETCH(bool, holds);
    GroupChangeRule rule;
    rule.condition = GroupChangeCondition(condition);
    rule.threshold = threshold;
    rule.message = QStringLiteral("Поздравляем!");
    groups().rules().rules() = {rule};
    QCOMPARE(groups().applyAutoGroupRules(1001), holds);
    QCOMPARE(m_fx->engine->users().inGroupList(1001, QStringLiteral("Администраторы,")), holds);
    QCOMPARE(m_fx->take().size(), holds ? 1 : 0);
}

void TestGroups::firstRuleThatHoldsApplies()
{
    GroupChangeRule other; // another group's rule comes first and is skipped
    other.sourceGroupId = 2;
    other.targetGroupId = 3;
    other.threshold = 0;
    GroupChangeRule notYet;
    notYet.targetGroupId = 3;
    notYet.condition = GroupChangeCondition::Points;
    notYet.threshold = 1000;
    GroupChangeRule first;
    first.targetGroupId = 3;
    first.message = QStringLiteral("Теперь Вы старожил");
    GroupChangeRule second;
    second.targetGroupId = 2;
    second.message = QStringLiteral("Не должно прийти");
    groups().rules().rules() = {other, notYet, first, second};

    QVERIFY(groups().applyAutoGroupRules(1001));
    QVERIFY(m_fx->engine->users().inGroupList(1001, QStringLiteral("Старожилы")));
    QCOMPARE(m_fx->take(), (QList<QPair<quint32, QString>>{{1001u, QStringLiteral("Теперь Вы старожил")}}));
    // The rights stay as they were: only the group name changes.
    QVERIFY(m_fx->engine->database().table("Users")->locate("UIN", qlonglong(1001)));
    QVERIFY(!usersTable().boolean(QStringLiteral("canBan")));
}

void TestGroups::ruleToAMissingGroupIsPassedOver()
{
    GroupChangeRule missing;
    missing.targetGroupId = 99;
    GroupChangeRule disabled;
    disabled.targetGroupId = 3;
    disabled.enabled = false;
    GroupChangeRule valid;
    valid.targetGroupId = 2;
    groups().rules().rules() = {missing, disabled, valid};
    QVERIFY(groups().applyAutoGroupRules(1001));
    QVERIFY(m_fx->engine->users().inGroupList(1001, QStringLiteral("Администраторы,")));
}

void TestGroups::switchedOffOrNoRow()
{
    GroupChangeRule rule;
    rule.threshold = 0;
    groups().rules().rules() = {rule};
    groups().setAutoChangeEnabled(false);
    QVERIFY(!groups().applyAutoGroupRules(1001));
    groups().setAutoChangeEnabled(true);
    QVERIFY(!groups().applyAutoGroupRules(777)); // no row
    m_fx->engine->database().closeTable(QStringLiteral("Groups"));
    QVERIFY(!groups().applyAutoGroupRules(1001));
    QVERIFY(m_fx->take().isEmpty());
}

void TestGroups::rulesFileSurvivesARestart()
{
    GroupChangeRule a;
    GroupChangeRule b;
    b.sourceGroupId = 2;
    b.targetGroupId = 3;
    b.condition = GroupChangeCondition::DaysSinceRegistration;
    b.threshold = 30;
    b.message = QStringLiteral("Месяц с нами");
    b.enabled = false;
    groups().rules().rules() = {a, b};
    QVERIFY(groups().saveRules());
    QCOMPARE(store::readTextLines(groups().rulesPath()),
             (QStringList{"1=2¦Отправить необходимое количество сообщений¦200¦Ваша группа изменена.¦1",
                          "2=3¦Необходимое количество дней с момента регистрации¦30¦Месяц с нами¦0"}));
    groups::GroupService fresh;
    fresh.start(*m_fx->engine);
    QCOMPARE(fresh.rules().rules(), (QList<GroupChangeRule>{a, b}));
}

// The rules are one of the list files: the shutdown's SaveListFiles writes them, in their format.
void TestGroups::rulesFileIsAListFile()
{
    const QString name = QStringLiteral("Services/") + GroupChangeRules::fileName();
    QVERIFY(m_fx->engine->listFiles().names().contains(name));
    QCOMPARE(groups().rulesPath(), m_fx->dir.filePath(name));
    GroupChangeRule rule;
    rule.message = QStringLiteral("Поздравляем");
    groups().rules().rules() = {rule};
    m_fx->engine->shutdown();
    QCOMPARE(store::readTextLines(m_fx->dir.filePath(name)),
             QStringList{"1=2¦Отправить необходимое количество сообщений¦200¦Поздравляем¦1"});
}

void TestGroups::groupRightsReachTheUser()
{
    QVERIFY(m_fx->engine->database().table("Groups")->locate("GName", "Администраторы"));
    QVERIFY(m_fx->engine->database().table("Groups")->boolean("canWatchUsers"));

    m_fx->setProfile(QStringLiteral("SendMsgChangeGroup"), true);
    QCOMPARE(groups().chooseGroupInEditor(1001, QStringLiteral("Администраторы")), QString());
    QVERIFY(m_fx->engine->database().table("Users")->locate("UIN", qlonglong(1001)));
    for (const QString &right : groups::GroupService::copiedRights())
        QVERIFY2(usersTable().boolean(right), qPrintable(right));
    QVERIFY(!usersTable().boolean(QStringLiteral("canWatchUsers")));
    QCOMPARE(usersTable().text(QStringLiteral("Group")), QStringLiteral("Администраторы"));
    QCOMPARE(m_fx->take(), (QList<QPair<quint32, QString>>{
                               {1001u, QStringLiteral("Администратор изменил Вашу группу на \"Администраторы\"")}}));

    // Choosing the same group again copies the rights but sends nothing.
    QCOMPARE(groups().chooseGroupInEditor(1001, QStringLiteral("Администраторы")), QString());
    QVERIFY(m_fx->take().isEmpty());
    QCOMPARE(groups::GroupService::copiedRights().size(), 22);

    // Back to the users' group: the rights go with it.
    m_fx->setProfile(QStringLiteral("SendMsgChangeGroup"), false);
    QCOMPARE(groups().chooseGroupInEditor(1001, QStringLiteral("Пользователи")), QString());
    QVERIFY(m_fx->engine->database().table("Users")->locate("UIN", qlonglong(1001)));
    QVERIFY(!usersTable().boolean(QStringLiteral("canBan")));
    QVERIFY(usersTable().boolean(QStringLiteral("canAddJokes")));
    QVERIFY(m_fx->take().isEmpty());

    m_fx->engine->database().closeTable(QStringLiteral("Users"));
    QCOMPARE(groups().applyGroupRights(QStringLiteral("Администраторы"), 1001),
             QStringLiteral("База данных не загружена, сохранение невозможно!"));
}

QTEST_GUILESS_MAIN(TestGroups)
#include "tst_groups.moc"
