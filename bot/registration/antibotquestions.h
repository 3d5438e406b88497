#pragma once
// The anti-bot questions asked during registration: the list with its accepted answers, the file
// "AntiBotQuestions.dat" (question "=" answers "¦" 1|0, answers joined by "<br>"), drawing one
// enabled question and testing an answer.
//
// Depends on: bot/store (text files).

#include <functional>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

namespace mervok::registration {

class AntiBotQuestions
{
public:
    struct Question
    {
        QString text;    // never holds "="
        QString answers; // several joined by "<br>"
        bool enabled = true;

        bool operator==(const Question &) const = default;
    };

    static constexpr const char *kFileName = "AntiBotQuestions.dat";
    static constexpr char16_t kFlagSeparator = u'\u00A6';

    AntiBotQuestions();

    // The list a missing or empty file starts with.
    static QList<Question> builtInQuestions();

    const QList<Question> &questions() const { return m_questions; }
    void setQuestions(const QList<Question> &questions) { m_questions = questions; }
    int size() const { return int(m_questions.size()); }
    bool allDisabled() const;

    // One line of the file; nothing for a line without "=".
    static std::optional<Question> parseLine(const QString &line);
    static QString formatLine(const Question &question);
    // Missing file or no question in it: the built-in list.
    void load(const QString &path);
    bool save(const QString &path, QString *error = nullptr) const;

    // The editor's forms: answers one per line become one text ("a<br>b<br>"); a single answer
    // typed without a line break stays as it is. The question loses every "=".
    static QString answersFromLines(const QString &lines);
    static QString linesFromAnswers(const QString &answers);
    static QString cleanQuestion(const QString &text) { return QString(text).remove(u'='); }

    // IsRightAnswer: compared lowered, against the whole text or against each "<br>" piece.
    bool isRightAnswer(const QString &answer, int question) const;

    // DrawQuestion: at most size() tries of a uniformly chosen position; the position of the first
    // enabled question hit, or nothing. The picker gives a number in [0, bound).
    using Picker = std::function<int(int bound)>;
    std::optional<int> draw() const;
    void setPicker(Picker picker) { m_pick = std::move(picker); }

private:
    QList<Question> m_questions;
    Picker m_pick;
};

} // namespace mervok::registration
