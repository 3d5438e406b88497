// The quiz in its rooms on a real engine and the fake clock: questions from the list and examples,
// the timers, hints, the first right answer winning, and the texts the room receives.

#include <QRegularExpression>
#include <QtTest>

#include "economyfixture.h"
#include "bot/quiz/quizservice.h"

using mervok::quiz::Question;
using mervok::quiz::QuestionForm;
using mervok::quiz::QuizOptions;

namespace {

const QString kRight = QStringLiteral("Пpaвильнo! ");
const QString kYouGet = QStringLiteral("Пpaвильнo! Вы получаете ");
const QString kGoTo = QStringLiteral(" поинтов oтпpaвляютcя к ");

// Vasya and Masha in the quiz room 2, Petya in the ordinary room 1.
struct QuizFixture : EconomyFixture
{
    QuizFixture(const QStringList &questions, QuestionForm form = QuestionForm::LetterCount, int timeOut = 60)
    {
        addRoom(2, "Викторина", {{mervok::store::Rooms::roomType, 2}});
        addUser(kVasya, 1, "Вася", 2, {{Users::points, 0}});
        addUser(kMasha, 2, "Маша", 2, {{Users::points, 0}, {Users::Sex, "Женский"}});
        addUser(kPetya, 3, "Петя", 1, {{Users::points, 0}});
        quiz().setQuestions(questions);
        QuizOptions o = quiz().options();
        o.form = form;
        o.timeOutSeconds = timeOut;
        o.hintSeconds = 30;
        options = o;
    }
    mervok::quiz::QuizService &quiz() { return *features.quiz; }
    void begin()
    {
        options.active = true;
        quiz().setOptions(options);
    }
    QuizOptions options;
};

} // namespace

class TestQuiz : public QObject
{
    Q_OBJECT
private slots:
    void questionLines_data();
    void questionLines();
    void letterCountAndPointsSuffix();
    void firstRightAnswerWinsOnce();
    void answersWithoutPointsOrNotice();
    void letterCase();
    void timeoutAsksTheNextQuestion();
    void hintsUncoverLetters();
    void stopAtTheEnd();
    void divisionNeverByZero_data();
    void divisionNeverByZero();
    void enteringAQuizRoom();
    void activeQuizAfterARestart();
};

void TestQuiz::questionLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("points");
    QTest::newRow("with points") << "Вопрос 1?//1=1" << true << true << "Вопрос 1?"
                                 << "1" << 1;
    QTest::newRow("capital") << "Столица Китая?//Пекин=5" << true << true << "Столица Китая?"
                             << "Пекин" << 5;
    QTest::newRow("fixed points") << "Столица Франции?//Париж" << true << true << "Столица Франции?"
                                  << "Париж" << 10;
    QTest::newRow("no question") << "//Пекин" << false << true << ""
                                 << "" << 0;
    QTest::newRow("no answer") << "Вопрос?//" << false << true << ""
                               << "" << 0;
    QTest::newRow("no separator") << "Вопрос без ответа" << false << true << ""
                                  << "" << 0;
    QTest::newRow("points not a number") << "Вопрос?//ответ=много" << false << false << ""
                                         << "" << 0;
}

void TestQuiz::questionLines()
{
    QFETCH(QString, line);
    QFETCH(bool, asked);
    QFETCH(bool, ok);
    bool parsedOk = true;
    const std::optional<Question> q = mervok::quiz::parseQuestionLine(line, 10, &parsedOk);
    QCOMPARE(bool(q), asked);
    QCOMPARE(parsedOk, ok);
    if (!q)
        return;
    QTEST(q->text, "question");
    QTEST(q->answer, "answer");
    QTEST(q->points, "points");
    QCOMPARE(q->mask, QString(q->answer.size(), '*'));
}

void TestQuiz::letterCountAndPointsSuffix()
{
    QuizFixture f({"Столица России?//Москва"});
    f.begin();
    const QString asked = "Столица России? (6 букв)\nПоинты: 10";
    QCOMPARE(f.to(f.sent, kVasya), QStringList{asked});
    QCOMPARE(f.to(f.sent, kMasha), QStringList{asked});
    QVERIFY(f.to(f.sent, kPetya).isEmpty()); // not in a quiz room
    QCOMPARE(f.quiz().current().answer, QString("Москва"));
}

