// The self-check on a real database: what it finds, its texts and kinds, the start gate and the
// automatic start, the check action's balloon, and the repairs behind the list's links.

#include <QtTest>

#include "bot/diagnostics/diagnosticsservice.h"
#include "bot/engine/eventlog.h"
#include "bot/engine/restart.h"
#include "bot/store/database.h"
#include "core/enginefixture.h"
#include "support/filledrow.h"

using namespace mervok;
using diagnostics::DiagnosticsService;
using diagnostics::SelfCheckProbes;

namespace {

const QString kFix = QStringLiteral("<a href=\"%1\">[Исправить]</a>");

QString conflict(const QString &text)
{
    return QStringLiteral("<img src=\"idx:137\"> <b>[Конфликт]</b>: ") + text;
}

QString warning(const QString &text)
{
    return QStringLiteral("<img src=\"idx:33\"> <b>[Предупреждение]</b>: ") + text;
}

} // namespace

class TestSelfCheck : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void freshDatabasePassesWithNoEntry();
    void commandWordsThatStartAlike();
    void emptyCommandIsAutoFilled();
    void emptyUserFieldIsFilled_data();
    void emptyUserFieldIsFilled();
    void manyUsersWithAnEmptyFieldMakeOneEntry();
    void roomsWithoutRoomOne();
    void closedTablesAndTheirRepairs();
    void repeatWordThatIsARoomNumber();
    void probedFeatures_data();
    void probedFeatures();
    void balloonTexts_data();
    void balloonTexts();
    void engineErrorsReachTheList();
    void secureLoginRepairs();

private:
    QStringList lines() const { return m_diag->errorList().lines(); }
    // A Users row with every column filled, the given ones replaced.
    void addFullUser(quint32 uin, int id, const QString &nick, const QVariantHash &changes = {});

    std::unique_ptr<EngineFixture> m_fx;
    DiagnosticsService *m_diag = nullptr;
};

void TestSelfCheck::init()
{
    m_fx = std::make_unique<EngineFixture>();
    m_diag = m_fx->engine->addService(std::make_unique<DiagnosticsService>(*m_fx->engine));
}

void TestSelfCheck::cleanup()
{
    m_fx.reset();
}

void TestSelfCheck::addFullUser(quint32 uin, int id, const QString &nick, const QVariantHash &changes)
{
    QVariantHash row = filledRow(QStringLiteral("Users"));
    row.insert("ID", id);
    row.insert("UIN", qlonglong(uin));
    row.insert("Nick", nick);
    row.insert("Group", "Пользователи");
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        row.insert(it.key(), it.value());
    QVERIFY(m_fx->users().append(row));
}

void TestSelfCheck::freshDatabasePassesWithNoEntry()
{
    QSignalSpy connect(m_diag, &DiagnosticsService::connectRequested);
    QCOMPARE(m_diag->runSelfCheck(), 0);
    QCOMPARE(lines(), QStringList());
    QCOMPARE(m_diag->errorList().tabCaption(), QStringLiteral("Ошибки"));
    const QStringList log = m_fx->engine->eventLog().lines();
    QVERIFY(log.at(log.size() - 2).endsWith(QStringLiteral("Запуск проверки ошибок бота")));
    QVERIFY(log.last().endsWith(QStringLiteral("Проверка завершена. Конфликтов нет.")));
    QVERIFY(m_diag->startGate());

    // The automatic start waits for a chat that has users; connecting by hand does not.
    QVERIFY(!m_diag->checkToRun({"mervok"}));
    QVERIFY(!m_diag->checkToRun({"mervok", "1"}));
    QCOMPARE(connect.count(), 0);

    // Users that are complete add nothing either, and then "1" connects.
    addFullUser(1001, 1, QStringLiteral("Вася"));
    QCOMPARE(m_diag->runSelfCheck(), 0);
    QVERIFY(!m_diag->checkToRun({"mervok"}));
    QVERIFY(m_diag->checkToRun({"mervok", "1"}));
    QCOMPARE(connect.count(), 1);
}

