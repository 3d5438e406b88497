// Registration on a started engine with the command service: the command's refusals, the new
// row, the stages in their order, the answers of the step-by-step questions by column type, the
// anti-bot attempt limit and the completion.

#include <QtTest>

#include "../core/enginefixture.h"
#include "bot/commands/commandservice.h"
#include "bot/engine/configfile.h"
#include "bot/engine/statistics.h"
#include "bot/pools/poolmanager.h"
#include "bot/registration/antibotquestions.h"
#include "bot/registration/registrationservice.h"
#include "bot/store/regsteplist.h"
#include "bot/store/rows.h"
#include "bot/store/textfile.h"

using namespace mervok;
using registration::AntiBotQuestions;
using registration::RegistrationService;
namespace keys = store::ini::Registration;

Q_DECLARE_METATYPE(mervok::store::RegStepList::Step)

namespace {

// An account that remembers whom it was asked to add.
class CountingTransport : public engine::TestTransport
{
public:
    void addContact(quint32 uin) override { added.append(uin); }
    QList<quint32> added;
};

} // namespace

class TestRegistration : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { m_fx.reset(); }

    void nicknameRefusals_data();
    void nicknameRefusals();
    void newRowAndServingAccount();
    void allStagesOff();
    void stagesInOrderWithCarryText();
    void referrer_data();
    void referrer();
    void stepAnswers_data();
    void stepAnswers();
    void incompleteStepIsReportedOnly_data();
    void incompleteStepIsReportedOnly();
    void antiBotLimit_data();
    void antiBotLimit();
    void completionEntersAndAnnounces();
    void antiBotQuestionsFile();
    void rightAnswers_data();
    void rightAnswers();
    void drawingReachesEveryEnabledQuestion();
    void stepListFileKeepsEditsAndGaps();

private:
    void stages(bool rules, bool ref, bool antiBot, bool steps);
    void say(quint32 uin, const QString &text) { m_fx->engine->processMessage(nullptr, text, QString::number(uin)); }
    QStringList textsTo(quint32 uin);
    store::Row row(quint32 uin) { return m_fx->engine->users().row(uin); }
    store::SettingsIni &ini() { return m_fx->engine->configFile().settings(); }

    std::unique_ptr<EngineFixture> m_fx;
    RegistrationService *m_reg = nullptr;
    pools::PoolManager *m_pools = nullptr;
    CountingTransport m_account;
};

void TestRegistration::init()
{
    m_fx = std::make_unique<EngineFixture>();
    engine::Engine &e = *m_fx->engine;
    m_account.added.clear();
    e.setDefaultClient(&m_account);
    QObject::connect(&m_account, &engine::TestTransport::textSent, &e, [this](quint32 uin, const QString &t) {
        m_fx->sent.append({uin, t});
    });
    e.consoleOptions().sendAutorize = false;
    auto *commands = e.addService(std::make_unique<commands::CommandService>(e));
    commands->start(e);
    // The pools as the application root gives them: the serving account chosen at the first message.
    m_pools = e.addService(std::make_unique<pools::PoolManager>(e));
    m_pools->start(e);
    e.setDefaultClient(&m_account); // keep the counting account as the one that serves
    m_reg = e.addService(std::make_unique<RegistrationService>(e, commands, nullptr, m_pools));
    m_reg->start(e);
    m_fx->clock->setNow(QDateTime(QDate(2024, 6, 10), QTime(12, 0)));
}

void TestRegistration::stages(bool rules, bool ref, bool antiBot, bool steps)
{
    ini().setBoolValue(keys::ShowRulesOnReg, rules);
    ini().setBoolValue(keys::UseRef, ref);
    ini().setBoolValue(keys::AntiBotProtect, antiBot);
    ini().setBoolValue(keys::StepReg, steps);
}

QStringList TestRegistration::textsTo(quint32 uin)
{
    QStringList out;
    for (const auto &[to, text] : m_fx->take())
        if (to == uin)
            out.append(text);
    return out;
}

