#include "regstepeditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "../pagecontext.h"
#include "../prompter.h"

namespace mervok::console {

using Step = store::RegStepList::Step;

namespace {

void warn(PageContext &context, QWidget *parent, const QString &text)
{
    if (context.prompter)
        context.prompter->warn(parent, QString(), text);
}

} // namespace

QList<std::pair<QString, QString>> RegStepEditor::dataChoices()
{
    return {{QStringLiteral("Имя"), QStringLiteral("username")},
            {QStringLiteral("Фамилия"), QStringLiteral("usersurname")},
            {QStringLiteral("Ник"), QStringLiteral("Nick")},
            {QStringLiteral("Город"), QStringLiteral("City")},
            {QStringLiteral("Пол"), QStringLiteral("Sex")},
            {QStringLiteral("О себе"), QStringLiteral("Additional")},
            {customChoice(), QString()}};
}

RegStepEditor::RegStepEditor(PageContext &context, const Step *existing, const QStringList &userColumns,
                             QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("RegStepEditor"));
    setMinimumWidth(520);
    setWindowTitle(existing ? QStringLiteral("Редактирование этапа регистрации")
                            : QStringLiteral("Создание этапа регистрации"));
    auto *form = new QFormLayout;
    m_question = new QLineEdit;
    m_question->setObjectName(QStringLiteral("eQuestion"));
    form->addRow(QStringLiteral("Заголовок:"), m_question);
    m_data = new QComboBox;
    m_data->setObjectName(QStringLiteral("cbData"));
    for (const auto &[label, column] : dataChoices())
        m_data->addItem(label, column);
    m_data->setCurrentIndex(-1);
    form->addRow(QStringLiteral("Данные:"), m_data);
    m_custom = new QComboBox;
    m_custom->setObjectName(QStringLiteral("cbCustomField"));
    m_custom->setEditable(true);
    m_custom->addItems(userColumns);
    m_custom->setCurrentIndex(-1);
    m_custom->setEnabled(false);
    form->addRow(QString(), m_custom);
    m_maximum = new QSpinBox;
    m_maximum->setObjectName(QStringLiteral("seMax"));
    m_maximum->setRange(0, 100000);
    m_maximum->setValue(100);
    form->addRow(QStringLiteral("MAX символов:"), m_maximum);
    m_saved = new QLineEdit(QStringLiteral("Данные сохранены."));
    m_saved->setObjectName(QStringLiteral("eSaved"));
    form->addRow(QStringLiteral("Сообщение при сохранении:"), m_saved);
    m_error = new QLineEdit(QStringLiteral("Данные сохранить не удалось."));
    m_error->setObjectName(QStringLiteral("eError"));
    form->addRow(QStringLiteral("Сообщение при ошибке:"), m_error);
    m_default = new QLineEdit(QStringLiteral("Не указано"));
    m_default->setObjectName(QStringLiteral("eDefault"));
    form->addRow(QStringLiteral("Значение по умолчанию:"), m_default);
    m_enabled = new QCheckBox(QStringLiteral("Включено"));
    m_enabled->setObjectName(QStringLiteral("chEnabled"));
    m_enabled->setChecked(true);
    form->addRow(QString(), m_enabled);
    connect(m_data, &QComboBox::currentIndexChanged, this,
            [this](int) { m_custom->setEnabled(m_data->currentText() == customChoice()); });

    if (existing) {
        m_question->setText(existing->question);
        int choice = -1;
        for (int i = 0; i < m_data->count(); ++i)
            if (!existing->field.isEmpty() &&
                m_data->itemData(i).toString().compare(existing->field, Qt::CaseInsensitive) == 0)
                choice = i;
        if (choice < 0 && !existing->field.isEmpty()) {
            choice = m_data->count() - 1;
            m_custom->setCurrentText(existing->field);
        }
        m_data->setCurrentIndex(choice);
        m_maximum->setValue(existing->maximum);
        m_saved->setText(existing->savedMessage);
        m_error->setText(existing->errorMessage);
        m_default->setText(existing->defaultValue);
        m_enabled->setChecked(existing->enabled);
    }

    auto *buttons = new QDialogButtonBox;
    QPushButton *save = buttons->addButton(QStringLiteral("Сохранить"), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("bSave"));
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("bCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { this->save(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

Step RegStepEditor::step() const
{
    Step s;
    s.question = m_question->text();
    s.field =
        m_data->currentText() == customChoice() ? m_custom->currentText().trimmed() : m_data->currentData().toString();
    s.maximum = m_maximum->value();
    s.savedMessage = m_saved->text();
    s.errorMessage = m_error->text();
    s.defaultValue = m_default->text();
    s.enabled = m_enabled->isChecked();
    return s;
}

QString RegStepEditor::check() const
{
    const Step s = step();
    if (s.question.isEmpty())
        return QStringLiteral("Не указан заголовок");
    if (m_data->currentIndex() < 0 || s.field.isEmpty())
        return QStringLiteral("Не выбрано поле");
    if (s.savedMessage.isEmpty())
        return QStringLiteral("Не указано сообщение при сохранении");
    if (s.errorMessage.isEmpty())
        return QStringLiteral("Не указано сообщение при ошибке");
    if (s.defaultValue.isEmpty())
        return QStringLiteral("Не указано значение по умолчанию");
    return {};
}

void RegStepEditor::save()
{
    const QString refusal = check();
    if (!refusal.isEmpty()) {
        warn(m_context, this, refusal);
        return;
    }
    accept();
}

} // namespace mervok::console