void TestSelfCheck::commandWordsThatStartAlike()
{
    store::Table *commands = m_fx->engine->database().table("Commands");
    QVERIFY(commands->setValue("help", "!a"));
    QVERIFY(commands->setValue("registration", "!ab"));
    QSignalSpy tab(&m_diag->errorList(), &diagnostics::ErrorList::errorTabRequested);
    QCOMPARE(m_diag->runSelfCheck(), 1);
    QCOMPARE(lines(), QStringList{conflict(
                          "Совпадение начального текста \"<b>!a</b>\" (help) в команде \"<font color=\"clRed\"><b>!a"
                          "</font></b>b\" (registration)   <a href=\"dchelp|registration\">[Исправить]</a>")});
    QCOMPARE(m_diag->errorList().tabCaption(), QStringLiteral("Ошибки (1)"));
    QCOMPARE(tab.count(), 1);
    QVERIFY(m_fx->engine->eventLog().lines().last().endsWith(QStringLiteral("Проверка завершена. Конфликтов: 1")));
    QVERIFY(!m_diag->startGate());
    QVERIFY(!m_diag->checkToRun({"mervok", "1"}));

    // The dialog of the link edits both words; saving takes the entry off the list.
    const auto dialog = m_diag->repairDialog(QStringLiteral("dchelp|registration"));
    QVERIFY(dialog);
    QCOMPARE(dialog->header, QStringLiteral("Введите команды"));
    QCOMPARE(dialog->values, (QStringList{"!a", "!ab"}));
    auto edited = *dialog;
    edited.values = {"!помощь", "!рег"};
    QVERIFY(m_diag->applyRepairDialog(0, edited));
    QCOMPARE(lines(), QStringList());
    QCOMPARE(m_diag->errorList().tabCaption(), QStringLiteral("Ошибки"));
    QCOMPARE(m_diag->runSelfCheck(), 0);
}

void TestSelfCheck::emptyCommandIsAutoFilled()
{
    store::Table *commands = m_fx->engine->database().table("Commands");
    QVERIFY(commands->setValue("enter", QString()));
    QCOMPARE(m_diag->runSelfCheck(), 1);
    const QString line = lines().value(0);
    QVERIFY2(line.startsWith(conflict("Пустая команда <b>enter</b> (<i>")), qPrintable(line));
    QVERIFY(line.endsWith(QStringLiteral("</i>) {2}   <a href=\"ecenter\">[Исправить]</a> "
                                         "<a href=\"acenter\">[Автозаполнение]</a>")));
    QCOMPARE(m_diag->repairDialog(QStringLiteral("ecenter"))->values, QStringList{"!enter"});

    QVERIFY(m_diag->repair(QStringLiteral("acenter")));
    QCOMPARE(m_fx->engine->commandWord("enter"), QStringLiteral("!enter"));
    QCOMPARE(lines(), QStringList());

    QString why;
    QVERIFY(!m_diag->repair(QStringLiteral("acnosuchcolumn"), &why));
    QCOMPARE(why, QStringLiteral("Не удалось заполнить пустое поле команды."));
}

void TestSelfCheck::emptyUserFieldIsFilled_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("empty");
    QTest::addColumn<QVariant>("filled");
    QTest::newRow("text") << "City" << QVariant(QString()) << QVariant("-");
    QTest::newRow("group") << "Group" << QVariant(QString()) << QVariant("Пользователи");
    QTest::newRow("number") << "points" << QVariant() << QVariant(0);
    QTest::newRow("flag") << "Ban" << QVariant() << QVariant(0);
}

