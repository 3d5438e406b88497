#pragma once
// The quiz of the quiz rooms (room type 2): questions from the question list (Resources/Quiz.txt)
// or arithmetic examples, asked in every quiz room through the paced chat lanes; the first right
// answer in a room wins the points. A question timer moves on when nobody answers; a hint timer
// uncovers the answer letter by letter. Timers run on the engine clock.

#include <optional>

#include <QObject>
#include <QStringList>

#include "bot/engine/service.h"

namespace mervok::engine {
class Engine;
}
namespace mervok::rooms {
class RoomService;
}
namespace mervok::store {
class SettingsIni;
}

namespace mervok::quiz {

enum class QuestionSource { List = 1, Arithmetic = 2 };
enum class Operation { Add, Subtract, Multiply, Divide };
// How a question is shown: with the answer's letter count, with the hint mask, or alone.
enum class QuestionForm { LetterCount, Hints, Alone };

struct QuizOptions
{
    bool active = false;
    int timeOutSeconds = 300; // 0: no time-out
    bool useCase = false;
    QuestionForm form = QuestionForm::LetterCount;
    bool notifyUsers = true;
    bool addPoints = true;
    int points = 10;
    QuestionSource source = QuestionSource::List;
    bool repeatAtEnd = true; // else stop at the end
    bool random = false;
    Operation operation = Operation::Add;
    int actionsCount = 1;
    int level = 100;
    bool showPoints = true;
    // Not stored: the award from the question's own points ("из вопроса:"), the hint interval.
    bool awardFromQuestion = false;
    int hintSeconds = 30;
};

struct Question
{
    QString text;
    QString answer;
    int points = 0;
    int line = -1; // in the list; -1 for an example
    QString mask;  // the answer with the letters not yet uncovered as "*"
};

// A list line "question//answer[=points]"; nothing for a line with an empty question or answer.
// ok is false when the points part is not a number.
std::optional<Question> parseQuestionLine(const QString &line, int fixedPoints, bool *ok = nullptr);

class QuizService : public QObject, public engine::Service
{
    Q_OBJECT
public:
    QuizService(engine::Engine &engine, rooms::RoomService *rooms);
    ~QuizService() override;

    QString name() const override { return QStringLiteral("quiz"); }
    void start(engine::Engine &engine) override;
    void shutdown(engine::Engine &engine) override;

    const QuizOptions &options() const { return m_options; }
    // Changes take effect at once: the timers follow; switching the quiz on asks line 0.
    void setOptions(const QuizOptions &options);
    void setActive(bool on);

    const QStringList &questions() const { return m_questions; }
    void setQuestions(const QStringList &lines);
    bool saveQuestions();

    const Question &current() const { return m_current; }
    // AskQuestion: line n of the list, or an example.
    void askQuestion(int line);
    void askNext();
    // CheckAnswer: a chat line of a user in a quiz room.
    void checkAnswer(quint32 uin, const QString &text);
    void hintTick();
    // What a user entering a quiz room is told while the quiz runs; empty when it does not.
    QString entryText() const;
    // An example as the options describe it (exposed for its tests).
    Question makeExample();

signals:
    void questionChanged();
    void activeChanged(bool on);

private:
    Question finishExample(const QString &expression, qint64 value) const;
    void restartTimers();
    void stopTimers();
    void sendToQuizRooms(const QString &text);
    QString pointsSuffix() const;
    void endOfQuestions();
    void readSettings(const store::SettingsIni &s);
    void saveSettings(store::SettingsIni &s) const;

    engine::Engine &m_engine;
    rooms::RoomService *m_rooms;
    QuizOptions m_options;
    QStringList m_questions;
    Question m_current;
    int m_questionTimer = 0;
    int m_hintTimer = 0;
};

} // namespace mervok::quiz
