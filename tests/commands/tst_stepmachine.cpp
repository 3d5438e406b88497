// The step machine: the order in which owners are offered a message, the step read again before
// each handler, and the conventions of menus and yes/no answers.

#include <QHash>
#include <QtTest>

#include "bot/engine/stepmachine.h"
#include "bot/engine/stepmenu.h"
#include "bot/engine/stepvalue.h"

using namespace mervok::engine;

class TestStepMachine : public QObject
{
    Q_OBJECT

private slots:
    void dispatch_data();
    void dispatch();
    void registrationRunsFirst();
    void stepValue();
    void menuAnswer_data();
    void menuAnswer();
    void menuText();
};

namespace {

// Owners that recognise their keyword by prefix, the way the features do; the rooms handler also
// hands "editinfo" over to profile editing and declines, to show the step is read again.
struct Dialogs
{
    QHash<quint32, QString> steps;
    QStringList calls;
    StepMachine machine;

    Dialogs()
    {
        auto owner = [this](const char *name, const QString &keyword) {
            return [this, name, keyword](quint32, const QString &step, const QString &) {
                calls.append(QString::fromLatin1(name) + QLatin1Char(':') + step);
                return step.startsWith(keyword);
            };
        };
        machine.addHandler(StepOwner::UserSearch, owner("search", QStringLiteral("findusers_")));
        machine.addHandler(StepOwner::Help, owner("help", QStringLiteral("help")));
        machine.addHandler(StepOwner::Rooms, [this](quint32 uin, const QString &step, const QString &) {
            calls.append(QStringLiteral("rooms:") + step);
            if (step == QStringLiteral("roomhandover")) {
                steps[uin] = QStringLiteral("editinfo");
                return false;
            }
            if (step == QStringLiteral("roomleave")) {
                steps[uin] = StepMachine::nil();
                return false;
            }
            return step.startsWith(QStringLiteral("editroom"));
        });
        machine.addHandler(StepOwner::ProfileEditing, owner("profile", QStringLiteral("editinfo")));
    }

    bool run(const QString &step)
    {
        steps[7] = step;
        return machine.dispatch(7, QStringLiteral("1"), [this](quint32 uin) { return steps.value(uin); });
    }
};

} // namespace

void TestStepMachine::dispatch_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QStringList>("calls");

    QTest::newRow("nil offers nothing") << "nil" << false << QStringList();
    QTest::newRow("first owner takes it") << "help" << true << QStringList{"help:help"};
    QTest::newRow("editroom is the rooms' and not the profile's")
        << "editroom5" << true << QStringList{"help:editroom5", "rooms:editroom5"};
    QTest::newRow("owners in order, registered in any order")
        << "findusers_1" << true
        << QStringList{"help:findusers_1", "rooms:findusers_1", "profile:findusers_1", "search:findusers_1"};
    QTest::newRow("a step set on the way reaches its later owner")
        << "roomhandover" << true << QStringList{"help:roomhandover", "rooms:roomhandover", "profile:editinfo"};
    QTest::newRow("a dialog ended on the way stops the offers")
        << "roomleave" << false << QStringList{"help:roomleave", "rooms:roomleave"};
    QTest::newRow("unknown step goes on to the commands")
        << "browsesetcategories" << false
        << QStringList{"help:browsesetcategories", "rooms:browsesetcategories", "profile:browsesetcategories",
                       "search:browsesetcategories"};
}

void TestStepMachine::dispatch()
{
    QFETCH(QString, step);
    QFETCH(bool, taken);
    QFETCH(QStringList, calls);
    Dialogs dialogs;
    QCOMPARE(dialogs.run(step), taken);
    QCOMPARE(dialogs.calls, calls);
}

void TestStepMachine::registrationRunsFirst()
{
    Dialogs dialogs;
    dialogs.machine.setRegistrationHandler([&](quint32, const QString &text) {
        dialogs.calls.append(QStringLiteral("registration:") + text);
        dialogs.steps[7] = QStringLiteral("help"); // registration finished and opened the help
    });
    QVERIFY(dialogs.run(QStringLiteral("reg2")));
    QCOMPARE(dialogs.calls, (QStringList{"registration:1", "help:help"}));

    // A user in no dialog does not reach the registration handler either.
    dialogs.calls.clear();
    QVERIFY(!dialogs.run(StepMachine::nil()));
    QVERIFY(dialogs.calls.isEmpty());
}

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
