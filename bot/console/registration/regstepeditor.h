#pragma once
// The step editor of the step-by-step registration: one step of the list, refused until its
// question, field and messages are filled in.

#include <QDialog>

#include "bot/store/regsteplist.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace mervok::console {

class PageContext;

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

} // namespace mervok::console
