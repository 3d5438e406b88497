// Step values and the conventions all dialog menus share: numbering, leaving with "0", wrong
// answers and yes/no questions. The order of the step handlers is tested with the engine.

#include <QtTest>

#include "bot/engine/stepmenu.h"
#include "bot/engine/stepvalue.h"

using namespace mervok::engine;

class TestStepMachine : public QObject
{
    Q_OBJECT

private slots:
    void stepValue();
    void menuAnswer_data();
    void menuAnswer();
    void menuText();
};

void TestStepMachine::stepValue()
{
    QVERIFY(StepValue::is(QStringLiteral("help"), u"help"));
    QVERIFY(!StepValue::is(QStringLiteral("helpx"), u"help"));
    QCOMPARE(StepValue::data(QStringLiteral("viewuser123456"), u"viewuser"), QStringLiteral("123456"));
    QVERIFY(!StepValue::data(QStringLiteral("view"), u"viewuser"));
    QCOMPARE(StepValue::number(QStringLiteral("roompsw12"), u"roompsw"), 12);
    QVERIFY(!StepValue::number(QStringLiteral("roompswx"), u"roompsw"));
    QCOMPARE(StepValue::make(u"pm", QStringLiteral("42")), QStringLiteral("pm42"));
}

void TestStepMachine::menuAnswer_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("choice");

    QTest::newRow("zero leaves") << "0" << int(MenuAnswer::Leave) << 0;
    QTest::newRow("first entry") << "1" << int(MenuAnswer::Choice) << 1;
    QTest::newRow("last entry") << "3" << int(MenuAnswer::Choice) << 3;
    QTest::newRow("blanks around the number") << " 2 " << int(MenuAnswer::Choice) << 2;
    QTest::newRow("past the last") << "4" << int(MenuAnswer::Invalid) << 0;
    QTest::newRow("negative") << "-1" << int(MenuAnswer::Invalid) << 0;
    QTest::newRow("empty") << "" << int(MenuAnswer::Invalid) << 0;
    QTest::newRow("not a number") << "два" << int(MenuAnswer::Invalid) << 0;
    QTest::newRow("number and text") << "1 да" << int(MenuAnswer::Invalid) << 0;
}

void TestStepMachine::menuAnswer()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(int, choice);
    const MenuAnswer answer = StepMenu::parseAnswer(text, 3);
    QCOMPARE(int(answer.kind), kind);
    QCOMPARE(answer.choice, choice);
}

void TestStepMachine::menuText()
{
    QCOMPARE(StepMenu::format({QStringLiteral("Общие"), QStringLiteral("Чат")}, QStringLiteral("Выйти"),
                              QStringLiteral("Выберите категорию")),
             QStringLiteral("[1] Общие\n[2] Чат\n[0] Выйти\nВыберите категорию"));
    QCOMPARE(StepMenu::format({QStringLiteral("Магазин")}, QStringLiteral("Выйти из магазина"), QString(),
                              StepMenu::NumberStyle::Dot),
             QStringLiteral("1. Магазин\n0. Выйти из магазина"));
    QCOMPARE(StepMenu::parseYesNo(QStringLiteral("Да")), true);
    QCOMPARE(StepMenu::parseYesNo(QStringLiteral("нет")), false);
    QVERIFY(!StepMenu::parseYesNo(QStringLiteral("ага")));
}

QTEST_GUILESS_MAIN(TestStepMachine)
#include "tst_stepmachine.moc"