void TestRegistration::nicknameRefusals_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("refuseDuplicates");
    QTest::addColumn<QString>("reply");
    QTest::newRow("empty") << "!рег" << false << "Ник не должен быть пустым";
    QTest::newRow("too short") << "!рег В" << false << "Длина ника должна быть от 2 до 20 символов.";
    QTest::newRow("too long") << "!рег " + QString(21, u'я') << false << "Длина ника должна быть от 2 до 20 символов.";
    QTest::newRow("forbidden") << "!рег Админ" << false << "Этот ник запрещен.";
    QTest::newRow("forbidden is case-sensitive") << "!рег админ" << false << "";
    QTest::newRow("duplicate, option on") << "!рег вася" << true << "Данный ник уже занят.";
    QTest::newRow("duplicate, option off") << "!рег вася" << false << "";
    QTest::newRow("exactly the maximum") << "!рег " + QString(20, u'я') << false << "";
}

void TestRegistration::nicknameRefusals()
{
    QFETCH(QString, message);
    QFETCH(bool, refuseDuplicates);
    QFETCH(QString, reply);
    stages(false, false, false, false);
    m_fx->setProfile("AbortNicknames", "Админ\r\nБот");
    m_fx->addUser(500, 1, "Вася", -1);
    m_fx->engine->consoleOptions().refuseDuplicateNicks = refuseDuplicates;

    say(1001, message);
    const QStringList texts = textsTo(1001);
    if (reply.isEmpty()) {
        QVERIFY(row(1001));
        QCOMPARE(texts, QStringList{"Регистрация завершена. Чтобы войти в чат, отправьте !вход"});
    } else {
        QVERIFY(!row(1001)); // a refused nickname leaves no row behind
        QCOMPARE(texts, QStringList{reply});
    }
}

void TestRegistration::newRowAndServingAccount()
{
    engine::Engine &e = *m_fx->engine;
    stages(false, false, false, false);
    pools::PoolManager *pools = m_pools;
    m_fx->addUser(500, 7, "Старый", -1);
    m_fx->addUser(501, 3, "Средний", -1);
    pools->setUserPool(1001, 777000); // the first message came in on account 777000
    QCOMPARE(pools->pendingPools().size(), 1);

    say(1001, "!рег Петя");
    const store::Row r = row(1001);
    QVERIFY(r);
    QCOMPARE(r.integer(store::Users::ID), 8); // highest ID + 1, not the count
    QCOMPARE(r.integer(store::Users::ParentICQ), 777000);
    QVERIFY(pools->pendingPools().isEmpty());
    QCOMPARE(r.text(store::Users::Nick), QString("Петя"));
    QCOMPARE(r.text(store::Users::Group), QString("Пользователи"));
    QCOMPARE(r.text(store::Users::Sex), QString("Не указан"));
    QCOMPARE(r.integer(store::Users::points), 50);
    QCOMPARE(r.integer(store::Users::Room), -1);
    QCOMPARE(r.text(store::Users::step), QString("nil"));
    QCOMPARE(r.text(store::Users::username), QString("Не указано"));
    QCOMPARE(r.value(store::Users::RegDate).toDate(), QDate(2024, 6, 10));
    QVERIFY(r.boolean(store::Users::canAddJokes));
    QVERIFY(!r.boolean(store::Users::canBan));
    QCOMPARE(m_account.added, QList<quint32>{1001});
    QCOMPARE(store::readTextLines(e.dataPath("Resources/Birthdays.txt")), QStringList{"1001=10.01.1890"});
    QCOMPARE(e.statistics().counters().newUsers, 1);

    // A registered sender is told he need not register.
    m_fx->take();
    say(1001, "!рег Другой");
    QCOMPARE(textsTo(1001), QStringList{"Вы уже зарегистрированы."});

    // Without the contact-list option nobody is added; with the birthday service off no line.
    ini().setBoolValue(keys::AddNewUserToUINCL, false);
    e.hooks().birthdayServiceOn.set("test", [] { return false; });
    say(1002, "!рег Маша");
    QCOMPARE(m_account.added, QList<quint32>{1001});
    QCOMPARE(store::readTextLines(e.dataPath("Resources/Birthdays.txt")).size(), 1);
}

void TestRegistration::allStagesOff()
{
    stages(false, false, false, false);
    int entered = 0;
    m_fx->engine->hooks().enterChatAfterRegistration.set("test", [&](quint32) { ++entered; });
    say(1001, "!рег Петя");
    // Only the completion text, not sReg; no room entry outside the step-by-step stage.
    QCOMPARE(textsTo(1001), QStringList{"Регистрация завершена. Чтобы войти в чат, отправьте !вход"});
    QCOMPARE(row(1001).text(store::Users::step), QString("nil"));
    QCOMPARE(entered, 0);
}