void TestSelfCheck::emptyUserFieldIsFilled()
{
    QFETCH(QString, field);
    QFETCH(QVariant, empty);
    QFETCH(QVariant, filled);
    addFullUser(1001, 4, QStringLiteral("Петя"));
    addFullUser(1002, 5, QStringLiteral("Вася"), {{field, empty}});
    QCOMPARE(m_diag->runSelfCheck(), 1);
    const QString href = QStringLiteral("ef2:") + field;
    QCOMPARE(lines(), QStringList{conflict(QStringLiteral("Пустое поле \"<b>%1</b>\" у пользователя \"<b>Вася [5]</b>\"   ")
                                               .arg(field)
                                           + kFix.arg(href))});
    QVERIFY(m_diag->repair(href));
    QCOMPARE(lines(), QStringList());
    QVERIFY(m_fx->engine->database().table("Users")->locate("UIN", qlonglong(1002)));
    QCOMPARE(m_fx->users().value(field).toString(), filled.toString());
}

// However many users lack a field, the check makes one entry for it: the count, the first ten,
// and a repair of those ten; the rest shows again in the next run.
void TestSelfCheck::manyUsersWithAnEmptyFieldMakeOneEntry()
{
    for (int i = 1; i <= 15; ++i)
        addFullUser(1000 + i, i, QStringLiteral("u%1").arg(i), {{"City", QString()}, {"Sex", i % 2 ? QVariant() : "-"}});
    QCOMPARE(m_diag->runSelfCheck(), 2);
    QStringList firstTen;
    for (int i = 1; i <= 10; ++i)
        firstTen.append(QStringLiteral("<b>u%1 [%1]</b>").arg(i));
    QCOMPARE(lines().at(0), conflict(QStringLiteral("Пустое поле \"<b>Sex</b>\" у 8 пользователей: <b>u1 [1]</b>, "
                                                    "<b>u3 [3]</b>, <b>u5 [5]</b>, <b>u7 [7]</b>, <b>u9 [9]</b>, "
                                                    "<b>u11 [11]</b>, <b>u13 [13]</b>, <b>u15 [15]</b>   ")
                                     + kFix.arg("ef1,3,5,7,9,11,13,15:Sex")));
    QCOMPARE(lines().at(1), conflict(QStringLiteral("Пустое поле \"<b>City</b>\" у 15 пользователей: ")
                                     + firstTen.join(QStringLiteral(", ")) + QStringLiteral(" и еще 5   ")
                                     + kFix.arg("ef1,2,3,4,5,6,7,8,9,10:City")));

    QVERIFY(m_diag->repair(QStringLiteral("ef1,2,3,4,5,6,7,8,9,10:City")));
    QCOMPARE(lines().size(), 2);
    QVERIFY(lines().at(1).contains(QStringLiteral("у 5 пользователей: <b>u11 [11]</b>")));
    QVERIFY(lines().at(1).endsWith(kFix.arg("ef11,12,13,14,15:City")));
    QVERIFY(!m_diag->repair(QStringLiteral("ef1,x:City")));
}

void TestSelfCheck::roomsWithoutRoomOne()
{
    store::Table *rooms = m_fx->engine->database().table("Rooms");
    QVERIFY(rooms->first());
    QVERIFY(rooms->setValue("ID", 2));
    QVERIFY(rooms->setValue("StartMsg", QString()));
    QCOMPARE(m_diag->runSelfCheck(), 2);
    QCOMPARE(lines(), (QStringList{QStringLiteral("<img src=\"idx:66\"> <b>[Ошибка]</b>: Пустое поле \"<b>StartMsg</b>\" "
                                                  "комнаты \"<b>2</b>\"   ")
                                       + kFix.arg("re1:StartMsg"),
                                   conflict("Отсутствует комната с ID: 1. Создайте ее.")}));
    QVERIFY(!m_diag->startGate());
    QVERIFY(m_diag->repair(QStringLiteral("re1:StartMsg")));
    QCOMPARE(lines(), QStringList{conflict("Отсутствует комната с ID: 1. Создайте ее.")});

    QVERIFY(rooms->first());
    QVERIFY(rooms->remove());
    QCOMPARE(m_diag->runSelfCheck(), 1);
    QCOMPARE(lines(), QStringList{warning("Список комнат в базе данных пуст")});
    QVERIFY(!m_diag->checkToRun({"mervok", "1"}));
}