void TestQuiz::firstRightAnswerWinsOnce()
{
    QuizFixture f({"Столица Китая?//Пекин=5", "Столица России?//Москва"});
    f.begin();
    f.take();
    f.say(kMasha, "Шанхай");
    QCOMPARE(f.to(f.take(), kVasya), QStringList{"Маша [2]:Шанхай"});
    f.say(kVasya, "  пекин ");
    const auto sent = f.take();
    QCOMPARE(f.to(sent, kVasya),
             QStringList({"Пpaвильнo! Вы получаете 10 поинтов", "Столица России? (6 букв)\nПоинты: 10"}));
    QCOMPARE(f.to(sent, kMasha), QStringList({"Вася [1]:  пекин ", kRight + "10" + kGoTo + "Вася [1]",
                                              "Столица России? (6 букв)\nПоинты: 10"}));
    // Masha's same answer comes too late: it is compared with the new question.
    f.say(kMasha, "Пекин");
    QCOMPARE(f.to(f.take(), kMasha), QStringList{});
    QCOMPARE(f.points(kVasya), 10);
    QCOMPARE(f.points(kMasha), 0);
    // The award from the question's own points.
    f.options.awardFromQuestion = true;
    f.quiz().setOptions(f.options);
    f.quiz().askQuestion(0);
    f.say(kMasha, "Пекин");
    QCOMPARE(f.points(kMasha), 5);
}

void TestQuiz::answersWithoutPointsOrNotice()
{
    QuizFixture f({"Столица Китая?//Пекин", "Столица России?//Москва", "Столица Франции?//Париж"});
    f.options.addPoints = false;
    f.begin();
    QCOMPARE(f.to(f.take(), kVasya), QStringList{"Столица Китая? (5 букв)"}); // no points suffix
    f.say(kVasya, "Пекин");
    auto sent = f.take();
    QCOMPARE(f.to(sent, kVasya).value(0), "Пpaвильнo! Угадал Вася [1]");
    QVERIFY(f.to(sent, kMasha).contains("Пpaвильнo! Угадал Вася [1]"));
    f.options.notifyUsers = false;
    f.quiz().setOptions(f.options);
    f.say(kVasya, "Москва");
    sent = f.take();
    QCOMPARE(f.to(sent, kVasya).value(0), "Пpaвильнo!");
    QVERIFY(!f.to(sent, kMasha).contains("Пpaвильнo!"));
    f.options.addPoints = true;
    f.quiz().setOptions(f.options);
    f.say(kVasya, "Париж");
    QCOMPARE(f.to(f.take(), kVasya).value(0), "Пpaвильнo! Вам начислено 10 поинтов");
    QCOMPARE(f.points(kVasya), 10);
    QCOMPARE(f.points(kMasha), 0);
}

void TestQuiz::letterCase()
{
    QuizFixture f({"Столица Китая?//Пекин"});
    f.options.useCase = true;
    f.begin();
    f.say(kVasya, "пекин");
    QCOMPARE(f.points(kVasya), 0);
    f.say(kVasya, "Пекин");
    QCOMPARE(f.points(kVasya), 10);
}

void TestQuiz::timeoutAsksTheNextQuestion()
{
    QuizFixture f({"Первый?//один", "Второй?//два"}, QuestionForm::Alone, 60);
    f.begin();
    QCOMPARE(f.to(f.take(), kVasya), QStringList{"Первый?\nПоинты: 10"});
    f.clock->advance(59 * 1000);
    QVERIFY(f.take().isEmpty());
    f.clock->advance(1000);
    QCOMPARE(f.to(f.take(), kVasya), QStringList{"Второй?\nПоинты: 10"});
    // After the last line the list starts again.
    f.clock->advance(60 * 1000);
    QCOMPARE(f.to(f.take(), kVasya), QStringList{"Первый?\nПоинты: 10"});
    // An answer restarts the time-out.
    f.clock->advance(30 * 1000);
    f.say(kVasya, "один");
    f.take();
    f.clock->advance(59 * 1000);
    QVERIFY(f.to(f.take(), kVasya).isEmpty());
    f.clock->advance(1000);
    QCOMPARE(f.to(f.take(), kVasya), QStringList{"Первый?\nПоинты: 10"});
}

void TestQuiz::hintsUncoverLetters()
{
    QuizFixture f({"Столица Китая?//Пекин", "Столица России?//Москва"}, QuestionForm::Hints, 0);
    f.begin();
    QCOMPARE(f.to(f.take(), kVasya), QStringList{"Столица Китая? (П****)\nПоинты: 10"});
    QStringList masks;
    for (int i = 0; i < 3; ++i) {
        f.clock->advance(30 * 1000);
        masks << f.to(f.take(), kVasya);
    }
    QCOMPARE(masks, QStringList({"Пе***", "Пек**", "Пеки*"}));
    QCOMPARE(f.quiz().current().mask, QString("Пеки*"));
    f.clock->advance(30 * 1000); // the last letter stays hidden: the next question instead
    QCOMPARE(f.to(f.take(), kVasya), QStringList{"Столица России? (М*****)\nПоинты: 10"});
}