void TestRegistration::stagesInOrderWithCarryText()
{
    stages(true, true, true, true);
    m_reg->questions().setQuestions({{"Сколько будет 2+2?", "4", true}});
    say(1001, "!рег Петя");
    QCOMPARE(textsTo(1001), QStringList{"Ваш ник сохранен.\n\nЗаполните это поле правилами своего чата.\n\n"
                                        "Если Вы согласны с правилами отправьте \"да\" или \"нет\" если не согласны."});
    say(1001, "может быть");
    QCOMPARE(textsTo(1001), QStringList{"Если Вы согласны с правилами отправьте \"да\" или \"нет\" если не согласны."});
    QCOMPARE(row(1001).text(store::Users::step), QString("rules"));
    say(1001, "ДА");
    QCOMPARE(textsTo(1001), QStringList{"\nУкажите UIN пригласившего Вас в этот чат. Если вы попали в чат не по "
                                        "приглашению, отправьте \"0\"."});
    say(1001, "0");
    QCOMPARE(textsTo(1001), QStringList{"Сохранено. Сколько будет 2+2?"});
    QCOMPARE(row(1001).text(store::Users::step), QString("abquestion0=0"));
    say(1001, "5");
    QCOMPARE(textsTo(1001), QStringList{"Ответ неверный."});
    QCOMPARE(row(1001).text(store::Users::step), QString("abquestion0=1"));
    say(1001, "4");
    QCOMPARE(textsTo(1001), QStringList{"Верно! Введите свое имя:"});
    QCOMPARE(row(1001).text(store::Users::step), QString("reg0"));

    // Refusing the rules removes the row; the user can register again.
    say(1002, "!рег Маша");
    m_fx->take();
    say(1002, "НЕТ");
    QCOMPARE(textsTo(1002), QStringList{"Регистрация отменена."});
    QVERIFY(!row(1002));
}

void TestRegistration::referrer_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("referrerPoints");
    QTest::addColumn<bool>("told");
    QTest::newRow("real referrer") << "500" << 210 << true;
    QTest::newRow("skip word") << "0" << 10 << false;
    QTest::newRow("own UIN") << "1001" << 10 << false;
    QTest::newRow("unknown UIN") << "999" << 10 << false;
    QTest::newRow("not a number") << "Вася" << 10 << false;
}

void TestRegistration::referrer()
{
    QFETCH(QString, answer);
    QFETCH(int, referrerPoints);
    QFETCH(bool, told);
    stages(false, true, false, false);
    m_fx->addUser(500, 1, "Вася", -1, {{"points", 10}});
    say(1001, "!рег Петя");
    QCOMPARE(row(1001).text(store::Users::step), QString("ref"));
    m_fx->take();
    say(1001, answer);
    const auto sent = m_fx->take();
    QCOMPARE(m_fx->engine->users().row(500).integer(store::Users::points), referrerPoints);
    const bool referrerTold = sent.contains({500u, QString("Вам были зачислены поинты за реферала: 1001")});
    QCOMPARE(referrerTold, told);
    // The registration goes on whatever the answer: the carry text before the completion is dropped.
    QVERIFY(sent.contains({1001u, QString("Регистрация завершена. Чтобы войти в чат, отправьте !вход")}));
    QCOMPARE(row(1001).text(store::Users::step), QString("nil"));
}

void TestRegistration::stepAnswers_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("reply");   // empty: saved, and the completion follows
    QTest::addColumn<QVariant>("stored"); // the column's value afterwards
    const QString error = "Ошибка.";
    QTest::newRow("text") << "City"
                          << "Москва"
                          << "" << QVariant("Москва");
    QTest::newRow("text, column named in another case") << "city"
                                                        << "Тула"
                                                        << "" << QVariant("Тула");
    QTest::newRow("text 'не указан' refused") << "username"
                                              << "Не указано"
                                              << "Данное значение использовать нельзя" << QVariant("Не указано");
    QTest::newRow("empty answer is a dash") << "profession"
                                            << ""
                                            << "" << QVariant("-");
    QTest::newRow("too long") << "City" << QString(11, u'x') << "Максимальная длина сохраняемого текста равна 10."
                              << QVariant("Не указано");
    QTest::newRow("integer") << "age"
                             << "25"
                             << "" << QVariant(25);
    QTest::newRow("integer in words") << "age"
                                      << "двадцать" << error << QVariant(18);
    QTest::newRow("yes") << "HideMode"
                         << "ДА"
                         << "" << QVariant(true);
    QTest::newRow("yes/no other") << "HideMode"
                                  << "может" << error << QVariant(false);
    QTest::newRow("date") << "BDate"
                          << "05.03.1990"
                          << "" << QVariant("1990-03-05");
    QTest::newRow("not a date") << "BDate"
                                << "31.02.1990" << error << QVariant("1900-01-01");
    QTest::newRow("sex m") << "SEX"
                           << "М"
                           << "" << QVariant("Мужской");
    QTest::newRow("sex f") << "Sex"
                           << "ж"
                           << "" << QVariant("Женский");
    QTest::newRow("sex other") << "Sex"
                               << "мужской"
                               << "Укажите правильно пол \"м\" или \"ж\"" << QVariant("Не указан");
}

