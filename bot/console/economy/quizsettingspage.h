#pragma once
// The quiz's tab "Настройка и мониторинг": every option of the quiz (changes take effect at once)
// and the current question with its answer and points, with "Обновить вопрос".

#include "../formpage.h"

class QLineEdit;
class QPlainTextEdit;

namespace mervok::quiz {
class QuizService;
struct QuizOptions;
} // namespace mervok::quiz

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

} // namespace mervok::console