void TestSelfCheck::closedTablesAndTheirRepairs()
{
    for (const char *name : {"Commands", "Users", "Rooms", "Settings", "Jokes", "Shop", "Groups"})
        m_fx->engine->database().closeTable(name);
    QCOMPARE(m_diag->runSelfCheck(), 7);
    QCOMPARE(lines(), (QStringList{warning("Команды бота недоступны   " + kFix.arg("bl")),
                                   warning("Пользователи бота недоступны   " + kFix.arg("rtMainF.MainF.USERS")),
                                   warning("Комнаты бота недоступны   " + kFix.arg("bl")),
                                   warning("Настройки бота не загружены   " + kFix.arg("bl")),
                                   warning("Анекдоты не загружены   " + kFix.arg("rtADOJokes")),
                                   warning("Услуги не загружены   " + kFix.arg("rtADOShop")),
                                   warning("Группы не загружены   " + kFix.arg("rtADOGroups"))}));
    QVERIFY(!m_diag->checkToRun({"mervok", "1"}));

    QVERIFY(m_diag->repair(QStringLiteral("rtADOJokes")));
    QCOMPARE(m_diag->errorList().rowOfLink(QStringLiteral("rtADOJokes")), -1);
    QCOMPARE(m_diag->errorList().count(), 6);
    QVERIFY(m_diag->repair(QStringLiteral("rtMainF.MainF.USERS")));
    QVERIFY(m_fx->engine->database().table("Users"));

    QVERIFY(m_diag->repair(QStringLiteral("bl")));
    QCOMPARE(lines(), QStringList());
    QVERIFY(!m_fx->engine->commandWord("help").isEmpty()); // the active profile's row again
    QVERIFY(!m_diag->repair(QStringLiteral("rtSomethingElse")));
}

void TestSelfCheck::repeatWordThatIsARoomNumber()
{
    m_fx->setProfile("TextForRepeatMsg", "1");
    QCOMPARE(m_diag->runSelfCheck(), 1);
    QCOMPARE(lines(), QStringList{conflict("Команда <b>TextForRepeatMsg</b> со значением \"1\" совпадает с номером (ID) "
                                           "комнаты \"Общая\"   "
                                           + kFix.arg("eiTextForRepeatMsg"))});
    auto dialog = m_diag->repairDialog(QStringLiteral("eiTextForRepeatMsg"));
    QVERIFY(dialog);
    QCOMPARE(dialog->header, QStringLiteral("Введите данные ICQ"));
    dialog->values = {"+"};
    QVERIFY(m_diag->applyRepairDialog(0, *dialog));
    QCOMPARE(m_fx->engine->profileText(store::Settings::TextForRepeatMsg), QStringLiteral("+"));
    QCOMPARE(m_diag->runSelfCheck(), 0);
}

void TestSelfCheck::probedFeatures_data()
{
    QTest::addColumn<int>("probe");
    QTest::addColumn<QStringList>("found");
    const QString regFix = QStringLiteral("   <a href=\"fix_regfields\">[Исправить]</a>");
    QTest::newRow("no pool") << 0 << QStringList{warning("Не создано ни одного пула <a href=\"CreatePool\">[Создать]</a>")};
    QTest::newRow("console choices")
        << 1
        << QStringList{conflict("Не указана группа для новых пользователей"),
                       conflict("Не указана комната для автовхода после регистрации"),
                       conflict("Не указана группа администраторов"),
                       conflict("Правила чата отсутсвуют, укажите их, т.к. они отображаются при регистрации"),
                       conflict("Отсутствуют элементы в списке пошаговой регистрации, добавьте их"),
                       conflict("Не указан сервер ICQ"),
                       conflict("Не заполнен шаблон отображения названий комнат в списке"),
                       conflict("Не заполнен шаблон описания комнат")};
    QTest::newRow("registration fields")
        << 2
        << QStringList{conflict("Пустые поля таблицы в пошаговой регистрации" + regFix),
                       conflict("Отключены все поля для заполнения анкеты при включенной пошаговой регистрации" + regFix)};
    QTest::newRow("registration fields fixed first") << 3 << QStringList{};
    QTest::newRow("drop-down lists")
        << 4
        << QStringList{conflict("Не выбран пункт по умолчанию у списка <b>cbSex</b> (Пол:): 3 пунктов. "
                                "<a href=\"cbiicbSex\">[Исправить]</a>"),
                       conflict("Не выбран пункт по умолчанию у списка <b>cbCity</b>: 2 пунктов. "
                                "<a href=\"cbiicbCity\">[Исправить]</a>")};
    QTest::newRow("anti-bot") << 5 << QStringList{conflict("Отключены все вопросы антибота, отметьте хотя бы один галочкой!")};
}