void TestRegistration::stepAnswers()
{
    QFETCH(QString, field);
    QFETCH(QString, answer);
    QFETCH(QString, reply);
    QFETCH(QVariant, stored);
    stages(false, false, false, true);
    m_reg->setSteps({{"Вопрос?", field, 10, "Сохранено.", "Ошибка.", "Не указано", true}});
    say(1001, "!рег Петя");
    QCOMPARE(textsTo(1001), QStringList{"Ваш ник сохранен.Вопрос?"});
    say(1001, answer);
    const QStringList texts = textsTo(1001);
    const store::Row r = m_fx->engine->users().row(1001);
    const QVariant actual = r.value(store::Field::named(field));
    if (actual.typeId() == QMetaType::QDateTime) // the server gives a date column's value as a moment
        QCOMPARE(actual.toDate(), stored.toDate());
    else
        QCOMPARE(actual, stored);
    if (reply.isEmpty()) {
        QCOMPARE(texts, QStringList{"Регистрация завершена. Чтобы войти в чат, отправьте !вход"});
        QCOMPARE(r.text(store::Users::step), QString("nil"));
    } else {
        QCOMPARE(texts, QStringList{reply});
        QCOMPARE(r.text(store::Users::step), QString("reg0")); // the step stays
    }
    QVERIFY(m_fx->errors.isEmpty());
}

void TestRegistration::incompleteStepIsReportedOnly_data()
{
    using Step = store::RegStepList::Step;
    QTest::addColumn<Step>("step");
    QTest::addColumn<QString>("error");
    const QString prefix = "Пустое значение в пошаговой регистрации (";
    QTest::newRow("field") << Step{"В?", "", 10, "", "e", "d", true} << prefix + "Поле)";
    QTest::newRow("max") << Step{"В?", "City", 0, "s", "e", "d", true} << prefix + "MAX)";
    QTest::newRow("saved") << Step{"В?", "City", 10, "", "e", "d", true} << prefix + "Сообщение после сохранения)";
    QTest::newRow("error") << Step{"В?", "City", 10, "s", "", "d", true} << prefix + "Сообщение при ошибке)";
    QTest::newRow("default") << Step{"В?", "City", 10, "s", "e", "", true} << prefix + "Значение по умолчанию)";
    QTest::newRow("column not in Users")
        << Step{"В?", "BotPassword", 10, "s", "e", "d", true}
        << "Поле \"BotPassword\" пошаговой регистрации нельзя заполнить в таблице Users";
    QTest::newRow("the row's key") << Step{"В?", "uin", 10, "s", "e", "d", true}
                                   << "Поле \"uin\" пошаговой регистрации нельзя заполнить в таблице Users";
    QTest::newRow("a column name written as SQL") << Step{"В?", "City\" = 'x', \"points", 10, "s", "e", "d", true}
                                                  << "Поле \"City\" = 'x', \"points\" пошаговой регистрации нельзя "
                                                     "заполнить в таблице Users";
}

void TestRegistration::incompleteStepIsReportedOnly()
{
    QFETCH(store::RegStepList::Step, step);
    QFETCH(QString, error);
    stages(false, false, false, true);
    m_reg->setSteps({step});
    say(1001, "!рег Петя");
    m_fx->take();
    store::Row before = row(1001);
    say(1001, "12345");
    // What the pipeline writes for every message.
    before.set(store::Users::lastmsg, "12345");
    before.set(store::Users::OnlineTime, 1);
    QCOMPARE(textsTo(1001), QStringList{});
    QCOMPARE(m_fx->errors.size(), 1);
    QCOMPARE(m_fx->errors.first().second, error);
    const store::Row after = row(1001);
    QCOMPARE(after.text(store::Users::step), QString("reg0"));
    QCOMPARE(after.values(), before.values()); // nothing written
}

