#pragma once
// The anti-bot questions window "Защита от ботов": the question list with its editor, and the
// answer at the attempt limit.

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;

namespace mervok::registration {
class RegistrationService;
}

namespace mervok::console {

class PageContext;

// "Защита от ботов": the pages "Вопросы" and "Настройки".
class AntiBotWindow : public QDialog
{
public:
    AntiBotWindow(PageContext &context, registration::RegistrationService &service, QWidget *parent = nullptr);

    void addQuestion();    // "Добавить"
    void editSelected();   // "Изменить" or a double click
    void deleteSelected(); // "Удалить"
    bool saveQuestion();   // "Сохранить"
    QTreeWidget *list() const { return m_list; }
    void done(int result) override; // refused while no question is enabled

private:
    void fill();

    PageContext &m_context;
    registration::RegistrationService &m_service;
    QTreeWidget *m_list;
    QGroupBox *m_box;
    QLineEdit *m_question;
    QPlainTextEdit *m_answers;
    QCheckBox *m_used;
    int m_editing = -1; // the question being edited; -1 when adding
};

} // namespace mervok::console