void TestQuiz::stopAtTheEnd()
{
    QuizFixture f({"Первый?//один", "Второй?//два"});
    f.options.repeatAtEnd = false;
    f.begin();
    f.say(kVasya, "один");
    QVERIFY(f.quiz().options().active);
    f.say(kMasha, "два");
    QVERIFY(!f.quiz().options().active);
    QCOMPARE(f.points(kMasha), 10);
    f.take();
    f.clock->advance(3600 * 1000);
    QVERIFY(f.take().isEmpty());
    f.say(kVasya, "один");
    QCOMPARE(f.points(kVasya), 10);
}

void TestQuiz::divisionNeverByZero_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("actions");
    QTest::newRow("division, one") << int(mervok::quiz::Operation::Divide) << 1;
    QTest::newRow("division, three") << int(mervok::quiz::Operation::Divide) << 3;
    QTest::newRow("subtraction") << int(mervok::quiz::Operation::Subtract) << 2;
    QTest::newRow("multiplication") << int(mervok::quiz::Operation::Multiply) << 4;
    QTest::newRow("multiplication, large numbers") << int(mervok::quiz::Operation::Multiply) << -4;
}

void TestQuiz::divisionNeverByZero()
{
    QFETCH(int, operation);
    QFETCH(int, actions);
    // A negative count: that many operations on numbers up to 9,999, whose product may not fit.
    const bool large = actions < 0;
    actions = std::abs(actions);
    QuizFixture f({});
    f.options.source = mervok::quiz::QuestionSource::Arithmetic;
    f.options.operation = mervok::quiz::Operation(operation);
    f.options.actionsCount = actions;
    f.options.level = large ? 1000 : operation == int(mervok::quiz::Operation::Multiply) ? 100 : 1; // 0..9 mostly
    f.quiz().setOptions(f.options);
    const QRegularExpression form("^(\\d+)((?: [-+*/] \\d+)+) = \\?$");
    for (int i = 0; i < 2000; ++i) {
        const Question q = f.quiz().makeExample();
        const QRegularExpressionMatch m = form.match(q.text);
        QVERIFY2(m.hasMatch(), qPrintable(q.text));
        qint64 value = m.captured(1).toLongLong();
        const QStringList parts = m.captured(2).trimmed().split(' ');
        if (large)
            QVERIFY(parts.size() >= 2 && parts.size() <= 2 * actions);
        else
            QCOMPARE(parts.size(), 2 * actions);
        for (int p = 0; p < parts.size(); p += 2) {
            const qint64 h = parts.at(p + 1).toLongLong();
            switch (parts.at(p).at(0).toLatin1()) {
            case '+':
                value += h;
                break;
            case '-':
                value -= h;
                break;
            case '*':
                value *= h;
                break;
            case '/':
                QVERIFY2(h != 0, qPrintable(q.text));
                value = qRound64(double(value) / double(h));
                break;
            }
        }
        QCOMPARE(q.answer, QString::number(value));
    }
}

void TestQuiz::enteringAQuizRoom()
{
    QuizFixture f({"Столица России?//Москва"});
    f.addUser(kPetya + 1, 4, "Коля", 1);
    f.say(kPetya + 1, "!комната 2");
    QVERIFY(f.to(f.take(), kPetya + 1).contains("Викторина сейчас недоступна"));
    f.begin();
    f.say(kPetya, "!комната 2");
    QVERIFY2(f.to(f.take(), kPetya).contains("Столица России? (6 букв)"), qPrintable(f.to(f.sent, kPetya).join('|')));
    // He answers in the room now.
    f.say(kPetya, "Москва");
    QCOMPARE(f.points(kPetya), 10);
}

void TestQuiz::activeQuizAfterARestart()
{
    QuizFixture f({"Первый?//один", "Второй?//два"}, QuestionForm::Alone, 60);
    f.begin();
    f.restart(); // the options and the list are kept; the question is not
    QVERIFY(f.quiz().options().active);
    QCOMPARE(f.quiz().questions().size(), 2);
    QVERIFY(f.quiz().current().text.isEmpty());
    f.users().update({Users::UIN, qlonglong(kVasya)}, {{Users::Room, 2}}); // the rooms start empty
    f.clock->advance(60 * 1000);
    QCOMPARE(f.to(f.take(), kVasya), QStringList{"Первый?\nПоинты: 10"});
    // Without a time-out no tick would come: the first question is asked at once.
    QuizOptions o = f.quiz().options();
    o.timeOutSeconds = 0;
    f.quiz().setOptions(o);
    f.restart();
    QCOMPARE(f.quiz().current().text, QString("Первый?"));
}

QTEST_GUILESS_MAIN(TestQuiz)
#include "tst_quiz.moc"
