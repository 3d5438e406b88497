#pragma once
// The quiz's tab "Вопросы": the question list, one "question//answer[=points]" a line, saved with
// its button; a double click on a line asks it.

#include "../formpage.h"

class QPlainTextEdit;

namespace mervok::quiz {
class QuizService;
}

namespace mervok::console {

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
