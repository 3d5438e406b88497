#pragma once
// The window's pages of registration: "Регистрация" (the stages, their texts, the unstored
// options and the step-by-step questions with their editor), "Данные по умолчанию" (a new user's
// initial values) and the anti-bot questions window "Защита от ботов".
//
// Depends on: bot/registration (the service), bot/console (pages, bindings, prompts).

#include <QDialog>

#include "bot/store/regsteplist.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTreeWidget;
class QGroupBox;

namespace mervok::registration {
class RegistrationService;
}

namespace mervok::console {

class PageContext;
class PageRegistry;

void registerRegistrationPages(PageRegistry &pages);

// "Создание этапа регистрации" / "Редактирование этапа регistrации": one step of the list.
class RegStepEditor : public QDialog
{
public:
    // The data choices and the Users column each fills; "Свой выбор" names any column.
    static QList<std::pair<QString, QString>> dataChoices();
    static QString customChoice() { return QStringLiteral("Свой выбор"); }

    RegStepEditor(PageContext &context, const store::RegStepList::Step *existing, const QStringList &userColumns,
                  QWidget *parent = nullptr);

    // The step as entered; empty text when it may be stored, else the refusal.
    QString check() const;
    store::RegStepList::Step step() const;
    // "Сохранить": stores when the check passes, else shows the refusal and stays.
    void save();

private:
    PageContext &m_context;
    QLineEdit *m_question;
    QComboBox *m_data;
    QComboBox *m_custom;
    QSpinBox *m_maximum;
    QLineEdit *m_saved;
    QLineEdit *m_error;
    QLineEdit *m_default;
    QCheckBox *m_enabled;
};

// "Защита от ботов": the pages "Вопросы" and "Настройки".
class AntiBotWindow : public QDialog
{
public:
    AntiBotWindow(PageContext &context, registration::RegistrationService &service, QWidget *parent = nullptr);

    void addQuestion();     // "Добавить"
    void editSelected();    // "Изменить" or a double click
    void deleteSelected();  // "Удалить"
    bool saveQuestion();    // "Сохранить"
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