void TestRegistration::antiBotLimit_data()
{
    QTest::addColumn<bool>("ban");
    QTest::addColumn<bool>("blackList");
    QTest::addColumn<bool>("sendText");
    QTest::addColumn<bool>("remove");
    QTest::addColumn<QStringList>("replies"); // to the answer after five wrong ones ("4", right)
    QTest::newRow("black list only: the right answer still passes")
        << false << true << false << false << QStringList{"Регистрация завершена. Чтобы войти в чат, отправьте !вход"};
    QTest::newRow("ban, text and delete") << true << true << true << true << QStringList{"Лимит попыток исчерпан."};
    QTest::newRow("ban and text") << true << false << true << false
                                  << QStringList{"Лимит попыток исчерпан.",
                                                 "Регистрация завершена. Чтобы войти в чат, отправьте !вход"};
}

void TestRegistration::antiBotLimit()
{
    QFETCH(bool, ban);
    QFETCH(bool, blackList);
    QFETCH(bool, sendText);
    QFETCH(bool, remove);
    QFETCH(QStringList, replies);
    engine::ConsoleOptions &console = m_fx->engine->consoleOptions();
    console.antiBotBan = ban;
    console.antiBotBlackList = blackList;
    console.antiBotSendLimitText = sendText;
    console.antiBotDeleteUser = remove;
    stages(false, false, true, false);
    m_reg->questions().setQuestions({{"Сколько будет 2+2?", "4", true}});
    say(1001, "!рег Петя");
    for (int i = 0; i < 5; ++i)
        say(1001, "5");
    QCOMPARE(row(1001).text(store::Users::step), QString("abquestion0=5"));
    m_fx->take();
    say(1001, "4");
    QCOMPARE(textsTo(1001), replies);
    QCOMPARE(bool(row(1001)), !remove);
    if (!remove)
        QCOMPARE(row(1001).boolean(store::Users::Ban), ban);
    QCOMPARE(store::splitLines(m_fx->engine->profileText(store::Settings::BlackList)).contains("1001"), blackList);
}

void TestRegistration::completionEntersAndAnnounces()
{
    engine::Engine &e = *m_fx->engine;
    stages(false, false, false, true);
    m_reg->setSteps({{"Имя?", "username", 20, "Ok.", "Err.", "Нет", true},
                     {"Выключен?", "usersurname", 20, "Ok.", "Err.", "Нет", false}});
    m_fx->addUser(500, 4, "Вася", 1);
    m_fx->addUser(501, 5, "Маша", 1);
    QList<quint32> entered;
    e.hooks().enterChatAfterRegistration.set("test", [&](quint32 uin) {
        entered.append(uin);
        e.onlineList().append(uin); // as the rooms feature puts him in
    });
    say(1001, "!рег Петя");
    m_fx->take();
    say(1001, "Пётр");
    const auto sent = m_fx->take();
    QCOMPARE(entered, QList<quint32>{1001});
    QCOMPARE(row(1001).text(store::Users::username), QString("Пётр"));
    QVERIFY(sent.contains({1001u, QString("Регистрация завершена. Чтобы войти в чат, отправьте !вход")}));
    const QString name = e.users().formatUserName(1001);
    QVERIFY(!name.isEmpty());
    QVERIFY(sent.contains({500u, "У нас новенький - " + name}));
    QVERIFY(sent.contains({501u, "У нас новенький - " + name}));
    QCOMPARE(sent.size(), 3); // the new user is not told of himself, nothing goes to the chat
    QCOMPARE(e.profileInt(store::Settings::lastID), 6);

    // Options off: no room entry and no announcement.
    e.consoleOptions().autoEnterRoom = false;
    e.consoleOptions().announceNewUser = false;
    say(1002, "!рег Даша");
    say(1002, "Дарья");
    QCOMPARE(entered, QList<quint32>{1001});
    for (const auto &[to, text] : m_fx->take())
        QCOMPARE(to, 1002u);
}

