#include "bot/quiz/quizservice.h"

#include <QRandomGenerator>

#include "bot/engine/clock.h"
#include "bot/engine/configfile.h"
#include "bot/engine/delivery.h"
#include "bot/engine/engine.h"
#include "bot/engine/message.h"
#include "bot/prices/prices.h"
#include "bot/rooms/roomservice.h"
#include "bot/store/listfiles.h"
#include "bot/store/rows.h"
#include "bot/store/settingsini.h"
#include "bot/store/settingskeys.h"
#include "bot/store/textfile.h"

namespace mervok::quiz {

namespace ini = store::ini;

namespace {

// The word "right" of these texts is written with Latin p, a and o, as the users know it.
const QString kRight = QStringLiteral("Пpaвильнo! ");
const QString kYouGet = QStringLiteral("Пpaвильнo! Вы получаете ");
const QString kPoints = QStringLiteral(" поинтов");
const QString kGoTo = QStringLiteral(" поинтов oтпpaвляютcя к ");
const QString kGiven = QStringLiteral("Пpaвильнo! Вам начислено ");
const QString kGuessed = QStringLiteral("Пpaвильнo! Угадал ");
const QString kRightAlone = QStringLiteral("Пpaвильнo!");

// The most operations an example has, and the largest answer a product may reach.
constexpr int kMaxActions = 4;
constexpr qint64 kMaxAnswer = qint64(1) << 53;

} // namespace

std::optional<Question> parseQuestionLine(const QString &line, int fixedPoints, bool *ok)
{
    if (ok)
        *ok = true;
    const qsizetype sep = line.indexOf(QStringLiteral("//"));
    if (sep < 0)
        return std::nullopt;
    Question q;
    q.text = line.left(sep);
    QString rest = line.mid(sep + 2);
    if (q.text.isEmpty() || rest.isEmpty())
        return std::nullopt;
    const qsizetype eq = rest.lastIndexOf(u'=');
    if (eq < 0) {
        q.answer = rest;
        q.points = fixedPoints;
    } else {
        q.answer = rest.left(eq);
        bool number = false;
        q.points = rest.mid(eq + 1).trimmed().toInt(&number);
        if (!number && ok)
            *ok = false;
        if (!number)
            return std::nullopt;
    }
    if (q.answer.isEmpty())
        return std::nullopt;
    q.mask = QString(q.answer.size(), u'*');
    return q;
}

QuizService::QuizService(engine::Engine &engine, rooms::RoomService *rooms) : m_engine(engine), m_rooms(rooms)
{
    engine.addStageHandler(engine::Stage::QuizRoom, 0, QStringLiteral("quiz"), [this](engine::Message &m) {
        checkAnswer(m.uin, m.text);
        return true;
    });
    engine.hooks().quizEntryText.set(QStringLiteral("quiz"), [this] { return entryText(); });
}

QuizService::~QuizService()
{
    stopTimers();
}

void QuizService::start(engine::Engine &engine)
{
    engine::ConfigFile &config = engine.configFile();
    readSettings(config.settings());
    connect(&config, &engine::ConfigFile::aboutToSave, this, [this, &config] { saveSettings(config.settings()); });
    engine.listFiles().add({QStringLiteral("Quiz.txt"), QStringLiteral("Resources"),
                            [this](const QString &path) {
                                m_questions = store::readTextLines(path);
                                return true;
                            },
                            [this](const QString &path) { return store::writeTextLinesAtomic(path, m_questions); }});
    // The start-up has read the other list files already.
    engine.listFiles().loadFile(QStringLiteral("Quiz.txt"));
    // The question in memory is gone after a restart: the first tick asks again; without a
    // time-out no tick would come, so the first question is asked at once.
    if (m_options.active && m_options.timeOutSeconds == 0)
        askQuestion(0);
    else if (m_options.active)
        restartTimers();
}

void QuizService::shutdown(engine::Engine &engine)
{
    saveSettings(engine.configFile().settings());
    stopTimers();
}

void QuizService::readSettings(const store::SettingsIni &s)
{
    QuizOptions o;
    o.active = s.boolValue(ini::Quiz::Active);
    o.timeOutSeconds = std::max(0, s.intValue(ini::Quiz::TimeOut));
    o.useCase = s.boolValue(ini::Quiz::UseCase);
    o.form = s.boolValue(ini::Quiz::ShowCountWords) ? QuestionForm::LetterCount
             : s.boolValue(ini::Quiz::ShowHints)    ? QuestionForm::Hints
                                                    : QuestionForm::Alone;
    o.notifyUsers = s.boolValue(ini::Quiz::NotifyUsers);
    o.addPoints = s.boolValue(ini::Quiz::AddPoints);
    o.points = s.intValue(ini::Quiz::Points);
    o.source = s.intValue(ini::Quiz::Type) == 2 ? QuestionSource::Arithmetic : QuestionSource::List;
    o.repeatAtEnd = !s.boolValue(ini::Quiz::StopBeforeEnd);
    o.random = s.boolValue(ini::Quiz::Random);
    o.operation = s.boolValue(ini::Quiz::MathD)   ? Operation::Divide
                  : s.boolValue(ini::Quiz::MathR) ? Operation::Multiply
                  : s.boolValue(ini::Quiz::MathM) ? Operation::Subtract
                                                  : Operation::Add;
    o.actionsCount = std::clamp(s.intValue(ini::Quiz::ActionsCount), 1, kMaxActions);
    o.level = std::max(1, s.intValue(ini::Quiz::Level));
    o.showPoints = s.boolValue(ini::Quiz::ShowPoints);
    o.awardFromQuestion = m_options.awardFromQuestion;
    o.hintSeconds = m_options.hintSeconds;
    m_options = o;
}

void QuizService::saveSettings(store::SettingsIni &s) const
{
    const QuizOptions &o = m_options;
    s.setBoolValue(ini::Quiz::Active, o.active);
    s.setIntValue(ini::Quiz::TimeOut, o.timeOutSeconds);
    s.setBoolValue(ini::Quiz::UseCase, o.useCase);
    s.setBoolValue(ini::Quiz::ShowCountWords, o.form == QuestionForm::LetterCount);
    s.setBoolValue(ini::Quiz::ShowHints, o.form == QuestionForm::Hints);
    s.setBoolValue(ini::Quiz::NoneCountWords, o.form == QuestionForm::Alone);
    s.setBoolValue(ini::Quiz::NotifyUsers, o.notifyUsers);
    s.setBoolValue(ini::Quiz::AddPoints, o.addPoints);
    s.setIntValue(ini::Quiz::Points, o.points);
    s.setIntValue(ini::Quiz::Type, int(o.source));
    s.setBoolValue(ini::Quiz::RepeatBeforeEnd, o.repeatAtEnd);
    s.setBoolValue(ini::Quiz::StopBeforeEnd, !o.repeatAtEnd);
    s.setBoolValue(ini::Quiz::Random, o.random);
    s.setBoolValue(ini::Quiz::MathP, o.operation == Operation::Add);
    s.setBoolValue(ini::Quiz::MathM, o.operation == Operation::Subtract);
    s.setBoolValue(ini::Quiz::MathR, o.operation == Operation::Multiply);
    s.setBoolValue(ini::Quiz::MathD, o.operation == Operation::Divide);
    s.setIntValue(ini::Quiz::ActionsCount, o.actionsCount);
    s.setIntValue(ini::Quiz::Level, o.level);
    s.setBoolValue(ini::Quiz::ShowPoints, o.showPoints);
}

void QuizService::setOptions(const QuizOptions &options)
{
    const bool wasActive = m_options.active;
    m_options = options;
    m_options.actionsCount = std::clamp(m_options.actionsCount, 1, kMaxActions);
    m_options.level = std::max(1, m_options.level);
    m_options.timeOutSeconds = std::max(0, m_options.timeOutSeconds);
    m_options.hintSeconds = std::max(1, m_options.hintSeconds);
    if (m_options.active && !wasActive) {
        emit activeChanged(true);
        askQuestion(0);
    } else if (!m_options.active && wasActive) {
        stopTimers();
        emit activeChanged(false);
    } else if (m_options.active) {
        restartTimers();
    }
}

void QuizService::setActive(bool on)
{
    QuizOptions o = m_options;
    o.active = on;
    setOptions(o);
}

void QuizService::setQuestions(const QStringList &lines)
{
    m_questions = lines;
}

bool QuizService::saveQuestions()
{
    return store::writeTextLinesAtomic(m_engine.dataPath(QStringLiteral("Resources/Quiz.txt")), m_questions);
}

// --- Timers -----------------------------------------------------------------------------------

void QuizService::stopTimers()
{
    for (int *timer : {&m_questionTimer, &m_hintTimer}) {
        if (*timer)
            m_engine.clock().cancel(*timer);
        *timer = 0;
    }
}

void QuizService::restartTimers()
{
    stopTimers();
    if (!m_options.active)
        return;
    engine::Clock &clock = m_engine.clock();
    if (m_options.timeOutSeconds > 0)
        m_questionTimer = clock.schedule(
            qint64(m_options.timeOutSeconds) * 1000,
            [this] {
                if (m_options.active)
                    askNext();
            },
            true);
    if (m_options.form == QuestionForm::Hints)
        m_hintTimer = clock.schedule(
            qint64(std::max(1, m_options.hintSeconds)) * 1000, [this] { hintTick(); }, true);
}

// --- Asking -----------------------------------------------------------------------------------

QString QuizService::pointsSuffix() const
{
    return m_options.showPoints && m_options.addPoints
               ? QStringLiteral("\nПоинты: ") + QString::number(m_current.points)
               : QString();
}

void QuizService::sendToQuizRooms(const QString &text)
{
    if (!m_rooms)
        return;
    const QVariantList rooms = m_engine.rows(store::TableId::Rooms)
                                   .list(store::Rooms::ID, store::Condition::equals(store::Rooms::roomType, 2));
    for (const QVariant &room : rooms) {
        for (quint32 uin : m_rooms->roomMembers(room.toInt()))
            m_engine.delivery().sendChatLine(uin, text, m_engine.poolClient(uin));
    }
}

void QuizService::endOfQuestions()
{
    if (m_options.repeatAtEnd)
        askQuestion(0);
    else
        setActive(false);
}

Question QuizService::makeExample()
{
    QRandomGenerator *rng = QRandomGenerator::global();
    const qint64 range = qint64(std::max(1, m_options.level)) * 10;
    qint64 value = qint64(rng->bounded(quint64(range)));
    QString text = QString::number(value);
    static const char *const signs[] = {" + ", " - ", " * ", " / "};
    for (int i = 0; i < std::clamp(m_options.actionsCount, 1, kMaxActions); ++i) {
        qint64 h = qint64(rng->bounded(quint64(range)));
        // A divisor of 0 is drawn again (with a range of one number it becomes 1).
        while (m_options.operation == Operation::Divide && h == 0)
            h = range > 1 ? qint64(rng->bounded(quint64(range))) : 1;
        switch (m_options.operation) {
        case Operation::Add:
            value += h;
            break;
        case Operation::Subtract:
            value -= h;
            break;
        case Operation::Multiply: {
            // A product too large for the answer ends the example with the factors it has.
            qint64 product = 0;
            if (__builtin_mul_overflow(value, h, &product) || product > kMaxAnswer || product < -kMaxAnswer)
                return finishExample(text, value);
            value = product;
            break;
        }
        case Operation::Divide:
            value = qRound64(double(value) / double(h));
            break;
        }
        text += QLatin1String(signs[int(m_options.operation)]) + QString::number(h);
    }
    return finishExample(text, value);
}

Question QuizService::finishExample(const QString &expression, qint64 value) const
{
    Question q;
    q.text = expression + QStringLiteral(" = ?");
    q.answer = QString::number(value);
    q.points = m_options.points;
    q.mask = QString(q.answer.size(), u'*');
    return q;
}

void QuizService::askQuestion(int line)
{
    if (!m_options.active)
        return;
    if (m_options.source == QuestionSource::Arithmetic) {
        restartTimers();
        m_current = makeExample();
        const QString form = m_options.form == QuestionForm::LetterCount
                                 ? m_current.text + QStringLiteral(" (") + QString::number(m_current.answer.size()) +
                                       QStringLiteral(" букв)")
                                 : m_current.text;
        emit questionChanged();
        sendToQuizRooms(form + pointsSuffix());
        return;
    }
    if (m_questions.isEmpty())
        return;
    // Lines without a question or an answer are passed over, at most once round the list.
    int n = std::max(0, line);
    for (int tried = 0; tried < m_questions.size(); ++tried, ++n) {
        if (n >= m_questions.size()) {
            if (!m_options.repeatAtEnd) {
                setActive(false);
                return;
            }
            n = 0;
        }
        restartTimers();
        bool ok = true;
        const std::optional<Question> q = parseQuestionLine(m_questions.at(n), m_options.points, &ok);
        if (!ok) {
            // The question fails: the timer asks the next one.
            m_current = Question{};
            m_current.line = n;
            emit questionChanged();
            return;
        }
        if (!q)
            continue;
        m_current = *q;
        m_current.line = n;
        QString text = m_current.text;
        switch (m_options.form) {
        case QuestionForm::LetterCount:
            text += QStringLiteral(" (") + QString::number(m_current.answer.size()) + QStringLiteral(" букв)");
            break;
        case QuestionForm::Hints:
            // The last letter is never uncovered.
            if (m_current.answer.size() > 1)
                m_current.mask[0] = m_current.answer.at(0);
            text += QStringLiteral(" (") + m_current.mask + u')';
            break;
        case QuestionForm::Alone:
            break;
        }
        emit questionChanged();
        sendToQuizRooms(text + pointsSuffix());
        return;
    }
}

void QuizService::askNext()
{
    if (m_options.source == QuestionSource::List && m_options.random && !m_questions.isEmpty()) {
        askQuestion(int(QRandomGenerator::global()->bounded(quint32(m_questions.size()))));
        return;
    }
    const int next = m_current.line + 1;
    if (m_options.source == QuestionSource::List && next >= m_questions.size()) {
        endOfQuestions();
        return;
    }
    askQuestion(next);
}

void QuizService::hintTick()
{
    if (!m_options.active || m_options.form != QuestionForm::Hints || m_current.answer.isEmpty())
        return;
    if (m_current.mask.count(u'*') < 2) {
        askNext();
        return;
    }
    const qsizetype hidden = m_current.mask.indexOf(u'*');
    m_current.mask[hidden] = m_current.answer.at(hidden);
    emit questionChanged();
    sendToQuizRooms(m_current.mask);
}

QString QuizService::entryText() const
{
    if (!m_options.active || m_current.text.isEmpty())
        return {};
    if (m_options.form == QuestionForm::LetterCount)
        return m_current.text + QStringLiteral(" (") + QString::number(m_current.answer.size()) +
               QStringLiteral(" букв)");
    return m_current.text;
}

// --- Answers ----------------------------------------------------------------------------------

void QuizService::checkAnswer(quint32 uin, const QString &text)
{
    users::UserDirectory &users = m_engine.users();
    const int room = users.roomOf(uin);
    const QList<quint32> members = m_rooms ? m_rooms->roomMembers(room) : QList<quint32>{};
    const QString name = users.formatUserName(uin);
    const QString line = name + m_engine.profileText(store::Settings::SymbolInMsg) + text;
    for (quint32 other : members) {
        if (other != uin)
            m_engine.delivery().sendChatLine(other, line, m_engine.poolClient(other));
    }
    if (!m_options.active || m_current.answer.isEmpty())
        return;
    const QString given = text.trimmed();
    const bool right = m_options.useCase ? given == m_current.answer : given.toLower() == m_current.answer.toLower();
    if (!right)
        return;
    if (m_options.addPoints) {
        const int award = m_options.awardFromQuestion ? m_current.points : m_options.points;
        prices::award(m_engine, uin, award);
        if (m_options.notifyUsers) {
            m_engine.sendToUser(uin, kYouGet + QString::number(award) + kPoints);
            for (quint32 other : members) {
                if (other != uin)
                    m_engine.delivery().sendChatLine(other, kRight + QString::number(award) + kGoTo + name,
                                                     m_engine.poolClient(other));
            }
        } else {
            m_engine.sendToUser(uin, kGiven + QString::number(award) + kPoints);
        }
    } else if (m_options.notifyUsers) {
        m_engine.sendToUser(uin, kGuessed + name);
        for (quint32 other : members) {
            if (other != uin)
                m_engine.delivery().sendChatLine(other, kGuessed + name, m_engine.poolClient(other));
        }
    } else {
        m_engine.sendToUser(uin, kRightAlone);
    }
    m_current.mask = m_current.answer;
    // The answer is spent: a later one is compared with the next question's.
    m_current.answer.clear();
    askNext();
}

} // namespace mervok::quiz