void TestSelfCheck::probedFeatures()
{
    QFETCH(int, probe);
    QFETCH(QStringList, found);
    SelfCheckProbes &p = m_diag->probes();
    auto yes = [] { return true; };
    switch (probe) {
    case 0: p.accountPoolCount = [] { return 0; }; break;
    case 1:
        m_fx->setProfile("DefaultGroup", QString()); // read from the profile without a probe
        p.noAutoEnterRoom = p.noAdminGroup = p.rulesShownButEmpty = p.stepRegistrationListEmpty = yes;
        p.noIcqServer = p.roomNameTemplateEmpty = p.roomDescriptionTemplateEmpty = yes;
        break;
    case 2:
    case 3:
        p.autoFixErrors = [probe] { return probe == 3; };
        p.registrationFields = [](bool autoFix) {
            return std::optional<SelfCheckProbes::RegistrationFields>({!autoFix, !autoFix});
        };
        break;
    case 4:
        p.dropDownLists = [] {
            return QList<SelfCheckProbes::DropDown>{{"cbSex", "Пол:", 3, false},  {"cbUserFields", "", 4, false},
                                                    {"cbForUsersInRoom", "", 4, false}, {"cbCity", "", 2, false},
                                                    {"cbRoom", "", 5, true},      {"cbEmpty", "", 0, false}};
        };
        break;
    case 5: p.allAntiBotQuestionsOff = yes; break;
    }
    QCOMPARE(m_diag->runSelfCheck(), found.size());
    QCOMPARE(lines(), found);

    p.accountPoolCount = [] { return 2; };
    p.allAntiBotQuestionsOff = [] { return false; };
}

void TestSelfCheck::balloonTexts_data()
{
    QTest::addColumn<int>("recorded");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("icon");
    const int info = int(DiagnosticsService::BalloonIcon::Info);
    const int warn = int(DiagnosticsService::BalloonIcon::Warning);
    const int error = int(DiagnosticsService::BalloonIcon::Error);
    QTest::newRow("found, online") << 2 << 2 << true << "Возможны сбои в работе. Обнаружено ошибок/конфликтов: 2" << error;
    QTest::newRow("found, offline") << 3 << 3 << false << "Запуск бота невозможен. Обнаружено ошибок/конфликтов: 3"
                                    << error;
    QTest::newRow("clean, online") << 0 << 0 << true << "Ошибок и конфликтов не обнаружено." << info;
    QTest::newRow("clean, offline") << 0 << 0 << false << "Ошибок и конфликтов не обнаружено. Бот готов для запуска."
                                    << info;
    QTest::newRow("older lines, online") << 0 << 4 << true << "Возможны сбои в работе. Обнаружено конфликтов: 4" << warn;
    QTest::newRow("older lines, offline") << 0 << 1 << false << "Запуск бота невозможен. Обнаружено конфликтов: 1"
                                          << warn;
}

void TestSelfCheck::balloonTexts()
{
    QFETCH(int, recorded);
    QFETCH(int, lines);
    QFETCH(bool, online);
    QFETCH(QString, text);
    QFETCH(int, icon);
    const auto [shown, shownIcon] = DiagnosticsService::balloonText(recorded, lines, online);
    QCOMPARE(shown, text);
    QCOMPARE(int(shownIcon), icon);
}