void TestRegistration::antiBotQuestionsFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("AntiBotQuestions.dat");
    AntiBotQuestions list;
    list.load(path);
    QCOMPARE(list.questions(), AntiBotQuestions::builtInQuestions());

    const QString answers = AntiBotQuestions::answersFromLines("четыре\n4\n");
    QCOMPARE(answers, QString("четыре<br>4<br>"));
    QCOMPARE(AntiBotQuestions::answersFromLines("4"), QString("4"));
    QCOMPARE(AntiBotQuestions::linesFromAnswers(answers), QString("четыре\n4"));
    list.setQuestions({{AntiBotQuestions::cleanQuestion("2+2=?"), answers, true}, {"Цвет неба?", "синий", false}});
    QVERIFY(list.save(path));
    QCOMPARE(store::readTextLines(path), (QStringList{"2+2?=четыре<br>4<br>¦1", "Цвет неба?=синий¦0"}));
    AntiBotQuestions again;
    again.load(path);
    QCOMPARE(again.questions(), list.questions());
    QVERIFY(!again.allDisabled());

    QVERIFY(store::writeTextFileAtomic(path, "без знака равенства\n"));
    again.load(path);
    QCOMPARE(again.questions(), AntiBotQuestions::builtInQuestions());
}

void TestRegistration::rightAnswers_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("right");
    QTest::newRow("single") << "Четыре"
                            << "ЧЕТЫРЕ" << true;
    QTest::newRow("single, other") << "4"
                                   << "5" << false;
    QTest::newRow("single is whole") << "4"
                                     << "44" << false;
    QTest::newRow("first of several") << "четыре<br>4<br>"
                                      << "Четыре" << true;
    QTest::newRow("second of several") << "четыре<br>4<br>"
                                       << "4" << true;
    QTest::newRow("after the last mark") << "четыре<br>4"
                                         << "4" << true;
    QTest::newRow("empty answer is no piece") << "четыре<br>4<br>"
                                              << "" << false;
    QTest::newRow("the joined text is no answer") << "а<br>б"
                                                  << "а<br>б" << false;
}

void TestRegistration::rightAnswers()
{
    QFETCH(QString, stored);
    QFETCH(QString, answer);
    QFETCH(bool, right);
    AntiBotQuestions list;
    list.setQuestions({{"В?", stored, true}});
    QCOMPARE(list.isRightAnswer(answer, 0), right);
    QVERIFY(!list.isRightAnswer(answer, 1));
}

void TestRegistration::drawingReachesEveryEnabledQuestion()
{
    AntiBotQuestions list;
    list.setQuestions({{"А?", "1", true}, {"Б?", "2", false}, {"В?", "3", true}});
    QSet<int> drawn;
    for (int i = 0; i < 200; ++i)
        drawn.insert(list.draw().value_or(-1));
    drawn.remove(-1); // a run of misses on the disabled one
    QCOMPARE(drawn, (QSet<int>{0, 2}));

    list.setQuestions({{"А?", "1", false}});
    QVERIFY(!list.draw());
    QVERIFY(list.allDisabled());
    list.setQuestions({});
    QVERIFY(!list.draw());

    // With no question to draw the stage is skipped.
    stages(false, false, true, false);
    m_reg->questions().setQuestions({});
    say(1001, "!рег Петя");
    QCOMPARE(textsTo(1001), QStringList{"Регистрация завершена. Чтобы войти в чат, отправьте !вход"});
}

void TestRegistration::stepListFileKeepsEditsAndGaps()
{
    using store::RegStepList;
    QTemporaryDir dir;
    const QString path = dir.filePath("RegSteps.dat");
    QList<RegStepList::Step> steps = RegStepList::builtInSteps();
    steps[1].enabled = false; // an edit of a built-in step is worth a file
    QVERIFY(RegStepList::shouldWrite(steps));
    QVERIFY(RegStepList::write(path, steps));
    QCOMPARE(RegStepList::read(path), steps);

    // A step without a field or maximum stays in the list, so asking it can report what is missing.
    QVERIFY(store::writeTextFileAtomic(path, "Вопрос?||||||1\n"));
    const auto gaps = RegStepList::read(path);
    QCOMPARE(gaps.size(), 1);
    QCOMPARE(gaps.first().field, QString());
    QCOMPARE(gaps.first().maximum, 0);
}

#ifdef MERVOK_ENGINE_ON_SERVER
MERVOK_QTEST_MAIN_ON_TEST_CLUSTER(TestRegistration, "registration")
#else
QTEST_GUILESS_MAIN(TestRegistration)
#endif
#include "tst_registration.moc"
