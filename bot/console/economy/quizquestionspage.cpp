#include "quizquestionspage.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include "../pagecontext.h"
#include "../prompter.h"
#include "bot/quiz/quizservice.h"

namespace mervok::console {

namespace {

QWidget *line(std::initializer_list<QWidget *> widgets)
{
    auto *w = new QWidget;
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget *x : widgets)
        l->addWidget(x);
    l->addStretch(1);
    return w;
}

} // namespace

QuizQuestionsPage::QuizQuestionsPage(PageContext &context, quiz::QuizService &quiz, QWidget *parent)
    : FormPage(context, parent), m_quiz(quiz)
{
    group(QStringLiteral("Вопросы"));
    note(QStringLiteral("Одна строка — один вопрос: вопрос//ответ или вопрос//ответ=поинты. "
                        "Двойной щелчок по строке задаёт этот вопрос."));
    m_editor = new QPlainTextEdit;
    m_editor->setObjectName(QStringLiteral("VikMemo"));
    m_editor->setPlainText(quiz.questions().join(u'\n'));
    m_editor->viewport()->installEventFilter(this);
    block(m_editor, 1);
    auto *save = new QPushButton(QStringLiteral("Сохранить изменения"));
    save->setObjectName(QStringLiteral("btnVikSave"));
    connect(save, &QPushButton::clicked, this, [this] { this->save(); });
    block(line({save}));
}

bool QuizQuestionsPage::save()
{
    QStringList lines = m_editor->toPlainText().split(u'\n');
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    m_quiz.setQuestions(lines);
    const bool ok = m_quiz.saveQuestions();
    if (!ok && context().prompter)
        context().prompter->warn(this, QString(), QStringLiteral("Не удалось записать файл Quiz.txt"));
    return ok;
}

void QuizQuestionsPage::askLine(int line)
{
    QStringList lines = m_editor->toPlainText().split(u'\n');
    m_quiz.setQuestions(lines);
    m_quiz.askQuestion(line);
}

bool QuizQuestionsPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        askLine(m_editor->cursorForPosition(mouse->position().toPoint()).blockNumber());
    }
    return FormPage::eventFilter(watched, event);
}

} // namespace mervok::console