void TestSelfCheck::engineErrorsReachTheList()
{
    QSignalSpy balloon(m_diag, &DiagnosticsService::balloon);
    m_diag->runCheckAction(false);
    QCOMPARE(balloon.count(), 1);
    QCOMPARE(balloon.at(0).at(0).toString(), QStringLiteral("Проверка"));
    QCOMPARE(balloon.at(0).at(1).toString(), QStringLiteral("Ошибок и конфликтов не обнаружено. Бот готов для запуска."));

    m_fx->engine->addError(911, QStringLiteral("сбой"), QStringLiteral("100200"));
    m_fx->engine->addError(0, QStringLiteral("таблица"), QStringLiteral("Users"));
    QCOMPARE(lines(), (QStringList{"<img src=\"idx:66\"> <b>[Критическая ошибка]</b> <font color=\"clRed\">ICQ Client</font>: сбой",
                                   "<img src=\"idx:66\"> <b>[Ошибка]</b> <font color=\"clGray\">Users</font>: таблица"}));
    QVERIFY(m_fx->errors.isEmpty());
}

void TestSelfCheck::secureLoginRepairs()
{
    QSignalSpy connect(m_diag, &DiagnosticsService::connectRequested);
    QSignalSpy close(m_diag, &DiagnosticsService::closeForRestartRequested);
    QSignalSpy restart(m_diag, &DiagnosticsService::restartRequested);
    QVERIFY(m_fx->engine->profileBool(store::Settings::SafeEnter));
    QVERIFY(m_diag->repair(QStringLiteral("securelogin")));
    QVERIFY(!m_fx->engine->profileBool(store::Settings::SafeEnter));
    QCOMPARE(connect.count(), 1);

    m_fx->setProfile("SafeEnter", true);
    QVERIFY(m_diag->repair(QStringLiteral("securelogin_restart")));
    QCOMPARE(close.count(), 1);
    QVERIFY(m_fx->engine->profileBool(store::Settings::SafeEnter)); // only while closing
    // Registered and connected as the application root does it.
    mervok::engine::Restart &life = *m_fx->engine->addService(std::make_unique<mervok::engine::Restart>(*m_fx->engine));
    QObject::connect(m_diag, &DiagnosticsService::restartRequested, &life, &mervok::engine::Restart::request);
    QStringList launched;
    life.setLauncher([&launched](const QString &script) {
        launched.append(script);
        return true;
    });
    QVERIFY(!life.requested());
    m_diag->shutdown(*m_fx->engine);
    QVERIFY(!m_fx->engine->profileBool(store::Settings::SafeEnter));
    QCOMPARE(restart.count(), 1);
    QVERIFY(life.requested());

    QSignalSpy window(m_diag, &DiagnosticsService::windowActionRequested);
    QVERIFY(m_diag->repair(QStringLiteral("CreatePool")));
    QCOMPARE(window.count(), 1);
    QCOMPARE(DiagnosticsService::stackDetail(QStringLiteral("stack#0 upgrade|Ошибка. Last Table: Users. Last Field: x|"
                                                            "EOleException|05.03.2024")),
             QStringLiteral("[05.03.2024] \n[EOleException] Ошибка. Last Table: Users. Last Field: x\n#0 upgrade"));

    m_fx->engine->database().closeTable("Settings");
    QString why;
    QVERIFY(!m_diag->repair(QStringLiteral("securelogin"), &why));
    QCOMPARE(why, QStringLiteral("Настройки не загружены."));

    // The engine's shutdown starts the bot again.
    m_fx->engine->shutdown();
    QCOMPARE(launched.size(), 1);
}

#ifdef MERVOK_ENGINE_ON_SERVER
MERVOK_QTEST_MAIN_ON_TEST_CLUSTER(TestSelfCheck, "selfcheck")
#else
QTEST_GUILESS_MAIN(TestSelfCheck)
#endif
#include "tst_selfcheck.moc"
