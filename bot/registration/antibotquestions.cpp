#include "bot/registration/antibotquestions.h"

#include <QRandomGenerator>

#include "bot/store/textfile.h"

namespace mervok::registration {

namespace {
const QString kBreak = QStringLiteral("<br>");
}

AntiBotQuestions::AntiBotQuestions()
    : m_questions(builtInQuestions()), m_pick([](int bound) { return int(QRandomGenerator::global()->bounded(bound)); })
{}

QList<AntiBotQuestions::Question> AntiBotQuestions::builtInQuestions()
{
    return {{QStringLiteral("Сколько будет 2+2?"), QStringLiteral("4"), true}};
}

bool AntiBotQuestions::allDisabled() const
{
    for (const Question &q : m_questions)
        if (q.enabled)
            return false;
    return true;
}

std::optional<AntiBotQuestions::Question> AntiBotQuestions::parseLine(const QString &line)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return std::nullopt;
    Question q;
    q.text = line.left(eq);
    QString rest = line.mid(eq + 1);
    const qsizetype bar = rest.lastIndexOf(QChar(kFlagSeparator));
    if (bar >= 0) {
        q.enabled = rest.mid(bar + 1).trimmed() == u'1';
        rest.truncate(bar);
    }
    q.answers = rest;
    return q;
}

QString AntiBotQuestions::formatLine(const Question &question)
{
    // A line break would start another question in the file.
    QString answers = question.answers;
    answers.replace(u'\r', u' ').replace(u'\n', u' ');
    return cleanQuestion(question.text).replace(u'\r', u' ').replace(u'\n', u' ') + u'=' + answers +
           QChar(kFlagSeparator) + (question.enabled ? u'1' : u'0');
}

void AntiBotQuestions::load(const QString &path)
{
    QList<Question> read;
    for (const QString &line : store::readTextLines(path)) {
        if (auto q = parseLine(line))
            read.append(*q);
    }
    m_questions = read.isEmpty() ? builtInQuestions() : read;
}

bool AntiBotQuestions::save(const QString &path, QString *error) const
{
    QStringList lines;
    for (const Question &q : m_questions)
        lines.append(formatLine(q));
    return store::writeTextLinesAtomic(path, lines, error);
}

QString AntiBotQuestions::answersFromLines(const QString &lines)
{
    QString text = lines;
    text.replace(QStringLiteral("\r\n"), kBreak).replace(u'\n', kBreak).replace(u'\r', kBreak);
    return text;
}

QString AntiBotQuestions::linesFromAnswers(const QString &answers)
{
    QString text = answers;
    if (text.endsWith(kBreak))
        text.chop(kBreak.size());
    return text.replace(kBreak, QStringLiteral("\n"));
}

bool AntiBotQuestions::isRightAnswer(const QString &answer, int question) const
{
    if (question < 0 || question >= m_questions.size())
        return false;
    const QString given = answer.toLower();
    const QString stored = m_questions.at(question).answers.toLower();
    if (!stored.contains(kBreak))
        return given == stored;
    for (const QString &piece : stored.split(kBreak)) {
        // The empty piece after a closing "<br>" is no answer.
        if (!piece.isEmpty() && piece == given)
            return true;
    }
    return false;
}

std::optional<int> AntiBotQuestions::draw() const
{
    const int n = size();
    for (int i = 0; i < n; ++i) {
        const int position = m_pick(n);
        if (position >= 0 && position < n && m_questions.at(position).enabled)
            return position;
    }
    return std::nullopt;
}

} // namespace mervok::registration
