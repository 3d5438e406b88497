#pragma once
// The quiz's two tabs: "Настройка и мониторинг" (every option, the current question with its
// answer and points, "Обновить вопрос") and "Вопросы" (the question list, saved with its button;
// a double click asks the line).

#include "../formpage.h"

class QLineEdit;
class QPlainTextEdit;

namespace mervok::quiz {
class QuizService;
struct QuizOptions;
}

namespace mervok::console {

class QuizSettingsPage : public FormPage
{
    Q_OBJECT
public:
    QuizSettingsPage(PageContext &context, quiz::QuizService &quiz, QWidget *parent = nullptr);

    QPlainTextEdit *questionView() const { return m_question; }
    QLineEdit *answerView() const { return m_answer; }

private:
    void change(const std::function<void(quiz::QuizOptions &)> &edit);
    void showQuestion();

    quiz::QuizService &m_quiz;
    QPlainTextEdit *m_question;
    QLineEdit *m_answer;
    QLineEdit *m_points;
};

class QuizQuestionsPage : public FormPage
{
    Q_OBJECT
public:
    QuizQuestionsPage(PageContext &context, quiz::QuizService &quiz, QWidget *parent = nullptr);

    QPlainTextEdit *editor() const { return m_editor; }
    bool save();
    // The double click on a line: asks it (the list as edited so far).
    void askLine(int line);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    quiz::QuizService &m_quiz;
    QPlainTextEdit *m_editor;
};

} // namespace mervok::console
